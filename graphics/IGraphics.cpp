#include "graphics/IGraphics.h"

#include <memory>

#include "graphics/IBitmapControl.h"
#include "graphics/IPanelControl.h"
#include "plug/IFxBase.h"
#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_Blit.h"

IGraphics::IGraphics(IFxBase* plug, int width, int height, int fps)
  : mOwnerPlug(plug), mEditorWidth(width), mEditorHeight(height), mFrameRate(fps > 0 ? fps : 25)
{
}

IGraphics::~IGraphics()
{
  // No edit gesture is ended here: the plug-in's wrapper part is already
  // gone when the core deletes its editor.
  delete mKeyTarget;
  DeleteControls();
  delete mCanvas;
  delete mScratch;
}

void IGraphics::DeleteControls()
{
  while (!mControlList.empty())
  {
    delete mControlList.back();
    mControlList.pop_back();
  }
}

void IGraphics::AllocateSurfaces()
{
  delete mCanvas;
  delete mScratch;
  mCanvas = new LICE_SysBitmap(mEditorWidth, mEditorHeight);
  // A new bitmap's pixels are whatever the heap held; the screen must not
  // show them before the first full redraw.
  LICE_Clear(mCanvas, 0);
  mScratch = new LICE_MemBitmap(0, 0, 4);
}

void IGraphics::ResizeEditor(int width, int height)
{
  // An open entry and the tooltips still point at the controls about to go.
  DismissTextEntry();
  ForgetTooltips();
  mEditorWidth = width;
  mEditorHeight = height;
  ResetPointerTracking();
  {
    // The audio thread walks the list under the plug-in mutex (meters,
    // marking once a block), so the list is emptied under it too.
    std::unique_lock<std::recursive_mutex> lock;
    if (mOwnerPlug)
      lock = std::unique_lock<std::recursive_mutex>(mOwnerPlug->Mutex());
    mListGeneration.fetch_add(1, std::memory_order_acq_rel);
    DeleteControls();
  }
  mHoverIndex = -1;
  delete mCanvas;
  delete mScratch;
  mCanvas = nullptr;
  mScratch = nullptr;
  AllocateSurfaces();
  if (mOwnerPlug)
    mOwnerPlug->RequestEditorSize(width, height);
}

void IGraphics::SetBackgroundImage(int id, const char* fileName)
{
  IFrameImage image = LoadFrameImage(id, fileName, 1, false);
  InsertBackground(new IBitmapControl(mOwnerPlug, 0, 0, -1, image, kBlendReplace));
}

void IGraphics::SetBackgroundPanel(const IColor* colour)
{
  InsertBackground(
    new IPanelControl(mOwnerPlug, IRECT(0, 0, mEditorWidth, mEditorHeight), colour ? *colour : kColourBlack));
}

void IGraphics::InsertBackground(IControl* control)
{
  // Index 0 changes hands, so every handle to a control goes stale; the list
  // owns the control from here, also when it cannot take it.
  std::unique_ptr<IControl> owned(control);
  control->SetGraphics(this);
  mListGeneration.fetch_add(1, std::memory_order_acq_rel);
  mControlList.insert(mControlList.begin(), control);
  owned.release();
}

int IGraphics::AddControl(IControl* control)
{
  // The list owns the control from here, also when it cannot take it.
  std::unique_ptr<IControl> owned(control);
  control->SetGraphics(this);
  mControlList.push_back(control);
  owned.release();
  return NControls() - 1;
}

void IGraphics::SetKeyTarget(IControl* control)
{
  if (control == mKeyTarget)
    return;
  delete mKeyTarget;
  mKeyTarget = control;
  if (control)
    control->SetGraphics(this);
}

IControl* IGraphics::GetControl(int index) const
{
  return index >= 0 && index < NControls() ? mControlList[static_cast<size_t>(index)] : nullptr;
}

void IGraphics::UpdateControlsForParam(int paramIdx, double value, bool normalised)
{
  // Audio thread (host automation) or main thread.
  if (!normalised)
  {
    const IParam* param = mOwnerPlug ? mOwnerPlug->GetParam(paramIdx) : nullptr;
    if (!param)
      return;
    value = param->NormalizeValue(value);
  }
  for (IControl* control : mControlList)
  {
    if (control->mBoundParam == paramIdx)
      control->ApplyPlugValue(value);
    const int aux = control->FindAuxParam(paramIdx);
    if (aux >= 0)
      control->ApplyAuxPlugValue(aux, value);
  }
}

void IGraphics::MarkAllControlsChanged()
{
  // Audio thread, once a block.
  for (IControl* control : mControlList)
    control->MarkChanged(false);
}

