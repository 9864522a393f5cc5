#pragma once
// The application object a host of our own passes to initialize.
#include <string>

#include "sdk/vst3/HostApplication.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3 {

class HostApplication : public IHostApplication
{
public:
  explicit HostApplication(const char* name);
  virtual ~HostApplication() = default;

  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;

  // The name, cut to 127 units.
  tresult VST3_CALL getName(String128 name) override;
  // Makes no objects: our plug-ins need none from the host.
  tresult VST3_CALL createInstance(TUID cid, TUID iid, void** obj) override;

private:
  std::u16string mName;
  RefCount mRefCount;
};

} // namespace vst3
