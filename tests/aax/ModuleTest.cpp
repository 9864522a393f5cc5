// The built AAX module loaded by its exports and driven as a host drives it;
// its audio is compared with the VST3 module's for the same settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "aax/AAX_CEffectGUI_IFX.h"
#include "graphics/IGraphics.h"
#include "tests/aax/AAXTestHost.h"
#include "tools/host/EffectHost.h"
#include "tools/host/Vst3Module.h"

using namespace aaxhost;

namespace {

// The one chunk the plug-in saves; the registration test expects the same code as property 12 of
// both components.
constexpr AAX_CTypeID kChunkId = AAX_FourCC("Tkhv");

// Loads and registers the module afresh for each test. The fixture's members outlive the instances
// a test creates locally, so those are released while the library is still open.
class AAXModuleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    // A fatal failure here makes the framework skip the test body, so no test runs on a module
    // that failed to load.
    ASSERT_TRUE(mModule.Load(HALVANE_AAX_MODULE_FILE, error)) << error;
    ::testing::internal::CaptureStdout();
    // The result is stored, not checked, and the module's console text is captured with it; the
    // first test examines both.
    mRegisterResult = mModule.Register(mDescription);
    mPrinted = ::testing::internal::GetCapturedStdout();
  }

  AAXModule mModule;
  RecordingCollection mDescription;
  // Starts as an error so that a registration that never ran cannot pass for a success.
  AAX_Result mRegisterResult = -1;
  std::string mPrinted;
};

// Deterministic test signal: a decaying noise burst, then silence.
std::vector<float> TestSignal(int frames, unsigned seed)
{
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
  {
    // Unsigned arithmetic wraps, so a seed gives the same sequence on each run. Seed 1 becomes
    // 1015568748 for the first frame.
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits are scaled to -1 up to just below 1. For 1015568748 the shift gives
    // 3967065, and the division and subtraction give about -0.527.
    double noise = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
    // The first sample of seed 1 is thus about -0.264. The envelope falls by a factor e every 800
    // frames, to about 0.0034 at frame 4000, where exact silence begins and only the plug-in's
    // tail can still sound.
    s[static_cast<std::size_t>(i)] = i < 4000 ? static_cast<float>(0.5 * noise * std::exp(-i / 800.0)) : 0.0f;
  }
  return s;
}

struct Rendered
{
  std::vector<float> mLeft;
  std::vector<float> mRight;
};

// Renders the signal through one AAX component in host calls of `block` frames.
Rendered RenderAAX(HostInstance& instance, const ComponentRecord& component, int32_t stem, int channels,
                   const std::vector<float>& left, const std::vector<float>& right, int block)
{
  Rendered out;
  const int frames = static_cast<int>(left.size());
  // Resizing fills with zeros. In a mono render the right side is never copied, so it stays zero
  // and still compares equal with the other host's result.
  out.mLeft.resize(left.size());
  out.mRight.resize(right.size());
  for (int offset = 0; offset < frames; offset += block)
  {
    // The last call may be shorter: 24000 frames in blocks of 4096 make five full calls and one of
    // 3520.
    int n = std::min(block, frames - offset);
    std::vector<float> inL(left.begin() + offset, left.begin() + offset + n);
    std::vector<float> inR(right.begin() + offset, right.begin() + offset + n);
    // 7.0 lies far outside the test signal, so a frame the plug-in leaves unwritten shows up in
    // the comparison.
    std::vector<float> outL(static_cast<std::size_t>(n), 7.0f);
    std::vector<float> outR(static_cast<std::size_t>(n), 7.0f);
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {outL.data(), outR.data()};
    ::testing::internal::CaptureStdout();
    // The instance keeps its context between these calls, so the blocks form one continuous
    // signal. Console output during rendering is captured and dropped.
    instance.Render(component, stem, ins, outs, n);
    ::testing::internal::GetCapturedStdout();
    std::copy(outL.begin(), outL.end(), out.mLeft.begin() + offset);
    if (channels == 2)
      std::copy(outR.begin(), outR.end(), out.mRight.begin() + offset);
  }
  return out;
}

// The VST3 module's output after the same state (the chunk and a bypass word
// of 0), in the host's blocks of 1024 frames.
Rendered RenderVst3(vst3host::Vst3Module& module, int channels, const std::vector<unsigned char>& chunk,
                    const std::vector<float>& left, const std::vector<float>& right)
{
  Rendered out;
  vst3host::EffectHost host;
  std::string error;
  std::vector<unsigned char> state = chunk;
  state.resize(92, 0);
  if (!host.Open(module.Factory(), u"AAX comparison", error) || !host.SetChannels(channels, error) ||
      !host.Start(48000.0, 1024, false, error) || !host.SetState(state, error))
  {
    ADD_FAILURE() << error;
    return out;
  }
  const int frames = static_cast<int>(left.size());
  out.mLeft.resize(left.size());
  out.mRight.resize(right.size());
  for (int offset = 0; offset < frames; offset += 1024)
  {
    int n = std::min(1024, frames - offset);
    std::vector<float> inL(left.begin() + offset, left.begin() + offset + n);
    std::vector<float> inR(right.begin() + offset, right.begin() + offset + n);
    std::vector<float> outL(static_cast<std::size_t>(n));
    std::vector<float> outR(static_cast<std::size_t>(n));
    void* ins[2] = {inL.data(), inR.data()};
    void* outs[2] = {outL.data(), outR.data()};
    ::testing::internal::CaptureStdout();
    const bool processed = host.Process(ins, outs, n, nullptr);
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(processed);
    std::copy(outL.begin(), outL.end(), out.mLeft.begin() + offset);
    if (channels == 2)
      std::copy(outR.begin(), outR.end(), out.mRight.begin() + offset);
  }
  host.Stop();
  host.Close();
  return out;
}

// Sample for sample, and a reverb tail rather than silence or the dry signal.
void ExpectSameReverb(const Rendered& got, const Rendered& expected)
{
  ASSERT_EQ(got.mLeft.size(), expected.mLeft.size());
  double energy = 0;
  for (std::size_t i = 0; i < got.mLeft.size(); ++i)
  {
    ASSERT_EQ(got.mLeft[i], expected.mLeft[i]) << i;
    ASSERT_EQ(got.mRight[i], expected.mRight[i]) << i;
    energy += got.mLeft[i] * got.mLeft[i];
  }
  EXPECT_GT(energy, 1.0);
  EXPECT_NE(got.mLeft[10000], 0.0f);
}

// Plain value of parameter index in a chunk: one little-endian double each.
double ChunkValue(const std::vector<unsigned char>& chunk, int index)
{
  double v = 0;
  std::memcpy(&v, chunk.data() + 8 * index, 8);
  return v;
}

