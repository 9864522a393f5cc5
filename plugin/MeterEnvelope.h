#pragma once

#include <cstdint>

// Peak envelope of one output channel for its meter: a fast attack while the
// signal rises above it, a slow release otherwise.
struct MeterEnvelope
{
  double mEnvelope = 0.0;
  int32_t mSampleRate = 44100;
  double mAttackCoef = 0.0;
  double mReleaseCoef = 0.0;

  // Set-up: coefficients for an attack of 1 ms and a release of 1000 ms,
  // each the time to cover 99 % of a step. The envelope keeps its value.
  void SetSampleRate(int32_t rate);
  // Audio thread: one absolute sample value in, the new envelope out.
  double Process(double magnitude);
};

// Meter position in [0, 1] for a peak: -24 dBFS and below at 0, 0 dBFS at 1.
double MeterDisplayValue(double peak);
