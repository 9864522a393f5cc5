#pragma once
// One plug-in instance of the built module with the interfaces a host keeps,
// and the blocks and signals the suites that load the module feed it.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/vst3/AudioProcessor.h"
#include "sdk/vst3/EditController.h"
#include "sdk/vst3/Factory.h"
#include "sdk/vst3/UnitInfo.h"
#include "sdk/vst3/helpers/HostApplication.h"
#include "sdk/vst3/helpers/HostParameterChanges.h"
#include "sdk/vst3/helpers/MemoryStream.h"
#include "tools/host/Vst3Module.h"

namespace moduletest {

using namespace vst3;

inline constexpr unsigned char kClassId[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                        'T',  'k',  'v',  'r',  'T',  'k',  'h',  'v'};
inline constexpr ParamID kPreset = 0x70727374;
inline constexpr ParamID kBypass = 0x62706173;
inline constexpr int kMaxBlock = 64;

inline std::string Narrow(const char16* text)
{
  std::string s;
  for (; *text; ++text)
    s += static_cast<char>(*text);
  return s;
}

// One queue for id, its values 8 frames apart from the start of the block.
inline void AddQueue(ParameterChanges& changes, ParamID id, std::initializer_list<double> values)
{
  int32 offset = 0;
  for (double value : values)
  {
    ASSERT_TRUE(changes.addChange(id, value, offset));
    offset += 8;
  }
}

// The last value of each queue the plug-in wrote into a block's output changes.
inline std::map<ParamID, double> Reported(ParameterChanges& changes)
{
  std::map<ParamID, double> values;
  for (int32 i = 0; i < changes.getParameterCount(); ++i)
  {
    IParamValueQueue* queue = changes.getParameterData(i);
    int32 offset = -1;
    double value = 0;
    EXPECT_EQ(queue->getPoint(queue->getPointCount() - 1, offset, value), kResultOk);
    EXPECT_EQ(offset, 0);
    values[queue->getParameterId()] = value;
  }
  return values;
}

// One plug-in instance with the interfaces a host keeps.
class Instance
{
public:
  explicit Instance(IPluginFactory* factory)
  {
    void* obj = nullptr;
    if (factory->createInstance(reinterpret_cast<const char*>(kClassId), IComponent::iid, &obj) != kResultOk)
      return;
    mComponent = static_cast<IComponent*>(obj);
    mComponent->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&mProcessor));
    mComponent->queryInterface(IEditController::iid, reinterpret_cast<void**>(&mController));
    mComponent->queryInterface(IUnitInfo::iid, reinterpret_cast<void**>(&mUnits));
  }
  ~Instance()
  {
    if (!mComponent)
      return;
    if (mInitialized)
      mComponent->terminate();
    mUnits->release();
    mController->release();
    mProcessor->release();
    mComponent->release();
  }

  bool Valid() const { return mComponent && mProcessor && mController && mUnits; }

  void Initialize()
  {
    ASSERT_EQ(mComponent->initialize(&mHost), kResultOk);
    mInitialized = true;
    ActivateBuses();
  }
  void ActivateBuses()
  {
    for (int32 dir : {kInput, kOutput})
      for (int32 i = 0; i < mComponent->getBusCount(kAudio, dir); ++i)
        mComponent->activateBus(kAudio, dir, i, 1);
  }
  tresult Setup(int32 sampleSize, double rate = 44100.0, int32 maxBlock = kMaxBlock)
  {
    // As hosts do: a new set-up only while the component is inactive.
    mComponent->setActive(0);
    ProcessSetup setup{kRealtime, sampleSize, maxBlock, rate};
    tresult r = mProcessor->setupProcessing(setup);
    mComponent->setActive(1);
    return r;
  }

  // Runs one block of in.size() channels in and outChannels out; the
  // block's answer goes to result when given, otherwise it must be kResultOk.
  template <typename T>
  std::vector<std::vector<T>> Run(const std::vector<std::vector<T>>& in, IParameterChanges* changes = nullptr,
                                  int outChannels = 2, T fill = T(1e30), tresult* result = nullptr)
  {
    int frames = in.empty() ? 0 : static_cast<int>(in[0].size());
    std::vector<std::vector<T>> inCopy = in;
    std::vector<std::vector<T>> out(static_cast<std::size_t>(outChannels), std::vector<T>(frames, fill));
    std::vector<T*> inPtrs, outPtrs;
    for (auto& c : inCopy)
      inPtrs.push_back(c.data());
    for (auto& c : out)
      outPtrs.push_back(c.data());
    AudioBusBuffers inBus{}, outBus{};
    inBus.numChannels = static_cast<int32>(inPtrs.size());
    outBus.numChannels = outChannels;
    SetBuffers(inBus, inPtrs.data());
    SetBuffers(outBus, outPtrs.data());
    ProcessData data{};
    data.symbolicSampleSize = sizeof(T) == 8 ? kSample64 : kSample32;
    data.numSamples = frames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    data.inputParameterChanges = changes;
    data.outputParameterChanges = mOutputChanges;
    tresult r = mProcessor->process(data);
    if (result)
      *result = r;
    else
      EXPECT_EQ(r, kResultOk);
    return out;
  }

  std::vector<unsigned char> State()
  {
    MemoryStream stream;
    EXPECT_EQ(mComponent->getState(&stream), kResultOk);
    return stream.bytes();
  }

  IComponent* mComponent = nullptr;
  IAudioProcessor* mProcessor = nullptr;
  IEditController* mController = nullptr;
  IUnitInfo* mUnits = nullptr;
  HostApplication mHost{"Halvane Fake Host"};
  // Where the plug-in reports the changes it makes itself in a block; none when null.
  IParameterChanges* mOutputChanges = nullptr;
  bool mInitialized = false;

private:
  static void SetBuffers(AudioBusBuffers& bus, float** p) { bus.channelBuffers32 = p; }
  static void SetBuffers(AudioBusBuffers& bus, double** p) { bus.channelBuffers64 = p; }
};

// A suite on the built module, loaded once a test as a host loads it.
class ModuleSuite : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    ASSERT_TRUE(mModule.Load(HALVANE_VST3_MODULE_FILE, error)) << error;
  }

  std::unique_ptr<Instance> MakeInitialized()
  {
    auto instance = std::make_unique<Instance>(mModule.Factory());
    EXPECT_TRUE(instance->Valid());
    instance->Initialize();
    return instance;
  }

  vst3host::Vst3Module mModule;
};

template <typename T>
std::vector<std::vector<T>> Impulse(int frames, int channels = 2)
{
  std::vector<std::vector<T>> in(static_cast<std::size_t>(channels), std::vector<T>(frames, T(0)));
  for (auto& c : in)
    c[0] = T(1);
  return in;
}

template <typename T>
std::vector<std::vector<T>> Sine(int frames, int channels = 2)
{
  std::vector<std::vector<T>> in(static_cast<std::size_t>(channels), std::vector<T>(frames));
  for (int c = 0; c < channels; ++c)
    for (int i = 0; i < frames; ++i)
      in[c][i] = T(0.5 * std::sin(0.05 * (i + 1) * (c + 1)));
  return in;
}

} // namespace moduletest
