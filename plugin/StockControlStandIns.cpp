/*
 * Implements text, caption, switch, knob and fader controls on top of IControl. Pointer and wheel
 * input becomes a normalised value that goes to SetValue, followed by MarkChanged(true); Render
 * later reads GetValue to pick a frame or place a handle. Controls that show a parameter's value
 * format it afresh in Render through ValueText, so the text follows the parameter however it was
 * changed.
 */
#include "plugin/StockControlStandIns.h"

#include <cmath>

#include "graphics/IGraphics.h"
#include "plug/IFxBase.h"

namespace
{
std::string ValueText(const IParam* param, bool showLabel)
{
  char text[32];
  param->FormatValue(param->Value(), false, text, sizeof text, true);
  std::string out = text;
  if (showLabel)
    out += std::string(" ") + param->UnitLabel();
  return out;
}
} // namespace

ITextControl::ITextControl(IFxBase* plug, const IRECT& rect, IText* text, const char* str)
  : IControl(plug, rect, -1, kBlendOver), mText(str ? str : "")
{
  if (text)
    mTextSpec = *text;
}

bool ITextControl::Render(IGraphics* g)
{
  if (mText.empty())
    return true;
  return g->RenderText(&mTextSpec, mText.c_str(), &mBounds);
}

void ITextControl::SetText(const char* str)
{
  const char* s = str ? str : "";
  if (mText == s)
    return;
  MarkChanged(false);
  mText = s;
}

ICaptionControl::ICaptionControl(IFxBase* plug, const IRECT& rect, int paramIdx, IText* text, bool showLabel)
  : ITextControl(plug, rect, text, ""), mShowLabel(showLabel)
{
  mNoPrompt = false;
  // The base constructor passes -1 as the parameter, so the binding is made here.
  mBoundParam = paramIdx;
}

void ICaptionControl::OnPress(int, int, const IMouseKeys* mods)
{
  if (mods && (mods->mLeftButton || mods->mRightButton))
    AskUserForValue();
}

void ICaptionControl::OnDoubleClick(int, int, const IMouseKeys*) { AskUserForValue(); }

bool ICaptionControl::Render(IGraphics* g)
{
  // Writes mText directly, because SetText would mark the control changed from inside its own
  // draw. Without a bound parameter the last text stays.
  if (const IParam* param = BoundParam())
    mText = ValueText(param, mShowLabel);
  return ITextControl::Render(g);
}

ISwitchFramesControl::ISwitchFramesControl(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image,
                                           bool horizontalLayout, int blend)
  : IBitmapControl(plug, x, y, paramIdx, image, blend), mHorizontalLayout(horizontalLayout)
{
  mNoPrompt = false;
  BuildZones();
}

void ISwitchFramesControl::BuildZones()
{
  mFrameRects.clear();
  const int n = mImage.mFrameCount;
  if (n < 1)
    return;
  const IRECT& b = mBounds;
  // Whole pixels only: 4 frames across 90 pixels give zones of 22, and the last 2 pixels belong to
  // none.
  const int s = (mHorizontalLayout ? b.W() : b.H()) / n;
  for (int i = 0; i < n; ++i)
    mFrameRects.push_back(mHorizontalLayout ? IRECT(b.mLeft + i * s, b.mTop, b.mLeft + (i + 1) * s, b.mBottom)
                                            : IRECT(b.mLeft, b.mTop + i * s, b.mRight, b.mTop + (i + 1) * s));
}

void ISwitchFramesControl::OnPress(int x, int y, const IMouseKeys*)
{
  const int n = mImage.mFrameCount;
  for (int i = 0; i < static_cast<int>(mFrameRects.size()); ++i)
    if (mFrameRects[static_cast<size_t>(i)].Contains(x, y))
    {
      // Spreads the frames over 0 to 1: four give 0, 1/3, 2/3 and 1. A single frame gives 0, as n
      // - 1 would be a zero divisor.
      SetValue(n > 1 ? static_cast<double>(i) / (n - 1) : 0.0);
      break;
    }
  MarkChanged(true);
}

void ISwitchFramesControl::MoveTo(int x, int y)
{
  // The base call comes first because BuildZones works from mBounds; without a rebuild the old
  // zones would still answer clicks.
  IControl::MoveTo(x, y);
  BuildZones();
}

IKnobMultiControlText::IKnobMultiControlText(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image,
                                             IText* text, bool showLabel, IKnobTextPosition position, int offset)
  : IControl(plug, IRECT(x, y, x + image.FrameWidth(), y + image.FrameHeight()), paramIdx, kBlendOver),
    mImage(image), mShowLabel(showLabel)
{
  if (text)
    mTextSpec = *text;
  mNoPrompt = false;
  const int h = mTextSpec.mPointSize + 4;
  if (position == kTextBelow)
  {
    // With 13-point text, offset 0 and a knob ending at 100, the strip covers 104 to 121.
    mTextBounds = IRECT(mBounds.mLeft, mBounds.mBottom + offset + 4, mBounds.mRight, mBounds.mBottom + offset + 4 + h);
    // Stretches the hit area over the text, so that clicks there can reach OnPress.
    mHitBounds.mBottom = mTextBounds.mBottom;
  }
}

