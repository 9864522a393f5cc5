#pragma once

#include "sdk/dsp/Cascade.h"

namespace Dsp {

// RBJ cookbook all-pass of one biquad stage.
// frequency is normalised to the sample rate (Hz / rate).
void DesignBiquadAllPass(CascadeStage& stage, double frequency, double q);

template <int Channels>
class BiquadAllPass : public CascadeStorage<1, Channels> {
public:
  // Main thread: writes the target set only.
  void Setup(double frequency, double q) { DesignBiquadAllPass(this->GetStages()[0], frequency, q); }
};

}  // namespace Dsp