void IGraphics::ApplyPlugValueToControl(int controlIdx, double normalised)
{
  if (IControl* control = GetControl(controlIdx))
    control->ApplyPlugValue(normalised);
}

void IGraphics::ApplyUserValueForParam(int paramIdx, double normalised)
{
  OneStepChange step(this);
  for (IControl* control : mControlList)
    if (control->mBoundParam == paramIdx)
      control->ApplyUserValue(normalised);
}

void IGraphics::HideParamControls(int paramIdx, bool hide)
{
  for (IControl* control : mControlList)
    if (control->mBoundParam == paramIdx)
      control->SetHidden(hide);
}

void IGraphics::DisableParamControls(int paramIdx, bool disable)
{
  for (IControl* control : mControlList)
    if (control->mBoundParam == paramIdx)
      control->SetInactive(disable);
}

void IGraphics::ClampParamControls(int paramIdx, bool normalised, double lo, double hi)
{
  if (!normalised)
  {
    const IParam* param = mOwnerPlug ? mOwnerPlug->GetParam(paramIdx) : nullptr;
    if (!param)
      return;
    lo = param->NormalizeValue(lo);
    hi = param->NormalizeValue(hi);
  }
  for (IControl* control : mControlList)
    if (control->mBoundParam == paramIdx)
      control->SetClamp(lo, hi);
}

void IGraphics::NameTooltipsAfterParams()
{
  for (IControl* control : mControlList)
    if (const IParam* param = control->BoundParam())
      control->mHintText = param->Name();
}

bool IGraphics::CollectDirtyRegion(IRECT* region)
{
  // Main thread (timer).
  bool dirty = false;
  for (IControl* control : mControlList)
  {
    if (!control->NeedsRedraw())
      continue;
    dirty = true;
    if (region->Empty())
      *region = control->mBounds;
    else if (!control->mBounds.Empty())
      *region = region->Union(control->mBounds);
  }
  return dirty;
}

void IGraphics::RenderControl(IControl* control)
{
  if (!mCanvas)
    return;
  mRendering = control;
  control->Render(this);
  mRendering = nullptr;
}

void IGraphics::RedrawStrict(const IRECT& region)
{
  mClipRect = region;
  for (IControl* control : mControlList)
  {
    // A control outside the region was not drawn and keeps its marks for
    // the next tick; a hidden one inside it is shown as it is, by what lies
    // under it. One without an area has nothing to draw.
    if (!region.Meets(control->mBounds) && !control->mBounds.Empty())
      continue;
    control->BeginDrawing();
    if (!control->IsHidden() && region.Meets(control->mBounds))
      RenderControl(control);
    control->MarkDrawn();
  }
}

void IGraphics::RedrawDirtyOnly()
{
  IControl* background = mControlList.front();
  if (background->NeedsRedraw())
  {
    mClipRect = background->mBounds;
    for (size_t k = 0; k < mControlList.size(); ++k)
    {
      IControl* control = mControlList[k];
      if (k != 0 && control->IsHidden())
        continue;
      control->BeginDrawing();
      RenderControl(control);
      control->MarkDrawn();
    }
    return;
  }
  for (size_t j = 1; j < mControlList.size(); ++j)
  {
    IControl* dirty = mControlList[j];
    if (!dirty->NeedsRedraw())
      continue;
    dirty->BeginDrawing();
    mClipRect = dirty->mBounds;
    for (size_t k = 0; k < mControlList.size(); ++k)
    {
      IControl* control = mControlList[k];
      if (!control->IsHidden() && (k == j || control->mBounds.Meets(mClipRect)))
        RenderControl(control);
    }
    dirty->MarkDrawn();
  }
}

bool IGraphics::RedrawRegion(IRECT* region)
{
  // Main thread (paint).
  if (mControlList.empty())
    return true;
  if (mStrictRedraw)
    RedrawStrict(*region);
  else
    RedrawDirtyOnly();
#ifdef _WIN32
  if (mOutlineControls)
    DrawControlOutlines();
#endif
  // Dirty areas may reach past the editor's edge; the screen copy never
  // reads outside the canvas.
  IRECT onCanvas = region->Intersect(IRECT(0, 0, mEditorWidth, mEditorHeight));
  if (onCanvas.W() <= 0 || onCanvas.H() <= 0)
    onCanvas = IRECT();
  return PaintToScreen(&onCanvas);
}

void IGraphics::ChooseRedrawMode(bool strict)
{
  mStrictRedraw = strict;
  for (IControl* control : mControlList)
    control->MarkChanged(false);
}
