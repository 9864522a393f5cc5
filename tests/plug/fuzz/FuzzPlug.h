#pragma once

#include <cstdint>
#include <cstdlib>

#include "tests/plug/SilentPlug.h"

// The smallest complete plug-in for the readers: eleven parameters like the
// reverb's (ten continuous, one choice), fourteen slots, a silent wrapper.
class FuzzPlug : public SilentPlug
{
public:
  explicit FuzzPlug(bool doesChunks = false)
    : SilentPlug(11, "1-1 2-2", 14, "TarvikHalvane", "", "Tarvik", 0x00010104, 0x546B6876, 0x546B7672, 0, false,
              doesChunks, false, kWrapperVST3)
  {
    for (int i = 0; i < NParams(); ++i)
    {
      if (i == 7)
        GetParam(i)->SetupChoice("Room Type", 0, 4);
      else
        GetParam(i)->SetupContinuous("P", 4, 1, 50 + i, 1, "m");
    }
  }

  // Every value a reader leaves behind must lie in its parameter's range.
  void CheckValues()
  {
    for (int i = 0; i < NParams(); ++i)
    {
      IParam* p = GetParam(i);
      if (!(p->Value() >= p->Min() && p->Value() <= p->Max()))
        std::abort();
    }
  }
};

inline IStateBlob BlobOfInput(const uint8_t* data, size_t size)
{
  IStateBlob blob;
  blob.AppendBytes(data, static_cast<int>(size));
  return blob;
}
