/*
 * Turns pointer positions and wheel steps into a value, and the value back into the place where
 * the handle is drawn. TrackPointer and HandleRect are inverse mappings over the same travel, so a
 * change to one needs a matching change in the other. Values may leave 0 to 1 until MarkChanged
 * clamps them.
 */
#include "graphics/IFaderControl.h"

#include <cmath>

#include "graphics/IGraphics.h"
#include "graphics/IKnobControls.h"

namespace
{
IRECT FaderRect(int x, int y, int length, const IFrameImage& handle, int direction)
{
  if (direction == kDirVertical)
    return IRECT(x, y, x + handle.FrameWidth(), y + length);
  return IRECT(x, y, x + length, y + handle.FrameHeight());
}
} // namespace

IFaderControl::IFaderControl(IFxBase* plug, int x, int y, int length, int paramIdx, const IFrameImage& handle,
                             int direction, bool handleOnlyHit)
  : IControl(plug, FaderRect(x, y, length, handle, direction), paramIdx, kBlendOver), mLength(length),
    mHandleSize(direction == kDirVertical ? handle.FrameHeight() : handle.FrameWidth()), mHandleImage(handle),
    mDirection(direction), mHandleOnlyHit(handleOnlyHit)
{
}

int IFaderControl::Travel() const
{
  return mLength > mHandleSize ? mLength - mHandleSize : 0;
}

IRECT IFaderControl::HandleRect(double v) const
{
  const int w = mHandleImage.FrameWidth(), h = mHandleImage.FrameHeight();
  const int l = mBounds.mLeft, t = mBounds.mTop;
  if (mDirection == kDirVertical)
  {
    const int o = static_cast<int>((1.0 - v) * Travel());
    return IRECT(l, t + o, l + w, t + h + o);
  }
  const int o = static_cast<int>(v * Travel());
  return IRECT(l + o, t, l + w + o, t + h);
}

void IFaderControl::TrackPointer(int x, int y, const IMouseKeys*)
{
  // Main thread. A handle as long as the travel has nowhere to go: the value
  // is re-sent unchanged instead of divided by zero.
  const int travel = Travel();
  const int half = mHandleSize / 2;
  if (travel > 0)
  {
    // With length 100 and a vertical handle of 20, travel is 80 and half is 10. A pointer 50 below
    // the top gives 1 - 40 / 80 = 0.5, and HandleRect then spans 40 to 60, centred on the pointer.
    if (mDirection == kDirVertical)
      SetValue(1.0 - static_cast<double>(y - mBounds.mTop - half) / travel);
    else
      SetValue(static_cast<double>(x - mBounds.mLeft - half) / travel);
  }
  MarkChanged(true);
}

void IFaderControl::OnPress(int x, int y, const IMouseKeys* mods)
{
  if (mods && mods->mRightButton)
  {
    AskUserForValue();
    // Without this return the right click would also move the handle to the pointer.
    return;
  }
  TrackPointer(x, y, mods);
}

void IFaderControl::OnDrag(int x, int y, int, int, const IMouseKeys* mods)
{
  TrackPointer(x, y, mods);
}

void IFaderControl::OnWheel(int, int, const IMouseKeys* mods, int delta)
{
  SetValue(GetValue() + WheelIncrement(mods, delta));
  MarkChanged(true);
}

bool IFaderControl::HitTest(int x, int y)
{
  // The handle's rectangle follows the current value, so the clickable area moves with it.
  return mHandleOnlyHit ? HandleRect().Contains(x, y) : IControl::HitTest(x, y);
}

bool IFaderControl::Render(IGraphics* g)
{
  IRECT handle = HandleRect();
  return g->BlitImageFrame(&mHandleImage, &handle, 1, &mBlending);
}
