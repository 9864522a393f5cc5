#pragma once

#include "graphics/IControl.h"

// Shows its value as one frame of an image strip; the base of the switches.
class IBitmapControl : public IControl
{
public:
  IBitmapControl(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image, int blend = kBlendOver);

  bool Render(IGraphics* g) override;
  // 1..N for the current value.
  int FrameForValue() const { return FrameFor(mImage.mFrameCount, GetValue()); }
  // The frame of frameCount that a value shows, limited to 1..frameCount;
  // the knobs pick their frames by the same rule.
  static int FrameFor(int frameCount, double value);

  IFrameImage mImage;
};
