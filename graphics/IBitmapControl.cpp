/*
 * Rounds a control's value to the nearest frame of its image and blits that frame over the
 * control's bounds.
 */
#include "graphics/IBitmapControl.h"

#include <cmath>

#include "graphics/IGraphics.h"

IBitmapControl::IBitmapControl(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image, int blend)
  : IControl(plug, IRECT(x, y, x + image.mWidth, y + (image.mFrameCount > 0 ? image.mHeight / image.mFrameCount : image.mHeight)), paramIdx, blend), mImage(image)
{
}

int IBitmapControl::FrameFor(int frameCount, double value)
{
  const int n = frameCount;
  if (n < 2)
    return 1;
  // Rounds to the nearest of n - 1 steps: with 4 frames, 0.5 gives trunc(2.0) = 2, hence frame 3.
  const double i = std::trunc((n - 1) * value + 0.5);
  if (!(i >= 0.0)) // NaN too
    return 1;
  if (i >= n)
    return n;
  return static_cast<int>(i) + 1;
}

bool IBitmapControl::Render(IGraphics* g)
{
  IRECT bounds = mBounds;
  return g->BlitImageFrame(&mImage, &bounds, FrameForValue(), &mBlending);
}
