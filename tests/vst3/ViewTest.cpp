// The editor view as a host sees it, on the plug-in object itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/IKnobControls.h"
#include "tests/plugin/PluginTestSupport.h"
#include "plugin/TarvikHalvane.h"
#include "vst3/IFxVST3View.h"

using namespace vst3;

namespace {

// A bare VST3 plug-in that counts the core's editor notifications.
class ViewPlug final : public IFxVST3
{
public:
  // Without an editor the plug-in still hands out views, but their getSize answers kResultFalse;
  // the window-type test runs both cases.
  explicit ViewPlug(bool withEditor)
    : IFxVST3(1, "2-2", 1, "ViewPlug", "", "Maker", 0x00010000, 0x56696577, 0x4D616B72, 0, false, false, false, 0)
  {
    GetParam(0)->SetupContinuous("Gain", 0, 0, 1, 0.01, "", "", 1);
    if (withEditor)
      BindEditor(new IGraphicsHeadless(this, 320, 200));
  }
  void EditorOpened() override { ++mOpened; }
  void EditorClosing() override { ++mClosing; }
  void EditorResized() override { ++mResized; }

  int mOpened = 0;
  int mClosing = 0;
  int mResized = 0;
};

// Stands in for the host's frame and lives on a test's stack, so addRef and release return a
// constant 1 and never delete it. A view must drop it through setFrame(nullptr) before it goes out
// of scope.
class RecordingFrame final : public IPlugFrame
{
public:
  tresult VST3_CALL queryInterface(const TUID, void** obj) override
  {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 VST3_CALL addRef() override { return 1; }
  uint32 VST3_CALL release() override { return 1; }
  // Only notes the request and does not call onSize back, so a test can look at the state between
  // the request and the host's answer.
  tresult VST3_CALL resizeView(IPlugView* view, ViewRect* rect) override
  {
    mView = view;
    // Copied by value, so the test can read it after the caller's rect is gone.
    mRect = *rect;
    ++mCalls;
    return kResultOk;
  }

  IPlugView* mView = nullptr;
  ViewRect mRect{};
  int mCalls = 0;
};

// release returns the count left after its decrement, so the pair reports the current count and
// leaves it unchanged. The caller must already hold a reference, or the release would drop the
// last one.
uint32 RefCountOf(FUnknown* obj)
{
  obj->addRef();
  return obj->release();
}

// The plug-in is reference counted and views hold references too, so unique_ptr must give up its
// one reference instead of deleting the object.
struct Releaser
{
  void operator()(IFxVST3* p) const { p->release(); }
};

TEST(EditorView, CreateViewMakesOneViewPerEditorRequest)
{
  std::unique_ptr<TarvikHalvane, Releaser> plug(new TarvikHalvane(IFxInstanceInfo{}));
  // Later counts are compared with this baseline, so the test doesn't depend on how many
  // references a new plug-in starts with.
  const uint32 before = RefCountOf(static_cast<IEditController*>(plug.get()));
  IPlugView* first = plug->createView("editor");
  IPlugView* second = plug->createView("editor");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The view name is matched by case.
  EXPECT_EQ(plug->createView("Editor"), nullptr);
  EXPECT_EQ(plug->createView(nullptr), nullptr);
  EXPECT_EQ(RefCountOf(static_cast<IEditController*>(plug.get())), before + 2);
  ASSERT_EQ(plug->Views().size(), 2u);
  EXPECT_EQ(static_cast<IPlugView*>(plug->Views()[0]), first);
  EXPECT_EQ(static_cast<IPlugView*>(plug->Views()[1]), second);

  ViewRect size{};
  EXPECT_EQ(first->getSize(&size), kResultOk);
  EXPECT_EQ(size.left, 0);
  EXPECT_EQ(size.top, 0);
  EXPECT_EQ(size.right, 630);
  EXPECT_EQ(size.bottom, 465);

  first->release();
  EXPECT_EQ(plug->Views().size(), 1u);
  EXPECT_EQ(RefCountOf(static_cast<IEditController*>(plug.get())), before + 1);
  // After terminate the list is empty; the view still lets go of the plug-in.
  plug->terminate();
  EXPECT_TRUE(plug->Views().empty());
  // This view outlives terminate, and its reference must still come back: the count falls from
  // before + 1 to before.
  second->release();
  EXPECT_EQ(RefCountOf(static_cast<IEditController*>(plug.get())), before);
}

TEST(EditorView, OffscreenEditorRefusesEveryWindowType)
{
  for (bool withEditor : {false, true})
  {
    SCOPED_TRACE(withEditor);
    std::unique_ptr<ViewPlug, Releaser> plug(new ViewPlug(withEditor));
    IPlugView* view = plug->createView("editor");
    ASSERT_NE(view, nullptr);
    for (FIDString type : {kPlatformTypeHWND, kPlatformTypeNSView, kPlatformTypeHIView, kPlatformTypeUIView,
                           kPlatformTypeX11EmbedWindowID})
    {
      EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse) << type;
      // Only a non-null address to pass as the parent; no window exists behind it.
      int parent = 0;
      EXPECT_EQ(view->attached(&parent, type), kResultFalse) << type;
    }
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);
    // Removing a view that never attached succeeds, yet sends no closing notice because no opening
    // was sent.
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(plug->mOpened, 0);
    EXPECT_EQ(plug->mClosing, 0);
    ViewRect size{};
    EXPECT_EQ(view->getSize(&size), withEditor ? kResultOk : kResultFalse);
    if (withEditor)
    {
      // Packs both sides into one number, 320200 here, which is unambiguous while the height stays
      // below 1000.
      EXPECT_EQ(size.right * 1000 + size.bottom, 320 * 1000 + 200);
    }
    view->release();
  }
}

