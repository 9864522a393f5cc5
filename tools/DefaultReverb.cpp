/*
 * Prepares a stereo engine for rate and block size, then converts the settings from percent to the
 * engine's own factors.
 */
#include "tools/DefaultReverb.h"

#include <cmath>

void SetUpReverb(DWNReverb& reverb, int sampleRate, int maxBlockFrames, const ReverbSettings& s) {
  reverb.SetChannels(2);
  // The rate first, so that this preparation already runs at it.
  reverb.SetSampleRate(sampleRate);
  reverb.SetOversampling(1);
  reverb.ResetFilters();
  reverb.SetMaxBlockSize(maxBlockFrames);

  reverb.mHeight = s.mHeight;
  reverb.SetupRoomModes();
  reverb.mLength = s.mLength;
  reverb.SetupRoomModes();
  reverb.mWidth = s.mWidth;
  reverb.SetupRoomModes();

  reverb.SetHighAbsorption(s.mHighAbsorption / 100);
  reverb.SetLowAbsorption(s.mLowAbsorption / 100);
  // Maps 1..100 to 0..1. The default 20 gives 0.192, hence a gain of about 0.87; the range runs
  // from 0.9 down to 0.1.
  const double damping = (s.mDamping - 1) / 99;
  reverb.mDampingGain = 1 - (0.8 * damping * damping + 0.1);
  // The square root lifts low settings: 50 gives about 0.70.
  reverb.mDiffusionGain = std::pow((s.mDiffusion - 1) / 99, 0.5);
  reverb.mStereoWidth = s.mStereoWidth / 100;
  reverb.mModesPerGroup = s.mModesPerGroup;
  reverb.SetMix(s.mMix / 100);
}
