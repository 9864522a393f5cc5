/*
 * Follows a signal's peaks with separate rise and fall speeds and maps a peak to a meter position.
 */
#include "plugin/MeterEnvelope.h"

#include <algorithm>
#include <cmath>

void MeterEnvelope::SetSampleRate(int32_t rate)
{
  mSampleRate = rate;
  mAttackCoef = std::pow(0.01, 1.0 / (rate * 1.0 * 0.001));
  mReleaseCoef = std::pow(0.01, 1.0 / (rate * 1000.0 * 0.001));
}

double MeterEnvelope::Process(double magnitude)
{
  double k = magnitude > mEnvelope ? mAttackCoef : mReleaseCoef;
  mEnvelope = (1.0 - k) * magnitude + k * mEnvelope;
  // One NaN or infinity would otherwise stick in the envelope for good.
  if (!std::isfinite(mEnvelope))
    mEnvelope = 0.0;
  return mEnvelope;
}

double MeterDisplayValue(double peak)
{
  // The factor is 20 / ln 10: a peak of 0.5 gives about -6.02 dB and a position of 0.75.
  double db = std::log(peak) * 8.685889638065037;
  double d = (db + 24.0) / 24.0;
  // Negated so that NaN also gives 0, as does a peak of 0, whose log is minus infinity.
  if (!(d > 0.0))
    return 0.0;
  return std::min(d, 1.0);
}
