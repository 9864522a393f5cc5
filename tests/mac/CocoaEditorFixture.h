/*
 * Opens a plug-in's editor in a real window for each test and turns native events into text that
 * can be compared. Mouse builds an event and Send passes it through the window, which routes it to
 * the editor view; the editor then calls the probe, whose handlers append to mLog. SetUp adds the
 * probe before opening the view, and TearDown closes the editor before the window and the plug-in
 * go.
 */
#pragma once
// One plug-in with its Cocoa editor open in a host window, a probe control
// that logs what the editor hands it, and the host's record of edits.
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mac/IGraphicsCocoa.h"
#include "mac/IGraphicsMac.h"
#include "sdk/cg/CoreGraphics.h"
#include "tests/mac/MacTestSupport.h"
#include "tests/plugin/PluginTestSupport.h"

// Logs what the editor hands it; takes the up-arrow key only.
class ProbeControl : public IControl
{
public:
  ProbeControl(IFxBase* plug, const IRECT& r) : IControl(plug, r) {}

  // Gives one letter per held key in the fixed order L, R, S, C, A, so left button with Shift is
  // \"LS\" and nothing held is an empty string.
  static std::string Keys(const IMouseKeys* k)
  {
    std::string s;
    s += k->mLeftButton ? "L" : "";
    s += k->mRightButton ? "R" : "";
    s += k->mShift ? "S" : "";
    s += k->mControl ? "C" : "";
    s += k->mAlt ? "A" : "";
    return s;
  }
  void Log(const char* what, int x, int y, const IMouseKeys* k, const std::string& extra = "")
  {
    // With no keys held the space after y stays: a wheel step of 1 at (510, 390) logs \"wheel 510
    // 390  1\" with two spaces.
    mLog.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + " " + Keys(k) + extra);
  }
  void OnPress(int x, int y, const IMouseKeys* k) override { Log("press", x, y, k); }
  void OnRelease(int x, int y, const IMouseKeys* k) override { Log("release", x, y, k); }
  void OnDrag(int x, int y, int, int, const IMouseKeys* k) override { Log("drag", x, y, k); }
  void OnDoubleClick(int x, int y, const IMouseKeys* k) override { Log("double", x, y, k); }
  void OnWheel(int x, int y, const IMouseKeys* k, int d) override { Log("wheel", x, y, k, " " + std::to_string(d)); }
  bool OnKeyPress(int, int, IKeyCode key) override
  {
    // Refused keys are logged too, so a test can see a key offered here and then passed on.
    mLog.push_back("key " + std::to_string(key));
    return key == kKeyUp;
  }
  bool Render(IGraphics*) override
  {
    ++mRenders;
    return true;
  }

  std::vector<std::string> mLog;
  int mRenders = 0;
};

inline const IRECT kProbeRect(500, 380, 620, 450);
// Both the window's content height and the height given to MouseEventAt; the two must agree for y
// to land where a test means.
inline constexpr int H = 465;

class CocoaEditor : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mPlug = MakePlug();
    mPlug->setComponentHandler(&mHandler);
    mGraphics = dynamic_cast<IGraphicsMac*>(mPlug->GetGraphics());
    ASSERT_NE(mGraphics, nullptr);
    mProbe = new ProbeControl(mPlug.get(), kProbeRect);
    mGraphics->AddControl(mProbe);
    mWindow = MakeHostWindow(630, H);
    mHostView = (KeyRecordingView*)[mWindow contentView];
    mView = (IGraphicsCocoa_vTarvikHalvane_vst3*)mGraphics->OpenPlugWindow(mHostView);
    ASSERT_NE(mView, nil);
    // Lets the run loop handle the window's pending events before the test sends its own.
    RunLoopFor(0.1);
  }

  void TearDown() override
  {
    // These settings outlive the fixture, so they are put back for the next test.
    CGStandInSetDeviceScale(1.0);
    CGStandInRecordDrawnImages(false);
    // TearDown also runs after a failed assertion in SetUp, when mGraphics may still be null.
    if (mGraphics)
      mGraphics->ClosePlugWindow();
    [mWindow close];
    [mWindow release];
    mPlug.reset();
  }

  void Send(NSEvent* event) { [mWindow sendEvent:event]; }
  void Mouse(NSEventType type, int x, int y, NSUInteger mods = 0, int clicks = 1)
  {
    Send(MouseEventAt(mWindow, type, x, y, H, mods, clicks));
  }

  RecordingHandler mHandler;
  PlugPtr mPlug;
  IGraphicsMac* mGraphics = nullptr;
  ProbeControl* mProbe = nullptr;
  NSWindow* mWindow = nil;
  KeyRecordingView* mHostView = nil;
  IGraphicsCocoa_vTarvikHalvane_vst3* mView = nil;
};

