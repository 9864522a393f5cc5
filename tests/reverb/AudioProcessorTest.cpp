/*
 * Tests the block path shared by the processors: ProcessBlock hands the samples to ProcessWet, at
 * a raised rate when oversampling, and mixes the result with the dry input. FakeEffect logs block
 * lengths and prepared rates and produces a known wet signal, so both the hand-over and the mix
 * can be checked exactly. DWNReverb is used where the rate has to be followed down to a delay
 * line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reverb/AudioProcessor.h"
#include "reverb/DWNReverb.h"

namespace {

// Records what the base hands over and replaces the block by a fixed wet signal.
class FakeEffect final : public AudioProcessor {
public:
  void ProcessWet(double* block, int frames) override {
    calls.push_back(frames);
    for (int i = 0; i < frames * static_cast<int>(mChannels); ++i) block[i] = wet(i, block[i]);
  }
  void Prepare() override { prepared.push_back(mSampleRate); }

  // The default signal ignores its input and cycles through seven values from -0.3 to 0.45. Seven
  // is odd, so a swapped channel or shifted sample changes the result. Tests can replace the
  // function.
  double (*wet)(int, double) = [](int i, double) { return 0.125 * (i % 7) - 0.3; };
  std::vector<int> calls;
  std::vector<int> prepared;
  const Dsp::Cascade& Upsample() const { return mUpsampleFilter; }
};

TEST(AudioProcessor, MixesWetAndDry) {
  struct Case { double mix; };
  for (const Case c : {Case{1.0}, Case{0.0}, Case{0.5}, Case{0.3}}) {
    FakeEffect fx;
    fx.SetOversampling(1);
    fx.SetMix(c.mix);
    std::vector<double> block(2 * 50), dry(2 * 50);
    for (int i = 0; i < 100; ++i) block[i] = dry[i] = std::sin(0.1 * i);
    fx.ProcessBlock(block.data(), 50);
    for (int i = 0; i < 100; ++i) {
      const double wet = fx.wet(i, 0.0);
      if (c.mix == 1.0) {
        // At full wet the dry term is multiplied by zero, so the output must match without any
        // tolerance; the same holds for the dry signal at mix 0.
        EXPECT_EQ(block[i], wet);
      }
      if (c.mix == 0.0) {
        EXPECT_EQ(block[i], dry[i]);
      }
      EXPECT_EQ(block[i], dry[i] * (1 - c.mix) + wet * c.mix) << c.mix;
    }
  }
}

TEST(AudioProcessor, EmptyOrNegativeBlockStillCallsTheEffectOnce) {
  for (int frames : {0, -1, -512}) {
    FakeEffect fx;
    fx.SetOversampling(1);
    fx.SetMix(0.5);
    double guard[4] = {1, 2, 3, 4};
    fx.ProcessBlock(guard, frames);
    ASSERT_EQ(fx.calls.size(), 1u);
    // Negative lengths arrive as 0, so an effect never sees a negative frame count from these
    // calls.
    EXPECT_EQ(fx.calls[0], 0);
    EXPECT_EQ(guard[0], 1);
    EXPECT_EQ(guard[3], 4);
  }
}

TEST(AudioProcessor, FactorBelowOneIsStoredAsOne) {
  for (int factor : {0, -1, -100, 1}) {
    FakeEffect fx;
    fx.SetOversampling(factor);
    EXPECT_EQ(fx.GetOversampling(), 1);
    // The factor is corrected, not rejected: the effect is still prepared, once per call.
    EXPECT_EQ(fx.prepared.size(), 1u);
  }
}

TEST(AudioProcessor, ResetDesignsFiniteFiltersAtFactorOne) {
  FakeEffect fx;
  fx.SetChannels(2);
  // This call makes the single entry that is expected in the list at the end.
  fx.SetOversampling(1);
  fx.SetSampleRate(48000);
  fx.ResetFilters();
  for (int k = 0; k < fx.Upsample().GetNumStages(); ++k) {
    const Dsp::BiquadCoefficients& c = fx.Upsample().GetStages()[k].mTarget;
    for (double v : {c.mNegA1, c.mNegA2, c.mB0, c.mB1, c.mB2}) EXPECT_TRUE(std::isfinite(v));
  }
  EXPECT_EQ(fx.prepared.size(), 1u);  // the reset itself prepares nothing
}

TEST(AudioProcessor, NewRateReachesTheEffectOnlyAtTheNextPrepare) {
  DWNReverb reverb;
  reverb.SetChannels(2);
  reverb.SetOversampling(1);
  reverb.SetSampleRate(48000);
  reverb.ResetFilters();
  // The line still has its initial rate, although the processor was given 48000 and its filters
  // were reset.
  EXPECT_EQ(reverb.GetLine(0).GetSampleRate(), 44100);
  reverb.SetOversampling(1);
  EXPECT_EQ(reverb.GetLine(0).GetSampleRate(), 48000);
  // Sized for the line's longest delay at 48 kHz, two samples to spare.
  EXPECT_NEAR(reverb.GetLine(139).GetSize(), 48 * DWNReverb::GetLongestDelayMs(139) + 2, 1.0);
}

TEST(AudioProcessor, OversamplingRunsTheEffectAtTheHigherRate) {
  for (int factor : {2, 3, 4}) {
    FakeEffect fx;
    // The effect passes its input through, so wet and dry agree once the filters have settled and
    // the mix returns the input level.
    fx.wet = [](int, double x) { return x; };
    fx.SetSampleRate(44100);
    fx.SetOversampling(factor);
    fx.SetMix(0.5);
    // Long enough for the filters' start-up to die away before the last frame, the only one
    // compared.
    const int frames = 3000;
    std::vector<double> block(2 * frames);
    for (int i = 0; i < frames; ++i) {
      block[2 * i] = 0.5;
      block[2 * i + 1] = -0.25;
    }
    fx.ProcessBlock(block.data(), frames);
    ASSERT_EQ(fx.calls.size(), 1u);
    EXPECT_EQ(fx.calls[0], frames * factor);
    // Unity gain at 0 Hz through both anti-alias filters.
    EXPECT_NEAR(block[2 * (frames - 1)], 0.5, 1e-9) << factor;
    EXPECT_NEAR(block[2 * (frames - 1) + 1], -0.25, 1e-9) << factor;
  }
}

TEST(AudioProcessor, OversamplingWithOneChannelTakesThePlainPath) {
  FakeEffect fx;
  fx.SetChannels(1);
  fx.SetOversampling(2);
  fx.SetMix(1.0);
  std::vector<double> block(16, 0.5);
  fx.ProcessBlock(block.data(), 16);
  ASSERT_EQ(fx.calls.size(), 1u);
  // 16 and not 32: with one channel the factor of 2 does not lengthen the block.
  EXPECT_EQ(fx.calls[0], 16);
  EXPECT_EQ(block[15], fx.wet(15, 0.0));
}

}  // namespace
