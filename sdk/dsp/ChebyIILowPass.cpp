#include "sdk/dsp/ChebyIILowPass.h"

#include <cmath>
#include <complex>

namespace Dsp {

namespace {

using Complex = std::complex<double>;

constexpr double kPi = 3.141592653589793;

void SetIdentity(BiquadCoefficients& c) {
  c = BiquadCoefficients{};
  c.mB0 = 1.0;
}

Complex Bilinear(Complex s) { return (1.0 + s) / (1.0 - s); }

// Unity gain at 0 Hz for each stage keeps the cascade's pass band at 1.
void WriteStage(BiquadCoefficients& c, double a1, double a2, double b0, double b1, double b2) {
  const double gain = (1.0 + a1 + a2) / (b0 + b1 + b2);
  c.mNegA1 = -a1;
  c.mNegA2 = -a2;
  c.mB0 = b0 * gain;
  c.mB1 = b1 * gain;
  c.mB2 = b2 * gain;
}

}  // namespace

void DesignChebyIILowPass(CascadeStage* stages, int numStages, int order, double cutoff, double stopBandDb) {
  for (int k = 0; k < numStages; ++k) SetIdentity(stages[k].mTarget);
  // A stop band starting at or beyond half the rate is empty: the limit of the
  // design there is the identity (every pole and zero meets at z = -1), and
  // the pre-warp would otherwise divide by almost nothing.
  if (order < 1 || !(cutoff > 0.0) || !(cutoff < 0.5) || !(stopBandDb > 0.0)) return;

  const double eps = 1.0 / std::sqrt(std::pow(10.0, stopBandDb / 10.0) - 1.0);
  const double mu = std::asinh(1.0 / eps) / order;
  const double warp = std::tan(kPi * cutoff);
  const int pairs = order / 2;

  int stage = 0;
  for (int k = 0; k < pairs && stage < numStages; ++k, ++stage) {
    const double theta = kPi * (2 * k + 1) / (2.0 * order);
    // Type II poles are the reciprocals of the type I poles of the same eps;
    // the zeros sit on the imaginary axis at 1 / cos(theta), beyond the edge.
    const Complex typeOne(-std::sinh(mu) * std::sin(theta), std::cosh(mu) * std::cos(theta));
    const Complex pole = Bilinear(warp / typeOne);
    const Complex zero = Bilinear(Complex(0.0, warp / std::cos(theta)));
    WriteStage(stages[stage].mTarget, -2.0 * pole.real(), std::norm(pole), 1.0, -2.0 * zero.real(), std::norm(zero));
  }
  if (order % 2 == 1 && stage < numStages) {
    // The real pole of an odd order; its zero lies at infinity, that is z = -1.
    const double pole = Bilinear(Complex(-warp / std::sinh(mu), 0.0)).real();
    WriteStage(stages[stage].mTarget, -pole, 0.0, 1.0, 1.0, 0.0);
  }
}

}  // namespace Dsp