TEST(EditorView, RemovalEndsTheGestureOfADragInProgress)
{
  std::unique_ptr<ViewPlug, Releaser> plug(new ViewPlug(true));
  RecordingHandler host;
  plug->setComponentHandler(&host);
  auto* g = dynamic_cast<IGraphicsHeadless*>(plug->GetEditor());
  ASSERT_NE(g, nullptr);
  const IColor colour(255, 255, 255, 255);
  // Bound to parameter 0 and covering 0 to 100 both ways, so the press at (50, 50) lands on it.
  g->AddControl(new IKnobLineControl(plug.get(), IRECT(0, 0, 100, 100), 0, &colour, 0.0, 40.0, -2.4, 2.4));
  IPlugView* view = plug->createView("editor");
  IMouseKeys keys;
  keys.mLeftButton = true;
  g->DispatchPress(50, 50, &keys);
  g->DispatchDrag(50, 40, &keys);
  ASSERT_EQ(g->OpenGestureParam(), 0);

  // The view was never attached, but removed() must still close the gesture, or the host would be
  // left with a begin and no end.
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ(g->OpenGestureParam(), -1);
  ASSERT_FALSE(host.mCalls.empty());
  EXPECT_EQ(host.mCalls.front(), "begin 0");
  EXPECT_EQ(host.mCalls.back(), "end 0");
  // The release that follows reaches no gesture.
  const size_t calls = host.mCalls.size();
  g->DispatchRelease(50, 40, &keys);
  EXPECT_EQ(host.mCalls.size(), calls);
  view->release();
  // The handler is a local destroyed before the plug-in, so it is detached first.
  plug->setComponentHandler(nullptr);
}

TEST(EditorView, OnlyARequestedResizeReachesTheCore)
{
  std::unique_ptr<ViewPlug, Releaser> plug(new ViewPlug(true));
  IPlugView* view = plug->createView("editor");
  RecordingFrame frame;
  view->setFrame(&frame);

  // A size the host picks itself changes the view's rect but isn't passed on as EditorResized.
  ViewRect host{0, 0, 400, 300};
  EXPECT_EQ(view->onSize(&host), kResultOk);
  EXPECT_EQ(plug->mResized, 0);
  EXPECT_EQ(static_cast<IFxVST3View*>(view)->getRect().right, 400);

  plug->RequestEditorSize(500, 250);
  ASSERT_EQ(frame.mCalls, 1);
  EXPECT_EQ(frame.mView, view);
  EXPECT_EQ(frame.mRect.right, 500);
  EXPECT_EQ(frame.mRect.bottom, 250);
  ViewRect answer{0, 0, 500, 250};
  EXPECT_EQ(view->onSize(&answer), kResultOk);
  // The first onSize uses up the pending request, so the same size sent again leaves mResized at
  // 1.
  EXPECT_EQ(view->onSize(&answer), kResultOk);
  EXPECT_EQ(plug->mResized, 1);

  view->setFrame(nullptr);
  view->release();
}

} // namespace
