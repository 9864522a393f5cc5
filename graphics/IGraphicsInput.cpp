/*
 * Routes pointer, key, wheel and idle events to controls and brackets the resulting parameter
 * changes for the host. A press captures the topmost control under it by index, and drags and the
 * release go to that control until the capture is dropped. Wheel, key, idle and plain double-click
 * events run inside a OneStepChange, which collects the parameters that SendUserChange begins and
 * ends them together. OpenParamEditor asks for a value by menu or text entry, and typed text comes
 * back through CommitEnteredText.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "graphics/IGraphics.h"
#include "plug/IFxBase.h"
#include "sdk/aax/AAX_IViewContainer.h"

// Edit gestures: the host sees every begin matched by one end of the same
// parameter. A press opens the gesture of its control's parameter and only
// the release (or anything that drops the capture) closes it; a change made
// in one step outside that gesture gets a begin/end pair of its own.

IGraphics::OneStepChange::OneStepChange(IGraphics* g) : mGraphics(g), mOuter(g->mOneStep)
{
  g->mOneStep = this;
}

IGraphics::OneStepChange::~OneStepChange()
{
  mGraphics->mOneStep = mOuter;
  if (mOuter)
    return;
  std::vector<int> params;
  // The list is emptied before the host is called, so a change made in response starts a fresh
  // list instead of altering the one being walked.
  params.swap(mGraphics->mOneStepParams);
  if (mGraphics->mOwnerPlug)
    for (int p : params)
      mGraphics->mOwnerPlug->EndInformHostOfParamChange(p);
}

// Ends any earlier gesture first, since there is just one mGestureParam. The caller must have
// checked that mOwnerPlug is set.
void IGraphics::BeginGesture(int paramIdx)
{
  EndGesture();
  mGestureParam = paramIdx;
  mOwnerPlug->BeginInformHostOfParamChange(paramIdx);
}

// Clears the index before calling the host, so a nested or repeated call finds nothing to end.
void IGraphics::EndGesture()
{
  const int p = mGestureParam;
  mGestureParam = -1;
  if (p >= 0 && mOwnerPlug)
    mOwnerPlug->EndInformHostOfParamChange(p);
}

// Inside the open gesture of the same parameter just the value is sent. Otherwise the first change
// in a step sends the begin: a wheel handler that sets parameter 3 twice gives begin, set, set,
// and the end when DispatchWheel returns.
void IGraphics::SendUserChange(int paramIdx, double normalised)
{
  // Main thread.
  if (!mOwnerPlug || paramIdx < 0)
    return;
  if (paramIdx == mGestureParam)
  {
    mOwnerPlug->SetParameterFromGUI(paramIdx, normalised);
    return;
  }
  // With no outer scope this one is the outermost, and the end goes out on return; within one, the
  // end waits for it.
  OneStepChange step(this);
  bool begun = false;
  for (int p : mOneStepParams)
    begun = begun || p == paramIdx;
  if (!begun)
  {
    mOneStepParams.push_back(paramIdx);
    mOwnerPlug->BeginInformHostOfParamChange(paramIdx);
  }
  mOwnerPlug->SetParameterFromGUI(paramIdx, normalised);
}

void IGraphics::ResetPointerTracking()
{
  mCaptureIndex = -1;
  mLastX = -1;
  mLastY = -1;
  EndGesture();
}

// A captured control gets the event wherever the pointer is. Otherwise the list is searched from
// its end, so later controls lie on top. Inactive controls are passed over, except for hover when
// they ask for it. Returns -1 when nothing is hit.
int IGraphics::ControlIndexAt(int x, int y, bool forHover)
{
  if (mCaptureIndex >= 0)
    return mCaptureIndex;
  for (int i = NControls() - 1; i >= 0; --i)
  {
    IControl* c = mControlList[static_cast<size_t>(i)];
    if (c->IsHidden())
      continue;
    if (c->IsInactive() && !(forHover && c->mHoverWhenInactive))
      continue;
    if (c->HitTest(x, y))
      return i;
  }
  return -1;
}

void IGraphics::DispatchPress(int x, int y, const IMouseKeys* keys)
{
  // Drops a capture whose release never arrived; otherwise ControlIndexAt would give this press to
  // the old control.
  ResetPointerTracking();
  const int i = ControlIndexAt(x, y);
  if (i < 0)
    return;
  mCaptureIndex = i;
  mLastX = x;
  mLastY = y;
  IControl* control = mControlList[static_cast<size_t>(i)];
  const int p = control->mBoundParam;
  if (mOwnerPlug && mOwnerPlug->GetWrapperKind() == kWrapperVST3 && keys && keys->mRightButton && p >= 0)
  {
    // The host's menu may swallow the release, so the capture is given up before it opens.
    ResetPointerTracking();
    mOwnerPlug->OpenHostParamMenu(p, x, y);
    return;
  }
  if (p >= 0 && mHostViewContainer && mOwnerPlug && mOwnerPlug->GetWrapperKind() == kWrapperAAX &&
      HostContainerTakesPress(p, keys))
    return;
  // The begin must reach the host before OnPress, which may already change the value.
  if (p >= 0 && mOwnerPlug)
    BeginGesture(p);
  control->OnPress(x, y, keys);
}

bool IGraphics::HostContainerTakesPress(int paramIdx, const IMouseKeys* keys)
{
  // Only the AAX wrapper stores a container: the host's own modifiers plus
  // ours, and the parameter's host ID, go to its mouse-down handler first.
  auto* container = static_cast<AAX_IViewContainer*>(mHostViewContainer);
  // Starts at 0 so that our bits can be added even if the container writes nothing.
  uint32_t modifiers = 0;
  container->GetModifiers(&modifiers);
  if (keys)
  {
    if (keys->mShift)
      modifiers |= 1;
    if (keys->mControl)
      modifiers |= 8;
    if (keys->mAlt)
      modifiers |= 4;
    if (keys->mRightButton)
      modifiers |= 16;
  }
  char id[33];
  // The host's IDs are decimal text counted from 1, so parameter 0 is "1". A result of 0 from the
  // handler means the host took the press.
  std::snprintf(id, sizeof id, "%i", paramIdx + 1);
  return container->HandleParameterMouseDown(id, modifiers) == 0;
}

// Returns true when the double click was treated as a press, with capture and gesture left open
// for the release; false when it was handled as a double click or hit nothing.
bool IGraphics::DispatchDoubleClick(int x, int y, const IMouseKeys* keys)
{
  ResetPointerTracking();
  const int i = ControlIndexAt(x, y);
  if (i < 0)
    return false;
  IControl* control = mControlList[static_cast<size_t>(i)];
  if (control->mDoubleAsSingle)
  {
    mCaptureIndex = i;
    mLastX = x;
    mLastY = y;
    // Taken as a press, it opens the gesture that its release will end.
    if (control->mBoundParam >= 0 && mOwnerPlug)
      BeginGesture(control->mBoundParam);
    control->OnPress(x, y, keys);
    return true;
  }
  OneStepChange step(this);
  control->OnDoubleClick(x, y, keys);
  return false;
}

void IGraphics::DispatchDrag(int x, int y, const IMouseKeys* keys)
{
  // The index is checked against the list because the capture is kept as a number, not as a
  // pointer.
  if (mCaptureIndex < 0 || mCaptureIndex >= NControls())
    return;
  const int dX = x - mLastX;
  const int dY = y - mLastY;
  if (dX == 0 && dY == 0)
    return;
  // Stored before OnDrag so the next movement is measured from here: from 10, 20 to 13, 18 gives
  // dX 3 and dY -2.
  mLastX = x;
  mLastY = y;
  mControlList[static_cast<size_t>(mCaptureIndex)]->OnDrag(x, y, dX, dY, keys);
}

void IGraphics::DispatchRelease(int x, int y, const IMouseKeys* keys)
{
  // Looked up while the capture still stands, so the release reaches the pressed control even when
  // the pointer has left it.
  const int i = ControlIndexAt(x, y);
  // The gesture stays open through OnRelease (a contact control sends its
  // reset there) and is ended afterwards.
  mCaptureIndex = -1;
  mLastX = -1;
  mLastY = -1;
  if (i >= 0)
    mControlList[static_cast<size_t>(i)]->OnRelease(x, y, keys);
  EndGesture();
}

void IGraphics::DispatchWheel(int x, int y, const IMouseKeys* keys, int delta)
{
  const int i = ControlIndexAt(x, y);
  if (i < 0)
    return;
  OneStepChange step(this);
  mControlList[static_cast<size_t>(i)]->OnWheel(x, y, keys, delta);
}

// Control 0 and empty space count as the same place: keys there go to mKeyTarget, and with none
// set the key is reported as not handled.
bool IGraphics::DispatchKey(int x, int y, IKeyCode key)
{
  int i = ControlIndexAt(x, y);
  if (i < 0)
    i = 0;
  IControl* target = i == 0 ? mKeyTarget : mControlList[static_cast<size_t>(i)];
  if (!target)
    return false;
  OneStepChange step(this);
  return target->OnKeyPress(x, y, key);
}

bool IGraphics::DispatchHover(int x, int y, const IMouseKeys* keys)
{
  if (!mTrackHover)
    return false;
  const int i = ControlIndexAt(x, y, true);
  if (i < 0)
    return true;
  mLastX = x;
  mLastY = y;
  // The new control is told of the hover before the old one is told that it ended.
  mControlList[static_cast<size_t>(i)]->OnHover(x, y, keys);
  if (mHoverIndex >= 0 && mHoverIndex != i && mHoverIndex < NControls())
    mControlList[static_cast<size_t>(mHoverIndex)]->OnHoverEnd();
  mHoverIndex = i;
  return true;
}

void IGraphics::DispatchHoverLeave()
{
  for (IControl* control : mControlList)
    control->OnHoverEnd();
  mHoverIndex = -1;
}

void IGraphics::DispatchIdle()
{
  // One scope spans the whole loop, so a parameter changed by several controls in one tick is
  // begun and ended once.
  OneStepChange step(this);
  for (IControl* control : mControlList)
    control->OnIdleTick();
}

// Remembers the result for TakeAutomationParam, which hands it out once and then resets it to -1.
// Control 0 counts as no parameter.
int IGraphics::ParamUnderPointer(int x, int y)
{
  const int i = ControlIndexAt(x, y);
  mAutomationParam = i <= 0 ? -1 : mControlList[static_cast<size_t>(i)]->mBoundParam;
  return mAutomationParam;
}

int IGraphics::TakeAutomationParam()
{
  const int p = mAutomationParam;
  mAutomationParam = -1;
  return p;
}

void IGraphics::OpenParamEditor(IControl* control, IParam* param, IRECT* where)
{
  if (!control || !param || !where)
    return;
  const bool menu = param->Kind() == kParamKindChoice ||
                    (param->Kind() == kParamKindSwitch && param->ValueTextCount() > 0);
  if (!menu)
  {
    char text[32];
    param->FormatValue(param->Value(), false, text, sizeof text, false);
    BeginTextEntry(control, &control->mTextSpec, where, text, param);
    return;
  }

  char current[32];
  param->FormatValue(param->Value(), false, current, sizeof current, true);
  IPopupMenu popup;
  for (int i = 0; i < param->ValueTextCount(); ++i)
  {
    const char* text = param->ValueText(i);
    // The tick goes to the entry whose text equals the formatted current value.
    popup.InsertItem(text, -1, std::strcmp(text, current) == 0 ? kItemTicked : 0);
  }
  // A menu runs its own event loop: the press that opened it never sees
  // its release, so the gesture it began ends here.
  ResetPointerTracking();
  if (ShowPopupMenu(&popup, where) && popup.mChosenIndex >= 0)
  {
    OneStepChange step(this);
    // Entries were inserted in value order from 0, so the chosen index is itself the parameter
    // value.
    control->ApplyUserValue(param->NormalizeValue(popup.mChosenIndex));
  }
}

// Turns typed text into a plain value and then a normalised one. Switches and choices look the
// text up among their value texts; other kinds read the leading number, so "12.5 dB" gives 12.5.
void IGraphics::CommitEnteredText(IControl* control, IParam* param, const char* text)
{
  if (!param || !control)
    return;
  double value = 0.0;
  if (param->Kind() == kParamKindSwitch || param->Kind() == kParamKindChoice)
  {
    int v = 0;
    if (param->ValueForText(text ? text : "", &v))
      value = v;
  }
  else
  {
    value = std::atof(text ? text : "");
    // The display shows such a value with its sign flipped, so typing 6 means -6.
    if (param->NegateDisplay())
      value = -value;
  }
  // "1e999" or "nan" would pin the parameter to an end of its range.
  if (!std::isfinite(value))
    return;
  OneStepChange step(this);
  control->ApplyUserValue(param->NormalizeValue(value));
}
