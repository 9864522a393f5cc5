/*
 * Turns mouse presses into parameter values for controls with a few fixed positions, and draws the
 * radio group. Where the position of the press matters, rectangles laid out beforehand are
 * searched and the index found becomes an evenly spaced value from 0 to 1. The stepping switch and
 * the toggle work from the current value alone. Radio buttons also go the other way when drawing,
 * from value back to index, so both directions must use the same number of buttons.
 */
#include "graphics/ISwitchControls.h"

#include <cmath>

#include "graphics/IGraphics.h"

namespace
{
// Value of pick i among count choices; a single choice is 0 rather than 0 / 0.
double PickValue(int i, int count)
{
  // Pick 2 of 5 gives 2 / 4 = 0.5, and the last pick gives exactly 1.
  return count < 2 ? 0.0 : static_cast<double>(i) / (count - 1);
}

// Where rectangles overlap, the lowest index wins; -1 means that none was hit.
int FirstContaining(const std::vector<IRECT>& rects, int x, int y)
{
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(x, y))
      return static_cast<int>(i);
  return -1;
}
} // namespace

void ISwitchControl::OnPress(int, int, const IMouseKeys* mods)
{
  // The value is read after asking: a menu choice has already been applied.
  if (mods && mods->mRightButton)
    AskUserForValue();
  else
    SetValue(GetValue() + (mImage.mFrameCount < 2 ? 1.0 : 1.0 / (mImage.mFrameCount - 1)));
  // With 4 frames the values run 0, 1/3, 2/3, 1, and the next step, about 1.333, wraps to 0. The
  // margin above 1 keeps rounding in the summed steps from wrapping before the last frame is
  // reached. The test needs SetValue to have kept the overshoot.
  if (GetValue() > 1.001)
    SetValue(0.0);
  MarkChanged(true);
}

ISwitchFramesControl::ISwitchFramesControl(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image,
                                           bool horizontalLayout, int blend)
  : ISwitchControl(plug, x, y, paramIdx, image, blend), mHorizontalLayout(horizontalLayout)
{
  mNoPrompt = false;
  BuildZones();
}

void ISwitchFramesControl::BuildZones()
{
  // MoveTo calls this again, so zones from the old position have to go first.
  mFrameRects.clear();
  const int n = mImage.mFrameCount;
  if (n < 1)
    return;
  const IRECT& b = mBounds;
  // Whole pixels per zone: 100 pixels over 3 frames give zones 33 wide and leave 1 pixel that
  // belongs to none.
  const int s = (mHorizontalLayout ? b.W() : b.H()) / n;
  for (int i = 0; i < n; ++i)
    mFrameRects.push_back(mHorizontalLayout ? IRECT(b.mLeft + i * s, b.mTop, b.mLeft + (i + 1) * s, b.mBottom)
                                            : IRECT(b.mLeft, b.mTop + i * s, b.mRight, b.mTop + (i + 1) * s));
}

void ISwitchFramesControl::OnPress(int x, int y, const IMouseKeys*)
{
  // A press in the leftover pixels past the last zone re-sends the value.
  const int i = FirstContaining(mFrameRects, x, y);
  if (i >= 0)
    SetValue(PickValue(i, mImage.mFrameCount));
  MarkChanged(true);
}

void ISwitchFramesControl::MoveTo(int x, int y)
{
  // The zones are computed from mBounds, so the base class has to move the control before they are
  // rebuilt.
  ISwitchControl::MoveTo(x, y);
  BuildZones();
}

IInvisibleSwitchControl::IInvisibleSwitchControl(IFxBase* plug, const IRECT& rect, int paramIdx)
  : IControl(plug, rect, paramIdx, kBlendReplace)
{
}

void IInvisibleSwitchControl::OnPress(int, int, const IMouseKeys*)
{
  SetValue(GetValue() < 0.5 ? 1.0 : 0.0);
  MarkChanged(true);
}

// Places the buttons once, from the rectangle passed in. In a 100 pixel high column, three buttons
// 20 high get gaps of (100 - 60) / 2 = 20 and start at 0, 40 and 80. With reverse, button 0 sits
// at the bottom or right end and the offsets run backwards, while indices and values stay the
// same. If the buttons do not fit, the gap turns negative and they overlap.
IRadioButtonsControl::IRadioButtonsControl(IFxBase* plug, const IRECT& rect, int paramIdx, int nButtons,
                                           const IFrameImage& image, int direction, bool reverse)
  : IControl(plug, rect, paramIdx, kBlendOver), mImage(image)
{
  const int n = nButtons;
  const int fw = image.mWidth;
  const int fh = image.mFrameCount > 0 ? image.mHeight / image.mFrameCount : image.mHeight;
  const bool row = direction == kDirHorizontal;
  const int extent = row ? rect.W() : rect.H();
  const int size = row ? fw : fh;
  // One button has no gap to spread.
  const int gap = n > 1 ? (extent - n * size) / (n - 1) : 0;
  for (int i = 0; i < n; ++i)
  {
    const int step = i * (size + gap);
    int start = 0;
    if (row)
      start = reverse ? rect.mRight - step - fw : rect.mLeft + step;
    else
      start = reverse ? rect.mBottom - step - fh : rect.mTop + step;
    mButtonRects.push_back(row ? IRECT(start, rect.mTop, start + fw, rect.mTop + fh)
                               : IRECT(rect.mLeft, start, rect.mLeft + fw, start + fh));
  }
}

void IRadioButtonsControl::OnPress(int x, int y, const IMouseKeys* mods)
{
  if (mods && mods->mRightButton)
  {
    // Returns without MarkChanged, unlike the right-button path of ISwitchControl.
    AskUserForValue();
    return;
  }
  const int i = FirstContaining(mButtonRects, x, y);
  if (i >= 0)
    SetValue(PickValue(i, static_cast<int>(mButtonRects.size())));
  MarkChanged(true);
}

bool IRadioButtonsControl::Render(IGraphics* g)
{
  const int n = static_cast<int>(mButtonRects.size());
  if (n < 1)
    return true;
  // Rounds to the nearest button, undoing PickValue: with 3 buttons, 0.5 becomes trunc(1.0 + 0.5)
  // = 1.
  double sel = std::trunc((n - 1) * GetValue() + 0.5);
  // Written as a negation so that NaN, which fails every comparison, also ends up at button 0
  // before the cast to int.
  if (!(sel >= 0.0))
    sel = 0.0;
  if (sel > n - 1)
    sel = n - 1;
  for (int i = 0; i < n; ++i)
    g->BlitImageFrame(&mImage, &mButtonRects[static_cast<size_t>(i)], i == static_cast<int>(sel) ? 2 : 1, &mBlending);
  return true;
}
