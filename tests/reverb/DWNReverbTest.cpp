/*
 * Runs the reverb engine through its public calls and checks both the sound and the inner state it
 * leaves behind. Blocks hold interleaved left and right samples that ProcessWet overwrites in
 * place, after which the tests read the block, the delay lines and the returning waves. Where a
 * test changes the rate it does so before SetOversampling, and a changed room dimension is
 * followed by SetupRoomModes. The tests that choose a loop form write the global
 * CpuFeatureFlags.mSSE3 and set it back to false for those that follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "reverb/DWNReverb.h"
#include "tools/DefaultReverb.h"
#include "win/CpuFeatures.h"

namespace {

// The plug-in's default room and settings, at 44.1 kHz.
void SetUpDefault(DWNReverb& reverb, int modes = 4) {
  // The count is passed on unchecked, so a test can hand in 0 or 1000 and see how the engine
  // limits it.
  ReverbSettings settings;
  settings.mModesPerGroup = modes;
  SetUpReverb(reverb, 44100, 0, settings);
}

// Frames must be at least 1, because both samples of frame 0 are written without a check.
std::vector<double> Impulse(int frames, double left, double right) {
  std::vector<double> block(2 * frames, 0.0);
  block[0] = left;
  block[1] = right;
  return block;
}

TEST(DWNReverb, WithoutDampingAndDiffusionChannelsStayApart) {
  DWNReverb reverb;
  SetUpDefault(reverb, 10);
  // With zero damping gain the returning waves vanish, and with zero diffusion gain so does the
  // junction term that sums both sides. The right lines are then fed nothing but their own silent
  // input.
  reverb.mDampingGain = 0;
  reverb.mDiffusionGain = 0;
  std::vector<double> block = Impulse(4096, 1.0, 0.0);
  reverb.ProcessWet(block.data(), 4096);
  double left = 0, right = 0;
  for (int i = 0; i < 4096; ++i) {
    // The left side is summed because its echoes are spread over many lines, while the right side
    // keeps its largest sample, so that a single leaked one fails the test.
    left += std::abs(block[2 * i]);
    right = std::max(right, std::abs(block[2 * i + 1]));
  }
  EXPECT_GT(left, 0.1);
  EXPECT_LT(right, 1e-15);  // only the denormal offsets
}

TEST(DWNReverb, TicksOnlyTheLinesOfTheActivePairs) {
  // Outside 1..10 the count is limited to that range.
  struct Case { int modes; int active; };
  for (const Case c : {Case{1, 1}, Case{4, 4}, Case{10, 10}, Case{0, 1}, Case{-3, 1}, Case{11, 10}, Case{1000, 10}}) {
    DWNReverb reverb;
    SetUpDefault(reverb, c.modes);
    // Three frames are fewer than the delay of any line here, so no position can wrap: index 3
    // means ticked on each frame, index 0 means not ticked at all.
    std::vector<double> block = Impulse(3, 0.5, 0.5);
    reverb.ProcessWet(block.data(), 3);
    EXPECT_EQ(reverb.GetActiveModesPerGroup(), c.active);
    for (int g = 0; g < DWNReverb::kNumGroups; ++g)
      for (int m = 0; m < 10; ++m) {
        const int expected = m < c.active ? 3 : 0;
        EXPECT_EQ(reverb.GetLine(DWNReverb::GetLeftLine(g, m)).GetIndex(), expected) << c.modes;
        EXPECT_EQ(reverb.GetLine(DWNReverb::GetRightLine(g, m)).GetIndex(), expected) << c.modes;
      }
    // Waves are packed without gaps, seven groups times the active modes. With 4 modes the waves 0
    // to 27 are in use, and those from 28 on must stay at zero.
    for (int w = 0; w < DWNReverb::kNumWaves; ++w)
      if (w >= 7 * c.active) {
        EXPECT_EQ(reverb.GetIncomingL(w), 0.0) << c.modes;
      }
  }
}

TEST(DWNReverb, SilenceAfterRebuildDecaysFromWhatTheLinesHold) {
  DWNReverb reverb;
  SetUpDefault(reverb);
  std::vector<double> noise(2 * 4410);
  uint32_t seed = 1;
  // The unsigned product wraps at 32 bits, and the upper 24 bits divided by 2^24 give values from
  // -0.5 up to just below 0.5. The fixed seed makes each run the same.
  for (double& v : noise) v = ((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0 - 0.5;
  reverb.ProcessWet(noise.data(), 4410);
  reverb.mHeight = 5;
  // The rebuild drops the returning waves but leaves the samples in the line buffers, so the
  // engine still sounds although it is fed silence from here on.
  reverb.SetupRoomModes();
  // Each call carries on where the last one stopped, so the three measurements are consecutive
  // stretches of one decay: 0.1 s, 1 s and 0.1 s at 44.1 kHz.
  auto energy = [&](int frames) {
    std::vector<double> silence(2 * frames, 0.0);
    reverb.ProcessWet(silence.data(), frames);
    double e = 0;
    for (double v : silence) e += v * v;
    return e;
  };
  const double first = energy(4410);
  const double later = energy(44100);
  const double last = energy(4410);
  EXPECT_GT(first, 1e-4);
  // First and last cover the same number of frames, so their energies compare directly: the tail
  // must have fallen by 30 dB.
  EXPECT_LT(last, first * 1e-3);
  EXPECT_GT(later, 0.0);
}

TEST(DWNReverb, PrepareSilencesTheLinesButKeepsTheWaves) {
  DWNReverb reverb;
  SetUpDefault(reverb);
  std::vector<double> block(2 * 3000, 0.3);
  reverb.ProcessWet(block.data(), 3000);
  const double wave = reverb.GetIncomingL(0);
  ASSERT_NE(wave, 0.0);
  // Setting the oversampling prepares the lines again and zeroes them. It must not touch the
  // waves, which SetupRoomModes drops instead.
  reverb.SetOversampling(1);
  EXPECT_EQ(reverb.GetIncomingL(0), wave);
  for (int i = 0; i < DWNReverb::kNumLines; ++i) {
    const SimpleDelay& line = reverb.GetLine(i);
    for (int s = 0; s < line.GetSize(); s += 997) ASSERT_EQ(line.GetBuffer()[s], 0.0);
  }
}

TEST(DWNReverb, EachLineHoldsItsLongestDelayAndNoMore) {
  struct Case { int rate; double maxMB; };
  for (const Case c : {Case{48000, 16.0}, Case{192000, 64.0}, Case{768000, 256.0}}) {
    auto reverb = std::make_unique<DWNReverb>();
    reverb->SetSampleRate(c.rate);
    reverb->SetOversampling(1);
    // The limits are decimal megabytes. At 8.75 MB per 48 kHz, 192 kHz takes 35 MB of the 64
    // allowed and 768 kHz takes 140 of 256.
    EXPECT_LE(reverb->GetDelayMemoryBytes(), c.maxMB * 1e6) << c.rate;
    // In proportion to the rate: 8.75 MB at 48 kHz.
    EXPECT_NEAR(reverb->GetDelayMemoryBytes() / (c.rate / 48000.0), 8.75e6, 0.01e6) << c.rate;

    // The addresses are noted once the storage exists, so a line that moved its buffer during a
    // later room change shows up as a different pointer.
    std::vector<const double*> buffers;
    for (int i = 0; i < DWNReverb::kNumLines; ++i) buffers.push_back(reverb->GetLine(i).GetBuffer());
    // The corners of the ranges, the largest room among them: every line
    // stays a plain delay in its buffer, and no buffer moves.
    for (double h : {1.0, 50.0})
      for (double w : {1.0, 150.0})
        for (double l : {1.0, 200.0}) {
          reverb->mHeight = h;
          reverb->mWidth = w;
          reverb->mLength = l;
          reverb->SetupRoomModes();
          for (int i = 0; i < DWNReverb::kNumLines; ++i) {
            const SimpleDelay& line = reverb->GetLine(i);
            ASSERT_TRUE(line.IsPlainDelay()) << c.rate << " Hz, line " << i << ", room " << h << " " << w << " " << l;
            ASSERT_EQ(line.GetBuffer(), buffers[i]);
          }
        }
    // So is the longest line of the largest room its buffer less two samples.
    EXPECT_EQ(reverb->GetLine(20).GetDelaySamples() + 2, reverb->GetLine(20).GetSize()) << c.rate;
    // A set-up at the same rate keeps the storage as well.
    reverb->SetOversampling(1);
    for (int i = 0; i < DWNReverb::kNumLines; ++i) ASSERT_EQ(reverb->GetLine(i).GetBuffer(), buffers[i]);
  }
}

TEST(DWNReverb, AllPassStagesAboveHalfTheRatePassThrough) {
  struct Case { int rate; int passing; };
  // Half the rate is the limit: 11025 Hz at a rate of 22050, which two stages exceed, and 4000 Hz
  // at a rate of 8000, which six exceed.
  for (const Case c : {Case{44100, 0}, Case{22050, 2}, Case{16000, 4}, Case{8000, 6}}) {
    DWNReverb reverb;
    reverb.SetSampleRate(c.rate);
    reverb.SetOversampling(1);
    int passing = 0;
    for (int s = 0; s < DWNReverb::kNumAllPass; ++s) {
      const Dsp::BiquadCoefficients& t = reverb.GetAllPass(s).GetStages()[0].mTarget;
      if (t.mB0 == 1.0 && t.mNegA1 == 0.0) ++passing;
    }
    EXPECT_EQ(passing, c.passing) << c.rate;
    // A loud tone stays bounded.
    SetUpDefault(reverb);
    // SetUpDefault has put the rate back to 44.1 kHz, so the rate of the case is set again and the
    // room rebuilt for it.
    reverb.SetSampleRate(c.rate);
    reverb.SetOversampling(1);
    reverb.SetupRoomModes();
    std::vector<double> block(2 * c.rate);
    // The step of 0.3 radians is per sample, so the tone lies at the same fraction of every rate,
    // about 2.1 kHz at 44.1 kHz.
    for (int i = 0; i < c.rate; ++i) block[2 * i] = block[2 * i + 1] = std::sin(i * 0.3);
    reverb.ProcessWet(block.data(), c.rate);
    for (double v : block) ASSERT_LT(std::abs(v), 10.0) << c.rate;
  }
}

// A stage that passes through must pass on the two-channel loops too, where
// coefficients glide: a new filter starts from all zeros, and the glide alone
// would never leave them for the identity. Past the vector path's first
// block both loop forms give the same reverb.
TEST(DWNReverb, PassingStagesSoundAlikeOnBothLoopForms) {
  for (int rate : {22050, 16000, 8000}) {
    DWNReverb generic, vector;
    for (DWNReverb* r : {&generic, &vector}) {
      SetUpDefault(*r);
      r->SetSampleRate(rate);
      r->SetOversampling(1);
      r->SetupRoomModes();
    }
    const int frames = rate / 2;
    std::vector<double> a(2 * frames, 0.0);
    // Frame 500 opens the second block, so the first one is silent while the vector path glides.
    a[2 * 500] = 1.0;
    std::vector<double> b = a;
    for (int at = 0; at < frames; at += 500) {
      // The flag is global and not part of an engine, so it is set anew before each engine's turn.
      CpuFeatureFlags.mSSE3 = false;
      // The last block may be short: 11025 frames make 22 blocks of 500 and one of 25.
      generic.ProcessWet(a.data() + 2 * at, std::min(500, frames - at));
      CpuFeatureFlags.mSSE3 = true;
      vector.ProcessWet(b.data() + 2 * at, std::min(500, frames - at));
    }
    CpuFeatureFlags.mSSE3 = false;
    double peak = 0, worst = 0;
    for (int i = 2 * 500; i < 2 * frames; ++i) {
      peak = std::max(peak, std::abs(a[i]));
      worst = std::max(worst, std::abs(a[i] - b[i]));
    }
    // Without this check two silent engines would count as equal.
    EXPECT_GT(peak, 0.01) << rate;
    EXPECT_LE(worst, 1e-12 * peak) << rate;
  }
}

TEST(DWNReverb, NegativeFrameCountActsAsNone) {
  DWNReverb reverb;
  SetUpDefault(reverb);
  std::vector<double> block(2 * 64, 0.5);
  // Real frames come first, so the lines have moved and an unwanted further step can be seen.
  reverb.ProcessWet(block.data(), 64);
  std::vector<double> guard(16, 0.25);
  for (int frames : {0, -1, -1000}) {
    reverb.ProcessWet(guard.data(), frames);
    reverb.ApplyStereoWidth(frames, guard.data());
    for (double v : guard) EXPECT_EQ(v, 0.25);
    EXPECT_EQ(reverb.GetOutL(), 0.0);
    EXPECT_EQ(reverb.GetOutR(), 0.0);
    // Active lines stand at 64 and inactive ones at 0. A negative count taken for a huge unsigned
    // one would drive them past 64.
    for (int i = 0; i < DWNReverb::kNumLines; ++i) EXPECT_LE(reverb.GetLine(i).GetIndex(), 64);
  }
}

TEST(DWNReverb, StereoWidthKeepsMidAndScalesSide) {
  struct Case { double g; double midScale; double sideScale; };
  // The mid is scaled by 1 / g only above 1. For the first frame, 0.9 and -0.3, a width of 2 turns
  // mid 0.3 into 0.15 and side 0.6 into 1.2, giving 1.35 and -1.05.
  const Case cases[] = {{1.0, 1.0, 1.0}, {0.0, 1.0, 0.0}, {0.5, 1.0, 0.5}, {2.0, 0.5, 2.0}, {1.25, 0.8, 1.25}};
  const double in[] = {0.9, -0.3, 0.25, 0.25, -0.7, 0.1, 0.0, 0.6};
  for (const Case& c : cases) {
    DWNReverb reverb;
    reverb.mStereoWidth = c.g;
    double block[8];
    std::copy(std::begin(in), std::end(in), block);
    reverb.ApplyStereoWidth(4, block);
    for (int i = 0; i < 4; ++i) {
      const double mid = (in[2 * i] + in[2 * i + 1]) * 0.5, side = (in[2 * i] - in[2 * i + 1]) * 0.5;
      EXPECT_NEAR((block[2 * i] + block[2 * i + 1]) * 0.5, mid * c.midScale, 1e-15) << c.g;
      EXPECT_NEAR((block[2 * i] - block[2 * i + 1]) * 0.5, side * c.sideScale, 1e-15) << c.g;
      // Without a side both channels are the same mid value, so they must be equal to the bit. At
      // width 1 the halving and adding may still round.
      if (c.g == 0.0) {
        EXPECT_EQ(block[2 * i], block[2 * i + 1]);
      }
      if (c.g == 1.0) {
        EXPECT_NEAR(block[2 * i], in[2 * i], 1e-15);
        EXPECT_NEAR(block[2 * i + 1], in[2 * i + 1], 1e-15);
      }
    }
  }
}

// Our own output of the default room, recorded once: ten thousand frames
// after a unit impulse on the left, generic and vector path. The impulse
// comes after the first block, over which the vector path's fresh all-pass
// stages glide in from zero. It holds to
// about 1e-12 across the Linux and Windows maths libraries.
TEST(DWNReverb, DefaultRoomImpulseMatchesItsRecording) {
  struct Case { bool vector; double sumL, sumR, energyL, energyR, at2000L, at2000R, at9000L; };
  // Each loop form has its own record because they round differently: the two left sums part at
  // about 6e-14, well inside the tolerance.
  const Case cases[] = {
      {false, -0.00045995181690979036, 0.0018934326901494014, 0.056362686110581671, 0.0013877158300608925,
       0.002627255164547683, -0.0002527821777086308, 0.00032858660853208406},
      {true, -0.00045995181685300137, 0.0018934326902005612, 0.056362686110582344, 0.0013877158300609177,
       0.0026272551645468213, -0.00025278217770862473, 0.00032858660853205132},
  };
  for (const Case& c : cases) {
    CpuFeatureFlags.mSSE3 = c.vector;
    DWNReverb reverb;
    SetUpDefault(reverb);
    std::vector<double> block(2 * 10500, 0.0);
    block[2 * 500] = 1.0;
    // The block length belongs to the recording, since the glide of the vector path is spread over
    // the frames of the first call.
    for (int at = 0; at < 10500; at += 500) reverb.ProcessWet(block.data() + 2 * at, 500);
    CpuFeatureFlags.mSSE3 = false;
    double sumL = 0, sumR = 0, energyL = 0, energyR = 0;
    for (int i = 500; i < 10500; ++i) {
      sumL += block[2 * i];
      sumR += block[2 * i + 1];
      energyL += block[2 * i] * block[2 * i];
      energyR += block[2 * i + 1] * block[2 * i + 1];
    }
    EXPECT_NEAR(block[2 * 2000], c.at2000L, 1e-12);
    EXPECT_NEAR(block[2 * 2000 + 1], c.at2000R, 1e-12);
    EXPECT_NEAR(block[2 * 9000], c.at9000L, 1e-12);
    EXPECT_NEAR(sumL, c.sumL, 1e-12);
    EXPECT_NEAR(sumR, c.sumR, 1e-12);
    EXPECT_NEAR(energyL, c.energyL, 1e-12);
    EXPECT_NEAR(energyR, c.energyR, 1e-12);
  }
}

}  // namespace
