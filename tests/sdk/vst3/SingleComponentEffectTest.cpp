/*
 * Checks SingleComponentEffect through a small subclass with one audio input, one audio output,
 * one event input and two parameters. The fixture creates and initialises the effect for each test
 * and holds its single reference. TearDown terminates the effect and expects the last release to
 * delete it, which the destructor reports through a flag in the fixture. A fake handler with its
 * own count stands in for the component handler and for the host context, so tests can read how
 * many references the effect holds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sdk/vst3/HostApplication.h"
#include "sdk/vst3/UnitInfo.h"
#include "sdk/vst3/helpers/SingleComponentEffect.h"
#include "sdk/vst3/helpers/StringConvert.h"

using namespace vst3;

namespace {

struct TinyEffect : SingleComponentEffect
{
  // Points at a flag owned by the fixture, which outlives the effect, so the destructor can still
  // write to it and the test can read it afterwards.
  bool* destroyed = nullptr;
  ~TinyEffect() override
  {
    if (destroyed)
      *destroyed = true;
  }
  tresult VST3_CALL initialize(FUnknown* context) override
  {
    // The base goes first, and its refusal returns before anything is added. A refused second
    // initialize therefore leaves the parameter count at 2 instead of 4.
    tresult r = SingleComponentEffect::initialize(context);
    if (r != kResultOk)
      return r;
    addAudioInput(u"Main Input", SpeakerArr::kStereo);
    addAudioOutput(u"Output", SpeakerArr::kStereo);
    addEventInput(u"MIDI Input", 1);
    // The range 1 to 11 with default 6 gives a normalized default of (6 - 1) / 10 = 0.5, which the
    // parameter test relies on.
    mParameters.addParameter(new RangeParameter(u"Size", 4, u"m", 1.0, 11.0, 6.0));
    auto* list = new StringListParameter(u"Bypass", 0x62706173, nullptr,
                                         ParameterInfo::kCanAutomate | ParameterInfo::kIsList |
                                             ParameterInfo::kIsBypass);
    // The two strings make a list with one step: index 0 is "off" at normalized 0.0 and index 1 is
    // "on" at 1.0.
    list->appendString(u"off");
    list->appendString(u"on");
    mParameters.addParameter(list);
    return kResultOk;
  }
};

// Records what the effect tells the host and how it holds the handler.
struct FakeHandler : IComponentHandler
{
  // Starts at 1 for the test's own hold on this stack object. Reaching another number shows what
  // the effect has taken or not given back; release never deletes.
  int refs = 1;
  // One list serves all three gestures, so a test must pass different ids to tell them apart.
  std::vector<ParamID> edits;
  tresult VST3_CALL queryInterface(const TUID, void** obj) override
  {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 VST3_CALL addRef() override { return ++refs; }
  uint32 VST3_CALL release() override { return --refs; }
  tresult VST3_CALL beginEdit(ParamID id) override { return edits.push_back(id), kResultOk; }
  tresult VST3_CALL performEdit(ParamID id, ParamValue) override { return edits.push_back(id), kResultOk; }
  tresult VST3_CALL endEdit(ParamID id) override { return edits.push_back(id), kResultOk; }
  tresult VST3_CALL restartComponent(int32) override { return kResultOk; }
};

struct EffectTest : ::testing::Test
{
  // Created with a count of one, which belongs to the fixture. It is given back through release,
  // never through delete.
  TinyEffect* effect = new TinyEffect;
  bool destroyed = false;
  void SetUp() override
  {
    effect->destroyed = &destroyed;
    ASSERT_EQ(effect->initialize(nullptr), kResultOk);
  }
  void TearDown() override
  {
    // A test may have released the effect itself. The pointer then dangles, so neither terminate
    // nor release may be called on it.
    if (!destroyed)
    {
      // Some tests have terminated the effect already, so terminate has to stand a repeated call.
      effect->terminate();
      EXPECT_EQ(effect->release(), 0u);
    }
    EXPECT_TRUE(destroyed);
  }
  FUnknown* Identity()
  {
    void* obj = nullptr;
    EXPECT_EQ(effect->queryInterface(FUnknown::iid, &obj), kResultOk);
    // Gives back the reference queryInterface added. The returned pointer stays usable because the
    // fixture still holds its own.
    effect->release();
    return static_cast<FUnknown*>(obj);
  }
};

TEST_F(EffectTest, AnswersEachInterfaceItImplementsWithOneCount)
{
  struct Case
  {
    const char* name;
    const int8* iid;
    // Kept as void* so that the exact address is compared: each interface base can sit at a
    // different offset in the object.
    void* expected;
  };
  // FUnknown is reachable through several bases, so a direct cast would be ambiguous. The route
  // through IComponent also fixes which address is the object's identity.
  const Case cases[] = {
      {"FUnknown", FUnknown::iid, static_cast<FUnknown*>(static_cast<IComponent*>(effect))},
      {"IPluginBase", IPluginBase::iid, static_cast<IPluginBase*>(static_cast<IComponent*>(effect))},
      {"IComponent", IComponent::iid, static_cast<IComponent*>(effect)},
      {"IAudioProcessor", IAudioProcessor::iid, static_cast<IAudioProcessor*>(effect)},
      {"IEditController", IEditController::iid, static_cast<IEditController*>(effect)},
      {"IEditController2", IEditController2::iid, static_cast<IEditController2*>(effect)},
      {"IConnectionPoint", IConnectionPoint::iid, static_cast<IConnectionPoint*>(effect)},
  };
  for (const auto& c : cases)
  {
    void* obj = nullptr;
    // The count goes from 1 to 2 here, to 3 with addRef, then back to 2 and 1, so each round
    // starts from the same count.
    ASSERT_EQ(effect->queryInterface(c.iid, &obj), kResultOk) << c.name;
    EXPECT_EQ(obj, c.expected) << c.name;
    // Every interface shares the object's single count.
    EXPECT_EQ(static_cast<FUnknown*>(static_cast<IAudioProcessor*>(effect))->addRef(), 3u) << c.name;
    EXPECT_EQ(static_cast<IEditController*>(effect)->release(), 2u) << c.name;
    EXPECT_EQ(effect->release(), 1u) << c.name;
  }
  for (const int8* iid : {IUnitInfo::iid.data, IMidiMapping::iid.data, IPlugView::iid.data})
  {
    // Starts non-null, so the later null check proves that a refused query clears the pointer.
    void* obj = effect;
    EXPECT_EQ(effect->queryInterface(iid, &obj), kNoInterface);
    EXPECT_EQ(obj, nullptr);
  }
  EXPECT_EQ(effect->queryInterface(IComponent::iid, nullptr), kInvalidArgument);
}

TEST_F(EffectTest, IdentityIsTheSameFromEveryInterface)
{
  void* viaProcessor = nullptr;
  IAudioProcessor* processor = effect;
  ASSERT_EQ(processor->queryInterface(FUnknown::iid, &viaProcessor), kResultOk);
  EXPECT_EQ(viaProcessor, Identity());
  // Drops the reference held by viaProcessor; Identity has already dropped its own.
  effect->release();
}

TEST_F(EffectTest, DescribesItsBusesAndActivatesThem)
{
  EXPECT_EQ(effect->getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(effect->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(effect->getBusCount(kEvent, kInput), 1);
  EXPECT_EQ(effect->getBusCount(kEvent, kOutput), 0);
  // An unknown media type counts as having no buses.
  EXPECT_EQ(effect->getBusCount(7, kInput), 0);

  BusInfo info;
  ASSERT_EQ(effect->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(info.mediaType, kAudio);
  EXPECT_EQ(info.direction, kOutput);
  EXPECT_EQ(info.channelCount, 2);
  EXPECT_EQ(StrCmp16(info.name, u"Output"), 0);
  EXPECT_EQ(info.busType, kMain);
  // The default-active flag is only a description for the host. The bus itself stays inactive
  // until activateBus is called, as checked below.
  EXPECT_EQ(info.flags, uint32(BusInfo::kDefaultActive));
  ASSERT_EQ(effect->getBusInfo(kEvent, kInput, 0, info), kResultOk);
  EXPECT_EQ(info.channelCount, 1);
  // With one input bus, index 1 is the first past the end and -1 the first below the range.
  EXPECT_EQ(effect->getBusInfo(kAudio, kInput, 1, info), kInvalidArgument);
  EXPECT_EQ(effect->getBusInfo(kAudio, kInput, -1, info), kInvalidArgument);

  Bus* out = effect->getBusList(kAudio, kOutput)->at(0);
  EXPECT_FALSE(out->isActive()) << "hosts activate buses themselves";
  EXPECT_EQ(effect->activateBus(kAudio, kOutput, 0, 1), kResultOk);
  EXPECT_TRUE(out->isActive());
  EXPECT_EQ(effect->activateBus(kAudio, kOutput, 3, 1), kInvalidArgument);
}

TEST_F(EffectTest, TakesArrangementsForTheBusesItHas)
{
  SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
  ASSERT_EQ(effect->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
  SpeakerArrangement arr = 0;
  ASSERT_EQ(effect->getBusArrangement(kOutput, 0, arr), kResultOk);
  EXPECT_EQ(arr, SpeakerArr::kMono);
  BusInfo info;
  effect->getBusInfo(kAudio, kInput, 0, info);
  EXPECT_EQ(info.channelCount, 1);
  SpeakerArrangement two[] = {stereo, stereo};
  // A well-formed request for more buses than exist is declined with kResultFalse, while a null
  // array with a non-zero count is an invalid argument.
  EXPECT_EQ(effect->setBusArrangements(two, 2, &stereo, 1), kResultFalse);
  EXPECT_EQ(effect->setBusArrangements(nullptr, 1, &stereo, 1), kInvalidArgument);
  EXPECT_EQ(effect->getBusArrangement(kInput, 1, arr), kInvalidArgument);
}

TEST_F(EffectTest, StoresASupportedProcessingSetup)
{
  ProcessSetup setup{kOffline, kSample32, 256, 96000.0};
  ASSERT_EQ(effect->setupProcessing(setup), kResultOk);
  EXPECT_EQ(effect->getProcessSetup().processMode, kOffline);
  EXPECT_EQ(effect->getProcessSetup().maxSamplesPerBlock, 256);
  EXPECT_EQ(effect->getProcessSetup().sampleRate, 96000.0);
  ProcessSetup doubles{kRealtime, kSample64, 512, 44100.0};
  EXPECT_EQ(effect->canProcessSampleSize(kSample64), kResultFalse);
  EXPECT_EQ(effect->setupProcessing(doubles), kResultFalse);
  // The refused 64-bit setup asked for 512 samples; the stored 256 shows that a refusal leaves the
  // earlier setup in place.
  EXPECT_EQ(effect->getProcessSetup().maxSamplesPerBlock, 256);
}

TEST_F(EffectTest, AnswersParameterQueriesFromItsContainer)
{
  ASSERT_EQ(effect->getParameterCount(), 2);
  ParameterInfo info;
  // Parameter infos are looked up by index in the order of adding, whereas the value calls below
  // take the parameter's id.
  ASSERT_EQ(effect->getParameterInfo(1, info), kResultOk);
  EXPECT_EQ(info.id, 0x62706173u);
  EXPECT_EQ(info.stepCount, 1);
  // The sum of the three flags given to the list: 0x1 for automation, 0x8 for the list and 0x10000
  // for bypass.
  EXPECT_EQ(info.flags, 0x10009);
  EXPECT_EQ(effect->getParameterInfo(2, info), kResultFalse);

  EXPECT_DOUBLE_EQ(effect->getParamNormalized(4), 0.5);
  // 1 + 0.25 * 10 = 3.5, and in the other direction (8.5 - 1) / 10 = 0.75.
  EXPECT_DOUBLE_EQ(effect->normalizedParamToPlain(4, 0.25), 3.5);
  EXPECT_DOUBLE_EQ(effect->plainParamToNormalized(4, 8.5), 0.75);
  EXPECT_EQ(effect->normalizedParamToPlain(99, 0.3), 0.3) << "unknown ids pass the value through";
  EXPECT_EQ(effect->getParamNormalized(99), 0.0);

  // A value above the range is accepted and clamped to 1.0 rather than refused.
  EXPECT_EQ(effect->setParamNormalized(4, 2.0), kResultOk);
  EXPECT_EQ(effect->getParamNormalized(4), 1.0);
  EXPECT_EQ(effect->setParamNormalized(99, 0.5), kResultFalse);

  String128 text;
  ASSERT_EQ(effect->getParamStringByValue(0x62706173, 1.0, text), kResultOk);
  EXPECT_EQ(StrCmp16(text, u"on"), 0);
  EXPECT_EQ(effect->getParamStringByValue(99, 1.0, text), kResultFalse);
  TChar entry[] = u"off";
  // Starts outside the normalized range, so reading 0.0 afterwards proves that the call wrote it.
  ParamValue v = -1;
  ASSERT_EQ(effect->getParamValueByString(0x62706173, entry, v), kResultOk);
  EXPECT_EQ(v, 0.0);
  TChar bad[] = u"maybe";
  EXPECT_EQ(effect->getParamValueByString(0x62706173, bad, v), kResultFalse);
}

TEST_F(EffectTest, ForwardsEditGesturesOnlyToAHandler)
{
  EXPECT_EQ(effect->beginEdit(4), kResultFalse);
  FakeHandler handler;
  effect->setComponentHandler(&handler);
  EXPECT_EQ(effect->beginEdit(4), kResultOk);
  EXPECT_EQ(effect->performEdit(5, 0.5), kResultOk);
  EXPECT_EQ(effect->endEdit(6), kResultOk);
  EXPECT_EQ(handler.edits, (std::vector<ParamID>{4, 5, 6}));
  // The handler lives in this test body and is gone before TearDown runs, so the effect must let
  // go of it here.
  effect->setComponentHandler(nullptr);
  EXPECT_EQ(handler.refs, 1);
}

TEST_F(EffectTest, HoldsTheComponentHandlerAndTheHostContextUntilTerminate)
{
  FakeHandler handler;
  EXPECT_EQ(effect->setComponentHandler(&handler), kResultOk);
  EXPECT_EQ(handler.refs, 2);
  // Setting the same handler again must not add a second reference, or one would remain after
  // terminate.
  EXPECT_EQ(effect->setComponentHandler(&handler), kResultOk);
  EXPECT_EQ(handler.refs, 2);
  EXPECT_EQ(effect->getComponentHandler(), &handler);

  EXPECT_EQ(effect->initialize(nullptr), kResultOk) << "no context was kept, so a second initialize is allowed";
  effect->terminate();
  EXPECT_EQ(handler.refs, 1);
  EXPECT_EQ(effect->getParameterCount(), 0);
  EXPECT_EQ(effect->getBusCount(kAudio, kInput), 0);

  // FakeHandler serves as a plain FUnknown context here; its queryInterface refuses every
  // interface.
  FakeHandler host;
  EXPECT_EQ(effect->initialize(&host), kResultOk);
  EXPECT_EQ(host.refs, 2);
  // With a context held, a second initialize is refused, and TinyEffect returns before adding its
  // parameters again.
  EXPECT_EQ(effect->initialize(&host), kResultFalse);
  EXPECT_EQ(effect->getParameterCount(), 2);
  effect->terminate();
  EXPECT_EQ(host.refs, 1);
  EXPECT_EQ(effect->getHostContext(), nullptr);
}

TEST_F(EffectTest, DefaultsLeaveStateAndProcessingToTheSubclass)
{
  // The null stream is harmless because the defaults answer without reading from it.
  EXPECT_EQ(effect->getState(nullptr), kNotImplemented);
  EXPECT_EQ(effect->setState(nullptr), kNotImplemented);
  EXPECT_EQ(effect->setComponentState(nullptr), kNotImplemented);
  ProcessData data{};
  EXPECT_EQ(effect->process(data), kNotImplemented);
  EXPECT_EQ(effect->getLatencySamples(), 0u);
  EXPECT_EQ(effect->getTailSamples(), kNoTail);
  EXPECT_EQ(effect->createView(kEditorViewType), nullptr);
  EXPECT_EQ(effect->connect(nullptr), kResultFalse);
  EXPECT_EQ(effect->setKnobMode(kLinearMode), kResultOk);
  EXPECT_EQ(effect->getKnobMode(), kLinearMode);
  TUID cid;
  EXPECT_EQ(effect->getControllerClassId(cid), kNotImplemented);
}

TEST_F(EffectTest, NamesItsClassAndItsBases)
{
  // TinyEffect declares no class name of its own, so the name of its base is reported.
  EXPECT_STREQ(effect->isA(), "SingleComponentEffect");
  EXPECT_TRUE(effect->isA("SingleComponentEffect"));
  // isA compares with the object's own class name, while isTypeOf also accepts the names of its
  // bases.
  EXPECT_FALSE(effect->isA("FObject"));
  EXPECT_TRUE(effect->isTypeOf("FObject"));
  EXPECT_TRUE(effect->isTypeOf("EditController"));
  EXPECT_FALSE(effect->isTypeOf("IFxVST3"));
}

TEST_F(EffectTest, LastReleaseDeletesTheObject)
{
  // TearDown skips terminate once the object is gone, so this test has to call it before the last
  // release.
  effect->terminate();
  effect->addRef();
  EXPECT_EQ(effect->release(), 1u);
  EXPECT_FALSE(destroyed);
  // Releasing through another interface lowers the same count and deletes the whole object.
  EXPECT_EQ(static_cast<IConnectionPoint*>(effect)->release(), 0u);
  EXPECT_TRUE(destroyed);
}

} // namespace
