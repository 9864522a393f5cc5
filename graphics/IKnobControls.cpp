/*
 * Turns drags and wheel steps into value changes and draws knobs as image frames, frames with
 * text, or a line. IKnobControl's handlers write through SetValue and then call MarkChanged; each
 * Render reads GetValue afresh. The text knob places its text box in the constructor, refits it on
 * every draw and tests presses against the fitted box.
 */
#include "graphics/IKnobControls.h"

#include <cmath>

#include "graphics/IBitmapControl.h"
#include "graphics/IGraphics.h"
#include "graphics/IParamText.h"

void IKnobControl::OnDrag(int, int, int dX, int dY, const IMouseKeys* mods)
{
  // Main thread.
  double g = mGearing;
  if (mods && (mods->mShift || mods->mControl))
    g *= 10.0;
  // A knob without extent along its axis (or without gearing) does not
  // move; the unchanged value is still sent, as a press without motion does.
  const int extent = mDirection == kDirVertical ? mBounds.mTop - mBounds.mBottom : mBounds.W();
  // The vertical extent is negative on purpose: y grows downwards, so an upward drag has a
  // negative dY and the two signs cancel into an increase.
  const int delta = mDirection == kDirVertical ? dY : dX;
  // On a knob 40 high with gearing 4, a dY of -8 adds -8 / -40 / 4 = 0.05, or 0.005 with Shift or
  // Control.
  if (extent != 0 && g != 0.0)
    SetValue(GetValue() + static_cast<double>(delta) / extent / g);
  MarkChanged(true);
}

void IKnobControl::OnWheel(int, int, const IMouseKeys* mods, int delta)
{
  // Three steps add 0.03, or 0.003 when fine.
  SetValue(GetValue() + WheelIncrement(mods, delta));
  MarkChanged(true);
}

// The bounds cover one frame, not the strip. They are computed from the parameter because mImage
// is not yet built when the base is.
IKnobMultiControl::IKnobMultiControl(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image,
                                     int direction, double gearing)
  : IKnobControl(plug, IRECT(x, y, x + image.FrameWidth(), y + image.FrameHeight()), paramIdx, direction, gearing,
                 kBlendOver),
    mImage(image)
{
}

bool IKnobMultiControl::Render(IGraphics* g)
{
  IRECT bounds = mBounds;
  return g->BlitImageFrame(&mImage, &bounds, IBitmapControl::FrameFor(mImage.mFrameCount, GetValue()), &mBlending);
}

IKnobMultiControlText::IKnobMultiControlText(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image,
                                             const IText* text, bool showLabel, int position, int offset)
  : IKnobMultiControl(plug, x, y, paramIdx, image, kDirVertical, 4.0), mShowLabel(showLabel)
{
  if (text)
    mTextSpec = *text;
  mNoPrompt = false;
  const int l = mBounds.mLeft, t = mBounds.mTop, r = mBounds.mRight, b = mBounds.mBottom;
  const int size = mTextSpec.mPointSize;
  // Render sets the same height again after measuring; keep the two in step.
  const int h = size + 4;
  // Centres the box on the knob, then lowers it by 2 and the offset: a knob from 0 to 40 with size
  // 12 gives h 16 and mid 14.
  const int mid = t + (b - t) / 2 - h / 2 + offset + 2;
  switch (position)
  {
  // Where the text lies outside the knob, the hit area grows to take it in. The offset moves the
  // text in every position except above and lower right.
  case kTextBelow:
    mTextBounds = IRECT(l, b + offset + 4, r, b + offset + 4 + h);
    mHitBounds.mBottom = mTextBounds.mBottom;
    break;
  case kTextAbove:
    mTextBounds = IRECT(l, t - h - 4, r, t);
    mHitBounds.mTop = mTextBounds.mTop;
    break;
  case kTextCentred:
    mTextBounds = IRECT(l, mid, r, mid + h);
    break;
  case kTextLeft:
    mTextBounds = IRECT(l - (r - l), mid, l, mid + h);
    mHitBounds.mLeft = mTextBounds.mLeft;
    break;
  // Six point sizes wide, counted from the knob's right edge so that a wide
  // knob does not leave an inverted rectangle.
  case kTextRight:
    mTextBounds = IRECT(r + 2, mid, r + 2 + 6 * size, mid + h);
    mHitBounds.mRight = mTextBounds.mRight;
    break;
  case kTextLowerRight:
    // Starts 4 pixels inside the knob's right edge and ends level with its bottom.
    mTextBounds = IRECT(r - 4, b - h, r - 4 + 6 * size, b);
    mHitBounds.mRight = mTextBounds.mRight;
    break;
  default:
    break;
  }
}

bool IKnobMultiControlText::Render(IGraphics* g)
{
  // Main thread.
  IKnobMultiControl::Render(g);
  const IParam* param = BoundParam();
  if (!param)
    return true;
  if (!FormatParamText(*param, mShowLabel, &mDisplayText))
    return true;
  // Measuring fits the width to the current text, so that OnPress tests what is shown.
  g->RenderText(&mTextSpec, mDisplayText.c_str(), &mTextBounds, true);
  // Replaces the measured height with the layout's, which keeps the vertically centred text on its
  // line.
  mTextBounds.mBottom = mTextBounds.mTop + mTextSpec.mPointSize + 4;
  return g->RenderText(&mTextSpec, mDisplayText.c_str(), &mTextBounds);
}

void IKnobMultiControlText::OnPress(int x, int y, const IMouseKeys* mods)
{
  if (mTextBounds.Contains(x, y))
  {
    // A menu for a parameter with display texts, else a text entry.
    AskUserForValue(&mTextBounds);
    return;
  }
  // A drag without motion leaves the value as it was but still marks the control changed.
  OnDrag(x, y, 0, 0, mods);
}

// The colour is copied, and null means black. An outer radius of 0 on a rectangle 40 wide becomes
// 20.
IKnobLineControl::IKnobLineControl(IFxBase* plug, const IRECT& rect, int paramIdx, const IColor* colour,
                                   double innerRadius, double outerRadius, double minAngle, double maxAngle,
                                   int direction, double gearing)
  : IKnobControl(plug, rect, paramIdx, direction, gearing, kBlendReplace), mColor(colour ? *colour : kColourBlack),
    mMinAngle(static_cast<float>(minAngle)), mMaxAngle(static_cast<float>(maxAngle)),
    mInnerRadius(static_cast<float>(innerRadius)),
    mOuterRadius(outerRadius == 0.0 ? static_cast<float>(rect.W()) * 0.5f : static_cast<float>(outerRadius))
{
}

bool IKnobLineControl::Render(IGraphics* g)
{
  // The value runs linearly between the two angles: 0.5 between -2.4 and 2.4 gives 0.
  const double a = mMinAngle + (mMaxAngle - mMinAngle) * GetValue();
  const float s = static_cast<float>(std::sin(a)), k = static_cast<float>(std::cos(a));
  const float cx = static_cast<float>(mBounds.mLeft + mBounds.mRight) * 0.5f;
  const float cy = static_cast<float>(mBounds.mTop + mBounds.mBottom) * 0.5f;
  // Sine goes to x, and cosine is subtracted from y because y grows downwards. At angle 0, centre
  // 50, 50 and radii 5 and 20, the line runs from 50, 45 up to 50, 30.
  return g->StrokeLine(&mColor, cx + s * mInnerRadius, cy - k * mInnerRadius, cx + s * mOuterRadius,
                       cy - k * mOuterRadius, &mBlending, true);
}
