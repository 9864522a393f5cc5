/*
 * Keeps one normalised value in step between the user, the plug-in and the screen. User changes
 * store the value and call MarkChanged(true), which clamps it, raises the change counter and sends
 * it through the graphics object, or straight to the plug-in when there is none. Changes arriving
 * from the plug-in mark with false, so they are not sent back. NeedsRedraw then compares the
 * counter with the count that MarkDrawn recorded.
 */
#include "graphics/IControl.h"

#include <cassert>
#include <cstring>

#include "graphics/IGraphics.h"
#include "plug/IFxBase.h"

IControl::IControl(IFxBase* plug, const IRECT& rect, int paramIdx, int blend)
  : mOwnerPlug(plug), mBounds(rect), mHitBounds(rect), mBoundParam(paramIdx < 0 ? -1 : paramIdx),
    mBlending(blend, 1.0f)
{
}

IControl::~IControl() = default;

void IControl::OnPress(int, int, const IMouseKeys* mods)
{
  // mNoPrompt starts true, so a right click opens nothing until that flag is cleared on a control
  // with a bound parameter.
  if (mods && mods->mRightButton)
    AskUserForValue();
}

void IControl::OnDoubleClick(int, int, const IMouseKeys*)
{
  const double reset = GetDefault();
  if (reset >= 0.0)
  {
    SetValue(reset);
    MarkChanged(true);
  }
}

void IControl::ApplyPlugValue(double normalised)
{
  // Audio or main thread.
  if (GetDefault() < 0.0)
  {
    // The first value to arrive also becomes the default that OnDoubleClick restores; a negative
    // default means that none has been set yet.
    SetValue(normalised);
    mResetValue.store(normalised, std::memory_order_relaxed);
    return;
  }
  if (normalised == GetValue())
    return;
  SetValue(normalised);
  MarkChanged(false);
  // MarkChanged makes the control dirty for one drawing; this flag, consumed by MarkDrawn, asks
  // for one more after it.
  mRedrawNext.store(true, std::memory_order_release);
}

void IControl::ApplyUserValue(double normalised)
{
  if (normalised == GetValue())
    return;
  SetValue(normalised);
  MarkChanged(true);
  mRedrawNext.store(true, std::memory_order_release);
}

void IControl::ApplyAuxPlugValue(int auxIndex, double normalised)
{
  AuxParam* aux = AuxParamAt(auxIndex);
  if (!aux || aux->mLinkedValue == normalised)
    return;
  aux->mLinkedValue = normalised;
  MarkChanged(false);
  mRedrawNext.store(true, std::memory_order_release);
}

void IControl::SetClamp(double lo, double hi)
{
  mMinValue.store(lo, std::memory_order_relaxed);
  mMaxValue.store(hi, std::memory_order_relaxed);
}

void IControl::MarkChanged(bool notifyPlug)
{
  // Audio thread (notifyPlug false, once a block) or main thread. The clamp
  // only replaces the value it read, so a value the other thread stored
  // meanwhile is not overwritten with a stale one.
  double v = GetValue();
  for (;;)
  {
    const double lo = GetMinValue();
    const double hi = GetMaxValue();
    const double clamped = v < lo ? lo : (hi < v ? hi : v);
    // A failed exchange loads the newer value into v, so the next pass clamps that one.
    if (clamped == v || mNormValue.compare_exchange_weak(v, clamped, std::memory_order_relaxed))
      break;
  }
  mChangeCount.fetch_add(1, std::memory_order_release);

  if (!notifyPlug || !mOwnerPlug || mBoundParam < 0)
    return;
  // Sent before the labels are filled, because their text comes from the parameter's own value and
  // not from this control's.
  SendToPlug(mBoundParam, GetValue());

  const IParam* param = BoundParam();
  if (!param)
    return;
  if (mValueLabel)
  {
    char text[32];
    param->FormatValue(param->Value(), false, text, sizeof text, true);
    mValueLabel->SetText(text);
  }
  if (mNameLabel)
    mNameLabel->SetText(param->Name());
}

void IControl::SendToPlug(int paramIdx, double normalised)
{
  if (mGraphics)
    mGraphics->SendUserChange(paramIdx, normalised);
  else if (mOwnerPlug)
    mOwnerPlug->SetParameterFromGUI(paramIdx, normalised);
}

IParam* IControl::BoundParam() const
{
  return mOwnerPlug && mBoundParam >= 0 ? mOwnerPlug->GetParam(mBoundParam) : nullptr;
}

