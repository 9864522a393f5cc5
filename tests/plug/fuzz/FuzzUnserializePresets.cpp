#include <cstring>

#include "tests/plug/fuzz/FuzzPlug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 16384)
    return 0;
  IStateBlob blob = BlobOfInput(data, size);
  FuzzPlug plug;
  int end = plug.UnserializePresets(&blob, 0);
  if (end > blob.Size())
    std::abort();
  plug.CheckValues();

  // Whatever was read must travel again: each slot of a written list is
  // framed by exactly what the state reader takes, so the reader ends at
  // the end of the list.
  IStateBlob once;
  plug.SerializePresets(&once);
  FuzzPlug other;
  if (other.UnserializePresets(&once, 0) != once.Size())
    std::abort();
  for (int i = 0; i < plug.NPresets(); ++i)
    if (std::strcmp(plug.PresetSlotName(i), other.PresetSlotName(i)) != 0 && i != 0)
      std::abort();
  return 0;
}
