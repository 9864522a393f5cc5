/*
 * Walks one CPluginView through its life: created with a rectangle, attached, resized, removed and
 * finally destroyed by its last release. A derived view counts the attach and remove hooks and
 * reports its own destruction.
 */
#include <gtest/gtest.h>

#include "sdk/vst3/helpers/PluginView.h"

using namespace vst3;

namespace {

struct View : CPluginView
{
  using CPluginView::CPluginView;
  int attachedCalls = 0, removedCalls = 0;
  // Points to a flag outside the view, because the view's own members cannot be read after the
  // final release.
  bool* destroyed = nullptr;
  ~View() override
  {
    if (destroyed)
      *destroyed = true;
  }
  void attachedToParent() override { ++attachedCalls; }
  void removedFromParent() override { ++removedCalls; }
};

TEST(PluginView, KeepsRectangleParentAndFrame)
{
  ViewRect start{0, 0, 630, 465};
  auto* view = new View(&start);
  bool destroyed = false;
  view->destroyed = &destroyed;

  ViewRect r{};
  ASSERT_EQ(view->getSize(&r), kResultOk);
  EXPECT_EQ(r.getWidth(), 630);
  EXPECT_EQ(r.getHeight(), 465);
  EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);

  // Any address will do as a parent window: the test only checks that the same pointer comes back.
  int parent = 0;
  EXPECT_EQ(view->attached(&parent, kPlatformTypeHWND), kResultOk);
  EXPECT_TRUE(view->isAttached());
  EXPECT_EQ(view->getSystemWindow(), &parent);
  EXPECT_EQ(view->attachedCalls, 1);
  ViewRect bigger{10, 20, 110, 220};
  EXPECT_EQ(view->onSize(&bigger), kResultOk);
  EXPECT_EQ(view->getRect().left, 10);
  // A null rectangle is accepted but changes nothing, so bottom is still 220.
  EXPECT_EQ(view->onSize(nullptr), kResultOk);
  EXPECT_EQ(view->getRect().bottom, 220);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_FALSE(view->isAttached());
  EXPECT_EQ(view->removedCalls, 1);

  // Defaults of the base class, as View overrides none of these.
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kNotImplemented);
  EXPECT_EQ(view->canResize(), kResultFalse);
  EXPECT_EQ(view->setFrame(nullptr), kResultOk);
  EXPECT_EQ(view->getFrame(), nullptr);

  void* obj = nullptr;
  ASSERT_EQ(view->queryInterface(IPlugView::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IPlugView*>(view));
  EXPECT_EQ(view->release(), 1u);
  // A refused query must not add a reference, otherwise the release below would not reach 0.
  EXPECT_EQ(view->queryInterface(IPlugFrame::iid, &obj), kNoInterface);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(view->release(), 0u);
  EXPECT_TRUE(destroyed);
}

} // namespace
