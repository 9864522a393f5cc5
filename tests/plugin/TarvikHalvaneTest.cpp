// The plug-in object on its VST3 base, driven through the core's operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/TarvikHalvane.h"
#include "sdk/vst3/helpers/MemoryStream.h"
#include "tests/plugin/PluginTestSupport.h"

namespace {

// HandleParamChange gets no value, so the parameter must already hold the new one when the change
// is announced.
void SetPlain(TarvikHalvane& plug, int index, double value, EParamSource source = kParamFromEditor)
{
  plug.GetParam(index)->Set(value);
  plug.HandleParamChange(index, source);
}

TEST(TarvikHalvane, RestoresDefaultRoomAsSmall)
{
  auto plug = MakePlug();
  const DWNReverb& r = plug->Reverb();
  EXPECT_DOUBLE_EQ(r.mHeight, 4.0);
  // The Small proportions are 1.14 and 1.39 times the height: 4 * 1.14 = 4.56 and 4 * 1.39 = 5.56.
  EXPECT_DOUBLE_EQ(r.mWidth, 4.56);
  EXPECT_DOUBLE_EQ(r.mLength, 5.56);
  EXPECT_DOUBLE_EQ(plug->GetParam(kRoomWidth)->Value(), 4.56);
  EXPECT_DOUBLE_EQ(plug->GetParam(kRoomLength)->Value(), 5.56);
  // Damping 20 maps to (20 - 1) / 99 = 0.192. Squared that is 0.0368, times 0.8 plus 0.1 gives
  // 0.1295, and the gain is what remains of 1.
  EXPECT_NEAR(r.mDampingGain, 1 - (0.8 * (19.0 / 99) * (19.0 / 99) + 0.1), 1e-15);
  EXPECT_NEAR(r.mDampingGain, 0.8705, 1e-4);
  // Diffusion 50 maps to 49 / 99 = 0.495, and its square root is about 0.704.
  EXPECT_DOUBLE_EQ(r.mDiffusionGain, std::sqrt(49.0 / 99));
  EXPECT_EQ(r.mModesPerGroup, 4);
  EXPECT_DOUBLE_EQ(r.GetMix(), 0.5);
}

TEST(TarvikHalvane, RoomTypesSetTheProportions)
{
  struct Case
  {
    double height;
    int type;
    double width;
    double length;
  };
  // Width and length per unit of height are 1.6 and 2.33 for Large, 1.14 and 1.39 for Small, and
  // 1.28 and 1.54 for Mid.
  const Case cases[] = {{50, kLargeRoom, 80, 116.5}, {1, kSmallRoom, 1.14, 1.39}, {10, kMidRoom, 12.8, 15.4}};
  for (const Case& c : cases)
  {
    auto plug = MakePlug();
    // The height is stored without a change call. The type change that follows rebuilds the room
    // and picks it up.
    plug->GetParam(kRoomHeight)->Set(c.height);
    SetPlain(*plug, kRoomType, c.type);
    EXPECT_NEAR(plug->Reverb().mWidth, c.width, 1e-12) << c.type;
    EXPECT_NEAR(plug->Reverb().mLength, c.length, 1e-12) << c.type;
    EXPECT_NEAR(plug->GetParam(kRoomWidth)->Value(), c.width, 1e-12);
    EXPECT_NEAR(plug->GetParam(kRoomLength)->Value(), c.length, 1e-12);
  }
}

TEST(TarvikHalvane, HostAutomatedHeightWaitsForTheNextRebuild)
{
  auto plug = MakePlug();
  plug->GetParam(kRoomHeight)->Set(10);
  // From the host, a new height reaches the parameter but not the network, so the two disagree
  // until something rebuilds the room.
  plug->HandleParamChange(kRoomHeight, kParamFromHost);
  EXPECT_DOUBLE_EQ(plug->GetParam(kRoomHeight)->Value(), 10);
  EXPECT_DOUBLE_EQ(plug->Reverb().mHeight, 4);
  EXPECT_DOUBLE_EQ(plug->Reverb().mWidth, 4.56);
  // The reset re-tunes the room it has, not the automated one.
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, 256, 48000.0};
  ASSERT_EQ(plug->setupProcessing(setup), vst3::kResultOk);
  EXPECT_DOUBLE_EQ(plug->Reverb().mHeight, 4);
  // The type was Small already, yet announcing it rebuilds the room from the waiting height: 10 *
  // 1.14 = 11.4.
  SetPlain(*plug, kRoomType, kSmallRoom, kParamFromHost);
  EXPECT_DOUBLE_EQ(plug->Reverb().mHeight, 10);
  EXPECT_DOUBLE_EQ(plug->Reverb().mWidth, 11.4);
}

