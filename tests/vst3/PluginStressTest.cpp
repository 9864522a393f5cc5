// The built plug-in raced through its VST3 interfaces as a host races it:
// the audio thread runs blocks with parameter queues, program changes and
// bypass, while the main thread asks for values, texts, the tail and the
// state, restores states and drives the editor with input and redraws.
// Built with ThreadSanitizer (make tsan) this finds any field the two
// threads share without an atomic or the plug-in mutex.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "sdk/vst3/helpers/HostApplication.h"
#include "sdk/vst3/helpers/HostParameterChanges.h"
#include "sdk/vst3/helpers/MemoryStream.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/vst3/HostBlock.h"

namespace {

using namespace vst3;

constexpr int kBlock = 128;
// A low rate keeps the 140 delay lines small under the sanitizer.
constexpr double kRate = 8000.0;

// Small, fast, the same on every run.
struct Noise
{
  uint32_t mState = 12345;
  uint32_t Next()
  {
    mState = mState * 1664525u + 1013904223u;
    return mState >> 8;
  }
  double Unit() { return (Next() % 10001) / 10000.0; }
};

TEST(PluginStress, BlocksRaceTheHostsMainThreadAndTheEditor)
{
  PlugPtr plug(new TarvikHalvane(IFxInstanceInfo{}));
  HostApplication host("Halvane Stress Host");
  ASSERT_EQ(plug->initialize(&host), kResultOk);
  IComponent* component = plug.get();
  IAudioProcessor* processor = plug.get();
  IEditController* controller = plug.get();
  for (int32 dir : {kInput, kOutput})
    component->activateBus(kAudio, dir, 0, 1);
  ProcessSetup setup{kRealtime, kSample64, kBlock, kRate};
  ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
  ASSERT_EQ(component->setActive(1), kResultOk);
  processor->setProcessing(1);
  IGraphicsHeadless* editor = HeadlessEditor(*plug);
  ASSERT_NE(editor, nullptr);

  // Each side runs at least this much, and both run beside each other.
  constexpr int kBlocks = 3000;
  constexpr int kMainRounds = 300;
  std::atomic<bool> audioDone{false};
  std::atomic<bool> mainRunning{false};
  std::atomic<int> blocks{0};
  bool finite = true;

  std::thread audio([&] {
    std::vector<double> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    double* ins[] = {inL.data(), inR.data()};
    double* outs[] = {outL.data(), outR.data()};
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = outBus.numChannels = 2;
    inBus.channelBuffers64 = ins;
    outBus.channelBuffers64 = outs;
    Noise noise;
    while (!mainRunning)
      std::this_thread::yield();
    for (int b = 0; b < kBlocks; ++b)
    {
      for (int i = 0; i < kBlock; ++i)
        inL[i] = inR[i] = std::sin(0.03 * (b * kBlock + i));
      ParameterChanges changes(16, 4);
      for (int k = 0; k < 3; ++k)
        changes.addChange(static_cast<ParamID>(noise.Next() % kParamCount), noise.Unit(), 0);
      if (b % 50 == 7)
        changes.addChange(kPresetParamTag, (noise.Next() % 14) / 14.0, 0);
      if (b % 40 == 3)
        changes.addChange(kBypassParamTag, (b / 40) % 2 ? 1.0 : 0.0, 0);
      ProcessData data = StereoBlock64(inBus, outBus, kBlock, &changes);
      processor->process(data);
      for (int i = 0; i < kBlock; ++i)
        finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
      blocks.store(b + 1, std::memory_order_relaxed);
    }
    audioDone = true;
  });

  Noise noise;
  IMouseKeys left;
  left.mLeftButton = true;
  int rounds = 0;
  mainRunning = true;
  while (rounds < kMainRounds || !audioDone)
  {
    for (ParamID id = 0; id < kParamCount; ++id)
    {
      String128 text{};
      controller->getParamStringByValue(id, controller->getParamNormalized(id), text);
    }
    controller->getParamNormalized(kBypassParamTag);
    controller->setParamNormalized(static_cast<ParamID>(noise.Next() % kParamCount), noise.Unit());
    processor->getTailSamples();

    MemoryStream state;
    component->getState(&state);
    if (rounds % 10 == 0)
    {
      state.rewind();
      component->setState(&state);
    }

    // A drag across one bound control, now and then a preset from the menu,
    // then the timer's redraw.
    IControl* control = editor->GetControl(static_cast<int>(noise.Next() % editor->NControls()));
    if (control && control->mBoundParam >= 0)
    {
      const IRECT r = control->mBounds;
      const int x = (r.mLeft + r.mRight) / 2, y = (r.mTop + r.mBottom) / 2;
      editor->DispatchPress(x, y, &left);
      editor->DispatchDrag(x, y - 1 - static_cast<int>(noise.Next() % 30), &left);
      editor->DispatchRelease(x, y, &left);
    }
    if (rounds % 25 == 0)
    {
      editor->QueueMenuChoice({static_cast<int>(noise.Next() % 14)});
      editor->DispatchPress(300, 115, &left);
      editor->DispatchRelease(300, 115, &left);
    }
    editor->Tick();
    ++rounds;
  }
  audio.join();

  EXPECT_EQ(blocks.load(), kBlocks);
  EXPECT_TRUE(finite);
  processor->setProcessing(0);
  component->setActive(0);
  component->terminate();
}

} // namespace
