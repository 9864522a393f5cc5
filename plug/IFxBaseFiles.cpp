/*
 * Writes and reads program and bank files with big-endian fields, and exports presets as C++
 * source text. A save builds the whole file in memory under the mutex and then writes it; a load
 * reads the whole file, checks its header, and changes parameters or slots under the mutex. Both
 * kinds have two forms, a state chunk when mDoesChunks is set and normalized floats otherwise, and
 * the float form loads either way. The host is notified after a successful load, once the lock is
 * released.
 */
#include "plug/IFxBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "plug/Base64.h"
#include "plug/PlugFiles.h"
#include "plug/Version.h"

namespace
{
// Seven four-byte fields and the 28-byte name: 7 * 4 + 28 = 56.
constexpr int kProgramHeaderSize = 56;
// Eight four-byte fields and 124 reserved bytes: 8 * 4 + 124 = 156.
constexpr int kBankHeaderSize = 156;

void PutBE32(IStateBlob* blob, uint32_t v)
{
  unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                        static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
  blob->AppendBytes(b, 4);
}

void PutTag(IStateBlob* blob, const char* tag)
{
  blob->AppendBytes(tag, 4);
}

void PutFloatBE(IStateBlob* blob, float f)
{
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  PutBE32(blob, bits);
}

void PutName(IStateBlob* blob, const char* name)
{
  // Zero-filled because all 28 bytes are written; CopyCut keeps at most 27 characters and a
  // terminator.
  char field[IFxBase::kProgramNameSize] = {};
  CopyCut(field, IFxBase::kProgramNameSize, name);
  blob->AppendBytes(field, IFxBase::kProgramNameSize);
}

// The readers find these fields by fixed offset: tag at 8, the constant 1 at 12, id at 16,
// parameter count at 24, name at 28. Adding or moving a field breaks them.
void PutProgramHeader(IStateBlob* out, const char* tag, uint32_t byteSize, int uniqueId, int fxVersion, int nParams,
                      const char* name)
{
  PutTag(out, "CcnK");
  PutBE32(out, byteSize);
  PutTag(out, tag);
  PutBE32(out, 1);
  PutBE32(out, static_cast<uint32_t>(uniqueId));
  PutBE32(out, static_cast<uint32_t>(fxVersion));
  PutBE32(out, static_cast<uint32_t>(nParams));
  PutName(out, name);
}

template <typename Build>
bool SaveWhole(const std::string& path, Build build)
{
  if (path.empty())
    return false;
  IStateBlob bytes;
  build(&bytes);
  return WriteWholeFile(path, bytes.Bytes(), static_cast<std::size_t>(bytes.Size()), "wb");
}

template <typename Load>
bool LoadWhole(const std::string& path, Load load)
{
  if (path.empty())
    return false;
  IStateBlob bytes;
  if (!ReadWholeFile(path, &bytes, IFxBase::kMaxFileSize))
    return false;
  return load(bytes);
}

// Callers have checked that the four bytes are there.
uint32_t GetBE32(const IStateBlob& blob, int pos)
{
  const unsigned char* b = blob.Bytes() + pos;
  return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
         (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}

int32_t GetBE32Signed(const IStateBlob& blob, int pos)
{
  return static_cast<int32_t>(GetBE32(blob, pos));
}

float GetFloatBE(const IStateBlob& blob, int pos)
{
  uint32_t bits = GetBE32(blob, pos);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

bool HasTag(const IStateBlob& blob, int pos, const char* tag)
{
  return blob.Holds(pos, 4) && std::memcmp(blob.Bytes() + pos, tag, 4) == 0;
}

// The 28-byte name field up to its first zero, at most 28 characters.
std::string NameField(const IStateBlob& blob, int pos)
{
  if (!blob.Holds(pos, IFxBase::kProgramNameSize))
    return std::string();
  const char* p = reinterpret_cast<const char*>(blob.Bytes() + pos);
  std::size_t n = 0;
  // The bound is tested before the byte, since a full field of 28 characters has no zero.
  while (n < IFxBase::kProgramNameSize && p[n])
    ++n;
  return std::string(p, n);
}

// Where a state starts after an optional chunk version header at pos, or -1
// when the header is there but cut short.
int StateStartAfterVersionHeader(const IStateBlob& blob, int pos)
{
  // The header is optional: without the tag the state starts at pos itself. With it, the tag and
  // the four bytes behind it are skipped.
  if (!HasTag(blob, pos, "tffp"))
    return pos;
  return blob.Holds(pos, 8) ? pos + 8 : -1;
}
} // namespace

void IFxBase::BuildProgramFile(IStateBlob* out)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  out->Clear();
  IStateBlob chunk;
  if (mDoesChunks)
  {
    WriteChunkVersionHeader(&chunk);
    SerializeCurrentState(&chunk);
  }
  // The chunk size plus 60 counts the 56-byte header and the four-byte length: a 100-byte chunk
  // gives 160. The float form writes 0.
  PutProgramHeader(out, mDoesChunks ? "FPCh" : "FxCk", mDoesChunks ? static_cast<uint32_t>(chunk.Size() + 60) : 0u,
                   mUniqueId, VersionAsDecimal(mVersion), NParams(), PresetSlotName(mCurrentPreset));
  if (mDoesChunks)
  {
    PutBE32(out, static_cast<uint32_t>(chunk.Size()));
    out->AppendBlob(chunk);
  }
  else
  {
    for (const auto& param : mParams)
      PutFloatBE(out, static_cast<float>(param->NormalizedValue()));
  }
}

bool IFxBase::SaveProgramFile(const std::string& path)
{
  return SaveWhole(path, [this](IStateBlob* bytes) { BuildProgramFile(bytes); });
}

bool IFxBase::LoadProgramFile(const std::string& path)
{
  return LoadWhole(path, [this](const IStateBlob& bytes) { return LoadProgramData(bytes); });
}

bool IFxBase::LoadProgramData(const IStateBlob& data)
{
  // The host hears of the new values once the mutex is free: it may answer
  // at once, on another thread.
  if (!ReadProgramData(data))
    return false;
  NotifyHostPresetLoaded();
  return true;
}

bool IFxBase::ReadProgramData(const IStateBlob& data)
{
  // Main thread, from the editor's preset menu.
  if (data.Size() < kProgramHeaderSize)
    return false;
  if (!HasTag(data, 0, "CcnK") || GetBE32Signed(data, 12) != 1 || GetBE32Signed(data, 16) != mUniqueId ||
      GetBE32Signed(data, 24) != NParams())
    return false;

  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (HasTag(data, 8, "FPCh") && mDoesChunks)
  {
    // The state follows the chunk length, at 56 + 4 = 60, or at 68 behind a version header.
    int start = data.Holds(kProgramHeaderSize, 4) ? StateStartAfterVersionHeader(data, 60) : -1;
    if (start < 0)
      return false;
    // A read that fails partway may have changed some values already, so the state is saved first
    // and put back on failure.
    IStateBlob before;
    SerializeCurrentState(&before);
    if (UnserializeCurrentState(&data, start) < 1)
    {
      UnserializeCurrentState(&before, 0);
      return false;
    }
  }
  else if (HasTag(data, 8, "FxCk"))
  {
    // All floats must be present before the first is stored, so a short file changes no parameter.
    if (!data.Holds(kProgramHeaderSize, 4 * static_cast<int64_t>(NParams())))
      return false;
    for (int i = 0; i < NParams(); ++i)
      mParams[static_cast<std::size_t>(i)]->SetFromNormalized(GetFloatBE(data, kProgramHeaderSize + 4 * i));
  }
  else
  {
    return false;
  }
  std::string name = NameField(data, 28);
  // The order matters: the new values go into the current slot under the file's name, and only
  // then is the slot loaded. Loading first would bring back its old state.
  ModifyCurrentPreset(name.c_str());
  LoadPresetSlot(mCurrentPreset);
  return true;
}

void IFxBase::BuildBankFile(IStateBlob* out)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  out->Clear();
  IStateBlob chunk;
  if (mDoesChunks)
  {
    WriteChunkVersionHeader(&chunk);
    SerializePresets(&chunk);
  }
  int fxVersion = VersionAsDecimal(mVersion);
  PutTag(out, "CcnK");
  PutBE32(out, mDoesChunks ? static_cast<uint32_t>(chunk.Size() + 160) : 0u);
  PutTag(out, mDoesChunks ? "FBCh" : "FxBk");
  PutBE32(out, 2);
  PutBE32(out, static_cast<uint32_t>(mUniqueId));
  PutBE32(out, static_cast<uint32_t>(fxVersion));
  PutBE32(out, static_cast<uint32_t>(NPresets()));
  PutBE32(out, static_cast<uint32_t>(mCurrentPreset));
  unsigned char reserved[124] = {};
  out->AppendBytes(reserved, sizeof reserved);
  if (mDoesChunks)
  {
    PutBE32(out, static_cast<uint32_t>(chunk.Size()));
    out->AppendBlob(chunk);
    return;
  }
  // Each slot becomes a full program record of 56 bytes plus 4 per parameter, so 10 parameters
  // take 96.
  for (const auto& slot : mPresets)
  {
    PutProgramHeader(out, "FxCk", 0, mUniqueId, fxVersion, NParams(), slot->mName);
    int pos = 0;
    for (const auto& param : mParams)
    {
      double v = 0.0;
      // Once a read fails, pos stays negative and the remaining parameters get plain 0.0, limited
      // to their range by NormalizeValue. A slot with a short state thus still yields one float
      // per parameter, which keeps the next record at its expected offset.
      if (pos >= 0)
        pos = slot->mState.Read(&v, pos);
      if (pos < 0)
        v = 0.0;
      PutFloatBE(out, static_cast<float>(param->NormalizeValue(v)));
    }
  }
}