TEST(TarvikHalvane, NormalizedHalfOfRoomTypeIsMidAndAccuracyTruncates)
{
  auto plug = MakePlug();
  // Half the normalized range is the plain value 1.5, which lies between two types and must play
  // as the lower one.
  plug->GetParam(kRoomType)->SetFromNormalized(0.5);
  plug->HandleParamChange(kRoomType, kParamFromHost);
  EXPECT_EQ(plug->CurrentRoomType(), kMidRoom);
  // Rounding would give 5 here; the engine must drop the fraction and use 4.
  plug->GetParam(kProcessingAccuracy)->Set(4.9);
  plug->HandleParamChange(kProcessingAccuracy, kParamFromHost);
  EXPECT_EQ(plug->Reverb().mModesPerGroup, 4);
  // One index below the range and one just past it. Nothing is expected afterwards: the calls have
  // to return without touching a parameter that does not exist.
  plug->HandleParamChange(-1, kParamFromHost);
  plug->HandleParamChange(kParamCount, kParamFromHost);
}

// The state stream of the VST3 face: eleven plain values, then the bypass flag.
std::vector<vst3::uint8> StateStream(const std::vector<double>& values)
{
  // Eight bytes for each double, then four zero bytes that leave the flag off; eleven values make
  // 11 * 8 + 4 = 92 bytes. The doubles are copied in the machine's own byte order.
  std::vector<vst3::uint8> bytes(values.size() * 8 + 4, 0);
  std::memcpy(bytes.data(), values.data(), values.size() * 8);
  return bytes;
}

std::string HostText(TarvikHalvane& plug, int index)
{
  // The text is asked for by normalized value, so the stored plain value goes through the same
  // conversion a host would use.
  vst3::String128 text{};
  plug.getParamStringByValue(static_cast<vst3::ParamID>(index), plug.getParamNormalized(index), text);
  std::string narrow;
  // Each 16-bit unit is cut to one char, which is good enough for ASCII texts such as "Large" but
  // not for others. The loop relies on the terminating zero.
  for (const vst3::char16* c = text; *c; ++c)
    narrow += static_cast<char>(*c);
  return narrow;
}

TEST(TarvikHalvane, RestoredValuesBetweenStepsAreStoredAsTheyPlay)
{
  auto plug = MakePlug();
  // Room Type 2.5 plays Large and accuracy 4.6 plays four modes per group.
  vst3::MemoryStream stream(StateStream({4, 4, 4, 20, 20, 20, 50, 2.5, 100, 4.6, 50}));
  ASSERT_EQ(plug->setState(&stream), vst3::kResultOk);
  EXPECT_EQ(plug->CurrentRoomType(), kLargeRoom);
  EXPECT_EQ(plug->Reverb().mModesPerGroup, 4);
  // Restoring a state replaces the fractional value itself, so the number saved later agrees with
  // what is heard. A change from the host, at the end of this test, leaves the fraction in place.
  EXPECT_EQ(plug->GetParam(kRoomType)->Value(), 2.0);
  EXPECT_EQ(plug->GetParam(kProcessingAccuracy)->Value(), 4.0);
  EXPECT_EQ(HostText(*plug, kRoomType), "Large");
  EXPECT_EQ(HostText(*plug, kProcessingAccuracy), "4");
  vst3::MemoryStream saved;
  ASSERT_EQ(plug->getState(&saved), vst3::kResultOk);
  double stored[2];
  // A parameter's index is also its position in the stream. Room Type is the eighth value and
  // starts at byte 56, accuracy is the tenth and starts at byte 72.
  std::memcpy(&stored[0], saved.bytes().data() + 8 * kRoomType, 8);
  std::memcpy(&stored[1], saved.bytes().data() + 8 * kProcessingAccuracy, 8);
  EXPECT_EQ(stored[0], 2.0);
  EXPECT_EQ(stored[1], 4.0);

  // Factory presets hold accuracies between the steps too.
  ASSERT_TRUE(plug->LoadPresetSlotByName("Light Hall"));
  EXPECT_EQ(plug->GetParam(kProcessingAccuracy)->Value(), 8.0);
  EXPECT_EQ(plug->Reverb().mModesPerGroup, 8);

  // A host's own value is kept as it sent it; it plays and shows Mid.
  plug->GetParam(kRoomType)->SetFromNormalized(0.5);
  plug->HandleParamChange(kRoomType, kParamFromHost);
  EXPECT_EQ(plug->GetParam(kRoomType)->Value(), 1.5);
  EXPECT_EQ(plug->CurrentRoomType(), kMidRoom);
  EXPECT_EQ(HostText(*plug, kRoomType), "Mid");
}

