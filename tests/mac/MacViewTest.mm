// The plug-in's editor in a Cocoa window: its view, the timer's redraw,
// mouse, wheel and key events sent through the window, closing in both
// orders and the screen copy at each device scale.
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>
#include <objc/runtime.h>

#include <string>
#include <vector>

#include "sdk/draw/LICE_Bitmap.h"
#include "tests/mac/CocoaEditorFixture.h"

TEST_F(CocoaEditor, OpensInTheHostViewAndRedrawsOnItsTimer)
{
  EXPECT_EQ([mView superview], mHostView);
  EXPECT_TRUE(NSEqualRects([mView frame], NSMakeRect(0, 0, 630, H)));
  EXPECT_EQ(mGraphics->GetPlatformView(), (void*)mView);
  EXPECT_TRUE(mGraphics->HasOpenWindow());
  EXPECT_STREQ(mGraphics->GetBackendName(), "Cocoa GUI");
  EXPECT_TRUE([mView isOpaque]);
  EXPECT_EQ([mWindow firstResponder], mView);
  ASSERT_NE(mView->mTimer, nil);
  EXPECT_DOUBLE_EQ([mView->mTimer timeInterval], 0.04);

  const int before = mProbe->mRenders;
  mProbe->MarkChanged(false);
  RunLoopFor(0.3);
  EXPECT_GT(mProbe->mRenders, before);

  // The timer keeps firing while a modal panel or a menu tracks the mouse.
  for (NSString* mode : {NSModalPanelRunLoopMode, NSEventTrackingRunLoopMode})
  {
    const int renders = mProbe->mRenders;
    mProbe->MarkChanged(false);
    RunLoopFor(0.2, mode);
    [mView displayIfNeeded];
    EXPECT_GT(mProbe->mRenders, renders) << [mode UTF8String];
  }
}

TEST_F(CocoaEditor, MouseEventsReachControlsWithTheirButtonsAndModifiers)
{
  struct Step
  {
    NSEventType mType;
    NSUInteger mMods;
    int mClicks;
  };
  struct Case
  {
    const char* mName;
    std::vector<Step> mSteps;
    std::vector<std::string> mLog;
  };
  const int x = 510, y = 400;
  const Case cases[] = {
      {"click", {{NSLeftMouseDown, 0, 1}, {NSLeftMouseUp, 0, 1}}, {"press 510 400 L", "release 510 400 L"}},
      {"command click is a right click too",
       {{NSLeftMouseDown, NSCommandKeyMask, 1}, {NSLeftMouseUp, NSCommandKeyMask, 1}},
       {"press 510 400 LR", "release 510 400 LR"}},
      {"modifiers",
       {{NSLeftMouseDown, NSShiftKeyMask | NSControlKeyMask | NSAlternateKeyMask, 1}, {NSLeftMouseUp, 0, 1}},
       {"press 510 400 LSCA", "release 510 400 L"}},
      {"double and triple click",
       {{NSLeftMouseDown, 0, 1}, {NSLeftMouseUp, 0, 1}, {NSLeftMouseDown, 0, 2}, {NSLeftMouseUp, 0, 2},
        {NSLeftMouseDown, 0, 3}, {NSLeftMouseUp, 0, 3}},
       {"press 510 400 L", "release 510 400 L", "double 510 400 L", "release 510 400 L", "double 510 400 L",
        "release 510 400 L"}},
      {"right button never doubles",
       {{NSRightMouseDown, NSShiftKeyMask, 1}, {NSRightMouseUp, 0, 1}, {NSRightMouseDown, 0, 2},
        {NSRightMouseUp, 0, 2}},
       {"press 510 400 RS", "release 510 400 R", "press 510 400 R", "release 510 400 R"}},
      {"drag", {{NSLeftMouseDown, 0, 1}, {NSLeftMouseDragged, 0, 1}, {NSLeftMouseUp, 0, 1}},
       {"press 510 400 L", "drag 510 395 L", "release 510 400 L"}},
      {"right drag", {{NSRightMouseDown, 0, 1}, {NSRightMouseDragged, 0, 1}, {NSRightMouseUp, 0, 1}},
       {"press 510 400 R", "drag 510 395 R", "release 510 400 R"}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName);
    mProbe->mLog.clear();
    for (const Step& s : c.mSteps)
    {
      const bool drag = s.mType == NSLeftMouseDragged || s.mType == NSRightMouseDragged;
      Mouse(s.mType, x, drag ? y - 5 : y, s.mMods, s.mClicks);
    }
    EXPECT_EQ(mProbe->mLog, c.mLog);
  }
  EXPECT_EQ(mView->mPrevX, x);
  EXPECT_EQ(mView->mPrevY, y);
}

TEST_F(CocoaEditor, WheelTurnsByWholeStepsTowardZero)
{
  struct Case
  {
    double mDelta;
    const char* mLog;
  };
  for (const Case& c : {Case{1.0, "wheel 505 420 L 1"}, Case{2.7, "wheel 505 420 L 2"}, Case{-1.5, "wheel 505 420 L -1"},
                        Case{0.4, "wheel 505 420 L 0"}})
  {
    mProbe->mLog.clear();
    Send(WheelEventAt(mWindow, 505, 420, H, c.mDelta));
    ASSERT_EQ(mProbe->mLog.size(), 1u) << c.mDelta;
    EXPECT_EQ(mProbe->mLog[0], c.mLog);
  }
}

