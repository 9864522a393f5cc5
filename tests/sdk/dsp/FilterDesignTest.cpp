/*
 * Checks the filter designs by their frequency response instead of by comparing coefficients with
 * stored numbers. A test calls Setup, and Magnitude then evaluates the target coefficients of the
 * cascade at chosen frequencies, where 0.5 is half the sample rate. IsStable covers what magnitude
 * cannot show, namely poles outside the unit circle. Other tests make sure that designing a filter
 * or switching it to pass-through leaves the running coefficients and the sample histories alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "sdk/dsp/BiquadAllPass.h"
#include "sdk/dsp/ChebyIILowPass.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Magnitude of the cascade's target sets at frequency f (normalised to the rate).
double Magnitude(const Dsp::Cascade& filter, double f) {
  // One sample of delay is a turn by -2 pi f on the unit circle; at f = 0.5 it equals -1.
  const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f);
  const std::complex<double> z2 = z1 * z1;
  std::complex<double> h = 1.0;
  for (int k = 0; k < filter.GetNumStages(); ++k) {
    const Dsp::BiquadCoefficients& c = filter.GetStages()[k].mTarget;
    // The feedback coefficients are stored negated, so they are subtracted here. Stages run in
    // series, so their responses multiply.
    h *= (c.mB0 + c.mB1 * z1 + c.mB2 * z2) / (1.0 - c.mNegA1 * z1 - c.mNegA2 * z2);
  }
  return std::abs(h);
}

// A magnitude of 0 gives minus infinity, which still meets the upper bounds used below.
double Db(double m) { return 20.0 * std::log10(m); }

bool IsStable(const Dsp::BiquadCoefficients& c) {
  const double a1 = -c.mNegA1, a2 = -c.mNegA2;
  return std::abs(a2) < 1.0 && std::abs(a1) < 1.0 + a2;
}

TEST(BiquadAllPass, HasUnitMagnitudeAcrossTheBandAndStablePoles) {
  struct Case { double frequency, q; };
  for (const Case c : {Case{2100.0 / 44100, 0.5}, Case{14400.0 / 44100, 0.5}, Case{14400.0 / 32000, 0.5},
                       Case{0.01, 0.5}, Case{0.2, 2.0}, Case{0.49, 0.5}}) {
    Dsp::BiquadAllPass<2> ap;
    ap.Setup(c.frequency, c.q);
    ASSERT_TRUE(IsStable(ap.GetStages()[0].mTarget)) << c.frequency;
    for (int i = 0; i <= 500; ++i) EXPECT_NEAR(Magnitude(ap, 0.5 * i / 500), 1.0, 1e-12) << c.frequency;
  }
}

// The comparisons are exact: the stage must be set to the identity, not merely come close to it.
// The limit 0.5 itself belongs to this case.
TEST(BiquadAllPass, AtOrAboveHalfTheRatePassesThrough) {
  // 14.4 kHz at 22.05 kHz, 8.9 and 14.4 kHz at 16 kHz.
  for (double f : {0.5, 14400.0 / 22050, 8900.0 / 16000, 14400.0 / 16000, 1.0, 3.0}) {
    Dsp::BiquadAllPass<2> ap;
    ap.Setup(f, 0.5);
    const Dsp::BiquadCoefficients& c = ap.GetStages()[0].mTarget;
    EXPECT_EQ(c.mB0, 1.0) << f;
    EXPECT_EQ(c.mB1, 0.0) << f;
    EXPECT_EQ(c.mB2, 0.0) << f;
    EXPECT_EQ(c.mNegA1, 0.0) << f;
    EXPECT_EQ(c.mNegA2, 0.0) << f;
  }
}

TEST(BiquadAllPass, WritesOnlyTheTargetSet) {
  Dsp::BiquadAllPass<2> ap;
  // Marker values that Setup must leave in place.
  ap.GetStages()[0].mCurrent.mB0 = 0.25;
  ap.GetStates()[1].mX1 = 0.5;
  ap.Setup(0.1, 0.5);
  EXPECT_EQ(ap.GetStages()[0].mCurrent.mB0, 0.25);
  EXPECT_EQ(ap.GetStates()[1].mX1, 0.5);
}

struct LowPassCase {
  double cutoff;  // stop-band edge, normalised
  double attenuationDb;
};

class ChebyIILowPassResponse : public testing::TestWithParam<LowPassCase> {};

TEST_P(ChebyIILowPassResponse, MeetsItsStopBandEquirippleWithMonotonicPassBand) {
  const LowPassCase c = GetParam();
  Dsp::ChebyIILowPass<6, 2> lp;
  // A rate of 1.0 makes the cutoff a normalised frequency. Order 6 needs three second-order
  // stages.
  lp.Setup(6, 1.0, c.cutoff, c.attenuationDb);
  ASSERT_EQ(lp.GetNumStages(), 3);
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(IsStable(lp.GetStages()[k].mTarget));

  EXPECT_NEAR(Magnitude(lp, 0.0), 1.0, 1e-12);
  // Pass band: falling all the way to the stop-band edge.
  double previous = Magnitude(lp, 0.0);
  for (int i = 1; i <= 2000; ++i) {
    const double m = Magnitude(lp, c.cutoff * i / 2000);
    // The small allowance absorbs rounding where the curve is nearly flat.
    EXPECT_LE(m, previous + 1e-12) << "at " << c.cutoff * i / 2000;
    previous = m;
  }
  // Stop band: never above -A, and every ripple peak (the edge, the peaks
  // between the zeros, Nyquist) reaches -A.
  const int n = 20000;
  std::vector<double> db(n + 1);
  for (int i = 0; i <= n; ++i) db[i] = Db(Magnitude(lp, c.cutoff + (0.5 - c.cutoff) * i / n));
  int peaks = 0;
  for (int i = 0; i <= n; ++i) {
    EXPECT_LE(db[i], -c.attenuationDb + 1e-9);
    // The two ends of the range have one neighbour each, so they can count as peaks.
    const bool peak = (i == 0 || db[i] >= db[i - 1]) && (i == n || db[i] >= db[i + 1]);
    // Local maxima more than 20 dB below the ripple level are left out, as they would not be
    // ripple peaks.
    if (peak && db[i] > -c.attenuationDb - 20) {
      ++peaks;
      // Looser than the limit above because a grid point may fall slightly beside the true peak.
      EXPECT_NEAR(db[i], -c.attenuationDb, 1e-3) << "peak at " << c.cutoff + (0.5 - c.cutoff) * i / n;
    }
  }
  // Three pairs of zeros leave two peaks between them, and the edge and Nyquist make four.
  EXPECT_EQ(peaks, 4);
}

// Factors 2, 3, 4 and 8 of the anti-alias filter (9 dB), and harder designs.
INSTANTIATE_TEST_SUITE_P(Designs, ChebyIILowPassResponse,
                         testing::Values(LowPassCase{0.25, 9.0}, LowPassCase{0.5 / 3, 9.0}, LowPassCase{0.125, 9.0},
                                         LowPassCase{0.0625, 9.0}, LowPassCase{0.25, 40.0},
                                         LowPassCase{0.1, 60.0}));

TEST(ChebyIILowPass, AtHalfTheRateIsFiniteAndPassesThrough) {
  Dsp::ChebyIILowPass<6, 2> lp;
  lp.Setup(6, 1.0, 0.5, 9.0);
  for (int k = 0; k < lp.GetNumStages(); ++k) {
    const Dsp::BiquadCoefficients& c = lp.GetStages()[k].mTarget;
    for (double v : {c.mNegA1, c.mNegA2, c.mB0, c.mB1, c.mB2}) EXPECT_TRUE(std::isfinite(v));
  }
  for (double f : {0.0, 0.1, 0.3, 0.5}) EXPECT_NEAR(Magnitude(lp, f), 1.0, 1e-12);
}

TEST(ChebyIILowPass, LowerOrderLeavesTheSpareStagePassingThrough) {
  Dsp::ChebyIILowPass<6, 2> lp;
  lp.Setup(6, 1.0, 0.25, 9.0);
  // The second design uses two stages. The third still holds coefficients of the order 6 design
  // unless Setup resets it.
  lp.Setup(4, 1.0, 0.25, 20.0);
  const Dsp::BiquadCoefficients& spare = lp.GetStages()[2].mTarget;
  EXPECT_EQ(spare.mB0, 1.0);
  EXPECT_EQ(spare.mNegA1, 0.0);
  for (int i = 0; i <= 1000; ++i) EXPECT_LE(Db(Magnitude(lp, 0.25 + 0.25 * i / 1000)), -20.0 + 1e-9);
}

TEST(ChebyIILowPass, OddOrderKeepsItsStopBand) {
  Dsp::ChebyIILowPass<6, 2> lp;
  // 12000 at a rate of 48000 is 0.25 normalised, which is where the stop-band check starts.
  lp.Setup(5, 48000.0, 12000.0, 30.0);
  EXPECT_NEAR(Magnitude(lp, 0.0), 1.0, 1e-12);
  EXPECT_LT(Magnitude(lp, 0.5), 1e-9);  // the real pole's zero at Nyquist
  for (int i = 0; i <= 1000; ++i) EXPECT_LE(Db(Magnitude(lp, 0.25 + 0.25 * i / 1000)), -30.0 + 1e-9);
}

TEST(Cascade, PassThroughKeepsHistoriesAndCurrentSets) {
  Dsp::ChebyIILowPass<6, 2> lp;
  lp.Setup(6, 1.0, 0.25, 9.0);
  lp.GetStages()[1].mCurrent.mB1 = 0.75;
  lp.GetStates()[4].mX2 = -0.5;
  lp.SetPassThrough();
  // Exact, because identity stages multiply 1 by 1 without rounding.
  EXPECT_EQ(Magnitude(lp, 0.2), 1.0);
  EXPECT_EQ(lp.GetStages()[1].mCurrent.mB1, 0.75);
  EXPECT_EQ(lp.GetStates()[4].mX2, -0.5);
}

}  // namespace