TEST(TarvikHalvane, DampingGainSquaresTheSettingFirst)
{
  auto plug = MakePlug();
  for (int v = 1; v <= 100; ++v)
  {
    SetPlain(*plug, kDamping, v);
    // The setting runs from 1 to 100, so x runs from 0 to 1 and the gain falls from 0.9 to 0.1.
    const double x = (v - 1) / 99.0;
    // Compared exactly, not within a tolerance: (0.8 * x) * x can differ from 0.8 * (x * x) in the
    // last bit, so the order of the multiplications is part of what is tested.
    EXPECT_EQ(plug->Reverb().mDampingGain, 1.0 - (0.8 * (x * x) + 0.1)) << v;
  }
}

TEST(TarvikHalvane, FactoryPresetsFillAllFourteenSlots)
{
  // Built without MakePlug, because the slots must be filled by the constructor alone, before any
  // preset is loaded.
  PlugPtr plug(new TarvikHalvane(IFxInstanceInfo{}));
  ASSERT_EQ(plug->NPresets(), 14);
  EXPECT_STREQ(plug->PresetSlotName(0), "Default");
  EXPECT_STREQ(plug->PresetSlotName(1), "Dark Cathedral");
  EXPECT_STREQ(plug->PresetSlotName(13), "Some Air");
  EXPECT_EQ(plug->PresetSlot(13)->mState.Size(), 120);
  // With no slot left, one more preset must not overwrite the last one.
  plug->MakePresetFromNamedParams("Extra", 0);
  EXPECT_STREQ(plug->PresetSlotName(13), "Some Air");

  // Proportional rooms load without the rebuild changing a value.
  ASSERT_TRUE(plug->LoadPresetSlotByName("Long Dream"));
  EXPECT_EQ(plug->CurrentRoomType(), kLargeRoom);
  // These are exact comparisons. The stored width and length are already 1.6 and 2.33 times the
  // height, and recomputing them on load must give the same bits.
  EXPECT_EQ(plug->Reverb().mHeight, 17.899999618530273);
  EXPECT_EQ(plug->Reverb().mWidth, 28.639999389648438);
  EXPECT_EQ(plug->Reverb().mLength, 41.70699911117554);
  EXPECT_EQ(plug->GetParam(kRoomWidth)->Value(), 28.639999389648438);

  // A width of 3 against a height of 13.1 fits none of the three room types, so this preset shows
  // that stored dimensions survive the load instead of being replaced by proportions.
  ASSERT_TRUE(plug->LoadPresetSlotByName("Narrow Tube"));
  EXPECT_EQ(plug->Reverb().mHeight, 13.100000381469727);
  EXPECT_EQ(plug->Reverb().mWidth, 3);
  EXPECT_EQ(plug->Reverb().mLength, 16.200000762939453);

  // Going back to the first slot must bring back the default room, with nothing left over from the
  // tube.
  ASSERT_TRUE(plug->LoadPresetSlot(0));
  EXPECT_DOUBLE_EQ(plug->Reverb().mWidth, 4.56);
  EXPECT_DOUBLE_EQ(plug->Reverb().mLength, 5.56);
}