// Checks the complete description: texts, IDs, fields, properties and their order. A changed
// number here means that hosts see a different plug-in.
TEST_F(AAXModuleTest, RegistersOneReverbWithAMonoAndAStereoComponent)
{
  EXPECT_EQ(mRegisterResult, AAX_SUCCESS);
  // One line per component in creation order, the same order the expected table below relies on.
  EXPECT_EQ(mPrinted, "***** inputs 1 *****\n***** inputs 2 *****\n");
  EXPECT_EQ(mDescription.mNames, std::vector<std::string>{"TarvikHalvane"});
  EXPECT_EQ(mDescription.mPackageNames, std::vector<std::string>{"TarvikHalvane"});
  EXPECT_EQ(mDescription.mCategories, std::vector<uint32_t>{8});
  EXPECT_EQ(mDescription.mEffectId, "com.Tarvik.aax.TarvikHalvane");
  EXPECT_EQ(mDescription.mManufacturers, std::vector<std::string>{"Tarvik"});
  EXPECT_EQ(mDescription.mPackageVersion, 0x10104u);
  EXPECT_NE(mDescription.ParametersProc(), nullptr);
  EXPECT_NE(mDescription.GuiProc(), nullptr);

  // Fatal, because the loop below indexes two components.
  ASSERT_EQ(mDescription.mComponents.size(), 2u);
  // The order is that of the calls, not of the field numbers. "6 private 4 0" is field 6 with 4
  // bytes and options 0. The numbers for audio in, audio out and buffer length are those
  // HostInstance::Render fills.
  const std::vector<std::string> fields = {"6 private 4 0", "5 private 4 0", "7 midi 3 Transport 65535",
                                           "0 audio-in", "1 audio-out", "3 buffer-length",
                                           "9 private 4 0", "8 private 8 0"};
  struct Expected
  {
    int32_t mStem;
    AAX_CTypeID mNative;
    AAX_CTypeID mAudioSuite;
  };
  // Entry k belongs to the k-th component created, so swapping the two registrations fails the
  // test.
  const Expected expected[] = {{0x1, AAX_FourCC("EFN1"), AAX_FourCC("EFA1")},
                               {0x10002, AAX_FourCC("EFN2"), AAX_FourCC("EFA2")}};
  for (int k = 0; k < 2; ++k)
  {
    SCOPED_TRACE(k);
    const ComponentRecord& c = *mDescription.mComponents[static_cast<std::size_t>(k)];
    EXPECT_TRUE(c.mAdded);
    EXPECT_NE(c.mProcessProc, nullptr);
    EXPECT_EQ(c.mFields, fields);
    const std::vector<uint32_t> order = {56, 51, 52, 60, 11, 12, 13, 14};
    // Comparing the whole list also catches an extra or repeated property, which the single
    // lookups below would miss.
    EXPECT_EQ(c.mPropertyOrder, order);
    const Expected& e = expected[k];
    // at() throws when the property is missing, which fails the test instead of reading a default.
    EXPECT_EQ(c.mProperties.at(56), 0);
    EXPECT_EQ(c.mProperties.at(51), e.mStem);
    EXPECT_EQ(c.mProperties.at(52), e.mStem);
    EXPECT_EQ(c.mProperties.at(60), 1);
    // The record holds signed values while the codes are unsigned, so the cast makes both sides
    // the same type.
    EXPECT_EQ(static_cast<uint32_t>(c.mProperties.at(11)), AAX_FourCC("Tkvr"));
    EXPECT_EQ(static_cast<uint32_t>(c.mProperties.at(12)), AAX_FourCC("Tkhv"));
    EXPECT_EQ(static_cast<uint32_t>(c.mProperties.at(13)), e.mNative);
    EXPECT_EQ(static_cast<uint32_t>(c.mProperties.at(14)), e.mAudioSuite);
    EXPECT_EQ(c.mProperties.count(151), 0u);
  }

  // The render procedure goes without instance-initialisation or background procedures.
  EXPECT_EQ(std::count(mDescription.mCalls.begin(), mDescription.mCalls.end(), "AddProcessProc_Native"), 2);

  uint64_t version = 0;
  EXPECT_EQ(mModule.mGetSDKVersion(&version), AAX_SUCCESS);
  EXPECT_EQ(version, kAAX_StandInSDKVersion);
  // Zero means that the module may be unloaded: no instance exists yet. The next test expects 1
  // while one is alive.
  EXPECT_EQ(mModule.mCanUnloadNow(), 0);
}

// Checks the host-side parameter list against the plug-in's ranges. The texts are asked for given
// values, so no parameter has to be moved first.
TEST_F(AAXModuleTest, MirrorsTheParametersWithTapersStepsTypesAndTexts)
{
  HostInstance instance;
  ASSERT_TRUE(instance.Create(mDescription, true));
  EXPECT_EQ(mModule.mCanUnloadNow(), 1);
  AAX_IEffectParameters* p = instance.mParams;

  int32_t count = 0;
  p->GetNumberOfParameters(&count);
  // The bypass plus the parameters "1" to "11". Fatal, since the later checks rely on these IDs.
  ASSERT_EQ(count, 12);
  AAX_CString bypassId;
  p->GetMasterBypassParameter(&bypassId);
  EXPECT_EQ(bypassId, "MasterBypassID");

  struct Case
  {
    const char* mId;
    const char* mName;
    int32_t mSteps;
    AAX_EParameterType mType;
    double mNormalized;
    const char* mText;
  };
  // Continuous texts show the plain value: height 0.5 is 1 + 0.5 * 49 = 25.50 m. The four room
  // types sit at thirds, so 2/3 is the third one, Large. Bypass and room type are listed once per
  // step to cover each text.
  const Case cases[] = {
      {"MasterBypassID", "Master Bypass", 2, AAX_eParameterType_Discrete, 0.0, "bypass"},
      {"MasterBypassID", "Master Bypass", 2, AAX_eParameterType_Discrete, 1.0, "on"},
      {"1", "Room Height", 128, AAX_eParameterType_Continuous, 0.5, "25.50m"},
      {"2", "Room Width", 128, AAX_eParameterType_Continuous, 0.0, "1.00m"},
      {"3", "Room Length", 128, AAX_eParameterType_Continuous, 1.0, "200.00m"},
      {"4", "High Absorption", 128, AAX_eParameterType_Continuous, 0.25, "25.00%"},
      {"5", "Low Absorption", 128, AAX_eParameterType_Continuous, 0.2, "20.00%"},
      {"6", "Damping", 128, AAX_eParameterType_Continuous, 0.0, "1.00%"},
      {"7", "Diffusion", 128, AAX_eParameterType_Continuous, 1.0, "100.00%"},
      {"8", "Room Type", 4, AAX_eParameterType_Discrete, 0.0, "Small"},
      {"8", "Room Type", 4, AAX_eParameterType_Discrete, 1.0 / 3.0, "Mid"},
      {"8", "Room Type", 4, AAX_eParameterType_Discrete, 2.0 / 3.0, "Large"},
      {"8", "Room Type", 4, AAX_eParameterType_Discrete, 1.0, "Custom"},
      {"9", "Stereo Width", 128, AAX_eParameterType_Continuous, 0.5, "100.00%"},
      {"10", "Processing accuracy", 128, AAX_eParameterType_Continuous, 1.0, "10.00"},
      {"11", "Dry / Wet", 128, AAX_eParameterType_Continuous, 0.5, "50.00%"},
  };
  for (const Case& c : cases)
  {
    // The ID alone would not tell the repeated bypass and room type rows apart, so the text is
    // added.
    SCOPED_TRACE(std::string(c.mId) + " " + c.mText);
    AAX_CString name;
    int32_t steps = 0;
    AAX_EParameterType type = AAX_eParameterType_Continuous;
    AAX_CString text;
    bool automatable = false;
    ASSERT_EQ(p->GetParameterName(c.mId, &name), AAX_SUCCESS);
    EXPECT_EQ(name, c.mName);
    p->GetParameterNumberOfSteps(c.mId, &steps);
    EXPECT_EQ(steps, c.mSteps);
    p->GetParameterType(c.mId, &type);
    EXPECT_EQ(type, c.mType);
    p->GetParameterIsAutomatable(c.mId, &automatable);
    EXPECT_TRUE(automatable);
    p->GetParameterStringFromValue(c.mId, c.mNormalized, &text);
    EXPECT_EQ(text, c.mText);
  }
  for (int32_t i = 0; i < count; ++i)
  {
    AAX_CString id;
    p->GetParameterIDFromIndex(i, &id);
    // Index 0 is the bypass, and from 1 on the ID is the index as text, so index 11 has ID "11".
    EXPECT_EQ(id, i == 0 ? std::string("MasterBypassID") : std::to_string(i));
  }
  double def = -1;
  p->GetParameterDefaultNormalizedValue("1", &def);
  // The default height is 1 + 3/49 * 49 = 4 m. The small tolerance allows for rounding in the
  // conversion.
  EXPECT_NEAR(def, 3.0 / 49.0, 1e-12);
}

