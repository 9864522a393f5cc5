/*
 * Fills, loads, overwrites and snapshots the preset slots in mPresets. The makers claim the first
 * free slot through FillFreeSlot and append a state to it, taken from arguments, bytes, another
 * blob or the current state; with no slot free they leave the list alone. Loading runs the other
 * way and applies a slot's state, except that a free slot is first filled from the current one.
 * Makers and loaders hold mMutex, which has to be recursive because LoadPresetSlotByName calls
 * LoadPresetSlot with it held.
 */
#include "plug/IFxBase.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "plug/Base64.h"
#include "plug/Trace.h"

namespace
{
// Marks a value that a named-parameter preset did not give.
constexpr double kUnsetValue = 9.999e-08;

// Tells which type to pull from a variadic list. Reading an int as a double, or the reverse, is
// undefined, so callers must pass 1.0 and not 1 for a continuous parameter.
bool TakesIntArgument(EParamKind kind)
{
  return kind == kParamKindSwitch || kind == kParamKindInteger || kind == kParamKindChoice;
}
} // namespace

// Marks the slot filled before its state is written, so the caller must hold mMutex until the
// state is in place. Returns -1 when no slot is free.
int IFxBase::FillFreeSlot(const char* name)
{
  int index = FirstFreePresetSlot(mPresets);
  if (index < 0)
    return -1;
  IPresetSlot& slot = *mPresets[static_cast<std::size_t>(index)];
  slot.mInitialised = true;
  slot.SetName(name);
  return index;
}

// The list holds count pairs of parameter index and value, in any order. Parameters left out store
// the value they have now, so the preset still carries one value for each parameter.
void IFxBase::MakePresetFromNamedParams(const char* name, int count, ...)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  int index = FillFreeSlot(name);
  if (index < 0)
    return;
  int n = NParams();
  std::vector<double> values(static_cast<std::size_t>(n), kUnsetValue);
  va_list args;
  va_start(args, count);
  for (int k = 0; k < count; ++k)
  {
    int paramIdx = va_arg(args, int);
    // The type of the value that follows depends on the parameter, so an
    // unknown index leaves the rest of the list unreadable.
    if (paramIdx < 0 || paramIdx >= n)
      break;
    EParamKind kind = mParams[static_cast<std::size_t>(paramIdx)]->Kind();
    values[static_cast<std::size_t>(paramIdx)] = TakesIntArgument(kind) ? va_arg(args, int) : va_arg(args, double);
  }
  va_end(args);
  IStateBlob& state = mPresets[static_cast<std::size_t>(index)]->mState;
  for (int i = 0; i < n; ++i)
  {
    double v = values[static_cast<std::size_t>(i)];
    // The exact comparison works because the marker was copied here unchanged, never computed.
    state.Append(v == kUnsetValue ? mParams[static_cast<std::size_t>(i)]->Value() : v);
  }
}

// The size fixes the length of both the buffer and the appended state; bytes the decoder leaves
// untouched stay zero. Zero or less gives an empty buffer.
void IFxBase::MakePresetFromBlob(const char* name, const char* base64, int size)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size > 0 ? size : 0), 0);
  Base64Decode(base64, bytes.data(), size);
  int index = FillFreeSlot(name);
  if (index < 0)
    return;
  mPresets[static_cast<std::size_t>(index)]->mState.AppendBytes(bytes.data(), static_cast<int>(bytes.size()));
}

// Expects one value for each parameter, in index order. There is no count to check against, so a
// short list is undefined behaviour.
void IFxBase::AddPresetFromValues(const char* name, ...)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  int index = FillFreeSlot(name);
  if (index < 0)
    return;
  IStateBlob& state = mPresets[static_cast<std::size_t>(index)]->mState;
  va_list args;
  va_start(args, name);
  for (const auto& param : mParams)
  {
    double v = TakesIntArgument(param->Kind()) ? va_arg(args, int) : va_arg(args, double);
    state.Append(v);
  }
  va_end(args);
}

void IFxBase::AddPresetFromStateBlob(const char* name, const IStateBlob& state)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  int index = FillFreeSlot(name);
  if (index < 0)
    return;
  IStateBlob& stored = mPresets[static_cast<std::size_t>(index)]->mState;
  stored.Clear();
  stored.AppendBlob(state);
}