bool IFxBase::SaveBankFile(const std::string& path)
{
  return SaveWhole(path, [this](IStateBlob* bytes) { BuildBankFile(bytes); });
}

bool IFxBase::LoadBankFile(const std::string& path)
{
  return LoadWhole(path, [this](const IStateBlob& bytes) { return LoadBankData(bytes); });
}

bool IFxBase::LoadBankData(const IStateBlob& data)
{
  if (!ReadBankData(data))
    return false;
  NotifyHostPresetLoaded();
  return true;
}

bool IFxBase::ReadBankData(const IStateBlob& data)
{
  // Every bank variant carries at least the fixed header; anything shorter
  // is a cut file, not an empty bank.
  if (data.Size() < kBankHeaderSize)
    return false;
  if (!HasTag(data, 0, "CcnK") || GetBE32Signed(data, 16) != mUniqueId)
    return false;

  std::lock_guard<std::recursive_mutex> lock(mMutex);
  int currentField = GetBE32Signed(data, 28);
  if (HasTag(data, 8, "FBCh") && mDoesChunks)
  {
    int start = data.Holds(kBankHeaderSize, 4) ? StateStartAfterVersionHeader(data, 160) : -1;
    if (start < 0)
      return false;
    // In case UnserializePresets fails after changing some presets, the snapshot puts the earlier
    // ones back.
    PresetSnapshot before;
    TakeSnapshot(&before);
    if (UnserializePresets(&data, start) < 0)
    {
      RestoreSnapshot(before);
      return false;
    }
    return true;
  }
  if (!HasTag(data, 8, "FxBk"))
    return false;

  int numPrograms = GetBE32Signed(data, 24);
  if (numPrograms > 0)
  {
    // Computed in 64 bits because the program count comes from the file: 96 * 100,000,000 would
    // overflow an int. The check below covers every program announced, including those later
    // skipped.
    int64_t programSize = kProgramHeaderSize + 4 * static_cast<int64_t>(NParams());
    if (!data.Holds(kBankHeaderSize, programSize * numPrograms))
      return false;
    // Programs beyond the slots have nowhere to go and are skipped.
    int count = std::min(numPrograms, NPresets());
    for (int i = 0; i < count; ++i)
    {
      int base = kBankHeaderSize + static_cast<int>(programSize) * i;
      if (!HasTag(data, base, "CcnK") || !HasTag(data, base + 8, "FxCk") || GetBE32Signed(data, base + 12) != 1 ||
          GetBE32Signed(data, base + 24) != NParams())
        return false;
      std::string name = NameField(data, base + 28);
      // Makes slot i current, so that ModifyCurrentPreset below stores into it. A parameter whose
      // float is not finite keeps the value loaded here.
      LoadPresetSlot(i);
      for (int j = 0; j < NParams(); ++j)
        mParams[static_cast<std::size_t>(j)]->SetFromNormalized(GetFloatBE(data, base + kProgramHeaderSize + 4 * j));
      ModifyCurrentPreset(name.c_str());
    }
  }
  // The loop leaves the last slot it filled current, so the preset the file asks for is selected
  // at the end.
  LoadPresetSlot(currentField);
  return true;
}