void IControl::MarkDrawn()
{
  // Main thread.
  const unsigned covered = mDrawingStampTaken ? mDrawingStamp : mChangeCount.load(std::memory_order_acquire);
  // A stamp serves one drawing; MarkDrawn without a BeginDrawing before it falls back to the
  // current count.
  mDrawingStampTaken = false;
  // One change behind keeps the control dirty for the next redraw.
  const bool again = mRedrawNext.exchange(false, std::memory_order_acq_rel);
  // With a stamp of 7 and the flag set, 6 is stored, so NeedsRedraw stays true until another
  // drawing stores 7. At 0 the unsigned subtraction wraps, and the counts still differ.
  mDrawnCount.store(again ? covered - 1 : covered, std::memory_order_release);
}

bool IControl::NeedsRedraw()
{
  return mChangeCount.load(std::memory_order_acquire) != mDrawnCount.load(std::memory_order_acquire);
}

void IControl::AskUserForValue()
{
  const float l = static_cast<float>(mBounds.mLeft), t = static_cast<float>(mBounds.mTop);
  const float r = static_cast<float>(mBounds.mRight), b = static_cast<float>(mBounds.mBottom);
  const int cx = static_cast<int>((l + r) * 0.5f);
  const int cy = static_cast<int>((t + b) * 0.5f);
  const int hw = static_cast<int>((r - l) * 0.5f);
  const int hh = static_cast<int>((b - t) * 0.5f);
  // Both halves are truncated, so an odd width loses a pixel: 10 to 15 gives centre 12 and half 2,
  // hence 10 to 14.
  IRECT centred(cx - hw, cy - hh, cx + hw, cy + hh);
  if (mBoundParam < 0 || mNoPrompt)
    return;
  IParam* param = BoundParam();
  if (param && param->ValueTextCount() > 0)
    AskUserForValue(&mBounds);
  else
    AskUserForValue(&centred);
}

void IControl::AskUserForValue(IRECT* rect)
{
  if (mBoundParam < 0 || mNoPrompt)
    return;
  if (mGraphics)
    mGraphics->OpenParamEditor(this, BoundParam(), rect);
  mRedrawNext.store(true, std::memory_order_release);
}

void IControl::AddAuxParam(int paramIdx)
{
  AuxParam aux;
  aux.mLinkedParam = paramIdx;
  // Growing the vector may move its elements, so pointers obtained from AuxParamAt must not be
  // kept across this call.
  mAuxParams.push_back(aux);
}

int IControl::FindAuxParam(int paramIdx) const
{
  for (int i = 0; i < AuxParamCount(); ++i)
    if (mAuxParams[static_cast<size_t>(i)].mLinkedParam == paramIdx)
      return i;
  return -1;
}

IControl::AuxParam* IControl::AuxParamAt(int auxIndex)
{
  assert(auxIndex > -1 && auxIndex < AuxParamCount());
  // Repeats the assert's condition because builds with NDEBUG drop the assert; callers then get
  // null for a bad index.
  if (auxIndex < 0 || auxIndex >= AuxParamCount())
    return nullptr;
  return &mAuxParams[static_cast<size_t>(auxIndex)];
}

void IControl::SendAuxParamsToPlug()
{
  for (const AuxParam& aux : mAuxParams)
    SendToPlug(aux.mLinkedParam, aux.mLinkedValue);
}

void IControl::SetHidden(bool hide)
{
  mIsHidden.store(hide, std::memory_order_relaxed);
  mRedrawNext.store(true, std::memory_order_release);
  mBlending.mOpacity = hide ? 0.0f : 1.0f;
  MarkChanged(false);
}

void IControl::SetInactive(bool inactive)
{
  mIsInactive.store(inactive, std::memory_order_relaxed);
  // SetHidden writes the same opacity, so the later of the two calls decides it.
  mBlending.mOpacity = inactive ? 0.25f : 1.0f;
  MarkChanged(false);
}

bool IControl::HitTest(int x, int y)
{
  return mHitBounds.Contains(x, y);
}

void IControl::MoveTo(int x, int y)
{
  // The right and bottom edges move first, since the shift is measured from the old left and top.
  mBounds.mRight += x - mBounds.mLeft;
  mBounds.mBottom += y - mBounds.mTop;
  mBounds.mLeft = x;
  mBounds.mTop = y;
  // A hit area that was set apart from the bounds is replaced here and has to be set again after a
  // move.
  mHitBounds = mBounds;
}
