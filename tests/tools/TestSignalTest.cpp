/*
 * Checks the stereo test signal sample by sample and by its peak over stretches of time, then
 * checks that a reverb set up for 48 kHz holds the default preset's values. Samples are
 * interleaved, so frame f of channel ch sits at index 2 * f + ch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/DefaultReverb.h"
#include "tools/TestSignal.h"

namespace {

TEST(TestSignal, HoldsFourSecondsOfClicksAndABurstWithinFullScale) {
  const TestSignal s = MakeTestSignal();
  EXPECT_EQ(s.mSampleRate, 48000);
  EXPECT_EQ(s.mFrames, 192000);
  ASSERT_EQ(s.mSamples.size(), 2u * 192000);
  // Clicks: left alone, right alone, then both.
  EXPECT_EQ(s.mSamples[2 * 4800], 0.8);
  EXPECT_EQ(s.mSamples[2 * 4800 + 1], 0.0);
  EXPECT_EQ(s.mSamples[2 * 21600 + 1], 0.8);
  EXPECT_EQ(s.mSamples[2 * 38400], s.mSamples[2 * 38400 + 1]);
  double peak = 0, burst = 0, tail = 0;
  // At 48 kHz frame 57600 is 1.2 s and frame 115200 is 2.4 s; one pass keeps a peak for the whole
  // signal, one for the burst between them and one for the rest.
  for (int f = 0; f < s.mFrames; ++f)
    for (int ch = 0; ch < 2; ++ch) {
      const double v = std::abs(s.mSamples[2 * f + ch]);
      peak = std::max(peak, v);
      if (f >= 57600 && f < 115200) burst = std::max(burst, v);
      if (f >= 115200) tail = std::max(tail, v);
    }
  EXPECT_LT(peak, 1.0);
  EXPECT_GT(burst, 0.3);
  EXPECT_EQ(tail, 0.0);  // silence for the reverb to ring out in
}

TEST(TestSignal, FollowsTheRequestedRateAndLength) {
  const TestSignal s = MakeTestSignal(44100, 1.5);
  EXPECT_EQ(s.mFrames, 66150);
  // The click stays at 0.1 s at either rate: frame 4800 at 48 kHz, 4410 here.
  EXPECT_EQ(s.mSamples[2 * 4410], 0.8);
}

TEST(DefaultReverb, SetsTheEngineAsTheDefaultPresetDoes) {
  DWNReverb reverb;
  SetUpReverb(reverb, 48000, 512);
  EXPECT_EQ(reverb.GetLine(0).GetSampleRate(), 48000);
  EXPECT_EQ(reverb.GetMaxBlockSize(), 512);
  EXPECT_EQ(reverb.mHeight, 4.0);
  EXPECT_EQ(reverb.mWidth, 4.56);
  EXPECT_EQ(reverb.mLength, 5.56);
  EXPECT_NEAR(reverb.mDampingGain, 0.8705, 5e-5);
  EXPECT_NEAR(reverb.mDiffusionGain, std::sqrt(49.0 / 99), 1e-15);
  EXPECT_EQ(reverb.mStereoWidth, 1.0);
  EXPECT_EQ(reverb.mModesPerGroup, 4);
  EXPECT_EQ(reverb.GetMix(), 0.5);
  // Group 1's first line: 4 m high, 42.75 Hz, stretched by 0.8 % at 48 kHz.
  EXPECT_EQ(reverb.GetLine(0).GetDelaySamples(), static_cast<int>(std::round(48000 * (1008 / 42.75) / 1000)));
}

}  // namespace