void IKnobMultiControlText::OnPress(int x, int y, const IMouseKeys* mods)
{
  // A press on the text never turns the knob, even when no editor can be opened.
  if (mTextBounds.Contains(x, y))
  {
    if (mBoundParam >= 0 && !mNoPrompt && GetGraphics())
    {
      GetGraphics()->OpenParamEditor(this, BoundParam(), &mTextBounds);
      mRedrawNext.store(true);
    }
    return;
  }
  OnDrag(x, y, 0, 0, mods);
}

void IKnobMultiControlText::OnDrag(int, int, int dX, int dY, const IMouseKeys* mods)
{
  double g = mGearing;
  if (mods && (mods->mShift || mods->mControl))
    g *= 10.0;
  // Top minus bottom is negative, so moving up (negative dY) raises the value. With a height of 50
  // and a gearing of 4, 10 pixels up add 0.05, or 0.005 with Shift or Control.
  if (mDirection == kDirVertical)
    SetValue(GetValue() + static_cast<double>(dY) / (mBounds.mTop - mBounds.mBottom) / g);
  else
    SetValue(GetValue() + static_cast<double>(dX) / (mBounds.mRight - mBounds.mLeft) / g);
  MarkChanged(true);
}

void IKnobMultiControlText::OnWheel(int, int, const IMouseKeys* mods, int delta)
{
  SetValue(GetValue() + delta * ((mods && (mods->mShift || mods->mControl)) ? 0.001 : 0.01));
  MarkChanged(true);
}

bool IKnobMultiControlText::Render(IGraphics* g)
{
  const int n = mImage.mFrameCount;
  // Rounds to the nearest frame; frames count from 1, so 100 frames and a value of 0.5 give i = 50
  // and frame 51. Values out of range end on the first or last frame.
  const int i = static_cast<int>((n - 1) * GetValue() + 0.5);
  const int frame = i < 0 ? 1 : (i >= n ? n : i + 1);
  g->BlitImageFrame(&mImage, &mBounds, frame, &mBlending);
  const IParam* param = BoundParam();
  if (!param)
    return true;
  mDisplayText = ValueText(param, mShowLabel);
  g->RenderText(&mTextSpec, mDisplayText.c_str(), &mTextBounds, true);
  mTextBounds.mBottom = mTextBounds.mTop + mTextSpec.mPointSize + 4;
  return g->RenderText(&mTextSpec, mDisplayText.c_str(), &mTextBounds);
}

IFaderControl::IFaderControl(IFxBase* plug, int x, int y, int length, int paramIdx, const IFrameImage& handle,
                             int direction, bool handleOnlyHit)
  : IControl(plug,
             direction == kDirVertical ? IRECT(x, y, x + handle.FrameWidth(), y + length)
                                       : IRECT(x, y, x + length, y + handle.FrameHeight()),
             paramIdx, kBlendOver),
    mLength(length), mHandleSize(direction == kDirVertical ? handle.FrameHeight() : handle.FrameWidth()),
    mHandleImage(handle), mDirection(direction), mHandleOnlyHit(handleOnlyHit)
{
}

IRECT IFaderControl::HandleRect(double v) const
{
  // Leaves out the handle's own size so that it stays inside the track. Vertical faders have 1 at
  // the top: length 200, handle 20 and v = 0.75 put the handle 0.25 * 180 = 45 pixels down.
  const int travel = mLength - mHandleSize;
  const int w = mHandleImage.FrameWidth(), h = mHandleImage.FrameHeight();
  if (mDirection == kDirVertical)
  {
    const int o = static_cast<int>((1.0 - v) * travel);
    return IRECT(mBounds.mLeft, mBounds.mTop + o, mBounds.mLeft + w, mBounds.mTop + h + o);
  }
  const int o = static_cast<int>(v * travel);
  return IRECT(mBounds.mLeft + o, mBounds.mTop, mBounds.mLeft + w + o, mBounds.mTop + h);
}

void IFaderControl::TrackPointer(int x, int y, const IMouseKeys*)
{
  // Inverse of HandleRect with the pointer at the handle's middle: in its example, 55 pixels below
  // the top give 1 - (55 - 10) / 180 = 0.75.
  const double travel = mLength - mHandleSize;
  const int half = mHandleSize / 2;
  // A handle as long as the track has no travel; the value then stays and nothing is divided by
  // zero.
  if (travel > 0.0)
    SetValue(mDirection == kDirVertical ? 1.0 - (y - mBounds.mTop - half) / travel
                                        : (x - mBounds.mLeft - half) / travel);
  MarkChanged(true);
}

void IFaderControl::OnPress(int x, int y, const IMouseKeys* mods)
{
  if (mods && mods->mRightButton)
  {
    AskUserForValue();
    return;
  }
  TrackPointer(x, y, mods);
}

void IFaderControl::OnDrag(int x, int y, int, int, const IMouseKeys* mods) { TrackPointer(x, y, mods); }

void IFaderControl::OnWheel(int, int, const IMouseKeys* mods, int delta)
{
  SetValue(GetValue() + delta * ((mods && (mods->mShift || mods->mControl)) ? 0.001 : 0.01));
  MarkChanged(true);
}

bool IFaderControl::HitTest(int x, int y)
{
  // The hit area then moves with the value, and a press on the bare track misses the control.
  if (mHandleOnlyHit)
    return HandleRect(GetValue()).Contains(x, y);
  return IControl::HitTest(x, y);
}

bool IFaderControl::Render(IGraphics* g)
{
  IRECT handle = HandleRect(GetValue());
  return g->BlitImageFrame(&mHandleImage, &handle, 1, &mBlending);
}
