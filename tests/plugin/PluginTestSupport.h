#pragma once
// A plug-in instance with its headless editor and a component handler that
// records the host's side of every edit.

#include <memory>
#include <string>
#include <vector>

#include "graphics/IGraphicsHeadless.h"
#include "plugin/TarvikHalvane.h"
#include "sdk/vst3/ComponentHandler.h"

class RecordingHandler : public vst3::IComponentHandler
{
public:
  vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override
  {
    if (vst3::iidEqual(iid, vst3::IComponentHandler::iid) || vst3::iidEqual(iid, vst3::FUnknown::iid))
    {
      *obj = this;
      return vst3::kResultOk;
    }
    *obj = nullptr;
    return vst3::kNoInterface;
  }
  vst3::uint32 VST3_CALL addRef() override { return 1; }
  vst3::uint32 VST3_CALL release() override { return 1; }
  vst3::tresult VST3_CALL beginEdit(vst3::ParamID id) override
  {
    mCalls.push_back("begin " + std::to_string(id));
    return vst3::kResultOk;
  }
  vst3::tresult VST3_CALL performEdit(vst3::ParamID id, vst3::ParamValue value) override
  {
    mCalls.push_back("inform " + std::to_string(id) + " " + std::to_string(value));
    return vst3::kResultOk;
  }
  vst3::tresult VST3_CALL endEdit(vst3::ParamID id) override
  {
    mCalls.push_back("end " + std::to_string(id));
    return vst3::kResultOk;
  }
  vst3::tresult VST3_CALL restartComponent(vst3::int32 flags) override
  {
    mCalls.push_back("restart " + std::to_string(flags));
    return vst3::kResultOk;
  }

  std::vector<std::string> mCalls;
};

struct PlugDeleter
{
  void operator()(TarvikHalvane* p) const { p->release(); }
};
using PlugPtr = std::unique_ptr<TarvikHalvane, PlugDeleter>;

// Loads preset 0 and sets up processing, as a VST3 host's initialisation does.
PlugPtr MakePlug(double rate = 44100.0, int maxBlock = 256);

IGraphicsHeadless* HeadlessEditor(TarvikHalvane& plug);

// Runs frames of stereo through the core's driver with host buffers; the
// left output, and the right one into rightOut when given.
std::vector<double> RunStereo(TarvikHalvane& plug, std::vector<double> left, std::vector<double> right,
                              std::vector<double>* rightOut = nullptr);
