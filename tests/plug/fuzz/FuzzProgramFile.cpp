/*
 * Loads arbitrary bytes as a program file, with chunks off and on, and aborts on an out-of-range
 * value or a refused load that altered the state.
 */
#include <cstring>

#include "tests/plug/fuzz/FuzzPlug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 8192)
    return 0;
  IStateBlob blob = BlobOfInput(data, size);
  for (bool chunks : {false, true})
  {
    FuzzPlug plug(chunks);
    plug.MakePresetFromNamedParams("Default", 0);
    // Taken before the load, so a refusal can be compared byte for byte.
    IStateBlob before;
    plug.SerializeCurrentState(&before);
    bool loaded = plug.LoadProgramData(blob);
    plug.CheckValues();
    IStateBlob after;
    plug.SerializeCurrentState(&after);
    // A refused file changes nothing.
    if (!loaded && (after.Size() != before.Size() || std::memcmp(after.Bytes(), before.Bytes(), after.Size()) != 0))
      std::abort();
  }
  return 0;
}