TEST_F(CocoaEditor, KeysGoToTheControlUnderThePointerOrOnToTheHost)
{
  Mouse(NSMouseMoved, 520, 410);
  struct Case
  {
    unsigned short mCode;
    NSString* mChars;
    const char* mLog; // what the control saw, "" for nothing
    int mPassedOn;
  };
  const Case cases[] = {
      {126, @"x", "key 1", 0},     // taken by the control
      {0, @"a", "key 15", 1},      // offered, refused, passed on
      {0, @"\u00e9", "", 1},       // outside the table: passed on unseen
      {0, @"ab", "", 0},           // two characters: dropped
      {0, @"", "", 0},             // none: dropped
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE([c.mChars UTF8String]);
    mProbe->mLog.clear();
    const int seen = mHostView->mKeysSeen;
    [mView keyDown:KeyEvent(mWindow, c.mCode, c.mChars)];
    EXPECT_EQ(mProbe->mLog.empty() ? std::string() : mProbe->mLog[0], c.mLog);
    EXPECT_EQ(mHostView->mKeysSeen - seen, c.mPassedOn);
  }
  // Through the window too: the view is its first responder.
  mProbe->mLog.clear();
  Send(KeyEvent(mWindow, 126, @"x"));
  EXPECT_EQ(mProbe->mLog, std::vector<std::string>{"key 1"});
}

TEST_F(CocoaEditor, DraggingAKnobIsOneBalancedEditForTheHost)
{
  // The dry/wet knob's image sits at (40, 97), 57 pixels wide.
  const int x = 68, y = 125;
  Mouse(NSLeftMouseDown, x, y);
  for (int i = 1; i <= 5; ++i)
    Mouse(NSLeftMouseDragged, x, y - 6 * i);
  Mouse(NSLeftMouseUp, x, y - 30);
  const std::string id = std::to_string(kDryWet);
  ASSERT_GE(mHandler.mCalls.size(), 3u);
  EXPECT_EQ(mHandler.mCalls.front(), "begin " + id);
  EXPECT_EQ(mHandler.mCalls.back(), "end " + id);
  double last = -1;
  for (size_t i = 1; i + 1 < mHandler.mCalls.size(); ++i)
  {
    const std::string& call = mHandler.mCalls[i];
    ASSERT_EQ(call.rfind("inform " + id + " ", 0), 0u) << call;
    const double value = std::stod(call.substr(call.rfind(' ') + 1));
    EXPECT_GT(value, last);
    last = value;
  }
}

TEST_F(CocoaEditor, HostRemovingTheViewFirstClosesTheEditorOnce)
{
  [mView retain];
  [mView removeFromSuperview];
  EXPECT_FALSE(mGraphics->HasOpenWindow());
  EXPECT_EQ(mView->mGraphics, nullptr);
  EXPECT_EQ(mView->mTimer, nil);
  EXPECT_EQ([mView superview], nil);
  EXPECT_FALSE([mView isOpaque]);
  mGraphics->ClosePlugWindow();

  // Events after the close change nothing; keys go on unhandled.
  mProbe->mLog.clear();
  [mView mouseDown:MouseEventAt(mWindow, NSLeftMouseDown, 510, 400, H)];
  [mView scrollWheel:WheelEventAt(mWindow, 510, 400, H, 1)];
  [mView onTimer:nil];
  EXPECT_TRUE(mProbe->mLog.empty());
  EXPECT_EQ([[mView view:mView stringForToolTip:0 point:NSZeroPoint userData:NULL] length], 0u);
  [mView release];
}

TEST_F(CocoaEditor, WrapperClosingFirstTakesTheViewOutOfTheHost)
{
  [mView retain];
  mGraphics->ClosePlugWindow();
  EXPECT_EQ([[mHostView subviews] count], 0u);
  EXPECT_EQ(mView->mGraphics, nullptr);
  EXPECT_EQ(mView->mTimer, nil);
  EXPECT_FALSE(mGraphics->HasOpenWindow());
  EXPECT_EQ(mGraphics->GetPlatformView(), nullptr);
  [mView removeFromSuperview];
  [mView release];

  // Open again in the same host view: a fresh view.
  void* again = mGraphics->OpenPlugWindow(mHostView);
  EXPECT_NE(again, nullptr);
  EXPECT_EQ([[mHostView subviews] count], 1u);
}