// A host may ask for the text of any value: one past the range shows the
// end it passed, one that is no number the start.
TEST_F(AAXModuleTest, TextsOfValuesPastTheRangeShowItsEnds)
{
  HostInstance instance;
  ASSERT_TRUE(instance.Create(mDescription, true));
  struct Case
  {
    const char* mId;
    double mNormalized;
    const char* mText;
  };
  const Case cases[] = {
      {"8", NAN, "Small"},         {"8", 1e300, "Custom"},     {"8", -1e300, "Small"},
      {"8", 1.5, "Custom"},        {"8", -0.5, "Small"},       {"8", INFINITY, "Custom"},
      {"8", -INFINITY, "Small"},   {"1", NAN, "1.00m"},        {"1", -NAN, "1.00m"},
      {"1", 1e300, "50.00m"},      {"1", -1e300, "1.00m"},     {"1", INFINITY, "50.00m"},
      {"11", NAN, "0.00%"},        {"11", 2.0, "100.00%"},     {"MasterBypassID", NAN, "bypass"},
  };
  for (const Case& c : cases)
  {
    char what[64];
    std::snprintf(what, sizeof what, "%s at %g", c.mId, c.mNormalized);
    SCOPED_TRACE(what);
    AAX_CString text;
    EXPECT_EQ(instance.mParams->GetParameterStringFromValue(c.mId, c.mNormalized, &text), AAX_SUCCESS);
    EXPECT_EQ(text, c.mText);
  }
}

