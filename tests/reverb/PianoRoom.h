#pragma once

#include "tools/DefaultReverb.h"

// The "Organic Grand Piano" preset's room and settings, a large room at ten
// modes per group whose high-pass sections decay into denormal numbers in
// silence.
inline ReverbSettings PianoRoom() {
  ReverbSettings s;
  s.mHeight = 20;
  s.mWidth = 22.8;
  s.mLength = 27.8;
  s.mHighAbsorption = 34;
  s.mLowAbsorption = 79;
  s.mDamping = 47;
  s.mDiffusion = 100;
  s.mModesPerGroup = 10;
  s.mMix = 33;
  return s;
}
