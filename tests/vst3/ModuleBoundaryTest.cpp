// No exception leaves the module: a host's whole session with the plug-in,
// from the factory to the last release, is replayed once per allocation it
// makes, with that one allocation failing. Every call must come back with a
// result code; a C++ exception crossing the binary interface would take the
// host down with it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sdk/vst3/helpers/HostApplication.h"
#include "sdk/vst3/helpers/HostParameterChanges.h"
#include "sdk/vst3/helpers/MemoryStream.h"
#include "tests/reverb/CountingAllocator.h"
#include "tests/vst3/HostBlock.h"
#include "vst3/IFxVST3.h"
#include "vst3/PlugFactory.h"

namespace {

using namespace vst3;

constexpr int kBlock = 64;

// The host's side of one session, built before any allocation may fail.
struct HostSide
{
  HostApplication mHost{"Halvane Boundary Host"};
  ParameterChanges mChanges{8, 4};
  MemoryStream mState;
  std::vector<double> mInL = std::vector<double>(kBlock, 0.25), mInR = mInL, mOutL = mInL, mOutR = mInL;
  double* mIns[2] = {mInL.data(), mInR.data()};
  double* mOuts[2] = {mOutL.data(), mOutR.data()};
  AudioBusBuffers mInBus{}, mOutBus{};
  ProcessData mData{};

  HostSide()
  {
    mChanges.addChange(kPresetParamTag, 3.0 / 14.0, 0);
    mChanges.addChange(10, 0.3, 0);
    mChanges.addChange(kBypassParamTag, 0.0, 0);
    mInBus.numChannels = mOutBus.numChannels = 2;
    mInBus.channelBuffers64 = mIns;
    mOutBus.channelBuffers64 = mOuts;
    mData = StereoBlock64(mInBus, mOutBus, kBlock, &mChanges);
    mState.setSizeLimit(1 << 20);
  }
};

// Runs one host call; an exception that escapes it is the failure.
template <typename Call>
void Guarded(const char* what, long failing, Call call)
{
  try
  {
    call();
  }
  catch (...)
  {
    ADD_FAILURE() << "an exception left " << what << " with allocation " << failing << " failing";
  }
}

// One session from the first factory call to the last release.
void Session(IPluginFactory* factory, HostSide& h, long failing)
{
  FUnknown* unknown = nullptr;
  tresult created = kResultFalse;
  const FUID cid = PluginClassId();
  TUID tuid;
  cid.ToTUID(tuid);
  Guarded("createInstance", failing, [&] {
    created = factory->createInstance(reinterpret_cast<const char*>(tuid), IComponent::iid,
                                      reinterpret_cast<void**>(&unknown));
  });
  if (created != kResultOk || !unknown)
  {
    EXPECT_EQ(unknown, nullptr);
    return;
  }
  auto* component = static_cast<IComponent*>(unknown);
  IAudioProcessor* processor = nullptr;
  IEditController* controller = nullptr;
  component->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&processor));
  component->queryInterface(IEditController::iid, reinterpret_cast<void**>(&controller));
  ASSERT_NE(processor, nullptr);
  ASSERT_NE(controller, nullptr);

  Guarded("initialize", failing, [&] { component->initialize(&h.mHost); });
  SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
  Guarded("setBusArrangements", failing, [&] {
    processor->setBusArrangements(&mono, 1, &mono, 1);
    processor->setBusArrangements(&stereo, 1, &stereo, 1);
  });
  Guarded("activateBus", failing, [&] {
    for (int32 dir : {kInput, kOutput})
      component->activateBus(kAudio, dir, 0, 1);
  });
  ProcessSetup setup{kRealtime, kSample64, kBlock, 1000.0};
  Guarded("setupProcessing", failing, [&] { processor->setupProcessing(setup); });
  Guarded("setActive", failing, [&] { component->setActive(1); });
  Guarded("setProcessing", failing, [&] { processor->setProcessing(1); });
  Guarded("process", failing, [&] { processor->process(h.mData); });
  Guarded("getState", failing, [&] { component->getState(&h.mState); });
  h.mState.rewind();
  Guarded("setState", failing, [&] { component->setState(&h.mState); });
  Guarded("getParameterInfo", failing, [&] {
    ParameterInfo info;
    for (int32 i = 0; i < controller->getParameterCount(); ++i)
      controller->getParameterInfo(i, info);
  });
  IPlugView* view = nullptr;
  Guarded("createView", failing, [&] { view = controller->createView("editor"); });
  if (view)
  {
    Guarded("the editor view", failing, [&] {
      ViewRect rect{};
      view->getSize(&rect);
      view->isPlatformTypeSupported("HWND");
      view->removed();
    });
    view->release();
  }
  Guarded("setProcessing", failing, [&] { processor->setProcessing(0); });
  Guarded("setActive", failing, [&] { component->setActive(0); });
  Guarded("terminate", failing, [&] { component->terminate(); });
  controller->release();
  processor->release();
  component->release();
}

TEST(ModuleBoundary, NoExceptionLeavesTheModuleWhateverAllocationFails)
{
  IPluginFactory* factory = GetPluginFactory();
  ASSERT_NE(factory, nullptr);
  long failing = 0;
  for (;; ++failing)
  {
    HostSide host;
    FailOneAllocationAfter(failing);
    Session(factory, host, failing);
    const bool failed = ArmedAllocationFailed();
    FailOneAllocationAfter(-1);
    if (!failed || HasFailure())
      break;
  }
  // The last session ran without a failure: every allocation was tried.
  EXPECT_GT(failing, 100);
  factory->release();
}

} // namespace
