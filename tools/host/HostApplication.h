#pragma once
// The host's application object handed to a plug-in's initialize. It names the
// host and makes none of the optional objects (messages, attribute lists).
#include <string>

#include "sdk/vst3/HostApplication.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3host {

class HostApplication : public vst3::IHostApplication
{
public:
  // Starts with one reference, the creator's; release() to zero deletes it.
  explicit HostApplication(std::u16string name) : mName(std::move(name)) {}

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override { return mRefs.Add(); }
  vst3::uint32 VST3_CALL release() override;

  vst3::tresult VST3_CALL getName(vst3::String128 name) override;
  vst3::tresult VST3_CALL createInstance(vst3::TUID cid, vst3::TUID iid, void** obj) override;

  vst3::uint32 RefCount() const { return mRefs.Count(); }

private:
  virtual ~HostApplication() = default;

  std::u16string mName;
  vst3::RefCount mRefs;
};

} // namespace vst3host
