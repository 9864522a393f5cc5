#pragma once

#include "reverb/DWNReverb.h"

// The engine set up as the plug-in's default preset sets it: room
// 4 x 4.56 x 5.56 m, absorption 20 % and 20 %, damping 20 %, diffusion 50 %,
// width 100 %, 4 modes per group, mix 50 %.
struct ReverbSettings {
  double mHeight = 4.0;
  double mWidth = 4.56;
  double mLength = 5.56;
  double mHighAbsorption = 20.0;  // %
  double mLowAbsorption = 20.0;   // %
  double mDamping = 20.0;         // %, 1..100
  double mDiffusion = 50.0;       // %, 1..100
  double mStereoWidth = 100.0;    // %, 0..200
  int mModesPerGroup = 4;
  double mMix = 50.0;  // %
};

// Main thread: prepares for the rate and block size, then applies every setting.
void SetUpReverb(DWNReverb& reverb, int sampleRate, int maxBlockFrames, const ReverbSettings& settings = {});
