/*
 * Turns parameter values and the preset list into blobs and back. Values are written as bare
 * doubles in parameter order, with no names or count, so writer and reader must agree on the
 * parameter list. Readers take a position and return the next one, and a negative position means
 * that reading failed. Reading presets passes each stored state through the live one, so it ends
 * by loading the current preset again.
 */
#include "plug/IFxBase.h"

#include <cmath>
#include <cstring>
#include <string>

#include "plug/Trace.h"

namespace
{
constexpr unsigned char kVersionTag[4] = {'t', 'f', 'f', 'p'};
constexpr int32_t kChunkVersion = 0x00010000;
} // namespace

// Appends without clearing, so the values can follow a header or other data.
bool IFxBase::SerializeParamValues(IStateBlob* blob)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  for (const auto& param : mParams)
    blob->Append(param->Value());
  return true;
}

int IFxBase::UnserializeParams(const IStateBlob* blob, int startPos)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  int pos = startPos;
  for (int i = 0; i < NParams() && pos >= 0; ++i)
  {
    IParam* param = mParams[static_cast<std::size_t>(i)].get();
    TraceCall(HALVANE_TRACE_NAME("IFxBase", "UnserializeParams"), __LINE__, "%d %s %f", i, param->Name(),
              param->Value());
    double v = 0.0;
    pos = blob->Read(&v, pos);
    // When the data runs out, this parameter gets 0 limited to its range, the loop ends and later
    // parameters keep their values.
    if (pos < 0)
      v = 0.0;
    param->Set(v);
  }
  // Runs after all values are in, so that a handler looking at other parameters sees the new set
  // and not a mix.
  for (int i = 0; i < NParams(); ++i)
    HandleParamChange(i, kParamFromState);
  return pos;
}

// Compares stored doubles with the live values. startIndex counts doubles, not bytes: with
// startIndex 2 and 3 parameters, reading starts at byte 16 and needs 40 bytes.
bool IFxBase::StateEquals(const unsigned char* data, int size, int startIndex)
{
  int n = NParams();
  if (n == 0)
    return true;
  if (!data || startIndex < 0 || (static_cast<int64_t>(startIndex) + n) * 8 > static_cast<int64_t>(size))
    return false;
  for (int i = 0; i < n; ++i)
  {
    double stored;
    // Copied because data need not be aligned for a double.
    std::memcpy(&stored, data + (static_cast<std::size_t>(startIndex) + static_cast<std::size_t>(i)) * 8, 8);
    float a = static_cast<float>(mParams[static_cast<std::size_t>(i)]->Value());
    float b = static_cast<float>(stored);
    float difference = a - b;
    // Written as a negation so that a NaN difference counts as unequal.
    if (!(std::fabs(static_cast<double>(difference)) < 1e-5))
      return false;
  }
  return true;
}

// Clears the blob, so it has to come before anything else is written.
void IFxBase::WriteChunkVersionHeader(IStateBlob* blob)
{
  blob->Clear();
  blob->AppendBytes(kVersionTag, 4);
  blob->Append(kChunkVersion);
}

// Without the tag it returns 0 and leaves pos alone, so the caller can read on from the same
// place. A tag with its version cut off sets pos to -1. A full header moves pos on by 8, four
// bytes each for tag and version.
int IFxBase::ReadChunkVersionHeader(const IStateBlob* blob, int* pos)
{
  if (*pos < 0 || !blob->Holds(*pos, 4) || std::memcmp(blob->Bytes() + *pos, kVersionTag, 4) != 0)
    return 0;
  int32_t version = 0;
  if (blob->Read(&version, *pos + 4) < 0)
  {
    *pos = -1;
    return 0;
  }
  *pos += 8;
  return version;
}

bool IFxBase::SerializePresets(IStateBlob* blob)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  for (std::size_t i = 0; i < mPresets.size(); ++i)
  {
    const IPresetSlot& slot = *mPresets[i];
    blob->AppendString(slot.mName);
    TraceCall("SerializePresets", __LINE__, "%d %s", static_cast<int>(i), slot.mName);
    // The list has no lengths: each state is framed by what the reader
    // consumes, so only those bytes may be written. A state the reader would
    // refuse travels as a free slot rather than swallowing the next one.
    int length = slot.mInitialised ? CurrentStateLength(&slot.mState, 0) : -1;
    blob->AppendBool(length >= 0);
    if (length >= 0)
      blob->AppendBytes(slot.mState.Bytes(), length);
  }
  return true;
}

// The blob carries no slot count, so the existing slots decide how many entries are read.
int IFxBase::UnserializePresets(const IStateBlob* blob, int startPos)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  int pos = startPos;
  if (pos >= 0)
  {
    std::size_t count = mPresets.size();
    for (std::size_t i = 0; i < count && pos >= 0; ++i)
    {
      IPresetSlot& slot = *mPresets[i];
      std::string name;
      pos = blob->ReadString(&name, pos);
      slot.SetName(name.c_str());
      TraceCall("UnserializePresets", __LINE__, "%d %s", static_cast<int>(i), slot.mName);
      bool flag = false;
      pos = blob->ReadBool(&flag, pos);
      if (pos >= 0)
        slot.mInitialised = flag;
      if (slot.mInitialised)
      {
        // Applying the state is what finds its end in the blob; the slot then gets a fresh copy of
        // what was applied.
        pos = UnserializeCurrentState(blob, pos);
        if (pos > 0)
        {
          slot.mState.Clear();
          SerializeCurrentState(&slot.mState);
        }
      }
    }
  }
  // The loop leaves the last state read in force, so the current preset is applied again.
  LoadPresetSlot(mCurrentPreset);
  return pos;
}
