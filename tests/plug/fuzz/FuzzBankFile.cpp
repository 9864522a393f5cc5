/*
 * Loads arbitrary bytes as a bank file, with chunks off and on, and aborts if a value leaves its
 * range or a slot name fills its buffer.
 */
#include <cstring>

#include "tests/plug/fuzz/FuzzPlug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 32768)
    return 0;
  IStateBlob blob = BlobOfInput(data, size);
  for (bool chunks : {false, true})
  {
    FuzzPlug plug(chunks);
    plug.MakePresetFromNamedParams("Default", 0);
    plug.LoadBankData(blob);
    plug.CheckValues();
    for (int i = 0; i < plug.NPresets(); ++i)
      if (std::strlen(plug.PresetSlotName(i)) >= IPresetSlot::kNameSize)
        std::abort();
  }
  return 0;
}
