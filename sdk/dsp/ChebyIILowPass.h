#pragma once

#include "sdk/dsp/Cascade.h"

namespace Dsp {

// Chebyshev type II (inverse Chebyshev) low-pass: monotonic pass band, an
// equiripple stop band stopBandDb down. cutoff is the edge of the stop band,
// normalised to the sample rate. Writes the target sets of (order + 1) / 2
// stages and makes any further stage of the array pass-through.
void DesignChebyIILowPass(CascadeStage* stages, int numStages, int order, double cutoff, double stopBandDb);

template <int MaxOrder, int Channels>
class ChebyIILowPass : public CascadeStorage<(MaxOrder + 1) / 2, Channels> {
public:
  // Main thread: writes the target sets only.
  void Setup(int order, double sampleRate, double cutoff, double stopBandDb) {
    if (order > MaxOrder) order = MaxOrder;
    DesignChebyIILowPass(this->GetStages(), this->GetNumStages(), order, cutoff / sampleRate, stopBandDb);
  }
};

}  // namespace Dsp