TEST(TarvikHalvane, ResetTunesTheNetworkForTheNewRate)
{
  auto plug = MakePlug(44100.0);
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, 512, 48000.0};
  ASSERT_EQ(plug->setupProcessing(setup), vst3::kResultOk);

  // A network built for 48 kHz from scratch with the same room.
  DWNReverb reference;
  reference.SetChannels(2);
  reference.SetSampleRate(48000);
  // SetOversampling is the call that passes the sample rate on to the delay lines, so it has to
  // come after SetSampleRate.
  reference.SetOversampling(1);
  reference.mHeight = 4;
  reference.mWidth = 4.56;
  reference.mLength = 5.56;
  reference.SetupRoomModes();
  reference.SetHighAbsorption(0.2);
  reference.SetLowAbsorption(0.2);

  const DWNReverb& r = plug->Reverb();
  EXPECT_EQ(r.GetSampleRate(), 48000);
  for (int i = 0; i < DWNReverb::kNumLines; ++i)
  {
    EXPECT_EQ(r.GetLine(i).GetSampleRate(), 48000) << i;
    // Delays and filter coefficients must equal the reference exactly. A line still tuned for 44.1
    // kHz would show up here, with its index in the message.
    EXPECT_EQ(r.GetLine(i).GetDelaySamples(), reference.GetLine(i).GetDelaySamples()) << i;
    EXPECT_EQ(r.GetLine(i).mHighAbsorption.a1, reference.GetLine(i).mHighAbsorption.a1) << i;
    EXPECT_EQ(r.GetLine(i).mLowAbsorption.a1, reference.GetLine(i).mLowAbsorption.a1) << i;
  }
  EXPECT_EQ(r.GetMaxBlockSize(), 512);
  // The attack coefficient decays to 1 % over 48 samples, which is 1 ms at 48 kHz. The release
  // takes 48000 samples, or one second. Coefficients kept from the old rate would fail both
  // checks.
  EXPECT_DOUBLE_EQ(plug->LeftMeter().mAttackCoef, std::pow(0.01, 1.0 / 48));
  EXPECT_DOUBLE_EQ(plug->RightMeter().mReleaseCoef, std::pow(0.01, 1.0 / 48000));
  EXPECT_EQ(plug->LeftMeter().mSampleRate, 48000);
}

TEST(TarvikHalvane, MetersFollowTheOutput)
{
  struct Case
  {
    double level;
    double meter;
    double tolerance;
  };
  // Dry only, so the output is the input.
  const Case cases[] = {{0.0, 0.0, 0.0}, {1.0, 1.0, 1e-6}, {std::pow(10.0, -12.0 / 20), 0.5, 1e-6}};
  for (const Case& c : cases)
  {
    auto plug = MakePlug();
    SetPlain(*plug, kDryWet, 0);
    // Twenty blocks are 5120 samples, about 116 ms at 44.1 kHz, which gives the envelope time to
    // settle on the constant level.
    for (int block = 0; block < 20; ++block)
      RunStereo(*plug, std::vector<double>(256, c.level), std::vector<double>(256, c.level));
    EXPECT_NEAR(plug->LeftMeterValue(), c.meter, c.tolerance) << c.level;
    EXPECT_NEAR(plug->RightMeterValue(), c.meter, c.tolerance) << c.level;
  }
}

TEST(TarvikHalvane, NonFiniteEnvelopeRestartsFromZero)
{
  MeterEnvelope meter;
  meter.SetSampleRate(44100);
  // A NaN kept in the envelope would carry over into every later value, so the meter has to drop
  // it and recover with the next finite sample.
  EXPECT_EQ(meter.Process(std::nan("")), 0.0);
  EXPECT_EQ(meter.Process(INFINITY), 0.0);
  EXPECT_GT(meter.Process(0.5), 0.0);
  EXPECT_TRUE(std::isfinite(meter.mEnvelope));
  EXPECT_EQ(MeterDisplayValue(0.0), 0.0);
  EXPECT_EQ(MeterDisplayValue(std::nan("")), 0.0);
  // Levels above full scale stay at the top of the meter.
  EXPECT_EQ(MeterDisplayValue(2.0), 1.0);
}