// Follows a host update to the three places where it must show: the change counter, the displayed
// text and the saved chunk.
TEST_F(AAXModuleTest, HostUpdatesReachThePluginAndCountAsChanges)
{
  HostInstance instance;
  ASSERT_TRUE(instance.Create(mDescription, true));
  AAX_IEffectParameters* p = instance.mParams;
  int32_t before = 0;
  int32_t after = 0;
  // Only differences are checked, because setting up the instance may already have counted
  // changes.
  p->GetNumberOfChanges(&before);

  // 99/199 is an exact plain length: 1 + 99/199 * 199 = 100 m.
  EXPECT_EQ(p->UpdateParameterNormalizedValue("3", 99.0 / 199.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  p->GetNumberOfChanges(&after);
  EXPECT_EQ(after, before + 1);
  AAX_CString text;
  p->GetParameterValueString("3", &text);
  EXPECT_EQ(text, "100.00m");
  // The host's display is not snapped to the plug-in's steps.
  p->GetParameterStringFromValue("3", 0.5, &text);
  // 1 + 0.5 * 199 = 100.5, half a metre that the display must keep.
  EXPECT_EQ(text, "100.50m");
  // The plug-in's own value moved: its chunk holds the plain length.
  AAX_Result r = -1;
  std::vector<unsigned char> chunk = instance.GetChunk(kChunkId, &r);
  ASSERT_EQ(chunk.size(), 88u);
  double length = 0;
  // The chunk stores plain values of 8 bytes, parameter n at offset (n - 1) * 8, so the length, ID
  // 3, starts at byte 16. Copying the bytes avoids reading a double from a possibly unaligned
  // address.
  std::memcpy(&length, chunk.data() + 2 * 8, 8);
  EXPECT_DOUBLE_EQ(length, 100.0);

  // Host values outside 0..1 are limited; values that are no numbers change nothing.
  struct Case
  {
    double mSent;
    double mExpected;
  };
  // The rows build on each other. The first NAN and INFINITY expect 0.0 because the -2.0 before
  // them left it there, and the last NAN expects the 0.25 of the row above.
  const Case cases[] = {{1.5, 1.0}, {-2.0, 0.0}, {NAN, 0.0}, {INFINITY, 0.0}, {0.25, 0.25}, {NAN, 0.25}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mSent);
    p->UpdateParameterNormalizedValue("4", c.mSent, AAX_eUpdateSource_Parameter);
    double value = -1;
    p->GetParameterNormalizedValue("4", &value);
    EXPECT_EQ(value, c.mExpected);
    chunk = instance.GetChunk(kChunkId, &r);
    double plain = -1;
    std::memcpy(&plain, chunk.data() + 3 * 8, 8);
    // Absorption is stored in percent, so 0.25 must appear as 25 in the chunk. This shows that
    // limiting also reaches the plug-in's own value.
    EXPECT_DOUBLE_EQ(plain, 100.0 * c.mExpected);
  }

  p->GetNumberOfChanges(&before);
  // IDs end at "11". The counter is read before this refused call and after the bypass change, so
  // a rise of exactly one shows that the refusal was not counted.
  EXPECT_EQ(p->UpdateParameterNormalizedValue("12", 0.5, AAX_eUpdateSource_Parameter),
            AAX_ERROR_INVALID_PARAMETER_ID);
  EXPECT_EQ(p->UpdateParameterNormalizedValue("MasterBypassID", 1.0, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
  p->GetNumberOfChanges(&after);
  EXPECT_EQ(after, before + 1);
  // The chunk from the loop's last row is still the current one: the bypass counts as a change but
  // is not part of the saved state.
  EXPECT_EQ(instance.GetChunk(kChunkId, &r), chunk);
}

// Instance a supplies a changed state, b receives it, and c, still at its defaults, must refuse
// damaged ones.
TEST_F(AAXModuleTest, SavesRestoresAndComparesTheStateChunk)
{
  HostInstance a;
  HostInstance b;
  ASSERT_TRUE(a.Create(mDescription, true));
  ASSERT_TRUE(b.Create(mDescription, true));
  AAX_CTypeID id = 0;
  EXPECT_EQ(a.mParams->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
  EXPECT_EQ(id, kChunkId);
  EXPECT_EQ(a.mParams->GetChunkIDFromIndex(1, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
  // A refused index also clears the ID, which still held the valid code from the call before.
  EXPECT_EQ(id, 0u);
  // Starts at a wrong value so that the 88 must come from the call; the refused ID below must then
  // reset it to 0.
  uint32_t size = 99;
  EXPECT_EQ(a.mParams->GetChunkSize(kChunkId, &size), AAX_SUCCESS);
  EXPECT_EQ(size, 88u);
  EXPECT_EQ(a.mParams->GetChunkSize(AAX_FourCC("elck"), &size), AAX_ERROR_INVALID_CHUNK_ID);
  EXPECT_EQ(size, 0u);

  // Two parameters, one continuous and one stepped, leave their defaults so that the chunk differs
  // from a fresh instance's.
  a.mParams->UpdateParameterNormalizedValue("4", 0.75, AAX_eUpdateSource_Parameter);
  a.mParams->UpdateParameterNormalizedValue("8", 1.0, AAX_eUpdateSource_Parameter);
  AAX_Result r = -1;
  std::vector<unsigned char> saved = a.GetChunk(kChunkId, &r);
  ASSERT_EQ(r, AAX_SUCCESS);
  ASSERT_EQ(saved.size(), 88u);

  bool equal = true;
  // equal starts true, so false can only come from the call.
  b.CompareChunk(kChunkId, saved, &equal);
  EXPECT_FALSE(equal);
  // A foreign ID reports equal. The flag was false before, so here too the value must have been
  // written.
  b.CompareChunk(AAX_FourCC("abcd"), saved, &equal);
  EXPECT_TRUE(equal);

  int32_t before = 0;
  int32_t after = 0;
  b.mParams->GetNumberOfChanges(&before);
  // Removes requests logged during set-up, so the indices below count only those of the restore.
  b.mAutomation.mCalls.clear();
  EXPECT_EQ(b.SetChunk(kChunkId, saved, 88), AAX_SUCCESS);
  b.mParams->GetNumberOfChanges(&after);
  // One for the restore, one for each host parameter the host's answers updated.
  EXPECT_EQ(after, before + 1 + 11);
  EXPECT_EQ(b.mAutomation.mCalls.size(), 11u);
  // Requests come in ID order starting at 1, so entry 3 belongs to parameter 4 and entry 7 to
  // parameter 8.
  EXPECT_EQ(b.mAutomation.mCalls[3], "set 4 0.750000");
  EXPECT_EQ(b.mAutomation.mCalls[7], "set 8 1.000000");
  double value = 0;
  // The restore reaches the host-side value through the posted request, which HostAutomation
  // answers with an update.
  b.mParams->GetParameterNormalizedValue("4", &value);
  EXPECT_DOUBLE_EQ(value, 0.75);
  b.CompareChunk(kChunkId, saved, &equal);
  EXPECT_TRUE(equal);
  // Saving again must give identical bytes, so a load and save cycle causes no drift.
  EXPECT_EQ(b.GetChunk(kChunkId, &r), saved);

  // A foreign ID, a short chunk and impossible sizes are refused and change nothing.
  HostInstance c;
  ASSERT_TRUE(c.Create(mDescription, true));
  // The reference for the refusals: the chunk must still equal this after each of them.
  std::vector<unsigned char> fresh = c.GetChunk(kChunkId, &r);
  struct Refused
  {
    AAX_CTypeID mId;
    std::vector<unsigned char> mData;
    int32_t mSize;
    AAX_Result mResult;
  };
  // The last two rows pass a full 88 bytes but state -1 and 1048577, so the stated size alone must
  // cause the refusal. The second row is truly short, 40 bytes in both data and size.
  const Refused refused[] = {
      {AAX_FourCC("abcd"), saved, 88, AAX_ERROR_INVALID_CHUNK_ID},
      {kChunkId, std::vector<unsigned char>(saved.begin(), saved.begin() + 40), 40, AAX_ERROR_INVALID_ARGUMENT},
      {kChunkId, saved, -1, AAX_ERROR_INVALID_ARGUMENT},
      {kChunkId, saved, (1 << 20) + 1, AAX_ERROR_INVALID_ARGUMENT},
  };
  for (const Refused& x : refused)
  {
    SCOPED_TRACE(x.mSize);
    c.mParams->GetNumberOfChanges(&before);
    EXPECT_EQ(c.SetChunk(x.mId, x.mData, x.mSize), x.mResult);
    c.mParams->GetNumberOfChanges(&after);
    // A refused chunk must not count as a change, or a host would take the session as modified.
    EXPECT_EQ(after, before);
    EXPECT_EQ(c.GetChunk(kChunkId, &r), fresh);
  }
  // The comparison reads no further than the chunk's own size.
  c.CompareChunk(kChunkId, std::vector<unsigned char>(fresh.begin(), fresh.begin() + 80), &equal);
  // The 80 bytes match the start of c's state exactly, so only the length can make them unequal.
  EXPECT_FALSE(equal);
}

// The same settings through the AAX and the VST3 module give the same audio.
TEST_F(AAXModuleTest, RendersAsTheVst3ModuleDoesOnBothComponents)
{
  vst3host::Vst3Module vst3;
  std::string error;
  ASSERT_TRUE(vst3.Load(HALVANE_VST3_MODULE_FILE, error)) << error;

  const int frames = 48000 / 2;
  std::vector<float> left = TestSignal(frames, 1);
  std::vector<float> right = TestSignal(frames, 2);

  for (int channels : {2, 1})
  {
    SCOPED_TRACE(channels);
    HostInstance aax;
    ASSERT_TRUE(aax.Create(mDescription, true, 48000.0f));
    aax.mParams->UpdateParameterNormalizedValue("1", 0.2, AAX_eUpdateSource_Parameter);
    aax.mParams->UpdateParameterNormalizedValue("8", 1.0, AAX_eUpdateSource_Parameter);
    aax.mParams->UpdateParameterNormalizedValue("11", 0.7, AAX_eUpdateSource_Parameter);
    AAX_Result r = -1;
    std::vector<unsigned char> state = aax.GetChunk(kChunkId, &r);
    // Every parameter's handler runs after the set-up, as in the VST3 host below.
    ASSERT_EQ(aax.SetChunk(kChunkId, state, 88), AAX_SUCCESS);
    int32_t stem = channels == 2 ? AAX_eStemFormat_Stereo : AAX_eStemFormat_Mono;
    const ComponentRecord* component = mDescription.ComponentWithInputStem(stem);
    ASSERT_NE(component, nullptr);
    // Host calls of 4096 frames run in the ports' slices of 1024, the VST3 host's block size.
    Rendered a = RenderAAX(aax, *component, stem, channels, left, right, 4096);
    ExpectSameReverb(a, RenderVst3(vst3, channels, state, left, right));
  }
}

// The bypass is set before the first render call, so the whole signal must come out unchanged.
TEST_F(AAXModuleTest, MasterBypassPassesTheInputThrough)
{
  HostInstance instance;
  ASSERT_TRUE(instance.Create(mDescription, true));
  instance.mParams->UpdateParameterNormalizedValue("MasterBypassID", 1.0, AAX_eUpdateSource_Parameter);
  const ComponentRecord* stereo = mDescription.ComponentWithInputStem(AAX_eStemFormat_Stereo);
  ASSERT_NE(stereo, nullptr);
  // 3000 frames stay inside the noise burst, so the comparison covers real signal and not just
  // trailing silence.
  std::vector<float> left = TestSignal(3000, 3);
  std::vector<float> right = TestSignal(3000, 4);
  // One call longer than the ports' 1024 frames of scratch.
  Rendered out = RenderAAX(instance, *stereo, AAX_eStemFormat_Stereo, 2, left, right, 3000);
  // Compared exactly. Frames beyond the first slice that were not written would still hold the 7.0
  // filler of RenderAAX.
  EXPECT_EQ(out.mLeft, left);
  EXPECT_EQ(out.mRight, right);
}

// The module's editor, reached as the module's own code reaches it.
IGraphics* ModuleEditor(AAX_IEffectGUI* gui) { return static_cast<AAX_CEffectGUI_IFX*>(gui)->PluginEditor(); }

TEST_F(AAXModuleTest, EditorObjectReportsItsSizeOpensResizesAndCloses)
{
  HostInstance instance;
  ASSERT_TRUE(instance.Create(mDescription, true));
  AAX_IEffectGUI* gui = mDescription.GuiProc()();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(gui->Initialize(instance.mParams, &instance.mController), AAX_SUCCESS);
  AAX_Point size;
  EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, 465.0f);
  EXPECT_EQ(size.horz, 630.0f);

#if !defined(_WIN32)
  // The headless editor opens in any native view; on Windows it must be a
  // real window, which the window suite of the AAX editor gives it.
  IGraphics* editor = ModuleEditor(gui);
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->HasOpenWindow());
  HostViewContainer first;
  HostViewContainer second;
  int nativeFirst = 0;
  int nativeSecond = 0;
  first.mNative = &nativeFirst;
  second.mNative = &nativeSecond;

  ASSERT_EQ(gui->SetViewContainer(&first), AAX_SUCCESS);
  EXPECT_TRUE(editor->HasOpenWindow());
  EXPECT_EQ(editor->mHostViewContainer, &first);
  editor->ResizeEditor(700, 500);
  EXPECT_EQ(first.mCalls, std::vector<std::string>{"size 700 x 500"});
  gui->GetViewSize(&size);
  EXPECT_EQ(size.vert, 500.0f);
  EXPECT_EQ(size.horz, 700.0f);

  ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_FALSE(editor->HasOpenWindow());
  EXPECT_EQ(editor->mHostViewContainer, nullptr);
  editor->ResizeEditor(640, 480);
  EXPECT_EQ(first.mCalls.size(), 1u);

  // Another container opens it again and takes its resize requests.
  ASSERT_EQ(gui->SetViewContainer(&second), AAX_SUCCESS);
  EXPECT_TRUE(editor->HasOpenWindow());
  EXPECT_EQ(editor->mHostViewContainer, &second);
  editor->ResizeEditor(630, 465);
  EXPECT_EQ(second.mCalls, std::vector<std::string>{"size 630 x 465"});
  ASSERT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_FALSE(editor->HasOpenWindow());
  EXPECT_EQ(first.mCalls.size(), 1u);
#endif
  EXPECT_EQ(gui->Release(), 0u);

  // The plug-in's editor outlives the GUI object: a new one finds it again.
  AAX_IEffectGUI* again = mDescription.GuiProc()();
  ASSERT_NE(again, nullptr);
  again->Initialize(instance.mParams, &instance.mController);
  AAX_Point againSize;
  again->GetViewSize(&againSize);
  EXPECT_EQ(againSize.horz, 630.0f);
  again->Release();
}

#if !defined(_WIN32)
// A host may release its editor object without taking the container away
// first: the editor, which lives on with the plug-in, must not call that
// container again. Another editor object's window stays open.
TEST_F(AAXModuleTest, ReleasingTheEditorObjectClosesTheEditorInItsContainer)
{
  HostInstance instance;
  ASSERT_TRUE(instance.Create(mDescription, true));
  int native = 0;
  HostViewContainer container;
  container.mNative = &native;

  AAX_IEffectGUI* gui = mDescription.GuiProc()();
  ASSERT_EQ(gui->Initialize(instance.mParams, &instance.mController), AAX_SUCCESS);
  IGraphics* editor = ModuleEditor(gui);
  ASSERT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
  ASSERT_TRUE(editor->HasOpenWindow());
  EXPECT_EQ(gui->Release(), 0u);
  EXPECT_FALSE(editor->HasOpenWindow());
  EXPECT_EQ(editor->mHostViewContainer, nullptr);
  editor->ResizeEditor(700, 500);
  EXPECT_TRUE(container.mCalls.empty());

  // The window moved on to a second editor object's container: releasing the
  // first one leaves it there.
  AAX_IEffectGUI* left = mDescription.GuiProc()();
  AAX_IEffectGUI* taker = mDescription.GuiProc()();
  left->Initialize(instance.mParams, &instance.mController);
  taker->Initialize(instance.mParams, &instance.mController);
  HostViewContainer other;
  int otherNative = 0;
  other.mNative = &otherNative;
  left->SetViewContainer(&container);
  taker->SetViewContainer(&other);
  ASSERT_EQ(editor->mHostViewContainer, &other);
  left->Release();
  EXPECT_TRUE(editor->HasOpenWindow());
  EXPECT_EQ(editor->mHostViewContainer, &other);
  editor->ResizeEditor(630, 465);
  EXPECT_EQ(other.mCalls, std::vector<std::string>{"size 630 x 465"});
  EXPECT_TRUE(container.mCalls.empty());
  taker->SetViewContainer(nullptr);
  taker->Release();
}
#endif

#if !defined(_WIN32)
// An editor object belongs to the instance it was first initialised with,
// as a host makes one for each instance: initialised again onto another
// instance it answers an error and keeps the first one's editor where it
// is. Its release then closes that editor, which calls no container after
// the host has freed it.
TEST_F(AAXModuleTest, AnEditorObjectStaysWithTheInstanceItWasInitialisedWith)
{
  HostInstance first;
  HostInstance second;
  ASSERT_TRUE(first.Create(mDescription, true));
  ASSERT_TRUE(second.Create(mDescription, true));
  AAX_IEffectGUI* gui = mDescription.GuiProc()();
  ASSERT_EQ(gui->Initialize(first.mParams, &first.mController), AAX_SUCCESS);
  IGraphics* editor = ModuleEditor(gui);
  ASSERT_NE(editor, nullptr);
  auto container = std::make_unique<HostViewContainer>();
  int native = 0;
  container->mNative = &native;
  ASSERT_EQ(gui->SetViewContainer(container.get()), AAX_SUCCESS);
  ASSERT_TRUE(editor->HasOpenWindow());

  // The same instance again is still taken.
  EXPECT_EQ(gui->Initialize(first.mParams, &first.mController), AAX_SUCCESS);
  EXPECT_EQ(ModuleEditor(gui), editor);
  EXPECT_EQ(gui->Initialize(second.mParams, &second.mController), AAX_ERROR_ALREADY_INITIALIZED);
  EXPECT_EQ(gui->Initialize(nullptr, nullptr), AAX_ERROR_ALREADY_INITIALIZED);
  EXPECT_EQ(ModuleEditor(gui), editor);
  EXPECT_TRUE(editor->HasOpenWindow());
  EXPECT_EQ(editor->mHostViewContainer, container.get());
  editor->ResizeEditor(700, 500);
  EXPECT_EQ(container->mCalls, std::vector<std::string>{"size 700 x 500"});

  // The second instance's editor was not opened, and its own editor object finds it.
  AAX_IEffectGUI* secondGui = mDescription.GuiProc()();
  ASSERT_EQ(secondGui->Initialize(second.mParams, &second.mController), AAX_SUCCESS);
  IGraphics* secondEditor = ModuleEditor(secondGui);
  ASSERT_NE(secondEditor, nullptr);
  EXPECT_NE(secondEditor, editor);
  EXPECT_FALSE(secondEditor->HasOpenWindow());
  EXPECT_EQ(secondGui->Release(), 0u);

  EXPECT_EQ(gui->Release(), 0u);
  container.reset();
  EXPECT_FALSE(editor->HasOpenWindow());
  EXPECT_EQ(editor->mHostViewContainer, nullptr);
  editor->ResizeEditor(640, 480);
  EXPECT_EQ(editor->Width(), 640);
}
#endif

// A host that answers every value SetChunk hands it, with its own float copy
// and at once or on its next turn, gets back exactly the room it saved: a
// custom room made from a large one, and a factory preset's custom room.
TEST_F(AAXModuleTest, ARestoredRoomStaysAsSavedThroughAHostThatAnswersEachValue)
{
  vst3host::Vst3Module vst3;
  std::string error;
  ASSERT_TRUE(vst3.Load(HALVANE_VST3_MODULE_FILE, error)) << error;
  const ComponentRecord* stereo = mDescription.ComponentWithInputStem(AAX_eStemFormat_Stereo);
  ASSERT_NE(stereo, nullptr);
  const int frames = 48000 / 2;
  std::vector<float> left = TestSignal(frames, 5);
  std::vector<float> right = TestSignal(frames, 6);

  // "Small Color Space" as the factory preset holds it: 5.1 x 6.528 x 7.854 m.
  const double colorSpace[11] = {5.099999904632568, 6.5279998779296875, 7.853999853134155, 71, 40, 44, 62, 3, 100, 4,
                                 39};
  std::vector<unsigned char> preset(88);
  std::memcpy(preset.data(), colorSpace, 88);
  struct Case
  {
    const char* mWhat;
    std::function<void(AAX_IEffectParameters*, HostInstance&)> mMake;
    double mWidth;
    double mLength;
  };
  const Case cases[] = {
      {"custom from large",
       [](AAX_IEffectParameters* p, HostInstance&) {
         p->UpdateParameterNormalizedValue("8", 2.0 / 3.0, AAX_eUpdateSource_Parameter);
         p->UpdateParameterNormalizedValue("8", 1.0, AAX_eUpdateSource_Parameter);
       },
       6.4, 9.32},
      {"factory preset",
       [&](AAX_IEffectParameters*, HostInstance& h) { ASSERT_EQ(h.SetChunk(kChunkId, preset, 88), AAX_SUCCESS); },
       colorSpace[1], colorSpace[2]},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    HostInstance saving;
    ASSERT_TRUE(saving.Create(mDescription, true, 48000.0f));
    c.mMake(saving.mParams, saving);
    AAX_Result r = -1;
    const std::vector<unsigned char> saved = saving.GetChunk(kChunkId, &r);
    ASSERT_EQ(saved.size(), 88u);
    EXPECT_DOUBLE_EQ(ChunkValue(saved, 1), c.mWidth);
    EXPECT_DOUBLE_EQ(ChunkValue(saved, 2), c.mLength);
    EXPECT_EQ(ChunkValue(saved, 7), 3.0);
    const Rendered expected = RenderVst3(vst3, 2, saved, left, right);

    for (bool later : {false, true})
    {
      SCOPED_TRACE(later ? "answers later" : "answers at once");
      HostInstance reopened;
      ASSERT_TRUE(reopened.Create(mDescription, true, 48000.0f));
      reopened.mAutomation.mAnswerLater = later;
      ASSERT_EQ(reopened.SetChunk(kChunkId, saved, 88), AAX_SUCCESS);
      ASSERT_EQ(reopened.mAutomation.mCalls.size(), 11u);
      bool equal = false;
      reopened.CompareChunk(kChunkId, saved, &equal);
      EXPECT_TRUE(equal);
      reopened.mAutomation.DeliverAnswers();
      reopened.CompareChunk(kChunkId, saved, &equal);
      EXPECT_TRUE(equal);
      EXPECT_EQ(reopened.GetChunk(kChunkId, &r), saved);
      ExpectSameReverb(RenderAAX(reopened, *stereo, AAX_eStemFormat_Stereo, 2, left, right, 4096), expected);
    }
  }
}

// The host's copy of each parameter as a 32-bit float, and the plug-in's
// value normalized from its chunk, for the eleven plug-in parameters.
void ExpectHostCopiesMatch(AAX_IEffectParameters* p, const std::vector<unsigned char>& chunk)
{
  const double ranges[11][2] = {{1, 50}, {1, 150}, {1, 200}, {0, 100}, {0, 100}, {1, 100},
                                {1, 100}, {0, 3},   {0, 200}, {1, 10},  {0, 100}};
  for (int i = 0; i < 11; ++i)
  {
    double host = -1;
    ASSERT_EQ(p->GetParameterNormalizedValue(std::to_string(i + 1).c_str(), &host), AAX_SUCCESS);
    const double plug = (ChunkValue(chunk, i) - ranges[i][0]) / (ranges[i][1] - ranges[i][0]);
    EXPECT_EQ(static_cast<float>(host), static_cast<float>(plug)) << "parameter " << i + 1;
  }
}

// A host may tell every parameter its default after Initialize, once, twice
// or not at all: the plug-in plays its default setting, the Small room at
// 4 m (4 x 4.56 x 5.56), as the VST3 module does, and the host's copies are
// the plug-in's values.
TEST_F(AAXModuleTest, ANewInstancePlaysTheDefaultSettingWhateverDefaultsTheHostSends)
{
  vst3host::Vst3Module vst3;
  std::string error;
  ASSERT_TRUE(vst3.Load(HALVANE_VST3_MODULE_FILE, error)) << error;
  const ComponentRecord* stereo = mDescription.ComponentWithInputStem(AAX_eStemFormat_Stereo);
  ASSERT_NE(stereo, nullptr);
  const int frames = 48000 / 2;
  std::vector<float> left = TestSignal(frames, 9);
  std::vector<float> right = TestSignal(frames, 10);
  const double defaults[11] = {4, 4.56, 5.56, 20, 20, 20, 50, 0, 100, 4, 50};
  std::vector<unsigned char> defaultChunk(88);
  std::memcpy(defaultChunk.data(), defaults, 88);
  const Rendered expected = RenderVst3(vst3, 2, defaultChunk, left, right);

  for (int rounds : {0, 1, 2})
    for (bool later : {false, true})
    {
      SCOPED_TRACE(std::to_string(rounds) + (later ? " rounds, answered later" : " rounds, answered at once"));
      HostInstance instance;
      ASSERT_TRUE(instance.Create(mDescription, false, 48000.0f));
      instance.mAutomation.mAnswerLater = later;
      ASSERT_EQ(instance.Initialize(), AAX_SUCCESS);
      AAX_IEffectParameters* p = instance.mParams;
      for (int round = 0; round < rounds; ++round)
        for (int id = 1; id <= 11; ++id)
        {
          const std::string name = std::to_string(id);
          double value = -1;
          ASSERT_EQ(p->GetParameterDefaultNormalizedValue(name.c_str(), &value), AAX_SUCCESS);
          ASSERT_EQ(p->UpdateParameterNormalizedValue(name.c_str(), value, AAX_eUpdateSource_Parameter),
                    AAX_SUCCESS);
        }
      instance.mAutomation.DeliverAnswers();
      AAX_Result r = -1;
      const std::vector<unsigned char> state = instance.GetChunk(kChunkId, &r);
      EXPECT_EQ(state, defaultChunk);
      ExpectHostCopiesMatch(p, state);
      ExpectSameReverb(RenderAAX(instance, *stereo, AAX_eStemFormat_Stereo, 2, left, right, 1024), expected);
    }
}

// The host answers the plug-in's value requests with its own float copies,
// here on its next turn. The answer to the latest request changes nothing;
// an answer to a request since superseded is dropped; the host ends with the
// plug-in's values and is asked for nothing more.
TEST_F(AAXModuleTest, TheHostsAnswersToTheRequestsAreNoHostChanges)
{
  // "Small Color Space" as the factory preset holds it: 5.1 x 6.528 x 7.854 m.
  const double colorSpace[11] = {5.099999904632568, 6.5279998779296875, 7.853999853134155, 71, 40, 44, 62, 3, 100, 4,
                                 39};
  const double customLarge[11] = {4, 6.4, 9.32, 20, 20, 20, 50, 3, 100, 4, 50};
  auto chunkOf = [](const double* values) {
    std::vector<unsigned char> chunk(88);
    std::memcpy(chunk.data(), values, 88);
    return chunk;
  };
  const double smallRoom[11] = {4, 4.56, 5.56, 20, 20, 20, 50, 0, 100, 4, 50};
  struct Case
  {
    const char* mWhat;
    std::function<void(HostInstance&)> mActs;
    std::vector<unsigned char> mEnd;
  };
  const Case cases[] = {
      {"Room Type Large, then Small",
       [](HostInstance& h) {
         h.mParams->UpdateParameterNormalizedValue("8", 2.0 / 3.0, AAX_eUpdateSource_Parameter);
         h.mParams->UpdateParameterNormalizedValue("8", 0.0, AAX_eUpdateSource_Parameter);
       },
       chunkOf(smallRoom)},
      {"two restores",
       [&](HostInstance& h) {
         ASSERT_EQ(h.SetChunk(kChunkId, chunkOf(customLarge), 88), AAX_SUCCESS);
         ASSERT_EQ(h.SetChunk(kChunkId, chunkOf(colorSpace), 88), AAX_SUCCESS);
       },
       chunkOf(colorSpace)},
  };
  for (const Case& c : cases)
    for (bool later : {true, false})
    {
      SCOPED_TRACE(std::string(c.mWhat) + (later ? ", answered later" : ", answered at once"));
      HostInstance instance;
      ASSERT_TRUE(instance.Create(mDescription, true, 48000.0f));
      instance.mAutomation.mAnswerLater = later;
      c.mActs(instance);
      const std::size_t asked = instance.mAutomation.mCalls.size();
      instance.mAutomation.DeliverAnswers();
      instance.mAutomation.DeliverAnswers();
      EXPECT_EQ(instance.mAutomation.mCalls.size(), asked);
      AAX_Result r = -1;
      const std::vector<unsigned char> state = instance.GetChunk(kChunkId, &r);
      EXPECT_EQ(state, c.mEnd);
      bool equal = false;
      instance.CompareChunk(kChunkId, c.mEnd, &equal);
      EXPECT_TRUE(equal);
      ExpectHostCopiesMatch(instance.mParams, state);
    }
}

// A host's Room Type change rebuilds the room and overwrites width and
// length: the host's copies of those two follow; nothing else is sent.
TEST_F(AAXModuleTest, HostRoomTypeChangeTellsTheHostTheRebuiltDimensions)
{
  HostInstance instance;
  ASSERT_TRUE(instance.Create(mDescription, true));
  AAX_IEffectParameters* p = instance.mParams;
  struct Case
  {
    double mType;
    std::vector<std::string> mSent;
  };
  const Case cases[] = {
      {2.0 / 3.0, {"set 2 0.036242", "set 3 0.041809"}},  // Large at 4 m: 6.4 x 9.32
      {1.0, {}},                                           // Custom keeps them
      {1.0 / 3.0, {"set 2 0.027651", "set 3 0.025930"}},  // Mid: 5.12 x 6.16
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mType);
    instance.mAutomation.mCalls.clear();
    ASSERT_EQ(p->UpdateParameterNormalizedValue("8", c.mType, AAX_eUpdateSource_Parameter), AAX_SUCCESS);
    EXPECT_EQ(instance.mAutomation.mCalls, c.mSent);
    AAX_Result r = -1;
    std::vector<unsigned char> chunk = instance.GetChunk(kChunkId, &r);
    const double ranges[3][2] = {{1, 50}, {1, 150}, {1, 200}};
    for (int i = 0; i < 3; ++i)
    {
      double host = -1;
      p->GetParameterNormalizedValue(std::to_string(i + 1).c_str(), &host);
      EXPECT_FLOAT_EQ(host, (ChunkValue(chunk, i) - ranges[i][0]) / (ranges[i][1] - ranges[i][0])) << i;
    }
  }
}

// Initialisation makes the host parameters and sets the engine's rate once;
// a second one is refused and leaves the first one's host, bypass and rate.
TEST_F(AAXModuleTest, ASecondInitialisationIsRefusedBeforeAnythingChanges)
{
  HostInstance once;
  HostInstance twice;
  ASSERT_TRUE(once.Create(mDescription, true, 48000.0f));
  ASSERT_TRUE(twice.Create(mDescription, true, 48000.0f));
  HostController otherController;
  otherController.mSampleRate = 44100.0f;
  HostTransport otherTransport;
  HostAutomation otherAutomation;
  otherAutomation.mAnswerTo = twice.mParams;
  EXPECT_NE(twice.mParams->Initialize(&otherController, &otherTransport, &otherAutomation), AAX_SUCCESS);

  int32_t count = 0;
  twice.mParams->GetNumberOfParameters(&count);
  EXPECT_EQ(count, 12);
  AAX_Result r = -1;
  std::vector<unsigned char> state = once.GetChunk(kChunkId, &r);
  twice.mAutomation.mCalls.clear();
  ASSERT_EQ(once.SetChunk(kChunkId, state, 88), AAX_SUCCESS);
  ASSERT_EQ(twice.SetChunk(kChunkId, state, 88), AAX_SUCCESS);
  EXPECT_EQ(twice.mAutomation.mCalls.size(), 11u);
  EXPECT_TRUE(otherAutomation.mCalls.empty());

  const ComponentRecord* stereo = mDescription.ComponentWithInputStem(AAX_eStemFormat_Stereo);
  ASSERT_NE(stereo, nullptr);
  std::vector<float> left = TestSignal(12000, 7);
  std::vector<float> right = TestSignal(12000, 8);
  Rendered a = RenderAAX(once, *stereo, AAX_eStemFormat_Stereo, 2, left, right, 1000);
  Rendered b = RenderAAX(twice, *stereo, AAX_eStemFormat_Stereo, 2, left, right, 1000);
  EXPECT_EQ(a.mLeft, b.mLeft);
  EXPECT_EQ(a.mRight, b.mRight);

  twice.mParams->UpdateParameterNormalizedValue("MasterBypassID", 1.0, AAX_eUpdateSource_Parameter);
  Rendered bypassed = RenderAAX(twice, *stereo, AAX_eStemFormat_Stereo, 2, left, right, 1000);
  EXPECT_EQ(bypassed.mLeft, left);
  EXPECT_EQ(bypassed.mRight, right);
}

// Before the host initialises the effect there is no engine set up: the
// host hears silence on every output of the component it renders through,
// and the buffers beyond that component's outputs are left alone.
TEST_F(AAXModuleTest, BeforeInitialisationTheRenderSilencesEveryOutputOfItsComponent)
{
  struct Case
  {
    int32_t mStem;
    int mOutputs;
  };
  for (const Case& c : {Case{AAX_eStemFormat_Mono, 1}, Case{AAX_eStemFormat_Stereo, 2}})
  {
    SCOPED_TRACE(c.mStem);
    HostInstance instance;
    ASSERT_TRUE(instance.Create(mDescription, false));
    const ComponentRecord* component = mDescription.ComponentWithInputStem(c.mStem);
    ASSERT_NE(component, nullptr);
    std::vector<float> in(300, 0.5f);
    std::vector<std::vector<float>> out(3, std::vector<float>(300, 7.0f));
    float* ins[2] = {in.data(), in.data()};
    float* outs[3] = {out[0].data(), out[1].data(), out[2].data()};
    ::testing::internal::CaptureStdout();
    instance.Render(*component, c.mStem, ins, outs, 300);
    ::testing::internal::GetCapturedStdout();
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(out[static_cast<std::size_t>(k)], std::vector<float>(300, k < c.mOutputs ? 0.0f : 7.0f)) << k;
  }
}

// How many times text occurs in printed.
std::size_t Occurrences(const std::string& printed, const std::string& text)
{
  std::size_t n = 0;
  for (std::size_t at = printed.find(text); at != std::string::npos; at = printed.find(text, at + text.size()))
    ++n;
  return n;
}

// The render tells standard output which input ports it attached when that
// connection changes, not in every block: on the audio thread, writing to a
// pipe that nobody drains would block it.
TEST_F(AAXModuleTest, TheRenderPrintsItsInputAttachmentOnlyWhenTheConnectionChanges)
{
  HostInstance instance;
  ASSERT_TRUE(instance.Create(mDescription, true, 8000.0f));
  const ComponentRecord* mono = mDescription.ComponentWithInputStem(AAX_eStemFormat_Mono);
  const ComponentRecord* stereo = mDescription.ComponentWithInputStem(AAX_eStemFormat_Stereo);
  ASSERT_NE(mono, nullptr);
  ASSERT_NE(stereo, nullptr);
  std::vector<float> in(64, 0.25f), outL(64), outR(64);
  float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {outL.data(), outR.data()};
  struct Step
  {
    const ComponentRecord* mComponent;
    int32_t mStem;
    int mRenders;
    std::size_t mLines;
  };
  const Step steps[] = {
      {stereo, AAX_eStemFormat_Stereo, 300, 1},  // the first render connects two
      {stereo, AAX_eStemFormat_Stereo, 300, 0},
      {mono, AAX_eStemFormat_Mono, 300, 1},
      {mono, AAX_eStemFormat_Mono, 1, 0},
      {stereo, AAX_eStemFormat_Stereo, 300, 1},
  };
  for (const Step& step : steps)
  {
    SCOPED_TRACE(static_cast<int>(&step - steps));
    ::testing::internal::CaptureStdout();
    for (int k = 0; k < step.mRenders; ++k)
      instance.Render(*step.mComponent, step.mStem, ins, outs, 64);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Occurrences(printed, "attach input buffers: 0 - 2\n"), step.mLines);
    EXPECT_EQ(Occurrences(printed, "attach input"), step.mLines);
  }
}

// Chunk calls without the record they fill, or with a chunk made for fewer
// bytes than the state, answer an error and write nothing.
TEST_F(AAXModuleTest, ChunkCallsRefuseMissingRecordsAndShortChunks)
{
  HostInstance instance;
  ASSERT_TRUE(instance.Create(mDescription, true));
  AAX_IEffectParameters* p = instance.mParams;
  AAX_Result r = -1;
  const std::vector<unsigned char> state = instance.GetChunk(kChunkId, &r);
  ASSERT_EQ(state.size(), 88u);
  std::vector<char> storage(sizeof(AAX_SPlugInChunk) + 88);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
  chunk->fChunkID = kChunkId;
  chunk->fSize = 88;
  std::memcpy(chunk->fData, state.data(), 88);
  bool equal = false;
  EXPECT_EQ(p->GetChunkIDFromIndex(0, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(p->GetChunkSize(kChunkId, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(p->GetChunk(kChunkId, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(p->SetChunk(kChunkId, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(p->CompareActiveChunk(nullptr, &equal), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(p->CompareActiveChunk(chunk, nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_FALSE(equal);

  struct Case
  {
    int32_t mMadeFor;
    AAX_Result mResult;
    int32_t mSizeAfter;
  };
  const Case cases[] = {{0, AAX_ERROR_INCORRECT_CHUNK_SIZE, 0},
                        {40, AAX_ERROR_INCORRECT_CHUNK_SIZE, 40},
                        {87, AAX_ERROR_INCORRECT_CHUNK_SIZE, 87},
                        {-1, AAX_ERROR_INCORRECT_CHUNK_SIZE, -1},
                        {88, AAX_SUCCESS, 88},
                        {200, AAX_SUCCESS, 88}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mMadeFor);
    // The host's storage for the size it made the chunk for, then a guard.
    const std::size_t bytes = static_cast<std::size_t>(std::max(c.mMadeFor, 0));
    std::vector<unsigned char> made(sizeof(AAX_SPlugInChunk) + bytes + 16, 0xAB);
    auto* out = reinterpret_cast<AAX_SPlugInChunk*>(made.data());
    out->fChunkID = kChunkId;
    out->fSize = c.mMadeFor;
    EXPECT_EQ(p->GetChunk(kChunkId, out), c.mResult);
    EXPECT_EQ(out->fSize, c.mSizeAfter);
    const unsigned char* data = reinterpret_cast<const unsigned char*>(out->fData);
    const unsigned char* end = made.data() + made.size();
    const std::size_t written = c.mResult == AAX_SUCCESS ? 88 : 0;
    EXPECT_TRUE(std::equal(state.begin(), state.begin() + static_cast<std::ptrdiff_t>(written), data));
    EXPECT_TRUE(std::all_of(data + written, end, [](unsigned char b) { return b == 0xAB; }));
  }
}

// The render on the host's audio thread against a host thread that works
// the master bypass and another that sets parameters and saves, compares
// and restores chunks. Under ThreadSanitizer (make tsan) any field they
// share without an atomic or the plug-in mutex is reported.
TEST_F(AAXModuleTest, RenderRacesHostParameterCallsAndChunkRestores)
{
  HostInstance instance;
  // A low rate keeps the delay lines small under the sanitizer.
  ASSERT_TRUE(instance.Create(mDescription, true, 8000.0f));
  const ComponentRecord* stereo = mDescription.ComponentWithInputStem(AAX_eStemFormat_Stereo);
  ASSERT_NE(stereo, nullptr);
  AAX_IEffectParameters* p = instance.mParams;
  AAX_Result r = -1;
  const std::vector<unsigned char> small = instance.GetChunk(kChunkId, &r);
  p->UpdateParameterNormalizedValue("8", 1.0, AAX_eUpdateSource_Parameter);
  p->UpdateParameterNormalizedValue("2", 0.3, AAX_eUpdateSource_Parameter);
  const std::vector<unsigned char> custom = instance.GetChunk(kChunkId, &r);

  constexpr int kBlocks = 1500;
  constexpr int kFrames = 128;
  std::atomic<bool> started{false};
  std::atomic<bool> done{false};
  bool finite = true;
  // The render's port lines go nowhere.
  ::testing::internal::CaptureStdout();
  std::thread audio([&] {
    std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames);
    float* ins[2] = {inL.data(), inR.data()};
    float* outs[2] = {outL.data(), outR.data()};
    started = true;
    for (int b = 0; b < kBlocks; ++b)
    {
      for (int i = 0; i < kFrames; ++i)
        inL[i] = inR[i] = static_cast<float>(0.3 * std::sin(0.05 * (b * kFrames + i)));
      instance.Render(*stereo, AAX_eStemFormat_Stereo, ins, outs, kFrames);
      for (int i = 0; i < kFrames; ++i)
        finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
    }
    done = true;
  });
  // The host's bypass switch takes no plug-in lock.
  std::thread bypass([&] {
    while (!started)
      std::this_thread::yield();
    for (int k = 0; !done; ++k)
      p->UpdateParameterNormalizedValue("MasterBypassID", k % 5 == 0 ? 1.0 : 0.0, AAX_eUpdateSource_Parameter);
  });
  while (!started)
    std::this_thread::yield();
  int rounds = 0;
  for (; !done || rounds < 50; ++rounds)
  {
    const double x = (rounds % 17) / 16.0;
    p->UpdateParameterNormalizedValue("4", x, AAX_eUpdateSource_Parameter);
    p->UpdateParameterNormalizedValue("11", 1.0 - x, AAX_eUpdateSource_Parameter);
    p->UpdateParameterNormalizedValue("8", (rounds % 4) / 3.0, AAX_eUpdateSource_Parameter);
    const std::vector<unsigned char>& restore = rounds % 2 ? small : custom;
    EXPECT_EQ(instance.SetChunk(kChunkId, restore, 88), AAX_SUCCESS);
    bool equal = false;
    instance.CompareChunk(kChunkId, restore, &equal);
    EXPECT_EQ(instance.GetChunk(kChunkId, &r).size(), 88u);
    AAX_CString text;
    p->GetParameterValueString("11", &text);
    int32_t changes = 0;
    p->GetNumberOfChanges(&changes);
    // Leaves the audio thread room for its blocks between rounds.
    std::this_thread::yield();
  }
  audio.join();
  bypass.join();
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(finite);
}

} // namespace
