/*
 * Supplies default answers to a host's editor-view calls, so a subclass overrides just the
 * behaviour it has. Attaching and removing update the parent pointer first and then run the
 * subclass hook. One stored rectangle serves getSize, onSize and setRect, while wheel, key, focus
 * and resize requests are declined.
 */
#include "sdk/vst3/helpers/PluginView.h"

namespace vst3 {

CPluginView::CPluginView(const ViewRect* rect)
{
  if (rect)
    mRect = *rect;
}

CPluginView::~CPluginView() = default;

tresult VST3_CALL CPluginView::queryInterface(const TUID iid, void** obj)
{
  const std::pair<const int8*, void*> table[] = {
      {FUnknown::iid, static_cast<FUnknown*>(this)},
      {IPlugView::iid, static_cast<IPlugView*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

uint32 VST3_CALL CPluginView::addRef() { return mRefCount.Add(); }

uint32 VST3_CALL CPluginView::release() { return mRefCount.ReleaseOwner(this); }

tresult VST3_CALL CPluginView::isPlatformTypeSupported(FIDString) { return kNotImplemented; }

tresult VST3_CALL CPluginView::attached(void* parent, FIDString)
{
  // main thread
  mSystemWindow = parent;
  // The parent is stored before the hook runs, so getSystemWindow already returns it there.
  attachedToParent();
  return kResultOk;
}

tresult VST3_CALL CPluginView::removed()
{
  // main thread
  mSystemWindow = nullptr;
  // Inside this hook isAttached is already false and getSystemWindow null, so a subclass must
  // close its window through a handle of its own.
  removedFromParent();
  return kResultOk;
}

tresult VST3_CALL CPluginView::onWheel(float) { return kResultFalse; }

tresult VST3_CALL CPluginView::onKeyDown(char16, int16, int16) { return kResultFalse; }

tresult VST3_CALL CPluginView::onKeyUp(char16, int16, int16) { return kResultFalse; }

tresult VST3_CALL CPluginView::getSize(ViewRect* size)
{
  if (!size)
    return kInvalidArgument;
  *size = mRect;
  return kResultOk;
}

tresult VST3_CALL CPluginView::onSize(ViewRect* newSize)
{
  // A null rectangle keeps the old size and still answers kResultOk.
  if (newSize)
    mRect = *newSize;
  return kResultOk;
}

tresult VST3_CALL CPluginView::onFocus(TBool) { return kResultFalse; }

tresult VST3_CALL CPluginView::setFrame(IPlugFrame* frame)
{
  mPlugFrame = frame;
  return kResultOk;
}

tresult VST3_CALL CPluginView::canResize() { return kResultFalse; }

tresult VST3_CALL CPluginView::checkSizeConstraint(ViewRect*) { return kResultFalse; }

} // namespace vst3