TEST(TarvikHalvane, EmptyBlockTouchesNothing)
{
  auto plug = MakePlug();
  // Inputs and outputs start with different values, so even a single copied sample would be
  // noticed.
  double left = 7, right = 7;
  double* in[] = {&left, &right};
  double outL = 9, outR = 9;
  double* out[] = {&outL, &outR};
  plug->RenderBlock(in, out, 0);
  EXPECT_EQ(outL, 9);
  EXPECT_EQ(outR, 9);
}

TEST(TarvikHalvane, RingsOutWithinTheReportedTail)
{
  struct Case
  {
    const char* preset;
    double damping;
  };
  // Wet only, stereo width at most 100 %.
  const Case cases[] = {{"Default", 50}, {"Default", 20}, {"Neutral Small", 38}, {"Dark Cathedral", 8}};
  for (const Case& c : cases)
  {
    auto plug = MakePlug(44100.0, 1024);
    ASSERT_TRUE(plug->LoadPresetSlotByName(c.preset));
    SetPlain(*plug, kDamping, c.damping);
    SetPlain(*plug, kDryWet, 100);
    ASSERT_LE(plug->GetParam(kStereoWidth)->Value(), 100);
    // Read after damping and mix are set, because the tail is computed from the current settings.
    int tail = static_cast<int>(plug->getTailSamples());
    ASSERT_GT(tail, 0);
    // Strictly below the 60 s cap: a capped tail would say nothing about how well the estimate
    // fits the decay.
    ASSERT_LT(tail, 60 * 44100) << c.preset;

    const int block = 1024;
    double peakAfter = 0;
    int frames = 0;
    // One more second is rendered past the tail, so there is something to measure after it.
    const int total = tail + 44100;
    while (frames < total)
    {
      std::vector<double> in(block, 0.0);
      // A single unit impulse in both channels; everything after the first frame is the room's own
      // decay.
      if (frames == 0)
        in[0] = 1.0;
      std::vector<double> right;
      std::vector<double> left = RunStereo(*plug, in, in, &right);
      // The tail usually ends inside a block, so frames of that block before the end are left out
      // of the peak.
      for (int i = 0; i < block; ++i)
        if (frames + i >= tail)
          peakAfter = std::max({peakAfter, std::fabs(left[i]), std::fabs(right[i])});
      frames += block;
    }
    // -90 dB is an amplitude of about 3.2e-5, relative to the impulse of 1.
    EXPECT_LT(peakAfter, std::pow(10.0, -90.0 / 20)) << c.preset << " tail " << tail;
  }
}

TEST(TarvikHalvane, TailFollowsRoomDampingAndRate)
{
  auto plug = MakePlug();
  uint32_t base = plug->getTailSamples();
  SetPlain(*plug, kDamping, 60);
  EXPECT_LT(plug->getTailSamples(), base);
  SetPlain(*plug, kDamping, 20);
  // Returning to damping 20 must give exactly the first tail again, so the result depends on the
  // settings and not on the path taken to them.
  EXPECT_EQ(plug->getTailSamples(), base);
  plug->GetParam(kRoomHeight)->Set(20);
  // The type change is what makes the new height of 20 count; setting the parameter alone leaves
  // the room as it was.
  SetPlain(*plug, kRoomType, kSmallRoom);
  EXPECT_GT(plug->getTailSamples(), base);
  // A huge room with the least damping meets the cap of 60 s.
  plug->GetParam(kRoomHeight)->Set(50);
  SetPlain(*plug, kRoomType, kLargeRoom);
  SetPlain(*plug, kDamping, 1);
  SetPlain(*plug, kProcessingAccuracy, 10);
  EXPECT_LE(plug->getTailSamples(), 60u * 44100u);
}

} // namespace