TEST_F(CocoaEditor, CarbonHostWindowGetsABorderlessChildAndDetachingLetsTheChildGo)
{
  mGraphics->ClosePlugWindow();
  NSWindow* carbon = MakeHostWindow(800, 500);
  NativeWindowRef ref(carbon);
  mGraphics->AttachToHostWindow(ref.Ref());
  RunLoopFor(0.2);
  NSWindow* host = mGraphics->mHostWindow;
  ASSERT_NE(host, nil);
  ASSERT_EQ([[host childWindows] count], 1u);
  NSWindow* child = [[host childWindows] objectAtIndex:0];
  EXPECT_STREQ(object_getClassName(child), "CustomCocoaWindow_vTarvikHalvane_vst3");
  EXPECT_TRUE([child canBecomeKeyWindow]);
  EXPECT_EQ([child styleMask], 0u);
  // Centred over the wider host, along its bottom edge.
  const NSRect frame = [host frame];
  EXPECT_TRUE(NSEqualRects([child frame], NSMakeRect(frame.origin.x + 85, frame.origin.y, 630, H)));
  EXPECT_EQ([(NSView*)mGraphics->GetPlatformView() superview], [child contentView]);
  EXPECT_TRUE([child isVisible]);

  const NSInteger childNumber = [child windowNumber];
  mGraphics->DetachFromHostWindow();
  RunLoopFor(0.2);
  EXPECT_FALSE(mGraphics->HasOpenWindow());
  EXPECT_EQ(mGraphics->mHostWindow, nullptr);
  // The child is closed and nothing holds it; the host's window stays.
  EXPECT_EQ([NSApp windowWithWindowNumber:childNumber], nil);
  EXPECT_TRUE(XWindowsOnDisplay().count(ref.XWindow()));
  [carbon release];
}

TEST_F(CocoaEditor, HighResolutionScreensGetEveryPixelFourTimes)
{
  mGraphics->MarkAllControlsChanged();
  const ReadBack normal = ReadBackView(mView);
  ASSERT_EQ(normal.mWidth, 630);
  ASSERT_EQ(normal.mHeight, H);
  struct Case
  {
    double mScale;
    int mWidth, mSpan;
  };
  CGStandInRecordDrawnImages(true);
  for (const Case& c : {Case{1.0, 630, 630}, Case{1.9, 630, 630}, Case{2.0, 1260, 1260}})
  {
    SCOPED_TRACE(c.mScale);
    CGStandInSetDeviceScale(c.mScale);
    const ReadBack picture = ReadBackView(mView);
    const IScreenImage& image = mGraphics->LastScreenImage();
    EXPECT_EQ(image.mWidth, c.mWidth);
    EXPECT_EQ(image.mRowSpan, c.mSpan);
    EXPECT_EQ(image.mHeight, c.mWidth == 630 ? H : 2 * H);
    int differ = 0;
    for (size_t i = 0; i < picture.mPixels.size(); ++i)
      differ += !(picture.mPixels[i] == normal.mPixels[i]);
    EXPECT_EQ(differ, 0);

    // The image handed to the context, pixel for pixel: at 2 each canvas
    // pixel is a square of four, and the whole fills the editor's points.
    const CGStandInDrawnImage& drawn = CGStandInLastDrawnImage();
    const int k = c.mWidth / 630;
    ASSERT_EQ(drawn.mWidth, size_t(c.mWidth));
    ASSERT_EQ(drawn.mHeight, size_t(k * H));
    EXPECT_EQ(drawn.mRect.size.width, 630);
    EXPECT_EQ(drawn.mRect.size.height, H);
    LICE_SysBitmap* canvas = mGraphics->Canvas();
    int wrong = 0;
    for (int y = 0; y < k * H; ++y)
      for (int x = 0; x < c.mWidth; ++x)
      {
        const IColor want = UnpackColor(canvas->GetBits()[(y / k) * canvas->GetRowSpan() + x / k]);
        const unsigned char* got = &drawn.mRgba[(size_t(y) * drawn.mWidth + size_t(x)) * 4];
        wrong += got[0] != want.mRed || got[1] != want.mGreen || got[2] != want.mBlue;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(CocoaEditor, PointerHidesOnceAndComesBackWhereItWas)
{
  // Away from the editor's window, and far from the screen's middle row,
  // where a missing flip would go unseen; put back for the panels after.
  const NSPoint before = [NSEvent mouseLocation];
  MovePointerTo(NSMakePoint(40, 700));
  const int screenHeight = (int)[[NSScreen mainScreen] frame].size.height;
  CGStandInCursorLog& log = CGStandInCursor();
  const CGStandInCursorLog start = log;
  mGraphics->RestorePointer();
  EXPECT_EQ(log.mShows, start.mShows);
  mGraphics->HidePointer();
  mGraphics->HidePointer();
  EXPECT_EQ(log.mHides, start.mHides + 1);
  EXPECT_TRUE(mGraphics->mPointerHidden);
  // Saved in global coordinates with the origin at the top left.
  EXPECT_EQ(mGraphics->mSavedPointerX, 40);
  EXPECT_EQ(mGraphics->mSavedPointerY, screenHeight - 700);
  mGraphics->RestorePointer();
  mGraphics->RestorePointer();
  EXPECT_EQ(log.mShows, start.mShows + 1);
  EXPECT_EQ(log.mMoves, start.mMoves + 1);
  EXPECT_EQ(log.mLastMove.x, 40);
  EXPECT_EQ(log.mLastMove.y, screenHeight - 700);
  EXPECT_FALSE(mGraphics->mPointerHidden);
  MovePointerTo(before);
}
