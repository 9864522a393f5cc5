// Our C++ structs against the independent C declarations the harness uses:
// both must put every field at the same place on every build.
#include <gtest/gtest.h>

#include "abi/Vst3CAbi.h"
#include "sdk/vst3/AudioProcessor.h"
#include "sdk/vst3/EditController.h"
#include "sdk/vst3/Factory.h"

using namespace vst3;

// Works at compile time, so a moved field stops the build, with a message such as
// "PClassInfo::name". Both structs must spell the field alike; where the names differ, the
// assertion is written out by hand below.
#define SAME_FIELD(Ours, Theirs, field) \
  static_assert(offsetof(Ours, field) == offsetof(Theirs, field), #Ours "::" #field)

// The size check covers what offsets cannot see: a change in the last field or in the padding
// behind it. The first field, vendor, needs no line, because it sits at offset 0 and a change in
// its length would move url.
static_assert(sizeof(PFactoryInfo) == sizeof(CabiFactoryInfo));
SAME_FIELD(PFactoryInfo, CabiFactoryInfo, url);
SAME_FIELD(PFactoryInfo, CabiFactoryInfo, email);
SAME_FIELD(PFactoryInfo, CabiFactoryInfo, flags);

static_assert(sizeof(PClassInfo) == sizeof(CabiClassInfo));
SAME_FIELD(PClassInfo, CabiClassInfo, cardinality);
SAME_FIELD(PClassInfo, CabiClassInfo, category);
SAME_FIELD(PClassInfo, CabiClassInfo, name);

static_assert(sizeof(PClassInfo2) == sizeof(CabiClassInfo2));
SAME_FIELD(PClassInfo2, CabiClassInfo2, classFlags);
SAME_FIELD(PClassInfo2, CabiClassInfo2, subCategories);
SAME_FIELD(PClassInfo2, CabiClassInfo2, vendor);
SAME_FIELD(PClassInfo2, CabiClassInfo2, version);
SAME_FIELD(PClassInfo2, CabiClassInfo2, sdkVersion);

// The name here is 16-bit text, so the fields behind it lie at other offsets than in PClassInfo2
// and have to be checked again, even though they carry the same names.
static_assert(sizeof(PClassInfoW) == sizeof(CabiClassInfoW));
SAME_FIELD(PClassInfoW, CabiClassInfoW, name);
SAME_FIELD(PClassInfoW, CabiClassInfoW, classFlags);
SAME_FIELD(PClassInfoW, CabiClassInfoW, subCategories);
SAME_FIELD(PClassInfoW, CabiClassInfoW, vendor);
SAME_FIELD(PClassInfoW, CabiClassInfoW, version);
SAME_FIELD(PClassInfoW, CabiClassInfoW, sdkVersion);

static_assert(sizeof(BusInfo) == sizeof(CabiBusInfo));
SAME_FIELD(BusInfo, CabiBusInfo, channelCount);
SAME_FIELD(BusInfo, CabiBusInfo, name);
SAME_FIELD(BusInfo, CabiBusInfo, busType);
SAME_FIELD(BusInfo, CabiBusInfo, flags);

// The id takes 4 bytes, the three texts 256 each and stepCount 4, so defaultNormalizedValue starts
// at 4 + 768 + 4 = 776. A change in one text length would move every field after it.
static_assert(sizeof(ParameterInfo) == sizeof(CabiParameterInfo));
SAME_FIELD(ParameterInfo, CabiParameterInfo, title);
SAME_FIELD(ParameterInfo, CabiParameterInfo, shortTitle);
SAME_FIELD(ParameterInfo, CabiParameterInfo, units);
SAME_FIELD(ParameterInfo, CabiParameterInfo, stepCount);
SAME_FIELD(ParameterInfo, CabiParameterInfo, defaultNormalizedValue);
SAME_FIELD(ParameterInfo, CabiParameterInfo, unitId);
SAME_FIELD(ParameterInfo, CabiParameterInfo, flags);

// Three 32-bit members come before the double. The packing in force decides whether sampleRate
// starts at 12 or at 16, so both headers must use the same one.
static_assert(sizeof(ProcessSetup) == sizeof(CabiProcessSetup));
SAME_FIELD(ProcessSetup, CabiProcessSetup, maxSamplesPerBlock);
SAME_FIELD(ProcessSetup, CabiProcessSetup, sampleRate);

static_assert(sizeof(AudioBusBuffers) == sizeof(CabiAudioBusBuffers));
SAME_FIELD(AudioBusBuffers, CabiAudioBusBuffers, silenceFlags);
// The C++ struct has one pointer name per sample size, sharing storage in a union, while the C
// struct has a single channelBuffers. Checking one of the union's names therefore covers both.
static_assert(offsetof(AudioBusBuffers, channelBuffers64) == offsetof(CabiAudioBusBuffers, channelBuffers));

static_assert(sizeof(ProcessContext) == sizeof(CabiProcessContext));
SAME_FIELD(ProcessContext, CabiProcessContext, sampleRate);
SAME_FIELD(ProcessContext, CabiProcessContext, projectTimeSamples);
SAME_FIELD(ProcessContext, CabiProcessContext, systemTime);
// The spelling "continous" is the field's name on both sides; correcting it in one header alone
// would break this line.
SAME_FIELD(ProcessContext, CabiProcessContext, continousTimeSamples);
SAME_FIELD(ProcessContext, CabiProcessContext, projectTimeMusic);
SAME_FIELD(ProcessContext, CabiProcessContext, barPositionMusic);
SAME_FIELD(ProcessContext, CabiProcessContext, cycleStartMusic);
SAME_FIELD(ProcessContext, CabiProcessContext, cycleEndMusic);
SAME_FIELD(ProcessContext, CabiProcessContext, tempo);
SAME_FIELD(ProcessContext, CabiProcessContext, timeSigNumerator);
SAME_FIELD(ProcessContext, CabiProcessContext, timeSigDenominator);
SAME_FIELD(ProcessContext, CabiProcessContext, smpteOffsetSubframes);
SAME_FIELD(ProcessContext, CabiProcessContext, samplesToNextClock);
// In C++ chord and frameRate are nested structs, in C their members are laid out flat. The start
// of each nested struct is compared with the first of its flat members.
static_assert(offsetof(ProcessContext, chord) == offsetof(CabiProcessContext, chordKeyNote));
static_assert(offsetof(ProcessContext, frameRate) == offsetof(CabiProcessContext, framesPerSecond));

// Inputs and outputs come in pairs of equal size, so swapping two of them would leave sizeof
// unchanged; only the offsets by name reveal it.
static_assert(sizeof(ProcessData) == sizeof(CabiProcessData));
SAME_FIELD(ProcessData, CabiProcessData, numSamples);
SAME_FIELD(ProcessData, CabiProcessData, numOutputs);
SAME_FIELD(ProcessData, CabiProcessData, inputs);
SAME_FIELD(ProcessData, CabiProcessData, outputs);
SAME_FIELD(ProcessData, CabiProcessData, inputParameterChanges);
SAME_FIELD(ProcessData, CabiProcessData, outputParameterChanges);
SAME_FIELD(ProcessData, CabiProcessData, inputEvents);
SAME_FIELD(ProcessData, CabiProcessData, outputEvents);
SAME_FIELD(ProcessData, CabiProcessData, processContext);

namespace {

// The method slots: a fake component whose calls through the C table land in
// the C++ methods of the same name.
struct Recorder : IAudioProcessor
{
  // Name of the latest method called, apart from queryInterface, which does not record itself.
  std::string last;
  tresult VST3_CALL queryInterface(const TUID, void**) override { return kNoInterface; }
  // The comma operator stores the name first and then yields the number to return. No references
  // are counted, because the test keeps the Recorder on the stack.
  uint32 VST3_CALL addRef() override { return last = "addRef", 2; }
  uint32 VST3_CALL release() override { return last = "release", 1; }
  tresult VST3_CALL setBusArrangements(SpeakerArrangement*, int32, SpeakerArrangement*, int32) override
  {
    return last = "setBusArrangements", kResultOk;
  }
  tresult VST3_CALL getBusArrangement(BusDirection, int32, SpeakerArrangement&) override
  {
    return last = "getBusArrangement", kResultOk;
  }
  // Hands its argument back, so the test sees that the value arrived, not just that the right slot
  // was reached.
  tresult VST3_CALL canProcessSampleSize(int32 size) override { return last = "canProcessSampleSize", size; }
  uint32 VST3_CALL getLatencySamples() override { return last = "getLatencySamples", 7; }
  tresult VST3_CALL setupProcessing(ProcessSetup& s) override
  {
    // Reads the C caller's struct through the C++ declaration: the expected number comes back only
    // if slot and field layout both agree.
    return last = "setupProcessing", s.maxSamplesPerBlock;
  }
  tresult VST3_CALL setProcessing(TBool) override { return last = "setProcessing", kResultOk; }
  tresult VST3_CALL process(ProcessData& d) override { return last = "process", d.numSamples; }
  uint32 VST3_CALL getTailSamples() override { return last = "getTailSamples", 9; }
};

// Calls go through the C function table with the object passed explicitly as first argument, as a
// C host would make them. The differing return values identify the method reached even where last
// is not looked at; getLatencySamples and getTailSamples have the same signature and are told
// apart by 7 and 9.
TEST(Layout, CTableSlotsReachTheMethodsOfTheSameName)
{
  Recorder r;
  // A void pointer carries no type, so the cast to the interface comes first: the address must be
  // the one where that interface's table pointer lies.
  void* self = static_cast<IAudioProcessor*>(&r);
  const CabiAudioProcessorVtbl* t = CABI_VTBL(self, CabiAudioProcessorVtbl);
  // Filled by position; 333 lands in maxSamplesPerBlock, which setupProcessing returns.
  CabiProcessSetup setup{0, 0, 333, 48000.0};
  CabiProcessData data{};
  data.numSamples = 77;

  EXPECT_EQ(t->addRef(self), 2u);
  EXPECT_EQ(r.last, "addRef");
  EXPECT_EQ(t->canProcessSampleSize(self, 5), 5);
  EXPECT_EQ(t->getLatencySamples(self), 7u);
  EXPECT_EQ(t->setupProcessing(self, &setup), 333);
  EXPECT_EQ(t->process(self, &data), 77);
  // This is the table's last slot, so a slot added or lost anywhere before it would shift this
  // call.
  EXPECT_EQ(t->getTailSamples(self), 9u);
  EXPECT_EQ(r.last, "getTailSamples");
}

} // namespace
