#pragma once

#include <array>

namespace Dsp {

// One biquad's coefficients divided by a0, with the two feedback terms stored
// negated so that the process loops only ever add.
struct BiquadCoefficients {
  double mNegA1 = 0.0;
  double mNegA2 = 0.0;
  double mB0 = 0.0;
  double mB1 = 0.0;
  double mB2 = 0.0;
};

// A design writes mTarget only; the two-channel loop glides mCurrent towards
// it. (The all-pass's pass-through design also sets a current set that the
// glide could never move.)
struct CascadeStage {
  BiquadCoefficients mTarget;
  BiquadCoefficients mCurrent;
};

// Direct Form I keeps x1, x2, y1, y2; Direct Form II keeps its two node values
// w1, w2 in the first two places.
struct CascadeState {
  double mX1 = 0.0;
  double mX2 = 0.0;
  double mY1 = 0.0;
  double mY2 = 0.0;
};

// The part of a filter that the process loops see: counts, stages and one
// history record per channel and stage.
class Cascade {
public:
  Cascade(const Cascade&) = delete;
  Cascade& operator=(const Cascade&) = delete;

  int GetNumChannels() const { return mNumChannels; }
  int GetNumStages() const { return mNumStages; }
  CascadeStage* GetStages() { return mStages; }
  const CascadeStage* GetStages() const { return mStages; }
  CascadeState* GetStates() { return mStates; }
  const CascadeState* GetStates() const { return mStates; }

  // Target sets become the identity (b0 = 1); histories and current sets stay.
  void SetPassThrough();

protected:
  Cascade(int channels, int stages, CascadeStage* stageArray, CascadeState* stateArray)
      : mNumChannels(channels), mNumStages(stages), mStages(stageArray), mStates(stateArray) {}
  ~Cascade() = default;

private:
  int mNumChannels;
  int mNumStages;
  CascadeStage* mStages;
  CascadeState* mStates;
};

template <int Stages, int Channels>
struct CascadeArrays {
  std::array<CascadeStage, Stages> mStageArray{};
  std::array<CascadeState, Stages * Channels> mStateArray{};
};

// The arrays come first among the bases, so they exist before Cascade points at them.
template <int Stages, int Channels>
class CascadeStorage : private CascadeArrays<Stages, Channels>, public Cascade {
public:
  CascadeStorage()
      : Cascade(Channels, Stages, CascadeArrays<Stages, Channels>::mStageArray.data(),
                CascadeArrays<Stages, Channels>::mStateArray.data()) {}
};

}  // namespace Dsp
