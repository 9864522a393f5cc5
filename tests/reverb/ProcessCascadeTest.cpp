/*
 * Tests the loops that run a cascade of second-order filter sections in place over interleaved
 * samples, in direct forms one and two and for double and float. A generic and a vector path
 * exist, chosen by the global CpuFeatureFlags.mSSE3 and the channel count. In direct form two the
 * vector path glides the running coefficients, mCurrent, to the design, mTarget, over the frames
 * of a call, while the generic path uses the design at once. Many tests therefore look at mCurrent
 * to tell which path ran, or set it to the design to leave the glide out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "reverb/ProcessCascade.h"
#include "sdk/dsp/BiquadAllPass.h"
#include "sdk/dsp/ChebyIILowPass.h"
#include "win/CpuFeatures.h"

namespace {

// Each test chooses the path through the processor flag, as the Windows
// module entry would.
class ProcessCascade : public testing::Test {
protected:
  void UseVectorPath(bool on) { CpuFeatureFlags.mSSE3 = on; }
  // Runs even when an assertion ends a test early, so the flag does not leak into the next one.
  void TearDown() override { CpuFeatureFlags.mSSE3 = false; }

  // The default seed gives the same noise on each call. Pass another where blocks should differ.
  static std::vector<double> Noise(size_t n, uint32_t seed = 7) {
    std::vector<double> v(n);
    for (double& x : v) x = ((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0 - 0.5;
    return v;
  }
};

void SetIdentity(Dsp::Cascade& filter) { filter.SetPassThrough(); }

TEST_F(ProcessCascade, IdentityStageAddsOnlyTheNodeOffset) {
  Dsp::BiquadAllPass<2> ap;
  SetIdentity(ap);
  std::vector<double> data = {0.0, 0.0, 0.5, -0.25};
  // The flag is clear, so this is the generic path. The offset shows fully on silence, while 0.5 +
  // 1e-25 rounds back to 0.5.
  ProcessCascadeDF2(ap, 2, data.data(), 0);
  EXPECT_EQ(data[0], 1e-25);
  EXPECT_EQ(data[1], 1e-25);
  EXPECT_EQ(data[2], 0.5 + 1e-25);
  EXPECT_EQ(data[3], -0.25 + 1e-25);
}

TEST_F(ProcessCascade, FirstVectorBlockGlidesFromZeroToTheDesign) {
  UseVectorPath(true);
  Dsp::BiquadAllPass<2> ap;
  SetIdentity(ap);
  // The glide runs only while -a1 differs; a feedback this small adds nothing.
  ap.GetStages()[0].mTarget.mNegA1 = 1e-300;
  const int frames = 64;
  // With 64 frames, the first comes out as 0.75 / 64 = 0.01171875 and the last as the full 0.75.
  std::vector<double> data(2 * frames, 0.75);
  ProcessCascadeDF2(ap, frames, data.data(), 0);
  for (int j = 0; j < frames; ++j) {
    // Frame j runs with (j + 1) / F of b0 and nothing of the feedback.
    EXPECT_NEAR(data[2 * j], 0.75 * (j + 1) / frames, 1e-15) << j;
    EXPECT_EQ(data[2 * j], data[2 * j + 1]);
  }
  EXPECT_NEAR(ap.GetStages()[0].mCurrent.mB0, 1.0, 1e-15);
}

TEST_F(ProcessCascade, GlideFollowsTheFirstCoefficientAlone) {
  UseVectorPath(true);
  Dsp::BiquadAllPass<2> ap;
  ap.Setup(0.1, 0.5);
  Dsp::CascadeStage& stage = ap.GetStages()[0];
  stage.mCurrent = stage.mTarget;
  // A hundred frames would be plenty to reach the target, so the 0.5 that remains shows that no
  // step was taken.
  stage.mCurrent.mB0 = 0.5;  // differs, but -a1 already equals its target
  std::vector<double> data = Noise(2 * 100);
  ProcessCascadeDF2(ap, 100, data.data(), 0);
  EXPECT_EQ(stage.mCurrent.mB0, 0.5);

  stage.mCurrent.mNegA1 = std::numeric_limits<double>::quiet_NaN();  // never equal: keeps gliding
  // Each coefficient has its own step, so the NaN in -a1 spoils the output but not b2, which must
  // move off zero.
  stage.mCurrent.mB2 = 0.0;
  ProcessCascadeDF2(ap, 100, data.data(), 0);
  EXPECT_NE(stage.mCurrent.mB2, 0.0);
}

TEST_F(ProcessCascade, NoFramesChangeNothingOnEitherPath) {
  for (bool vector : {false, true}) {
    UseVectorPath(vector);
    Dsp::ChebyIILowPass<6, 2> lp;
    lp.Setup(6, 1.0, 0.25, 9.0);
    // Without frames this planted state must survive, and so must the zero coefficients, as there
    // is no frame to spread a glide over.
    lp.GetStates()[3].mX1 = 0.125;
    double data[2] = {0.5, 0.5};
    for (auto run : {ProcessCascadeDF2, ProcessCascadeDF1}) run(lp, 0, data, 0);
    EXPECT_EQ(data[0], 0.5);
    EXPECT_EQ(lp.GetStates()[3].mX1, 0.125);
    EXPECT_EQ(lp.GetStages()[0].mCurrent.mB0, 0.0);
  }
}

TEST_F(ProcessCascade, OneChannelOrClearFlagTakeTheGenericPath) {
  // The generic path uses the design at once: no glide, no 1e-18.
  struct Case { bool flag; bool oneChannel; };
  // The flag set together with two channels is the one combination missing here, because it
  // selects the vector path.
  for (const Case c : {Case{false, false}, Case{true, true}, Case{false, true}}) {
    UseVectorPath(c.flag);
    Dsp::BiquadAllPass<1> mono;
    Dsp::BiquadAllPass<2> stereo;
    // The one- and two-channel filters are different types, so one side is cast to the base class
    // to give the conditional a common type.
    Dsp::Cascade& filter = c.oneChannel ? static_cast<Dsp::Cascade&>(mono) : stereo;
    SetIdentity(filter);
    std::vector<double> data(8, 0.0);
    // The same eight samples are 8 frames of one channel or 4 frames of two.
    ProcessCascadeDF2(filter, c.oneChannel ? 8 : 4, data.data(), 0);
    for (double v : data) EXPECT_EQ(v, 1e-25);
    EXPECT_EQ(filter.GetStages()[0].mCurrent.mB0, 0.0);
  }
}

TEST_F(ProcessCascade, ExtraStrideLeavesTheGapsAlone) {
  for (bool vector : {false, true}) {
    UseVectorPath(vector);
    for (auto run : {ProcessCascadeDF2, ProcessCascadeDF1}) {
      Dsp::ChebyIILowPass<6, 2> lp;
      lp.Setup(6, 1.0, 0.25, 9.0);
      // The stride counts the values to skip after the two channels, so a frame here is five
      // values wide and the last three must stay as they were.
      const int stride = 3, frames = 50;
      std::vector<double> data = Noise((2 + stride) * frames);
      const std::vector<double> before = data;
      run(lp, frames, data.data(), stride);
      int changed = 0;
      for (int f = 0; f < frames; ++f) {
        for (int g = 2; g < 2 + stride; ++g) EXPECT_EQ(data[f * (2 + stride) + g], before[f * (2 + stride) + g]);
        // Counting changed left samples makes sure that the filter ran at all, as a run that did
        // nothing would leave the gaps alone too.
        changed += data[f * (2 + stride)] != before[f * (2 + stride)];
      }
      EXPECT_GT(changed, frames / 2);
    }
  }
}

// The vector lanes against the same operations written out one channel at a
// time: bit for bit, including the glide over several blocks.
TEST_F(ProcessCascade, VectorPathMatchesItsScalarFormBitForBit) {
  UseVectorPath(true);
  Dsp::ChebyIILowPass<6, 2> lp;
  Dsp::CascadeStage stages[3];
  // Two states per stage, one for each channel, at index 2 * stage + channel.
  Dsp::CascadeState states[6];
  const double cutoffs[] = {0.25, 0.125, 0.2};
  // The block of one frame covers the whole glide in a single step, and the uneven 37 gives steps
  // that cannot be exact.
  const int blocks[] = {512, 37, 1, 200};
  uint32_t seed = 3;
  for (int b = 0; b < 4; ++b) {
    lp.Setup(6, 1.0, cutoffs[b % 3], 9.0);
    // The design alone is taken over. The running coefficients stay from the last block, so each
    // new cutoff glides from where the previous glide ended.
    for (int k = 0; k < 3; ++k) stages[k].mTarget = lp.GetStages()[k].mTarget;
    std::vector<double> data = Noise(2 * blocks[b], seed++);
    std::vector<double> expected = data;
    const uint64_t frames = blocks[b];
    for (int k = 0; k < 3; ++k) {
      Dsp::BiquadCoefficients& c = stages[k].mCurrent;
      const Dsp::BiquadCoefficients& t = stages[k].mTarget;
      const double step = 1.0 / static_cast<double>(frames);
      const double i1 = (t.mNegA1 - c.mNegA1) * step, i2 = (t.mNegA2 - c.mNegA2) * step,
                   i3 = (t.mB0 - c.mB0) * step, i4 = (t.mB1 - c.mB1) * step, i5 = (t.mB2 - c.mB2) * step;
      for (uint64_t f = 0; f < frames; ++f) {
        // Checked again on each frame and on -a1 alone: should rounding bring it to the target
        // early, all five coefficients stop there together.
        if (!(t.mNegA1 == c.mNegA1)) {
          c.mNegA1 += i1;
          c.mNegA2 += i2;
          c.mB0 += i3;
          c.mB1 += i4;
          c.mB2 += i5;
        }
        for (int ch = 0; ch < 2; ++ch) {
          Dsp::CascadeState& s = states[2 * k + ch];
          const double x = expected[2 * f + ch];
          // The brackets follow the order of the vector lanes, and regrouping them would break the
          // exact match. The vector path adds 1e-18 to the input besides the 1e-25 at the node.
          const double w = ((c.mNegA2 * s.mX2 + c.mNegA1 * s.mX1) + (x + 1e-18)) + 1e-25;
          const double y = (c.mB2 * s.mX2 + c.mB1 * s.mX1) + c.mB0 * w;
          s.mX2 = s.mX1;
          s.mX1 = w;
          expected[2 * f + ch] = y;
        }
      }
    }
    ProcessCascadeDF2(lp, frames, data.data(), 0);
    for (size_t i = 0; i < data.size(); ++i) ASSERT_EQ(data[i], expected[i]) << "block " << b << " sample " << i;
    // Equal samples could hide a difference in the final step, so the coefficients left for the
    // next block are compared too.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(lp.GetStages()[k].mCurrent.mB1, stages[k].mCurrent.mB1);
  }
}

TEST_F(ProcessCascade, FloatMembersComputeInDoubleAndRoundTheResult) {
  for (bool vector : {false, true}) {
    UseVectorPath(vector);
    // One stage: the vector path rounds after each stage, the generic one at the end.
    Dsp::BiquadAllPass<2> a, b;
    a.Setup(0.05, 0.5);
    b.Setup(0.05, 0.5);
    std::vector<double> wide = Noise(2 * 300);
    std::vector<float> narrow(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) narrow[i] = static_cast<float>(wide[i]);
    // The samples are read back from the floats, so both filters start from the same rounded input
    // and differ only in the type they store.
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = narrow[i];
    ProcessCascadeDF2(a, 300, wide.data(), 0);
    ProcessCascadeDF2Float(b, 300, narrow.data(), 0);
    for (size_t i = 0; i < wide.size(); ++i) ASSERT_EQ(narrow[i], static_cast<float>(wide[i])) << vector << " " << i;
  }
}

TEST_F(ProcessCascade, DirectFormsOneAndTwoAgree) {
  for (bool vector : {false, true}) {
    UseVectorPath(vector);
    Dsp::ChebyIILowPass<6, 2> df1, df2;
    df1.Setup(6, 1.0, 0.2, 9.0);
    df2.Setup(6, 1.0, 0.2, 9.0);
    // Direct form one is given no such treatment and still has to agree, so it must use its design
    // from the first frame.
    for (int k = 0; k < 3; ++k) df2.GetStages()[k].mCurrent = df2.GetStages()[k].mTarget;  // no glide
    std::vector<double> one = Noise(2 * 400), two = one;
    std::vector<float> oneFloat(one.begin(), one.end());
    ProcessCascadeDF1(df1, 400, one.data(), 0);
    ProcessCascadeDF2(df2, 400, two.data(), 0);
    // The two forms keep different states and round differently, so they agree closely but not to
    // the bit.
    for (size_t i = 0; i < one.size(); ++i) ASSERT_NEAR(one[i], two[i], 1e-12) << vector << " " << i;
    Dsp::ChebyIILowPass<6, 2> df1f;
    df1f.Setup(6, 1.0, 0.2, 9.0);
    ProcessCascadeDF1Float(df1f, 400, oneFloat.data(), 0);
    // A float holds about seven digits, hence the wider tolerance.
    for (size_t i = 0; i < one.size(); ++i) ASSERT_NEAR(oneFloat[i], one[i], 1e-6);
  }
}

}  // namespace
