/*
 * Makes each stage's target set unity gain without feedback or delayed terms.
 */
#include "sdk/dsp/Cascade.h"

namespace Dsp {

void Cascade::SetPassThrough() {
  for (int k = 0; k < mNumStages; ++k) {
    mStages[k].mTarget = BiquadCoefficients{};
    mStages[k].mTarget.mB0 = 1.0;
  }
}

}  // namespace Dsp
