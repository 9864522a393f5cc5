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
  explicit HostApplication(const std::u16string& name);
  virtual ~HostApplication() = default;

  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;

  // The name, cut to 127 units.
  tresult VST3_CALL getName(String128 name) override;
  // Makes no objects: our plug-ins need none from the host.
  tresult VST3_CALL createInstance(TUID cid, TUID iid, void** obj) override;

  // For plug-in tests: a name of 128 units or more then fills the whole
  // field, without a terminator, as a careless host hands it over.
  void setFillsWholeField(bool fills) { mFillsWholeField = fills; }
  uint32 refCount() const { return mRefCount.Count(); }

private:
  // Up to 128 units, so that the whole field can be filled.
  std::u16string mName;
  bool mFillsWholeField = false;
  RefCount mRefCount;
};

} // namespace vst3
