// The plug-in's whole audio road (the VST3 process call, its parameter
// queues, preset and bypass changes, the core's drivers, the engine, the
// meters and the editor's marking) driven as a host drives it, with every
// allocation of the process counted.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sdk/vst3/helpers/HostApplication.h"
#include "sdk/vst3/helpers/HostParameterChanges.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/reverb/CountingAllocator.h"
#include "vst3/IFxVST3.h"

namespace {

using namespace vst3;

constexpr int kMaxBlock = 128;

// One host block, built whole before anything is counted: the host's own
// queues and buffers allocate, the plug-in must not.
struct HostBlock {
  std::string mName;
  int mFrames = 0;
  std::unique_ptr<ParameterChanges> mChanges;
  // What the block must have done, checked after its count.
  std::function<void(TarvikHalvane&)> mCheck;
};

struct Config {
  const char* mName;
  int32 mSampleSize;
  int mChannels;
};

// GoogleTest finds this by argument type and prints the name where it would otherwise dump the
// struct's bytes.
void PrintTo(const Config& c, std::ostream* os) { *os << c.mName; }

class AudioRoad : public testing::TestWithParam<Config> {
protected:
  // The calls follow the order VST3 expects: buses and processing set-up while inactive, then
  // activation, then processing. A failed ASSERT_EQ ends the set-up and skips the test body, but
  // TearDown still runs.
  void SetUp() override {
    const Config& c = GetParam();
    plug = MakePlug(44100.0, kMaxBlock);
    ASSERT_EQ(plug->initialize(&host), kResultOk);
    SpeakerArrangement arrangement = c.mChannels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
    ASSERT_EQ(plug->setBusArrangements(&arrangement, 1, &arrangement, 1), kResultOk);
    for (int32 dir : {kInput, kOutput}) plug->activateBus(kAudio, dir, 0, 1);
    ProcessSetup setup{kRealtime, c.mSampleSize, kMaxBlock, 44100.0};
    ASSERT_EQ(plug->setupProcessing(setup), kResultOk);
    plug->setActive(1);
    plug->setProcessing(1);

    // Long enough for the largest block added below, 3 * 128 + 7 = 391 frames, which exceeds the
    // maximum announced in setupProcessing.
    const std::size_t longest = 3 * kMaxBlock + 7;
    for (int ch = 0; ch < c.mChannels; ++ch) {
      in64.emplace_back(longest);
      out64.emplace_back(longest);
      in32.emplace_back(longest);
      out32.emplace_back(longest);
      for (std::size_t i = 0; i < longest; ++i) {
        in64.back()[i] = std::sin(0.05 * static_cast<double>(i) + ch);
        in32.back()[i] = static_cast<float>(in64.back()[i]);
      }
    }
    for (int ch = 0; ch < c.mChannels; ++ch) {
      in64Ptrs.push_back(in64[ch].data());
      out64Ptrs.push_back(out64[ch].data());
      in32Ptrs.push_back(in32[ch].data());
      out32Ptrs.push_back(out32[ch].data());
    }
  }

  // Undoes SetUp in reverse order: processing stops before deactivation, and that comes before
  // termination.
  void TearDown() override {
    if (plug) {
      plug->setProcessing(0);
      plug->setActive(0);
      plug->terminate();
    }
  }

  // Runs one block; answers the allocations it made.
  long Process(HostBlock& block) {
    const Config& c = GetParam();
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = c.mChannels;
    outBus.numChannels = c.mChannels;
    if (c.mSampleSize == kSample64) {
      inBus.channelBuffers64 = in64Ptrs.data();
      outBus.channelBuffers64 = out64Ptrs.data();
    } else {
      inBus.channelBuffers32 = in32Ptrs.data();
      outBus.channelBuffers32 = out32Ptrs.data();
    }
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = c.mSampleSize;
    data.numSamples = block.mFrames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = block.mChanges.get();
    data.processContext = &context;
    // The structures above are filled before the first count, so the difference covers the process
    // call and not the preparation of its arguments.
    const long before = AllocationCount();
    EXPECT_EQ(plug->process(data), kResultOk);
    return AllocationCount() - before;
  }

  // The reference points into a vector, and the next Add may move its elements, so finish with one
  // block before adding another. A block left without mCheck is held only to its result and its
  // count.
  HostBlock& Add(std::string name, int frames = kMaxBlock) {
    blocks.push_back({std::move(name), frames, std::make_unique<ParameterChanges>(), nullptr});
    return blocks.back();
  }

