#include "sdk/dsp/BiquadAllPass.h"

#include <cmath>

namespace Dsp {

void DesignBiquadAllPass(CascadeStage& stage, double frequency, double q) {
  BiquadCoefficients& c = stage.mTarget;
  // At or above half the rate sin(w0) turns negative and the poles leave the
  // unit circle; such a stage passes its input through instead.
  if (!(frequency < 0.5)) {
    c = BiquadCoefficients{};
    c.mB0 = 1.0;
    // The two-channel glide follows -a1 alone, and the identity's is 0: from
    // a current set whose -a1 is 0 already (a new filter's zeros) it would
    // never move, and the stage would stay silent there. It takes the
    // identity at once instead.
    if (stage.mCurrent.mNegA1 == 0.0) stage.mCurrent = c;
    return;
  }
  const double w0 = 6.283185307179586 * frequency;
  const double cs = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  const double a1 = -2.0 * cs;
  const double a2 = 1.0 - alpha;
  const double b0 = 1.0 - alpha;
  const double b1 = -2.0 * cs;
  const double b2 = 1.0 + alpha;
  c.mNegA1 = -(a1 / a0);
  c.mNegA2 = -(a2 / a0);
  c.mB0 = b0 / a0;
  c.mB1 = b1 / a0;
  c.mB2 = b2 / a0;
}

}  // namespace Dsp
