// The AAX wrapper inside the test process: the plug-in object through its
// effect-parameters face, the editor object on the headless editor, the
// description entry with other texts, and the cases a loaded module hides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "aax/AAXDescription.h"
#include "aax/AAX_CEffectGUI_IFX.h"
#include "aax/IFxAAX.h"
#include "graphics/IControl.h"
#include "graphics/IGraphics.h"
#include "graphics/IGraphicsHeadless.h"
#include "plugin/TarvikHalvane.h"
#include "tests/aax/AAXTestHost.h"

#if defined(_WIN32)
#include "win/VST3ModuleEntry.h"

// Windows headers give DllMain no prototype, so it is declared here; linkage and calling
// convention must match the definition or the direct call further down would not link.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID);
#endif

using namespace aaxhost;

namespace {

// The plug-in is linked in, not loaded from its bundle: its editor is told
// where the images are before any instance exists.
const bool kImagesNamed = [] {
  // The constant's value is never read. Initialising it is what makes this call, ahead of the test
  // bodies.
  TarvikHalvane::SetEditorImageFolder(HALVANE_EDITOR_IMAGE_FOLDER);
  return true;
}();

// A plug-in whose effect has no inputs, for what the constructor makes of it.
class OutputOnlyPlug final : public IFxAAX
{
public:
  // The channel text "0-2" is what makes this an effect without inputs: two outputs are still
  // counted, but the object gets no latency ring.
  OutputOnlyPlug() : IFxAAX(IFxInstanceInfo{}, 0, "0-2", 0, "Tone", "", "Maker", 0x10000, 1, 2, 3, false, false, true) {}
};

// One instance created and initialised in-process as a host would.
struct Fixture
{
  // Describing comes first because Create works from the recorded description. Passing false is
  // for looking at an instance that has only been constructed. The expectation here does not stop
  // a test, and the cast gives null if the object is not this plug-in, so mPlug has to be valid
  // before a test goes through it.
  Fixture(bool initialize = true)
  {
    ::testing::internal::CaptureStdout();
    // Describing prints a line per configuration; the capture keeps those lines out of the test
    // output.
    GetEffectDescriptions(&mDescription);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(mInstance.Create(mDescription, initialize));
    mPlug = dynamic_cast<TarvikHalvane*>(mInstance.mParams);
  }
  // Renders one block through the component described for the given input stem and keeps what was
  // printed in mPrinted. GoogleTest allows one stdout capture at a time, so a caller must not have
  // one open.
  void Render(int32_t stem, float** in, float** out, int32_t frames)
  {
    ::testing::internal::CaptureStdout();
    mInstance.Render(*mDescription.ComponentWithInputStem(stem), stem, in, out, frames);
    mPrinted = ::testing::internal::GetCapturedStdout();
  }
  // Declared before mInstance so that it is destroyed after it.
  RecordingCollection mDescription;
  HostInstance mInstance;
  // Borrowed from mInstance, which keeps the object; not to be released through this pointer.
  TarvikHalvane* mPlug = nullptr;
  // Holds the output of the latest Render only; each call replaces it.
  std::string mPrinted;
};

// Each row replaces only the channel text in the plug-in's own texts, so differences in the
// recorded components come from that text alone.
TEST(AAXDescription, DescribesEachChannelConfigurationOfTheText)
{
  struct Case
  {
    const char* mChannelIO;
    std::string mPrinted;
    std::vector<std::vector<uint32_t>> mComponents;  // input stem, output stem, native id, AudioSuite id
  };
  // The digit counts described components, not positions in the text: in "x-y 2-2" the unreadable
  // pair is dropped and 2-2 still gets EFN1 and EFA1.
  const uint32_t efn1 = AAX_FourCC("EFN1"), efn2 = AAX_FourCC("EFN2");
  const uint32_t efa1 = AAX_FourCC("EFA1"), efa2 = AAX_FourCC("EFA2");
  // What a channel count without a stem format turns into, as in "9-9". An input count of 0 does
  // not end up here: "0-2" is described with a mono input and prints "inputs 1", while the 0
  // outputs of "2-0" do give this value.
  const uint32_t none = 0xFF9C0000;
  const Case cases[] = {
      {"1-1 2-2", "***** inputs 1 *****\n***** inputs 2 *****\n", {{1, 1, efn1, efa1}, {0x10002, 0x10002, efn2, efa2}}},
      {"0-2", "***** inputs 1 *****\n", {{1, 0x10002, efn1, efa1}}},
      {"2-0", "***** inputs 2 *****\n", {{0x10002, none, efn1, efa1}}},
      {"9-9", "***** inputs 9 *****\n", {{none, none, efn1, efa1}}},
      {"x-y 2-2", "***** inputs 2 *****\n", {{0x10002, 0x10002, efn1, efa1}}},
      // The identifier tables have two entries: a third configuration is not described.
      {"1-1 2-2 6-6", "***** inputs 1 *****\n***** inputs 2 *****\n", {{1, 1, efn1, efa1}, {0x10002, 0x10002, efn2, efa2}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mChannelIO);
    AAX_SIFxEffectTexts texts = PluginEffectTexts();
    texts.mChannelIO = c.mChannelIO;
    RecordingCollection collection;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(DescribeEffect(&collection, texts), AAX_SUCCESS);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.mPrinted);
    // The loop below indexes both lists together, so a wrong count has to stop here. ASSERT leaves
    // the whole test, so later rows are not run either.
    ASSERT_EQ(collection.mComponents.size(), c.mComponents.size());
    for (std::size_t k = 0; k < c.mComponents.size(); ++k)
    {
      const ComponentRecord& got = *collection.mComponents[k];
      // Both sides are compared as unsigned because 0xFF9C0000 has its top bit set and would be
      // negative as a signed 32-bit value. A property that was never added makes at() throw, which
      // fails the test.
      EXPECT_EQ(static_cast<uint32_t>(got.mProperties.at(51)), c.mComponents[k][0]);
      EXPECT_EQ(static_cast<uint32_t>(got.mProperties.at(52)), c.mComponents[k][1]);
      EXPECT_EQ(static_cast<uint32_t>(got.mProperties.at(13)), c.mComponents[k][2]);
      EXPECT_EQ(static_cast<uint32_t>(got.mProperties.at(14)), c.mComponents[k][3]);
    }
  }
}

TEST(AAXDescription, StemFormatsByChannelCount)
{
  // In the valid rows the low 16 bits repeat the channel count, as in 0xC0008 for 8, but the high
  // half follows no even step, so every count from 1 to 8 has its own row. The counts 0, -1 and 9
  // check both sides of that range.
  const std::pair<int, uint32_t> cases[] = {{1, 0x1},       {2, 0x10002},     {3, 0x20003},     {4, 0x40004},
                                            {5, 0x50005},   {6, 0x60006},     {7, 0x80007},     {8, 0xC0008},
                                            {0, 0xFF9C0000}, {-1, 0xFF9C0000}, {9, 0xFF9C0000}};
  for (auto [channels, stem] : cases)
    EXPECT_EQ(static_cast<uint32_t>(StemFormatForChannelCount(channels)), stem) << channels;
}

TEST(AAXDescription, FailuresKeepTheEffectOutButStillNameTheMaker)
{
  struct Case
  {
    const char* mFailing;
    bool mFails;  // combined into the result, so the effect is not added
  };
  // Each text names the one recorded call that is made to fail. Failures while the effect is being
  // described or added reach the result; failures of the three package calls do not.
  const Case cases[] = {
      {"AddName", true},          {"AddCategory", true},          {"Field 8 private", true},
      {"AddProperty 13", true},   {"AddProcessProc_Native", true}, {"AddComponent", true},
      {"AddProcPtr 1", true},     {"AddEffect", true},            {"AddPackageName", false},
      {"SetManufacturerName", false}, {"SetPackageVersion", false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mFailing);
    RecordingCollection collection;
    // A fresh collection with a single failing call per row, so that a nonzero result can only
    // come from that call.
    collection.mFailing = {c.mFailing};
    ::testing::internal::CaptureStdout();
    AAX_Result r = GetEffectDescriptions(&collection);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r != AAX_SUCCESS, c.mFails);
    const bool addEffectCalled = std::find(collection.mCalls.begin(), collection.mCalls.end(),
                                           "AddEffect com.Tarvik.aax.TarvikHalvane") != collection.mCalls.end();
    // AddEffect is the exception among the failing rows: the failure is its own answer, so the
    // call has already been made and recorded.
    EXPECT_EQ(addEffectCalled, !c.mFails || std::string(c.mFailing) == "AddEffect");
    // Checked in every row, the failing ones included: maker and version are passed on whether or
    // not the effect was added, and the collection records the name even when it answers that call
    // with a failure.
    EXPECT_EQ(collection.mManufacturers, std::vector<std::string>{"Tarvik"});
    EXPECT_EQ(collection.mPackageVersion, 0x10104u);
  }
  {
    RecordingCollection collection;
    // Without a descriptor the function returns at once, so NewDescriptor is the only call
    // recorded and not even the maker is named.
    collection.mNoDescriptor = true;
    EXPECT_EQ(GetEffectDescriptions(&collection), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ(collection.mCalls, std::vector<std::string>{"NewDescriptor"});
  }
  {
    // A names text ends at its first empty line.
    AAX_SIFxEffectTexts texts = PluginEffectTexts();
    texts.mNames = "First\n\nSecond\n";
    RecordingCollection collection;
    ::testing::internal::CaptureStdout();
    DescribeEffect(&collection, texts);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(collection.mNames, std::vector<std::string>{"First"});
  }
}

TEST(AAXDescription, ComponentDefaultsAddNoAudioSuiteIdAndPlaceholderFields)
{
  RecordingCollection collection;
  AAX_IEffectDescriptor* effect = collection.NewDescriptor();
  // Only mHostGui is changed; the remaining members keep their defaults, which is what the
  // expectations below describe: no property 14 at all, and the four letters "none" as the native
  // id.
  AAX_SIFxDescribeRecord record;
  record.mHostGui = true;
  EXPECT_EQ(AAX_CIFxParameters::DescribeComponent(effect, record), AAX_SUCCESS);
  const ComponentRecord& c = *collection.mComponents.at(0);
  EXPECT_EQ(c.mProperties.count(14), 0u);
  EXPECT_EQ(c.mProperties.at(151), 1);
  EXPECT_EQ(static_cast<uint32_t>(c.mProperties.at(13)), AAX_FourCC("none"));
  EXPECT_EQ(c.mFields.at(2), "7 private 4 0");
}

TEST(AAXTaper, FollowsTheParameterCurveWithoutSteps)
{
  // With shape 1 the curve is a straight line: 0.5 gives 1 + 49 * 0.5 = 25.5. Values outside 1..50
  // are held at the ends, so 60 normalizes to 1 and 0 to 0.
  AAX_CIFxTaperDelegate<double> linear(1.0, 50.0, 1.0);
  EXPECT_DOUBLE_EQ(linear.NormalizedToReal(0.5), 25.5);
  EXPECT_EQ(linear.RealToNormalized(60.0), 1.0);
  EXPECT_EQ(linear.RealToNormalized(0.0), 0.0);
  EXPECT_EQ(linear.ConstrainRealValue(-3.0), 1.0);
  // With shape 2 the normalized value is squared on the way out, 100 * 0.5 * 0.5 = 25, and the way
  // back takes the root, sqrt(25 / 100) = 0.5.
  AAX_CIFxTaperDelegate<double> curved(0.0, 100.0, 2.0);
  EXPECT_DOUBLE_EQ(curved.NormalizedToReal(0.5), 25.0);
  EXPECT_DOUBLE_EQ(curved.RealToNormalized(25.0), 0.5);
  // The caller owns the clone, hence the unique_ptr. Range and shape must both carry over: a clone
  // that lost the shape would answer 50 for 0.5 instead of 25.
  std::unique_ptr<AAX_ITaperDelegate<double>> copy(curved.Clone());
  EXPECT_EQ(copy->GetMinimumValue(), 0.0);
  EXPECT_EQ(copy->GetMaximumValue(), 100.0);
  EXPECT_DOUBLE_EQ(copy->NormalizedToReal(0.5), 25.0);
}

TEST(AAXTaper, DegenerateTapersAnswerNormalizedValuesAHostCanUse)
{
  struct Case
  {
    double mMin;
    double mMax;
    double mShape;
    double mReal;
    double mNormalized;
  };
  // Worked out plainly, these rows would divide by zero: 5..5 has a width of 0, and a shape of 0
  // has no reciprocal to use as an exponent. As a line, 25.5 in 1..50 is (25.5 - 1) / 49 = 0.5.
  const Case cases[] = {
      // An empty range maps everything to its start.
      {5, 5, 1, 5, 0},
      {5, 5, 1, 7, 0},
      {5, 5, 2, 3, 0},
      // A shape of 0 is the linear one, as for IParam.
      {1, 50, 0, 25.5, 0.5},
      {1, 50, 0, 50, 1},
      {1, 50, 0, 1, 0},
      // A value that is no number.
      {1, 50, 1, NAN, 0},
  };
  for (const Case& c : cases)
  {
    char what[96];
    std::snprintf(what, sizeof what, "%g..%g shape %g at %g", c.mMin, c.mMax, c.mShape, c.mReal);
    SCOPED_TRACE(what);
    AAX_CIFxTaperDelegate<double> taper(c.mMin, c.mMax, c.mShape);
    // EXPECT_DOUBLE_EQ fails on NaN, so this also catches a result that is no number. The clone is
    // asked the same below, because it has to treat a shape of 0 the same way.
    EXPECT_DOUBLE_EQ(taper.RealToNormalized(c.mReal), c.mNormalized);
    std::unique_ptr<AAX_ITaperDelegate<double>> copy(taper.Clone());
    EXPECT_DOUBLE_EQ(copy->RealToNormalized(c.mReal), c.mNormalized);
  }
  // The other direction for shape 0. Raising 0.5 to the power 0 would give 1 and so the maximum,
  // 50; the linear reading gives 1 + 49 * 0.5 = 25.5.
  AAX_CIFxTaperDelegate<double> flat(1, 50, 0);
  EXPECT_DOUBLE_EQ(flat.NormalizedToReal(0.5), 25.5);
}

TEST(AAXObject, ConstructsForTheProToolsHostWithOneKiloframeOfScratch)
{
  // Passes false for initialize, because the values below must already hold once the object is
  // constructed.
  Fixture f(false);
  ASSERT_NE(f.mPlug, nullptr);
  EXPECT_EQ(f.mPlug->GetWrapperKind(), kWrapperAAX);
  EXPECT_EQ(f.mPlug->GetHostId(), kHostIdProTools);
  EXPECT_EQ(f.mPlug->BlockSize(), 1024);
  EXPECT_NE(f.mPlug->LatencyRing(), nullptr);
  AAX_CString bypass;
  // An empty id tells the host that there is no master bypass parameter.
  f.mInstance.mParams->GetMasterBypassParameter(&bypass);
  EXPECT_EQ(bypass, "");

  auto* tone = new OutputOnlyPlug();
  EXPECT_EQ(tone->LatencyRing(), nullptr);
  EXPECT_EQ(tone->NOutChannels(), 2);
  // The object was made with plain new and holds a single reference, so this Release must answer
  // 0, and tone must not be used afterwards.
  EXPECT_EQ(static_cast<AAX_IEffectParameters*>(tone)->Release(), 0u);
}

// Host ids are the parameter index plus one, as decimal text: index 0 is "1". Valid indices run
// from 0 to 10, so the second group of calls (-1, 11 and 12) must leave no trace in the automation
// record.
TEST(AAXObject, ReportsEditorGesturesUnderTheParameterIds)
{
  Fixture f;
  f.mPlug->BeginInformHostOfParamChange(0);
  f.mPlug->InformHostOfParamChange(0, 0.25);
  f.mPlug->EndInformHostOfParamChange(0);
  f.mPlug->BeginInformHostOfParamChange(-1);
  f.mPlug->InformHostOfParamChange(11, 0.5);
  f.mPlug->EndInformHostOfParamChange(12);
  const std::vector<std::string> expected = {"touch 1", "set 1 0.250000", "release 1"};
  EXPECT_EQ(f.mInstance.mAutomation.mCalls, expected);
  EXPECT_FALSE(f.mPlug->EmitMidiEvent(nullptr));
}

TEST(AAXRender, MonoComponentFeedsSilenceToTheSecondPortAndPrintsThePortCount)
{
  Fixture f;
  // The 0.9 in the second input must not be heard, and the 7.0 in the second output must survive:
  // a mono component reads and writes one channel only.
  std::vector<float> in(256, 0.25f), other(256, 0.9f), out(256, 7.0f), dropped(256, 7.0f);
  float* ins[2] = {in.data(), other.data()};
  float* outs[2] = {out.data(), dropped.data()};
  f.Render(AAX_eStemFormat_Mono, ins, outs, 256);
  // Searching with rfind from position 0 makes this a test of the prefix, so the attach line must
  // be the first thing printed.
  EXPECT_EQ(f.mPrinted.rfind("attach input buffers: 0 - 2\n", 0), 0u) << f.mPrinted;
  EXPECT_EQ(dropped, std::vector<float>(256, 7.0f));

  // A second instance, because the first has already processed a block and its state would change
  // the result. Fed stereo with a silent right channel, it must give exactly the samples of the
  // mono render.
  Fixture g;
  std::vector<float> zeros(256, 0.0f), out2(256), right2(256);
  float* ins2[2] = {in.data(), zeros.data()};
  float* outs2[2] = {out2.data(), right2.data()};
  g.Render(AAX_eStemFormat_Stereo, ins2, outs2, 256);
  EXPECT_EQ(out, out2);
}

TEST(AAXRender, OneCallRendersEveryContextThatHoldsAnInstance)
{
  Fixture a;
  Fixture b;
  // RenderContexts is called directly in this test, so the stem formats the controllers report are
  // set by hand.
  a.mInstance.mController.mInputStem = a.mInstance.mController.mOutputStem = AAX_eStemFormat_Stereo;
  b.mInstance.mController.mInputStem = b.mInstance.mController.mOutputStem = AAX_eStemFormat_Stereo;
  std::vector<float> in(128, 0.5f), outA(128, 7.0f), outB(128, 7.0f), outEmpty(128, 7.0f);
  float* ins[2] = {in.data(), in.data()};
  // Both output channels share one buffer, so it ends up with the result of the write order. That
  // is the same for both instances, which is all the comparison of outA with outB needs.
  float* outsA[2] = {outA.data(), outA.data()};
  float* outsB[2] = {outB.data(), outB.data()};
  float* outsEmpty[2] = {outEmpty.data(), outEmpty.data()};
  int32_t frames = 128;

  struct Context
  {
    AAX_SIFxContextFields mFields{};
    // The eight bytes the host sets aside for the instance; 0 means that none is held.
    uint64_t mInstance = 0;
  };
  Context contexts[3];
  // Only contexts 0 and 2 are filled in. Context 1 keeps its 0, so it must be passed over and its
  // 7.0 samples stay.
  a.mInstance.mParams->ResetFieldData(kAAX_FieldInstance, &contexts[0].mInstance, 8);
  b.mInstance.mParams->ResetFieldData(kAAX_FieldInstance, &contexts[2].mInstance, 8);
  float** outs[3] = {outsA, outsEmpty, outsB};
  for (int k = 0; k < 3; ++k)
  {
    contexts[k].mFields.mInputChannels = ins;
    contexts[k].mFields.mOutputChannels = outs[k];
    contexts[k].mFields.mBufferLength = &frames;
    // The fields point into their own Context, so the array must stay in place until the render
    // has returned.
    contexts[k].mFields.mInstanceBlock = &contexts[k].mInstance;
  }
  // The null entry sits before the last context on purpose: it must be skipped, not taken as the
  // end of the list. The end is given by the second pointer, one past the last entry.
  void* pointers[4] = {&contexts[0].mFields, &contexts[1].mFields, nullptr, &contexts[2].mFields};
  ::testing::internal::CaptureStdout();
  AAX_CIFxParameters::RenderContexts<2>(pointers, pointers + 4);
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(outA, std::vector<float>(128, 7.0f));
  EXPECT_EQ(outA, outB);
  EXPECT_EQ(outEmpty, std::vector<float>(128, 7.0f));
  // One attach line is printed for each instance that renders, so two lines mean that the empty
  // and the null entry started nothing.
  std::size_t lines = 0;
  for (std::size_t at = printed.find("attach input buffers"); at != std::string::npos;
       at = printed.find("attach input buffers", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u);
}

TEST(AAXTransport, AnswersFromTheLatestRenderAndIdlesBeforeIt)
{
  Fixture f;
  ITransportInfo idle;
  f.mPlug->ReadTransport(&idle);
  EXPECT_EQ(idle.tempo, 120.0);
  EXPECT_FALSE(idle.running);
  EXPECT_EQ(idle.numerator, 4);
  EXPECT_EQ(idle.denominator, 4);
  EXPECT_EQ(idle.ppqPos, 0.0);
  EXPECT_EQ(f.mPlug->HostTempo(), 120.0);
  EXPECT_EQ(f.mPlug->HostSamplePosition(), 0);
  int idleNum = 0, idleDen = 0;
  f.mPlug->HostTimeSignature(&idleNum, &idleDen);
  EXPECT_EQ(idleNum, 4);
  EXPECT_EQ(idleDen, 4);

  HostTransport& t = f.mInstance.mTransport;
  // The host counts 960000 ticks to the quarter note, so this is position 2.0 and the loop below
  // runs from 0.0 to 4.0.
  t.mTicks = 2 * 960000;
  t.mLooping = true;
  t.mLoopStart = 0;
  t.mLoopEnd = 4 * 960000;
  // Just past 32 bits, to tell the two readings apart: ReadTransport gives the whole position as a
  // double, while HostSamplePosition gives only the low 32 bits, 4800.
  t.mLocation = (int64_t{1} << 32) + 4800;
  std::vector<float> buffer(64, 0.0f);
  float* io[2] = {buffer.data(), buffer.data()};
  f.Render(AAX_eStemFormat_Stereo, io, io, 64);

  ITransportInfo info;
  // A marker: ReadTransport does not fill in this member, so the value must come back unchanged.
  info.barStartPpq = -5.0;
  f.mPlug->ReadTransport(&info);
  EXPECT_EQ(info.tempo, 96.0);
  EXPECT_TRUE(info.running);
  EXPECT_EQ(info.numerator, 3);
  EXPECT_EQ(info.denominator, 8);
  EXPECT_EQ(info.ppqPos, 2.0);
  EXPECT_EQ(info.samplePos, static_cast<double>((int64_t{1} << 32) + 4800));
  EXPECT_TRUE(info.loopEnabled);
  EXPECT_EQ(info.cycleStartPpq, 0.0);
  EXPECT_EQ(info.cycleEndPpq, 4.0);
  EXPECT_EQ(info.barStartPpq, -5.0);
  EXPECT_EQ(f.mPlug->HostSamplePosition(), 4800);
  int num = 0, den = 0;
  f.mPlug->HostTimeSignature(&num, &den);
  EXPECT_EQ(num, 3);
  EXPECT_EQ(den, 8);

  // The new latency has to arrive in both places, once at the host's controller and in the
  // plug-in's own value.
  f.mPlug->ChangeLatency(32);
  EXPECT_EQ(f.mInstance.mController.mLatencies, std::vector<int32_t>{32});
  EXPECT_EQ(f.mPlug->Latency(), 32);
}

// The editor object on the plug-in's headless editor, with a host container.
struct EditorFixture : Fixture
{
  // The base class has created the instance by now. The container is only prepared here; each test
  // attaches it itself, so the editor starts without a view.
  EditorFixture()
  {
    mGui = static_cast<AAX_CEffectGUI_IFX*>(NewEffectGUI());
    mGui->Initialize(mInstance.mParams, &mInstance.mController);
    // Any non-null address will do as the native view; a container without one opens nothing.
    mContainer.mNative = &mNative;
    mEditor = mPlug->GetGraphics();
  }
  // Runs before the members and the base are destroyed, so the instance and the container still
  // exist while the GUI object lets go.
  ~EditorFixture() { mGui->Release(); }
  // Picks an item of the preset menu; a program file item gets file.
  void PickFromMenu(int item, const std::string& file)
  {
    auto* headless = dynamic_cast<IGraphicsHeadless*>(mEditor);
    ASSERT_NE(headless, nullptr);
    // The choice is queued before the press, because the press is what opens the menu and takes
    // it. A file is queued for file items only, so that none is left over for a later pick.
    headless->QueueMenuChoice({item});
    if (item > TarvikHalvane::kNumPresets)
      headless->QueueFileChoice(file);
    IMouseKeys keys{true, false, false, false, false};
    mEditor->DispatchPress(300, 110, &keys);
    mEditor->DispatchRelease(300, 110, &keys);
  }
  // Presses the middle of the control bound to paramIdx.
  void PressParam(int paramIdx, const IMouseKeys& keys)
  {
    // Takes the first control bound to the parameter. If there is none the test is marked as
    // failed, as a press that never happened could otherwise look like a press without effect.
    for (int i = 0; i < mEditor->NControls(); ++i)
    {
      IControl* c = mEditor->GetControl(i);
      if (c->mBoundParam != paramIdx)
        continue;
      int x = (c->mHitBounds.mLeft + c->mHitBounds.mRight) / 2;
      int y = (c->mHitBounds.mTop + c->mHitBounds.mBottom) / 2;
      mEditor->DispatchPress(x, y, &keys);
      mEditor->DispatchRelease(x, y, &keys);
      return;
    }
    ADD_FAILURE() << "no control for " << paramIdx;
  }
  AAX_CEffectGUI_IFX* mGui = nullptr;
  HostViewContainer mContainer;
  int mNative = 0;
  IGraphics* mEditor = nullptr;
};

TEST(AAXEditor, OpensInTheHostContainerAndForgetsItWhenTakenAway)
{
  EditorFixture f;
  ASSERT_EQ(f.mGui->PluginEditor(), f.mEditor);
  EXPECT_EQ(f.mEditor->GetPlatformView(), nullptr);
  f.mGui->SetViewContainer(&f.mContainer);
  EXPECT_NE(f.mEditor->GetPlatformView(), nullptr);
  EXPECT_EQ(f.mEditor->mHostViewContainer, &f.mContainer);

  f.mGui->SetViewContainer(nullptr);
  EXPECT_EQ(f.mEditor->GetPlatformView(), nullptr);
  EXPECT_EQ(f.mEditor->mHostViewContainer, nullptr);
  // Nothing calls the container the host took away.
  f.PressParam(kDryWet, IMouseKeys{true, false, false, false, false});
  // Detached, both a press and a resize must stay inside the editor. The record is still empty
  // since the start, so attaching made no recorded call either.
  f.mEditor->ResizeEditor(640, 470);
  EXPECT_TRUE(f.mContainer.mCalls.empty());

  HostViewContainer second;
  int otherNative = 0;
  second.mNative = &otherNative;
  f.mGui->SetViewContainer(&second);
  EXPECT_EQ(f.mEditor->mHostViewContainer, &second);
  EXPECT_NE(f.mEditor->GetPlatformView(), nullptr);
  f.mEditor->ResizeEditor(700, 500);
  EXPECT_EQ(second.mCalls, std::vector<std::string>{"size 700 x 500"});
  f.mGui->SetViewContainer(nullptr);

  // Without a native view nothing opens.
  HostViewContainer empty;
  f.mGui->SetViewContainer(&empty);
  EXPECT_EQ(f.mEditor->GetPlatformView(), nullptr);
  EXPECT_EQ(f.mEditor->mHostViewContainer, nullptr);
}

TEST(AAXEditor, PressesOnParametersGoToTheHostContainerFirst)
{
  struct Case
  {
    IMouseKeys mKeys;
    uint32_t mHostModifiers;
    // 0 is success and means that the host has dealt with the click; any other answer leaves the
    // press to the editor.
    AAX_Result mHostAnswer;
    // The host's parameter id, then the modifiers. In the third row 18 is the host's own 2 with 16
    // added for the right button.
    std::string mContainerCall;
    bool mGesture;
  };
  const Case cases[] = {
      {{true, false, false, false, false}, 0, 1, "mouse-down 11 0", true},
      {{true, false, true, true, true}, 0, 1, "mouse-down 11 13", true},
      // The host's own modifiers come first; a right press reaches no menu of ours.
      {{false, true, false, false, false}, 2, 1, "mouse-down 11 18", true},
      // The host took the click: no gesture.
      {{true, false, false, false, false}, 0, 0, "mouse-down 11 0", false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mContainerCall + " answer " + std::to_string(c.mHostAnswer));
    EditorFixture f;
    f.mGui->SetViewContainer(&f.mContainer);
    f.mContainer.mHostModifiers = c.mHostModifiers;
    f.mContainer.mMouseDownAnswer = c.mHostAnswer;
    // Creating the instance may already have left entries; only what the press causes should be
    // compared.
    f.mInstance.mAutomation.mCalls.clear();
    f.PressParam(kDryWet, c.mKeys);
    EXPECT_EQ(f.mContainer.mCalls, std::vector<std::string>{c.mContainerCall});
    const std::vector<std::string>& calls = f.mInstance.mAutomation.mCalls;
    if (c.mGesture)
    {
      // Guards front() and back(), which are undefined on an empty vector. What lies between touch
      // and release is left open.
      ASSERT_GE(calls.size(), 2u);
      EXPECT_EQ(calls.front(), "touch 11");
      EXPECT_EQ(calls.back(), "release 11");
    }
    else
    {
      EXPECT_TRUE(calls.empty());
    }
    f.mGui->SetViewContainer(nullptr);
  }
}

TEST(AAXEditor, ReleasingTheGuiObjectLeavesTheEditorIntact)
{
  Fixture f;
  IGraphics* editor = f.mPlug->GetGraphics();
  const int controls = editor->NControls();
  AAX_IEffectGUI* gui = NewEffectGUI();
  gui->Initialize(f.mInstance.mParams, &f.mInstance.mController);
  HostViewContainer container;
  int native = 0;
  container.mNative = &native;
  gui->SetViewContainer(&container);
  gui->SetViewContainer(nullptr);
  EXPECT_EQ(gui->Release(), 0u);
  // The editor belongs to the plug-in, not to the GUI object: the same pointer with the same
  // controls must remain after the Release.
  EXPECT_EQ(f.mPlug->GetGraphics(), editor);
  EXPECT_EQ(editor->NControls(), controls);
  EXPECT_EQ(editor->mHostViewContainer, nullptr);

  // Without an effect there is no editor: the size stays unwritten and nothing opens.
  AAX_IEffectGUI* lone = NewEffectGUI();
  lone->Initialize(nullptr, nullptr);
  AAX_Point size;
  // Markers that show whether GetViewSize writes anything; it reports success even when it has no
  // size to give.
  size.vert = 1.0f;
  size.horz = 2.0f;
  EXPECT_EQ(lone->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, 1.0f);
  EXPECT_EQ(size.horz, 2.0f);
  lone->SetViewContainer(&container);
  EXPECT_TRUE(container.mCalls.empty());
  lone->SetViewContainer(nullptr);
  lone->Release();
}

// Values the editor changes behind the host's edits reach the host's
// parameters: a room an edit rebuilds, a preset or program file from the
// preset menu. An edit that changes only its own parameter sends no more.
TEST(AAXEditor, HostParametersFollowValuesChangedBehindTheirEdits)
{
  EditorFixture f;
  const std::string file = ::testing::TempDir() + "aax-host-follows.fxp";
  // Takes the plain value, such as 70 for the damping, and hands it to the editor normalized, the
  // way a control would.
  auto userValue = [&](int param, double plain) {
    f.mEditor->ApplyUserValueForParam(param, f.mPlug->GetParam(param)->NormalizeValue(plain));
  };
  auto pickFromMenu = [&](int item) { f.PickFromMenu(item, file); };
  std::vector<std::string>& calls = f.mInstance.mAutomation.mCalls;
  struct Case
  {
    const char* mWhat;
    std::function<void()> mAction;
    // A set, because order and repeats do not matter. Changing the height in a small room sends
    // three ids since the room is rebuilt, while a width edit in a custom room sends its own id
    // only.
    std::set<std::string> mSent;  // host parameter IDs
  };
  // In order, on one instance: each case starts from the values the last left.
  const Case cases[] = {
      {"height in a small room", [&] { userValue(kRoomHeight, 10); }, {"1", "2", "3"}},
      {"room type", [&] { userValue(kRoomType, kLargeRoom); }, {"8", "2", "3"}},
      {"custom keeps the room", [&] { userValue(kRoomType, kCustomRoom); }, {"8"}},
      {"width in a custom room", [&] { userValue(kRoomWidth, 30); }, {"2"}},
      {"damping", [&] { userValue(kDamping, 70); }, {"6"}},
      {"a preset from the menu", [&] { pickFromMenu(13); }, {"1", "2", "3", "4", "5", "6", "7", "9", "10", "11"}},
      {"saving a program file", [&] { pickFromMenu(15); }, {}},
      // A program file holds each value on its step: the preset's 7.7 m width comes back as 8.
      {"loading a program file",
       [&] {
         // Moves the damping away from the saved value so that loading has something to bring
         // back. The calls are cleared afterwards, or this edit's own "set 6" would hide a load
         // that never sent it.
         userValue(kDamping, 10);
         calls.clear();
         pickFromMenu(16);
       },
       {"2", "6"}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    calls.clear();
    c.mAction();
    std::set<std::string> sent;
    // Takes the id out of texts such as "set 11 0.250000": it starts at position 4 and ends before
    // the next space, here "11".
    for (const std::string& call : calls)
      if (call.rfind("set ", 0) == 0)
        sent.insert(call.substr(4, call.find(' ', 4) - 4));
    EXPECT_EQ(sent, c.mSent);
    // Looks at every parameter, not just the ones sent, so a value that changed without the host
    // being told shows up here.
    for (int i = 0; i < kParamCount; ++i)
    {
      double host = -1;
      f.mInstance.mParams->GetParameterNormalizedValue(std::to_string(i + 1).c_str(), &host);
      EXPECT_TRUE(f.mPlug->GetParam(i)->HoldsNormalized(host)) << "parameter " << i << ": host " << host;
    }
  }
  std::remove(file.c_str());
}

// What the plug-in changes itself (a rebuild, a preset, a program file, a
// chunk) it tells the host outside its mutex: a host that answers at once,
// from its own parameter thread, is not kept waiting.
TEST(AAXEditor, TheHostHearsOfTheValuesThePlugInChangedOutsideItsMutex)
{
  EditorFixture f;
  const std::string file = ::testing::TempDir() + "aax-outside-mutex.fxp";
  // Written before any case runs, so the file holds the starting values and loading it undoes the
  // preset picked before it.
  ASSERT_TRUE(f.mPlug->SaveProgramFile(file));
  auto pickFromMenu = [&](int item) { f.PickFromMenu(item, file); };
  HostAutomation& host = f.mInstance.mAutomation;
  // From here on the host answers each set from a thread of its own, and an answer that has to
  // wait for the plug-in is counted.
  host.mAnswerOnThread = true;
  AAX_Result r = -1;
  const std::vector<unsigned char> initial = f.mInstance.GetChunk(AAX_FourCC("Tkhv"), &r);
  struct Case
  {
    const char* mWhat;
    std::function<void()> mAction;
  };
  const Case cases[] = {
      {"the host's Room Type rebuilds the room",
       [&] { f.mInstance.mParams->UpdateParameterNormalizedValue("8", 2.0 / 3.0, AAX_eUpdateSource_Parameter); }},
      {"a preset from the menu", [&] { pickFromMenu(13); }},
      {"a program file", [&] { pickFromMenu(16); }},
      {"a chunk", [&] { f.mInstance.SetChunk(AAX_FourCC("Tkhv"), initial, 88); }},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    host.mCalls.clear();
    host.mAnswersThatWaited = 0;
    c.mAction();
    // The answers must have finished before the calls, the counter and the host's values are read,
    // since other threads are still working on them until then.
    host.JoinAnswers();
    // Without this a case that sent nothing would pass, as no answer could have waited.
    EXPECT_FALSE(host.mCalls.empty());
    EXPECT_EQ(host.mAnswersThatWaited, 0);
    for (int i = 0; i < kParamCount; ++i)
    {
      double value = -1;
      f.mInstance.mParams->GetParameterNormalizedValue(std::to_string(i + 1).c_str(), &value);
      EXPECT_TRUE(f.mPlug->GetParam(i)->HoldsNormalized(value)) << "parameter " << i << ": host " << value;
    }
  }
  std::remove(file.c_str());
}

TEST(AAXEditor, ControlsFollowARestoredChunk)
{
  EditorFixture f;
  AAX_Result r = -1;
  std::vector<unsigned char> chunk = f.mInstance.GetChunk(AAX_FourCC("Tkhv"), &r);
  // Eleven parameters of eight bytes each. The copy below relies on this size: kDryWet * 8 is 80,
  // so it fills exactly the last eight bytes.
  ASSERT_EQ(chunk.size(), 88u);
  // A chunk stores plain values, not normalized ones: 80.0 goes in, and the control must show 0.8.
  const double wet = 80.0;
  std::memcpy(chunk.data() + kDryWet * 8, &wet, 8);
  ASSERT_EQ(f.mInstance.SetChunk(AAX_FourCC("Tkhv"), chunk, 88), AAX_SUCCESS);
  // Counts the controls that were checked, so the test cannot pass because the loop found none.
  int bound = 0;
  for (int i = 0; i < f.mEditor->NControls(); ++i)
    if (f.mEditor->GetControl(i)->mBoundParam == kDryWet)
    {
      ++bound;
      EXPECT_DOUBLE_EQ(f.mEditor->GetControl(i)->GetValue(), 0.8);
    }
  EXPECT_GT(bound, 0);
}

#if defined(_WIN32)
TEST(AAXModuleEntry, DllMainKeepsTheInstanceForEveryReason)
{
  HINSTANCE self = GetModuleHandleA(nullptr);
  for (DWORD reason : {DLL_PROCESS_ATTACH, DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH})
  {
    // Cleared for each reason, so every single call has to store the handle again and none can
    // pass on the value left by the one before.
    gPluginInstance = nullptr;
    EXPECT_TRUE(DllMain(self, reason, nullptr));
    EXPECT_EQ(gPluginInstance, self);
  }
}
#endif

} // namespace