bool IFxBase::WriteNamedParamsPresetSource(const char* path, const char** paramIdNames)
{
  if (!path || !path[0])
    return false;
  std::string text;
  char line[512];
  std::snprintf(line, sizeof line, "  MakePresetFromNamedParams(\"name\", %d", NParams());
  text += line;
  // paramIdNames may be null or hold null entries, but otherwise needs NParams() places. A switch
  // that is on, named kOn, adds the line "kOn, true" after the count.
  for (int i = 0; i < NParams(); ++i)
  {
    const IParam& param = *mParams[static_cast<std::size_t>(i)];
    char value[64];
    double v = param.Value();
    switch (param.Kind())
    {
    case kParamKindInteger:
    case kParamKindChoice:
      std::snprintf(value, sizeof value, "%d", static_cast<int>(v));
      break;
    case kParamKindSwitch:
      std::snprintf(value, sizeof value, "%s", v >= 0.5 ? "true" : "false");
      break;
    default:
      std::snprintf(value, sizeof value, "%.6f", v);
      break;
    }
    std::snprintf(line, sizeof line, ",\n    %s, %s", paramIdNames && paramIdNames[i] ? paramIdNames[i] : "", value);
    text += line;
  }
  text += ");\n";
  return WriteWholeFile(path, text.data(), text.size(), "w");
}

bool IFxBase::WriteBlobPresetSource(const char* path)
{
  if (!path || !path[0])
    return false;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  const IPresetSlot* slot = PresetSlot(mCurrentPreset);
  IStateBlob empty;
  // Refers to the slot's own bytes without a copy, so the lock must last until they are encoded.
  // With no current slot, the empty blob gives size 0.
  const IStateBlob& state = slot ? slot->mState : empty;
  std::string text = "MakePresetFromBlob(\"name\", \"";
  text += Base64Encode(state.Bytes(), state.Size());
  text += "\", " + std::to_string(state.Size()) + ");\n";
  return WriteWholeFile(path, text.data(), text.size(), "w");
}

bool IFxBase::WriteAllBlobPresetsSource(const char* path)
{
  if (!path || !path[0])
    return false;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  std::string text;
  // Writes one call per slot in slot order; the number after the text is the size before encoding.
  for (const auto& slot : mPresets)
  {
    text += "MakePresetFromBlob(\"";
    text += slot->mName;
    text += "\", \"";
    text += Base64Encode(slot->mState.Bytes(), slot->mState.Size());
    text += "\", " + std::to_string(slot->mState.Size()) + ");\n";
  }
  return WriteWholeFile(path, text.data(), text.size(), "w");
}
