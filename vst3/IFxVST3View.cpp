#include "vst3/IFxVST3View.h"

#include <cstring>

#include "plug/BuildPlatform.h"

#include "graphics/IGraphicsHeadless.h"
#include "vst3/IFxVST3.h"

using namespace vst3;

namespace
{
// The native window types each build's back end opens in. The headless
// editor of the other builds opens in none.
#if HALVANE_OS_MAC
constexpr FIDString kAcceptedTypes[] = {kPlatformTypeNSView, kPlatformTypeHIView};
#elif defined(_WIN32)
constexpr FIDString kAcceptedTypes[] = {kPlatformTypeHWND};
#else
constexpr FIDString kAcceptedTypes[] = {nullptr};
#endif

bool IsAcceptedType(FIDString type)
{
  if (!type)
    return false;
  for (FIDString accepted : kAcceptedTypes)
    if (accepted && std::strcmp(accepted, type) == 0)
      return true;
  return false;
}

bool OpensPlugWindow(FIDString type)
{
  return std::strcmp(type, kPlatformTypeNSView) == 0 || std::strcmp(type, kPlatformTypeHWND) == 0;
}
} // namespace

IFxVST3View::IFxVST3View(IFxVST3* plug) : CPluginView(nullptr), mPlug(plug)
{
  if (mPlug)
    mPlug->addRef();
}

IFxVST3View::~IFxVST3View()
{
  // A host that lets go of an attached view without removing it first still
  // gets the editor window closed while its parent exists.
  if (isAttached())
    removed();
  if (mPlug)
  {
    mPlug->RemoveView(this);
    mPlug->release();
  }
}

IGraphics* IFxVST3View::Editor() const
{
  return mPlug ? dynamic_cast<IGraphics*>(mPlug->GetEditor()) : nullptr;
}

IGraphics* IFxVST3View::ShowableEditor() const
{
  IGraphics* g = Editor();
  if (!g || dynamic_cast<IGraphicsHeadless*>(g))
    return nullptr;
  return g;
}

tresult VST3_CALL IFxVST3View::isPlatformTypeSupported(FIDString type)
{
  return ShowableEditor() && IsAcceptedType(type) ? kResultTrue : kResultFalse;
}

tresult VST3_CALL IFxVST3View::attached(void* parent, FIDString type)
{
  // main thread
  IGraphics* g = ShowableEditor();
  if (!g)
    return kResultFalse;
#if defined(_WIN32)
  // Windows opens in an HWND only; a host attaching with another type is
  // answered, and the core told, without a window.
  const bool opens = type && std::strcmp(type, kPlatformTypeHWND) == 0;
  mSystemWindow = parent;
  if (opens)
    g->OpenPlugWindow(parent);
  mPlug->EditorOpened();
  return kResultOk;
#endif
  if (!IsAcceptedType(type))
    return kResultFalse;
  mSystemWindow = parent;
  if (OpensPlugWindow(type))
    g->OpenPlugWindow(parent);
  else
    g->OpenInHostControl(parent, nullptr);
  mPlug->EditorOpened();
  return kResultOk;
}

tresult VST3_CALL IFxVST3View::removed()
{
  // main thread. A drag cut short by the removal sees no release: end the
  // edit gesture it holds while the host still listens.
  if (IGraphics* g = Editor())
    g->ResetPointerTracking();
  if (IGraphics* g = ShowableEditor())
  {
    mPlug->EditorClosing();
    g->ClosePlugWindow();
  }
  return CPluginView::removed();
}

tresult VST3_CALL IFxVST3View::getSize(ViewRect* size)
{
  IGraphics* g = Editor();
  if (!g || !size)
    return kResultFalse;
  *size = ViewRect{0, 0, g->Width(), g->Height()};
  return kResultOk;
}

tresult VST3_CALL IFxVST3View::onSize(ViewRect* newSize)
{
  if (newSize)
    mRect = *newSize;
  if (mExpectingResize)
  {
    mExpectingResize = false;
    if (mPlug)
      mPlug->EditorResized();
  }
  return kResultOk;
}

void IFxVST3View::RequestResize(int width, int height)
{
  mExpectingResize = true;
  if (!mPlugFrame)
    return;
  ViewRect rect{0, 0, width, height};
  mPlugFrame->resizeView(this, &rect);
}