// Stops at the first failed claim, so count may exceed the number of free slots.
void IFxBase::FillFreePresetsWithCurrent(const char* name, int count)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  for (int k = 0; k < count; ++k)
  {
    int index = FillFreeSlot(name ? name : "Empty");
    if (index < 0)
      return;
    SerializeCurrentState(&mPresets[static_cast<std::size_t>(index)]->mState);
  }
}

void IFxBase::FillEmptyPresetSlots()
{
  // There can't be more free slots than slots, so this count reaches them all.
  FillFreePresetsWithCurrent("Empty", NPresets());
}

// Erasing moves later slots down: with slots 0 and 2 filled and 1 free, slot 2 becomes slot 1.
// Indices taken earlier no longer hold.
void IFxBase::DropUnusedPresetSlots()
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  std::erase_if(mPresets, [](const std::unique_ptr<IPresetSlot>& slot) { return !slot->mInitialised; });
}

bool IFxBase::LoadPresetSlot(int index)
{
  // Main thread, or the audio thread for a host program change; the mutex
  // keeps either from meeting a block or another slot change.
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (index < 0 || index >= NPresets())
    return false;
  IPresetSlot& slot = *mPresets[static_cast<std::size_t>(index)];
  if (!slot.mInitialised)
  {
    char name[IPresetSlot::kNameSize];
    NextUserPresetName(mPresets, name, sizeof name);
    slot.mInitialised = true;
    slot.SetName(name);
    // A slot freed by a preset list still holds its old state; clearing it
    // keeps the capacity, so a host's program change need not allocate.
    slot.mState.Clear();
    if (!SerializeCurrentState(&slot.mState))
      return false;
  }
  else if (UnserializeCurrentState(&slot.mState, 0) < 1)
  {
    return false;
  }
  // Reached only on success, so a failed load leaves the current index as it was.
  mCurrentPreset = index;
  PresetRestored();
  RefreshParamControls();
  return true;
}

// The first slot with exactly this name wins, and a free slot can match too.
bool IFxBase::LoadPresetSlotByName(const char* name)
{
  if (!name || !name[0])
    return false;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  for (int i = 0; i < NPresets(); ++i)
    if (std::strcmp(mPresets[static_cast<std::size_t>(i)]->mName, name) == 0)
      return LoadPresetSlot(i);
  return false;
}

// The pointer leads into the slot itself, so it is good only while the slot exists.
const char* IFxBase::PresetSlotName(int index) const
{
  if (index < 0 || index >= NPresets())
    return "";
  return mPresets[static_cast<std::size_t>(index)]->mName;
}

const IPresetSlot* IFxBase::PresetSlot(int index) const
{
  if (index < 0 || index >= NPresets())
    return nullptr;
  return mPresets[static_cast<std::size_t>(index)].get();
}

// Overwrites the current slot with the current state. A null or empty name keeps the old one.
void IFxBase::ModifyCurrentPreset(const char* name)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (mCurrentPreset < 0 || mCurrentPreset >= NPresets())
    return;
  IPresetSlot& slot = *mPresets[static_cast<std::size_t>(mCurrentPreset)];
  TraceCall(HALVANE_TRACE_NAME("IFxBase", "ModifyCurrentPreset"), __LINE__, "%d %s", mCurrentPreset, slot.mName);
  slot.mState.Clear();
  SerializeCurrentState(&slot.mState);
  if (name && name[0])
    slot.SetName(name);
}

void IFxBase::TakeSnapshot(PresetSnapshot* snapshot)
{
  snapshot->mSlots.clear();
  // Slots are copied by value, so later edits to the list do not reach the snapshot.
  for (const auto& slot : mPresets)
    snapshot->mSlots.push_back(*slot);
  snapshot->mCurrentPreset = mCurrentPreset;
  snapshot->mState.Clear();
  SerializeCurrentState(&snapshot->mState);
}

void IFxBase::RestoreSnapshot(const PresetSnapshot& snapshot)
{
  // Only slots present on both sides are copied and the list is not resized: with 8 slots and a
  // snapshot of 5, slots 5 to 7 stay as they are.
  for (std::size_t i = 0; i < mPresets.size() && i < snapshot.mSlots.size(); ++i)
    *mPresets[i] = snapshot.mSlots[i];
  mCurrentPreset = snapshot.mCurrentPreset;
  // The current state comes from its own blob rather than from the current slot, which brings back
  // edits never stored in a preset.
  UnserializeCurrentState(&snapshot.mState, 0);
  RefreshParamControls();
}
