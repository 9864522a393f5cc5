#pragma once
// The host's application object, passed to initialize as the context.
#include "sdk/vst3/Base.h"

namespace vst3 {

class IHostApplication : public FUnknown
{
public:
  virtual tresult VST3_CALL getName(String128 name) = 0;
  virtual tresult VST3_CALL createInstance(TUID cid, TUID iid, void** obj) = 0;
  VST3_DECLARE_IID(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
};

} // namespace vst3
