// The built bundle as a Mac host uses it: bundle entry, factory, the edit
// controller's view in the host's NSView, and the picture the view shows.
#import <AppKit/AppKit.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_Png.h"
#include "sdk/vst3/EditController.h"
#include "sdk/vst3/Factory.h"
#include "sdk/vst3/PlugView.h"
#include "sdk/vst3/helpers/HostApplication.h"
#include "tests/mac/MacTestSupport.h"

using namespace vst3;

namespace
{
using BundleEntryFn = bool (*)(void*);
using BundleExitFn = bool (*)();

class LoadedBundle
{
public:
  LoadedBundle()
  {
    mBundle = [NSBundle bundleWithPath:@HALVANE_MAC_BUNDLE];
    mHandle = dlopen(HALVANE_MAC_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!mHandle)
      return;
    auto entry = reinterpret_cast<BundleEntryFn>(dlsym(mHandle, "bundleEntry"));
    mExit = reinterpret_cast<BundleExitFn>(dlsym(mHandle, "bundleExit"));
    auto getFactory = reinterpret_cast<GetFactoryProc>(dlsym(mHandle, "GetPluginFactory"));
    if (entry && mExit && getFactory && entry(mBundle))
      mFactory = getFactory();
  }
  ~LoadedBundle()
  {
    if (mFactory)
      mFactory->release();
    if (mExit)
      EXPECT_TRUE(mExit());
    // The module stays mapped (its Objective-C classes cannot go).
    if (mHandle)
      dlclose(mHandle);
  }

  NSBundle* mBundle = nil;
  void* mHandle = nullptr;
  BundleExitFn mExit = nullptr;
  IPluginFactory* mFactory = nullptr;
};

// The text boxes: the knob values, captions, room display, preset field.
const IRECT kTextAreas[] = {
    {146, 430, 203, 465}, {237, 430, 294, 465}, {326, 430, 383, 465}, {414, 430, 471, 465},
    {40, 144, 97, 175},   {40, 234, 97, 265},   {40, 328, 97, 359},   {495, 338, 620, 357},
    {262, 161, 422, 269}, {171, 102, 441, 128}, {33, 420, 109, 453},
};
} // namespace

TEST(MacBundle, HostsTheEditorInAnNSViewAndShowsTheHeadlessPicture)
{
  LoadedBundle module;
  ASSERT_NE(module.mBundle, nil);
  ASSERT_NE(module.mHandle, nullptr) << dlerror();
  ASSERT_NE(module.mFactory, nullptr);
  EXPECT_STREQ([[module.mBundle bundleIdentifier] UTF8String], "com.Tarvik.vst3.TarvikHalvane");

  PClassInfo info;
  ASSERT_EQ(module.mFactory->getClassInfo(0, &info), kResultOk);
  const unsigned char cid[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E, 'T', 'k', 'v', 'r', 'T', 'k', 'h', 'v'};
  EXPECT_EQ(std::memcmp(info.cid, cid, 16), 0);

  IEditController* controller = nullptr;
  ASSERT_EQ(module.mFactory->createInstance(info.cid, IEditController::iid, reinterpret_cast<void**>(&controller)),
            kResultOk);
  HostApplication host("Halvane Mac Test");
  ASSERT_EQ(controller->initialize(&host), kResultOk);
  IPlugView* view = controller->createView("editor");
  ASSERT_NE(view, nullptr);

  struct TypeCase
  {
    FIDString mType;
    tresult mSupported;
  };
  for (const TypeCase& c : {TypeCase{kPlatformTypeNSView, kResultTrue}, TypeCase{kPlatformTypeHIView, kResultTrue},
                            TypeCase{kPlatformTypeHWND, kResultFalse}, TypeCase{"nsview", kResultFalse}})
    EXPECT_EQ(view->isPlatformTypeSupported(c.mType), c.mSupported) << c.mType;

  NSWindow* window = MakeHostWindow(630, 465);
  NSView* parent = [window contentView];

  // Accepted without a window path: nothing is placed in the parent.
  EXPECT_EQ(view->attached(parent, kPlatformTypeHIView), kResultOk);
  EXPECT_EQ([[parent subviews] count], 0u);
  view->removed();
  EXPECT_EQ(view->attached(parent, kPlatformTypeHWND), kResultFalse);
  EXPECT_EQ([[parent subviews] count], 0u);

  ASSERT_EQ(view->attached(parent, kPlatformTypeNSView), kResultOk);
  ASSERT_EQ([[parent subviews] count], 1u);
  NSView* editor = [[parent subviews] objectAtIndex:0];
  EXPECT_STREQ([NSStringFromClass([editor class]) UTF8String], "IGraphicsCocoa_vTarvikHalvane_vst3");
  ViewRect size{};
  EXPECT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.right - size.left, 630);
  EXPECT_EQ(size.bottom - size.top, 465);
  RunLoopFor(0.2);

  const ReadBack picture = ReadBackView(editor);
  EXPECT_TRUE(WritePng(picture, HALVANE_COCOA_PICTURE));
  LICE_IBitmap* headless = LICE_LoadPNG(HALVANE_HEADLESS_PICTURE);
  ASSERT_NE(headless, nullptr) << HALVANE_HEADLESS_PICTURE;
  ASSERT_EQ(picture.mWidth, headless->GetWidth());
  ASSERT_EQ(picture.mHeight, headless->GetHeight());
  // Inside the text boxes the view must show text: pixels the bare background lacks.
  LICE_IBitmap* background = LICE_LoadPNG(HALVANE_MAC_BUNDLE "/Contents/Resources/bkg-vardole.png");
  ASSERT_NE(background, nullptr);
  int outside = 0;
  int inkInside = 0;
  IRECT where;
  for (int y = 0; y < picture.mHeight; ++y)
    for (int x = 0; x < picture.mWidth; ++x)
    {
      IColor want = UnpackColor(headless->GetBits()[y * headless->GetRowSpan() + x]);
      want.mAlpha = 255;
      bool text = false;
      for (const IRECT& r : kTextAreas)
        text = text || (x >= r.mLeft && x < r.mRight && y >= r.mTop && y < r.mBottom);
      if (!text && !(picture.At(x, y) == want))
      {
        ++outside;
        where = where.Union(IRECT(x, y, x + 1, y + 1));
      }
      else
        inkInside += !(picture.At(x, y) == UnpackColor(background->GetBits()[y * background->GetRowSpan() + x]));
    }
  delete headless;
  delete background;
  EXPECT_EQ(outside, 0) << "within " << where.mLeft << "," << where.mTop << " - " << where.mRight << "," << where.mBottom;
  EXPECT_GT(inkInside, 0);

  // The host takes its view away first, then tells the plug-in view.
  [editor removeFromSuperview];
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ([[parent subviews] count], 0u);

  // Attached again and removed the usual way.
  ASSERT_EQ(view->attached(parent, kPlatformTypeNSView), kResultOk);
  EXPECT_EQ([[parent subviews] count], 1u);
  EXPECT_EQ(view->removed(), kResultOk);
  EXPECT_EQ([[parent subviews] count], 0u);

  view->release();
  controller->terminate();
  controller->release();
  [window close];
  [window release];
}