  // Declared before plug, so it is destroyed later and outlives the plug-in that got its address
  // in initialize.
  HostApplication host{"allocation test"};
  PlugPtr plug;
  ProcessContext context{};
  std::vector<std::vector<double>> in64, out64;
  std::vector<std::vector<float>> in32, out32;
  std::vector<double*> in64Ptrs, out64Ptrs;
  std::vector<float*> in32Ptrs, out32Ptrs;
  std::vector<HostBlock> blocks;
};

// Builds the whole list first and then plays it in order on one plug-in, so state carries over:
// the preset, bypass and parameter values one block leaves are what the next starts from.
// Inserting or moving a block can therefore change what later checks see.
TEST_P(AudioRoad, BlocksAfterTheFirstAllocateNothing) {
  context.tempo = 120.0;
  context.sampleRate = 44100.0;

  Add("warm-up");
  Add("plain");
  {
    // Every parameter at once, the room type among them: a rebuild.
    HostBlock& b = Add("every parameter");
    // Values climb by 0.07 per index (0.1, 0.17, 0.24), so another parameter's value landing in
    // kDryWet would fail the check.
    for (int i = 0; i < kParamCount; ++i) b.mChanges->addChange(static_cast<ParamID>(i), 0.1 + 0.07 * i);
    b.mCheck = [](TarvikHalvane& p) {
      EXPECT_DOUBLE_EQ(p.GetParam(kDryWet)->NormalizedValue(), 0.1 + 0.07 * static_cast<int>(kDryWet));
      EXPECT_EQ(p.CurrentRoomType(), static_cast<int>(p.GetParam(kRoomType)->Value()));
    };
  }
  {
    HostBlock& b = Add("every parameter, several points each");
    for (int i = 0; i < kParamCount; ++i)
      for (int32 offset : {0, 40, 90}) b.mChanges->addChange(static_cast<ParamID>(i), 0.9 - 0.05 * i, offset);
  }
  for (double type : {0.0, 1.0 / 3, 2.0 / 3, 1.0}) {
    HostBlock& b = Add("room type " + std::to_string(type));
    b.mChanges->addChange(kRoomType, type);
    // lround absorbs the rounding error of the thirds, so 1.0 / 3 expects room 1. The type is
    // captured by value because the check runs after this loop has ended.
    b.mCheck = [type](TarvikHalvane& p) { EXPECT_EQ(p.CurrentRoomType(), static_cast<int>(std::lround(3 * type))); };
  }
  {
    HostBlock& b = Add("custom room dimensions, then the custom room");
    for (ParamID id : {ParamID(kRoomHeight), ParamID(kRoomWidth), ParamID(kRoomLength)})
      b.mChanges->addChange(id, 0.6);
    b.mChanges->addChange(kRoomType, 1.0);
  }
  for (int preset : {3, 13, 0, 7}) {
    HostBlock& b = Add("preset " + std::to_string(preset));
    // Dividing by kNumPresets, not by one less, keeps even the last preset index below 1.0.
    b.mChanges->addChange(kPresetParamTag, preset / static_cast<double>(TarvikHalvane::kNumPresets));
    b.mCheck = [preset](TarvikHalvane& p) { EXPECT_EQ(p.CurrentPresetIdx(), preset); };
  }
  Add("bypass on").mChanges->addChange(kBypassParamTag, 1.0);
  // back() is the block the line above has just added. Bypass then stays on until the "bypass off"
  // block.
  blocks.back().mCheck = [](TarvikHalvane& p) { EXPECT_TRUE(p.IsBypassed()); };
  Add("bypassed");
  Add("bypassed and longer than the maximum", 3 * kMaxBlock + 7);
  Add("bypassed with a change").mChanges->addChange(kDryWet, 0.25);
  Add("bypass off").mChanges->addChange(kBypassParamTag, 0.0);
  blocks.back().mCheck = [](TarvikHalvane& p) { EXPECT_FALSE(p.IsBypassed()); };
  Add("longer than the maximum", 3 * kMaxBlock + 7);
  Add("one frame", 1);
  Add("no frames", 0);
  {
    // Nothing is checked about the resulting values; the block has to return kResultOk and
    // allocate nothing, and so does the one after it.
    HostBlock& b = Add("values outside 0..1 and no number");
    b.mChanges->addChange(kDamping, 7.0);
    b.mChanges->addChange(kDiffusion, -3.0);
    b.mChanges->addChange(kStereoWidth, std::nan(""));
    b.mChanges->addChange(kPresetParamTag, 2.0);
  }
  Add("after everything");

  // The editor is on the road: host automation and the meters reach its controls.
  ASSERT_NE(plug->GetGraphics(), nullptr);
  ASSERT_NE(plug->RoomDisplay(), nullptr);
  Process(blocks.front());  // the first block may allocate
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_EQ(Process(blocks[i]), 0) << blocks[i].mName;
    // The check runs after the count is closed, so allocations of its own do not matter. An empty
    // std::function is false, which skips blocks without one.
    if (blocks[i].mCheck) {
      SCOPED_TRACE(blocks[i].mName);
      blocks[i].mCheck(*plug);
    }
  }
}

// The last argument names the cases Stereo64, Mono32 and so on in place of running numbers;
// GoogleTest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Configs, AudioRoad,
                         testing::Values(Config{"Stereo64", kSample64, 2}, Config{"Stereo32", kSample32, 2},
                                         Config{"Mono64", kSample64, 1}, Config{"Mono32", kSample32, 1}),
                         [](const testing::TestParamInfo<Config>& info) { return std::string(info.param.mName); });

TEST(AllocationCounter, SeesTheHostSideAllocate) {
  // Zero counts above mean nothing unless the counter sees allocations at all.
  const long before = AllocationCount();
  // Constructed after the first reading, so its own allocations count as well as those of
  // addChange.
  ParameterChanges changes;
  changes.addChange(kDryWet, 0.5);
  EXPECT_GT(AllocationCount() - before, 0);
}

}  // namespace
