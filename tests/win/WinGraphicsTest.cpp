// IGraphicsWin in a real window of this process, driven by window messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/graphics/GraphicsTestSupport.h"
#include "tests/win/WinTestWindow.h"
#include "win/IGraphicsWin.h"

namespace
{
// Tick puts this id in the wParam of WM_TIMER, so it has to match the id by which the editor knows
// its redraw timer.
constexpr int kRedrawTimer = 2;

// Packs x into the low word and y into the high word. Button and move messages read the pair as
// client coordinates, WM_MOUSEWHEEL as screen coordinates.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }


// Holds one plug-in, one host window and at most one editor per test. Who deletes the editor
// depends on mBound, so a test that calls BindEditor itself must set the flag as Open does.
class WinEditor : public ::testing::Test
{
protected:
  void SetUp() override { mHost = wintest::CreateHostWindow(); }

  // Runs after each test and also from Restart, so it puts every pointer and flag back to its
  // starting state. The editor goes before the host window, which is the parent of its window.
  // mLog keeps its lines.
  void TearDown() override
  {
    // A bound editor goes with its plug-in and closes its window then.
    if (!mBound)
      delete mEditor;
    // Comes after the delete above because an unbound editor was built with a raw pointer to this
    // plug-in.
    mPlug.reset();
    mEditor = nullptr;
    mControl = nullptr;
    mBound = false;
    DestroyWindow(mHost);
    // Dispatches what the destroyed windows left in the queue, so that it does not run into the
    // next test or the next host window.
    wintest::Pump(10);
  }

  // Gives a test a second fresh start within its body. The plug-in has to be made again here,
  // because its member initialiser runs only once per fixture object.
  void Restart()
  {
    TearDown();
    mPlug = std::make_unique<GraphicsPlug>();
    mHost = wintest::CreateHostWindow();
  }

  // An editor of 300 x 200 with one recording control bound to parameter 0
  // at (10, 10, 110, 60), opened in the host window.
  void Open(bool withControl = true, bool bind = true)
  {
    mEditor = new IGraphicsWin(mPlug.get(), 300, 200);
    if (withControl)
    {
      // The control writes its calls into mLog through the pointer. The fixture never deletes it:
      // AddControl hands it to the editor, and mControl is only a way to reach it.
      mControl = new RecControl(mPlug.get(), IRECT(10, 10, 110, 60), 0, kColourRed, &mLog);
      mEditor->AddControl(mControl);
    }
    if (bind)
    {
      // From here on the plug-in owns the editor, and mBound tells TearDown not to delete it a
      // second time.
      mPlug->BindEditor(mEditor);
      mBound = true;
    }
    mWindow = static_cast<HWND>(mEditor->OpenPlugWindow(mHost));
    ASSERT_NE(mWindow, nullptr);
  }

  // SendMessageA returns only once the window procedure has run, so the effects of the tick can be
  // checked on the next line without waiting for the real timer.
  void Tick() { SendMessageA(mWindow, WM_TIMER, kRedrawTimer, 0); }

  // Parameter 0 at 50, an entry for it over the control, typed into as a
  // user does (in place of the selected "50"): the entry, or null.
  HWND OpenEntryAndType(const char* typed)
  {
    IParam* param = mPlug->GetParam(0);
    // Each entry starts from 50, so a test can tell dropped text (still 50) from applied text,
    // whatever an earlier case left in the parameter.
    param->Set(50);
    mEditor->UpdateControlsForParam(0, 50, false);
    mEditor->BeginTextEntry(mControl, &mControl->mTextSpec, &mControl->mBounds, "50", param);
    HWND entry = mEditor->EntryWindow();
    if (!entry)
      return nullptr;
    // A key message that is sent rather than posted never passes TranslateMessage and makes no
    // character. Delete therefore only clears the selection, and the typed characters follow as
    // WM_CHAR. The cast to unsigned char below keeps codes above 127 from being sign-extended.
    SendMessageA(entry, WM_KEYDOWN, VK_DELETE, 0);
    for (const char* p = typed; *p; ++p)
      SendMessageA(entry, WM_CHAR, static_cast<unsigned char>(*p), 0);
    return entry;
  }

  // Picks the log lines that start with "press", in order; rfind with position 0 can match at the
  // start only. Drags, releases and wheel turns are left out.
  std::vector<std::string> Presses() const
  {
    std::vector<std::string> out;
    for (const std::string& s : mLog)
      if (s.rfind("press", 0) == 0)
        out.push_back(s);
    return out;
  }

  std::unique_ptr<GraphicsPlug> mPlug = std::make_unique<GraphicsPlug>();
  IGraphicsWin* mEditor = nullptr;
  RecControl* mControl = nullptr;
  // One log for all the recording controls of a test, so the order of calls across controls shows
  // too. Controls hold its address, so it must outlive the editor; TearDown sees to that.
  std::vector<std::string> mLog;
  HWND mHost = nullptr;
  HWND mWindow = nullptr;
  bool mBound = false;
};

// Windows keeps producing WM_PAINT for as long as the update region is not empty. A paint handler
// that returns early without validating the region would be called again without end, which is why
// both early ways out are tried.
TEST_F(WinEditor, PaintWithNothingToDrawEmptiesTheUpdateRegion)
{
  struct Case
  {
    const char* mName;
    bool mWithControl;
    bool mBind;
  };
  for (const Case& c : {Case{"no controls", false, true}, Case{"no canvas", true, false}})
  {
    SCOPED_TRACE(c.mName);
    Open(c.mWithControl, c.mBind);
    InvalidateRect(mWindow, nullptr, FALSE);
    UpdateWindow(mWindow);
    RECT left;
    // GetUpdateRect answers zero for an empty region. The peek below checks the same from the
    // queue's side and leaves any message where it is.
    EXPECT_FALSE(GetUpdateRect(mWindow, &left, FALSE));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, mWindow, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    // The next case opens another editor, so this one has to be gone first. After the last case
    // the fixture is left with no editor, which TearDown accepts since deleting null does nothing.
    Restart();
  }
}

TEST_F(WinEditor, PressDragReleaseMakesOneBalancedGesture)
{
  Open();
  SendMessageA(mWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  EXPECT_EQ(GetCapture(), mWindow);
  // Drag distances count from the previous point, not from the press: 20 to 30 and then 30 to 40
  // are logged as 10,0 each.
  SendMessageA(mWindow, WM_MOUSEMOVE, MK_LBUTTON, At(30, 20));
  SendMessageA(mWindow, WM_MOUSEMOVE, MK_LBUTTON, At(40, 20));
  SendMessageA(mWindow, WM_LBUTTONUP, 0, At(40, 20));
  EXPECT_EQ(GetCapture(), nullptr);
  // The host must hear the gesture open before any value and close after the last one; a host that
  // records automation relies on that pairing.
  const std::vector<std::string> calls = mPlug->HostCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "begin 0");
  EXPECT_EQ(calls.back(), "end 0");
  EXPECT_TRUE(GesturesBalanced(calls));
  EXPECT_EQ(mLog, (std::vector<std::string>{"press 20,20", "drag 30,20 10,0", "drag 40,20 10,0", "release 40,20"}));
}

TEST_F(WinEditor, EveryReleaseOfADoubleClickFollowsItsOwnPress)
{
  // Opened without the usual control, because that one is bound to parameter 0.
  Open(false);
  // Unbound, so a right press reaches the control rather than the host's menu.
  mControl = new RecControl(mPlug.get(), IRECT(10, 10, 110, 60), -1, kColourRed, &mLog);
  mEditor->AddControl(mControl);
  struct Case
  {
    const char* mName;
    UINT mDown;
    WPARAM mButton;
  };
  for (const Case& c : {Case{"right", WM_RBUTTONDOWN, MK_RBUTTON}, Case{"middle", WM_MBUTTONDOWN, MK_MBUTTON}})
  {
    mLog.clear();
    // The messages of a button are numbered in a row: down, up, double click. For the right button
    // these are 0x204, 0x205 and 0x206, and the middle button follows at 0x207.
    const UINT up = c.mDown + 1, second = c.mDown + 2;
    // Windows sends a double click as down, up, double click, up, so the second press arrives as a
    // different message. If it were not treated as a press, the second release would stand alone
    // in the log.
    for (UINT msg : {c.mDown, up, second, up})
      SendMessageA(mWindow, msg, msg == up ? 0 : c.mButton, At(20, 20));
    EXPECT_EQ(mLog, (std::vector<std::string>{"press 20,20", "release 20,20", "press 20,20", "release 20,20"})) << c.mName;
    EXPECT_EQ(GetCapture(), nullptr) << c.mName;
  }
}

// A notch is 120 units. The delta is divided towards zero, so 60 still reaches the control but as
// 0 turns, while 240 arrives as 2.
TEST_F(WinEditor, WheelTurnsWholeNotchesAtTheWindowPosition)
{
  Open();
  RECT r;
  // Wheel messages carry screen coordinates, so the points below are offsets from the window's
  // corner on the screen. An offset of 30,30 lies inside the control.
  GetWindowRect(mWindow, &r);
  struct Case
  {
    short mDelta;
    const char* mLogged;
  };
  for (const Case& c : {Case{120, "wheel 1"}, Case{-120, "wheel -1"}, Case{60, "wheel 0"}, Case{240, "wheel 2"}})
  {
    mLog.clear();
    // The cast to WORD keeps the sign in 16 bits: -120 becomes 0xFF88 in the high word, and the
    // editor has to read it back as a signed short.
    SendMessageA(mWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.mDelta)), At(r.left + 30, r.top + 30));
    EXPECT_EQ(mLog, std::vector<std::string>{c.mLogged}) << c.mDelta;
  }
  mLog.clear();
  SendMessageA(mWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(r.left + 200, r.top + 150));
  EXPECT_TRUE(mLog.empty()) << "a wheel away from the control reaches nothing";
}

TEST_F(WinEditor, KeysTheEditorDoesNotTakeReachTheHostWindow)
{
  Open();
  struct Case
  {
    UINT mMessage;
    WPARAM mKey;
    bool mKeyTarget;
    bool mReachesHost;
  };
  // Without a key target every key goes to the host. With one, the letter and the arrow stay in
  // the editor, while F5 and the key release still go on to the host.
  const Case cases[] = {
    {WM_KEYDOWN, VK_F5, false, true},     {WM_KEYDOWN, VK_NUMPAD1, false, true}, {WM_KEYDOWN, 'A', false, true},
    {WM_KEYDOWN, 'A', true, false},       {WM_KEYDOWN, VK_UP, true, false},      {WM_KEYDOWN, VK_F5, true, true},
    {WM_KEYUP, 'A', true, true},
  };
  auto* target = new RecControl(mPlug.get(), IRECT(), -1, kColourBlue, &mLog);
  for (const Case& c : cases)
  {
    mEditor->SetKeyTarget(c.mKeyTarget ? target : nullptr);
    if (!c.mKeyTarget)
      target = new RecControl(mPlug.get(), IRECT(), -1, kColourBlue, &mLog);
    // Emptied for each case, so that a size of 1 below means the host got this key exactly once.
    // The message and key are compared as well, since they must arrive unchanged.
    wintest::HostKeys().clear();
    SendMessageA(mWindow, c.mMessage, c.mKey, 0);
    const bool reached = wintest::HostKeys().size() == 1 && wintest::HostKeys()[0].mMessage == c.mMessage &&
                         wintest::HostKeys()[0].mKey == c.mKey;
    EXPECT_EQ(reached, c.mReachesHost) << "key " << c.mKey << " target " << c.mKeyTarget;
  }
  if (mEditor->GetKeyTarget() != target)
    delete target;
}

TEST_F(WinEditor, MessagesForAWindowThatIsNotTheEditorsGoToTheDefault)
{
  Open();
  // A window of the editor's class that carries the editor without being
  // its window, as one left over from a replaced editor would.
  HWND stray = CreateWindowExA(0, "IFxWndClass", "IFx", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, mHost, nullptr,
                               nullptr, mEditor);
  ASSERT_NE(stray, nullptr);
  // The point lies on the control, so a press would be logged if the editor took messages from any
  // window that carries its pointer.
  SendMessageA(stray, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  SendMessageA(stray, WM_LBUTTONUP, 0, At(20, 20));
  EXPECT_TRUE(Presses().empty());
  DestroyWindow(stray);

  // Opening again while a window is open replaces it: the old handle is dead afterwards, and only
  // the new window may drive the controls.
  HWND old = mWindow;
  mWindow = static_cast<HWND>(mEditor->OpenPlugWindow(mHost));
  EXPECT_FALSE(IsWindow(old));
  SendMessageA(mWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
  SendMessageA(mWindow, WM_LBUTTONUP, 0, At(20, 20));
  // Exactly one press, from the new window; those sent to the stray window left no trace.
  EXPECT_EQ(Presses().size(), 1u);
}

TEST_F(WinEditor, HostDestroyingItsWindowClosesTheEditor)
{
  Open();
  // Destroying a parent destroys its child windows before the call returns, so the editor has to
  // learn of its closing from its own window's messages. ClosePlugWindow is not called here.
  DestroyWindow(mHost);
  EXPECT_FALSE(mEditor->HasOpenWindow());
  EXPECT_EQ(gOpenWindowCount, 0);
  // The old handle is no longer valid, and TearDown needs a live host window to destroy.
  mHost = wintest::CreateHostWindow();
  EXPECT_NE(mEditor->OpenPlugWindow(mHost), nullptr);
}

// Text entry: typed characters, then how the entry ends, then the tick.
TEST_F(WinEditor, TextEntryAppliesOrDropsOnTheNextTick)
{
  struct Case
  {
    const char* mName;
    // The literal with control codes is written in two parts because a hex escape takes in all the
    // hex digits after it; joined, "\x16" and "2" would read as one code.
    const char* mTyped;
    // What the entry holds after typing. It is checked apart from the value, since some text is
    // accepted as typed and only read differently later: "3-4" stays on screen but gives 3.
    const char* mShown;
    int mEnd; // 0 Enter, 1 Escape, 2 click in the editor, 3 wheel, 4 right click
    // The parameter after the tick. 50 means the text was dropped, and "+7.6" gives 8 because the
    // parameter's step of 1 rounds 7.6.
    double mValue;
    bool mRefocused = false; // the focus left the entry and came back before the end
  };
  // The parameter runs 0 to 100 in steps of 1.
  const Case cases[] = {
    {"enter applies", "42", "42", 0, 42},
    {"letters refused", "4x2a", "42", 0, 42},
    {"point and signs kept", "+7.6", "+7.6", 0, 8},
    {"minus between digits ends the number", "3-4", "3-4", 0, 3},
    {"escape drops", "42", "42", 1, 50},
    {"click elsewhere applies", "12", "12", 2, 12},
    {"wheel drops", "12", "12", 3, 50},
    {"control codes swallowed", "1\x03\x16" "2", "12", 0, 12},
    {"click elsewhere applies after the focus came back", "13", "13", 2, 13, true},
    {"right click elsewhere applies after the focus came back", "14", "14", 4, 14, true},
    {"escape drops after the focus came back", "15", "15", 1, 50, true},
  };
  Open();
  IParam* param = mPlug->GetParam(0);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName);
    HWND entry = OpenEntryAndType(c.mTyped);
    ASSERT_NE(entry, nullptr);
    char shown[32] = {};
    GetWindowTextA(entry, shown, sizeof shown);
    EXPECT_STREQ(shown, c.mShown);
    // Losing the focus must not end the entry by itself. Its step has to be still active once the
    // focus is back, or the ending tried below would test nothing.
    if (c.mRefocused)
    {
      SetFocus(mHost);
      SetFocus(entry);
      ASSERT_EQ(mEditor->EntryStep(), kEntryActive);
    }
    switch (c.mEnd)
    {
    case 0: SendMessageA(entry, WM_KEYDOWN, VK_RETURN, 0); break;
    case 1: SendMessageA(entry, WM_KEYDOWN, VK_ESCAPE, 0); break;
    case 2: SendMessageA(mWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(200, 150)); break;
    case 3: SendMessageA(mWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), At(0, 0)); break;
    default: SendMessageA(mWindow, WM_RBUTTONDOWN, MK_RBUTTON, At(200, 150)); break;
    }
    // The ending message only settles what happens to the text. The window is destroyed and the
    // value set by the tick, so both are checked on either side of it.
    EXPECT_TRUE(IsWindowVisible(entry)) << "the entry stays until the tick";
    Tick();
    EXPECT_EQ(mEditor->EntryWindow(), nullptr);
    EXPECT_FALSE(IsWindow(entry));
    EXPECT_DOUBLE_EQ(param->Value(), c.mValue);
  }
  EXPECT_TRUE(Presses().empty()) << "a click that ends an entry presses nothing";
}

// A double click's second press before the tick that would apply the entry
// its first press ended: the text is applied first, and the second press
// then acts with no entry left open, so a gesture it opens holds nothing
// else.
TEST_F(WinEditor, ADoubleClickActsAfterTheEntryItsFirstPressEndedIsApplied)
{
  Open();
  // Takes a double click as a press, which opens a gesture until the release.
  auto* other = new RecControl(mPlug.get(), IRECT(150, 10, 250, 60), 1, kColourBlue, &mLog);
  // The control spans 150 to 250 across and 10 to 60 down, so the clicks at 200,30 below land on
  // it and not on the control being edited.
  other->mDoubleAsSingle = true;
  mEditor->AddControl(other);
  struct Case
  {
    const char* mName;
    UINT mDown;
    WPARAM mButton;
    std::vector<std::string> mSecondPress;  // what the host hears of it
    bool mPressesTheControl;
  };
  const Case cases[] = {
    {"left", WM_LBUTTONDOWN, MK_LBUTTON, {"begin 1", "end 1"}, true},
    {"middle", WM_MBUTTONDOWN, MK_MBUTTON, {"begin 1", "end 1"}, true},
    // A right press on a bound control opens the host's menu instead.
    {"right", WM_RBUTTONDOWN, MK_RBUTTON, {"host menu 1 200,30"}, false},
  };
  IParam* param = mPlug->GetParam(0);
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName);
    HWND entry = OpenEntryAndType("42");
    ASSERT_NE(entry, nullptr);
    // Drops what opening the entry recorded, so the comparison below covers the clicks and ticks
    // alone.
    mPlug->mCalls.clear();
    mLog.clear();
    const UINT up = c.mDown + 1, second = c.mDown + 2;
    SendMessageA(mWindow, c.mDown, c.mButton, At(200, 30));
    SendMessageA(mWindow, up, 0, At(200, 30));
    // The message under test: no tick has run since the first press ended the entry, so the text
    // is still waiting when this arrives.
    SendMessageA(mWindow, second, c.mButton, At(200, 30));
    // A tick while the button is still down, then the release.
    Tick();
    SendMessageA(mWindow, up, 0, At(200, 30));
    Tick();
    EXPECT_FALSE(IsWindow(entry));
    EXPECT_DOUBLE_EQ(param->Value(), 42);
    // 42 in a range of 0 to 100 is reported as 0.42. The whole gesture for parameter 0 must be
    // closed before the second press starts its own, so the order of the list matters as much as
    // its content.
    std::vector<std::string> expected = {"begin 0", "inform 0 0.42", "end 0"};
    expected.insert(expected.end(), c.mSecondPress.begin(), c.mSecondPress.end());
    EXPECT_EQ(mPlug->HostCalls(), expected);
    EXPECT_EQ(Presses().size(), c.mPressesTheControl ? 1u : 0u) << "the first press went no further";
  }
}

TEST_F(WinEditor, TextEntryLimitsLengthAndTakesAnyTextWithoutParameter)
{
  Open();
  // Eight characters are typed below and the limit is 7, so the final 9 is refused. The
  // punctuation passes because no parameter is given to restrict the text.
  mControl->mEntryMaxChars = 7;
  mEditor->BeginTextEntry(mControl, &mControl->mTextSpec, &mControl->mBounds, "", nullptr);
  HWND entry = mEditor->EntryWindow();
  ASSERT_NE(entry, nullptr);
  for (const char* p = "ab!?xyz9"; *p; ++p)
    SendMessageA(entry, WM_CHAR, static_cast<unsigned char>(*p), 0);
  mEditor->BeginTextEntry(mControl, &mControl->mTextSpec, &mControl->mBounds, "second", nullptr);
  EXPECT_EQ(mEditor->EntryWindow(), entry) << "a second entry does not open";
  SendMessageA(entry, WM_KEYDOWN, VK_RETURN, 0);
  Tick();
  EXPECT_EQ(mLog.back(), "text ab!?xyz");

  // Enter from the keyboard, through the message loop that makes its
  // character, with room left for a line break: the text is applied as typed.
  for (const bool withControl : {false, true})
  {
    // Three characters out of 7 leave room, so a line break that slipped in would show up in the
    // applied text and not be cut off by the limit.
    mEditor->BeginTextEntry(mControl, &mControl->mTextSpec, &mControl->mBounds, "abc", nullptr);
    entry = mEditor->EntryWindow();
    ASSERT_NE(entry, nullptr);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as held down. TranslateMessage reads this state and turns Enter
    // into a carriage return, but control and Enter into a line feed, so both characters are
    // covered.
    keys[VK_CONTROL] = withControl ? 0x80 : 0;
    SetKeyboardState(keys);
    // Bits 16 to 23 of a key message's lParam hold the scan code and the low word the repeat
    // count, here 1.
    const LPARAM scan = LPARAM(MapVirtualKeyA(VK_RETURN, MAPVK_VK_TO_VSC)) << 16;
    // Posted, not sent, so that it passes TranslateMessage in Pump. No Tick follows: the pumping
    // has to last long enough for the editor's own timer to apply the text.
    PostMessageA(entry, WM_KEYDOWN, VK_RETURN, 1 | scan);
    wintest::Pump(120);
    // Released again before anything else is typed, since the state belongs to the thread and
    // would outlast this round.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(mEditor->EntryWindow(), nullptr);
    // Searches from the end, because other calls may be logged after the newest text.
    const auto applied = std::find_if(mLog.rbegin(), mLog.rend(), [](const std::string& s) { return s.rfind("text", 0) == 0; });
    ASSERT_NE(applied, mLog.rend());
    EXPECT_EQ(*applied, "text abc") << (withControl ? "control and enter" : "enter");
  }

  mEditor->BeginTextEntry(mControl, &mControl->mTextSpec, &mControl->mBounds, "7", mPlug->GetParam(0));
  entry = mEditor->EntryWindow();
  // Closing with an entry open drops its text: the parameter stays at 50 and does not become 7.
  mEditor->ClosePlugWindow();
  EXPECT_FALSE(IsWindow(entry)) << "closing the editor closes its entry";
  EXPECT_EQ(mEditor->EntryWindow(), nullptr);
  EXPECT_DOUBLE_EQ(mPlug->GetParam(0)->Value(), 50);
}

// The EDIT control as the screen shows it, at (x, y) of its client area.
COLORREF EntryPixel(HWND entry, int x, int y)
{
  // The invalidation with erase and the update repaint the entry at once, background included, so
  // the pixel read is a fresh one and not left from before a focus change.
  InvalidateRect(entry, nullptr, TRUE);
  UpdateWindow(entry);
  HDC dc = GetDC(entry);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(entry, dc);
  return c;
}

TEST_F(WinEditor, TextEntryKeepsItsColoursAndTheEditorPaintsWhetherFocusedOrNot)
{
  Open();
  auto* other = new RecControl(mPlug.get(), IRECT(150, 100, 250, 150), 1, kColourBlue, &mLog);
  mEditor->AddControl(other);
  // The colours are set before the entry opens. IColor takes alpha first, so these parts match the
  // RGB value compared below.
  mControl->mTextSpec.mEntryBack = IColor(255, 20, 40, 160);
  mControl->mTextSpec.mEntryFore = IColor(255, 250, 250, 0);
  const COLORREF back = RGB(20, 40, 160);
  mEditor->BeginTextEntry(mControl, &mControl->mTextSpec, &mControl->mBounds, "7", mPlug->GetParam(0));
  HWND entry = mEditor->EntryWindow();
  ASSERT_NE(entry, nullptr);
  RECT r;
  GetClientRect(entry, &r);
  for (const bool refocused : {false, true})
  {
    SCOPED_TRACE(refocused ? "the focus came back" : "as opened");
    if (refocused)
    {
      SetFocus(mHost);
      SetFocus(entry);
      ASSERT_EQ(mEditor->EntryStep(), kEntryActive);
    }
    // Beside the text and below it, where the control fills with its brush.
    EXPECT_EQ(EntryPixel(entry, 2, r.bottom - 3), back);
    EXPECT_EQ(EntryPixel(entry, r.right - 3, r.bottom - 3), back);
    // A value moved from the host is drawn within two ticks.
    const int renders = other->mRenders;
    // The two rounds use different values, 0.75 and then 0.25, so each is a real change that calls
    // for a redraw. A repeated value might draw nothing and prove nothing.
    mEditor->UpdateControlsForParam(1, refocused ? 0.25 : 0.75, true);
    Tick();
    Tick();
    EXPECT_GT(other->mRenders, renders) << "the editor still paints";
    EXPECT_EQ(mEditor->EntryWindow(), entry);
  }
}

TEST(WinMenus, IdsFollowTheDepthFirstWalk)
{
  IPopupMenu sub;
  sub.InsertItem("Sub A");
  sub.InsertItem("Sub B");
  IPopupMenu top;
  top.SetNumbering(kNumberTwoDigits);
  top.InsertItem("First");
  top.InsertSeparator();
  top.InsertSubmenu("More", -1, &sub);
  int next = 0;
  HMENU native = IGraphicsWin::BuildNativeMenu(&top, &next);
  ASSERT_NE(native, nullptr);
  // The walk gives First 0, the separator 1, More 2, and then Sub A 3 and Sub B 4. The counter is
  // left at the next free id, 5.
  EXPECT_EQ(next, 5);
  char text[64] = {};
  GetMenuStringA(native, 0, text, sizeof text, MF_BYPOSITION);
  // The printed number is the position plus one, with two digits. It is separate from the command
  // id, which starts at 0.
  EXPECT_STREQ(text, "01: First");
  GetMenuStringA(native, 2, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "03: More") << "the separator takes a number";
  HMENU nativeSub = GetSubMenu(native, 2);
  ASSERT_NE(nativeSub, nullptr);
  EXPECT_EQ(GetMenuItemID(native, 0), 0u);
  EXPECT_EQ(GetMenuItemID(nativeSub, 0), 3u);
  EXPECT_EQ(GetMenuItemID(nativeSub, 1), 4u);
  // Destroys the submenu as well, since it is attached to this menu.
  DestroyMenu(native);

  struct Case
  {
    int mId;
    IPopupMenu* mMenu;
    int mIndex;
  };
  for (const Case& c : {Case{0, &top, 0}, Case{3, &sub, 0}, Case{4, &sub, 1}, Case{5, nullptr, -1}})
  {
    int index = -1;
    // The search repeats the numbering walk with its own counter, which must start at 0 just as in
    // building. Id 5 is past the last entry and finds no menu.
    next = 0;
    EXPECT_EQ(IGraphicsWin::FindMenuForCommand(c.mId, &index, &next, &top), c.mMenu) << c.mId;
    if (c.mMenu)
      EXPECT_EQ(index, c.mIndex) << c.mId;
  }
}

TEST_F(WinEditor, PopupMenuReturnsTheEntryChosenByKeys)
{
  Open();
  IPopupMenu sub;
  sub.InsertItem("Sub &A");
  sub.InsertItem("Sub &B");
  IPopupMenu menu;
  menu.InsertItem("&One");
  menu.InsertItem("&Two");
  menu.InsertSubmenu("&More", -1, &sub);
  struct Case
  {
    std::vector<WPARAM> mKeys;
    IPopupMenu* mMenu;
    int mIndex;
  };
  // M opens the submenu and B chooses in it, so the menu returned is the submenu and the index
  // counts within it, not within the top menu.
  const Case cases[] = {
    {{'T'}, &menu, 1},
    {{'M', 'B'}, &sub, 1},
    {{VK_ESCAPE}, nullptr, -1},
  };
  for (const Case& c : cases)
  {
    // Cleared in both menus, so that an index left by the case before cannot pass for a choice.
    menu.mChosenIndex = sub.mChosenIndex = -1;
    // Queued before the menu is shown, because ShowPopupMenu does not return until the menu
    // closes; the keys come from a timer inside its loop.
    wintest::AnswerMenu(c.mKeys);
    IRECT where(10, 10, 110, 60);
    IPopupMenu* chosen = mEditor->ShowPopupMenu(&menu, &where);
    EXPECT_EQ(chosen, c.mMenu);
    if (chosen)
      EXPECT_EQ(chosen->mChosenIndex, c.mIndex);
  }
}

TEST(WinFileFilter, PatternsAreCutAtWholeWordsInsideTheBuffers)
{
  // 2 + 118 + 6 characters fill the pattern exactly.
  const std::string w118(118, 'a');
  const std::string w20(20, 'b');
  struct Case
  {
    std::string mExtensions;
    std::string mPattern;
    std::string mDefExt;
  };
  // A word that does not fit is dropped whole: after 126 characters "def" has no room, and 130
  // letters alone leave the pattern empty. The default extension has its own limit of 15
  // characters, so 20 letters give none.
  const Case cases[] = {
    {"fxp", "*.fxp", "fxp"},
    {"fxp fxb", "*.fxp;*.fxb", "fxp"},
    {"  fxp   fxb ", "*.fxp;*.fxb", "fxp"},
    {"", "", ""},
    {w118 + " abc def", "*." + w118 + ";*.abc", ""},
    {w20 + " fxp", "*." + w20 + ";*.fxp", ""},
    {std::string(130, 'c'), "", ""},
    {"abcdefghijklmno fxp", "*.abcdefghijklmno;*.fxp", "abcdefghijklmno"},
  };
  for (const Case& c : cases)
  {
    char filter[256];
    char defExt[16];
    // Filled with a letter so that a missing terminator shows; zeroed memory would hide it.
    std::memset(filter, 'Z', sizeof filter);
    IGraphicsWin::BuildFileFilter(c.mExtensions.c_str(), filter, defExt);
    const std::string description(filter);
    EXPECT_EQ(description, c.mPattern) << c.mExtensions;
    if (!c.mPattern.empty())
    {
      // The filter is a description and a pattern, each ended by a null, with one more null after
      // the pair. For "*.fxp" the pattern starts at 6 and the closing null is at 12. The longest
      // pattern, 126 characters, takes 255 of the 256 bytes.
      EXPECT_EQ(std::string(filter + description.size() + 1), c.mPattern);
      EXPECT_EQ(filter[2 * description.size() + 2], '\0');
    }
    EXPECT_EQ(std::string(defExt), c.mDefExt) << c.mExtensions;
  }
}

TEST_F(WinEditor, FileDialogsAnswerTheChosenPathOrNothing)
{
  Open();
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string folderText = temp;
  const std::string saved = folderText + "halvane-dialog.fxp";
  // A file left by an earlier run could bring up a question about overwriting, which no queued
  // answer expects.
  DeleteFileA(saved.c_str());


  std::string file;
  std::string folder = folderText;
  wintest::AnswerDialog(IDOK, "halvane-dialog");
  mEditor->ChooseFile(&file, 1, &folder, "fxp");
  EXPECT_EQ(file, saved) << "the default extension is added";
  EXPECT_EQ(folder, folderText);

  // The file has to exist for the next dialog, which picks one already there.
  HANDLE h = CreateFileA(saved.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  file.clear();
  wintest::AnswerDialog(IDOK, "halvane-dialog.fxp");
  mEditor->ChooseFile(&file, 0, &folder, "fxp");
  EXPECT_EQ(file, saved);

  // Filled beforehand to show that cancelling clears the path instead of leaving the old one.
  file = "old";
  std::string empty;
  wintest::AnswerDialog(IDCANCEL);
  mEditor->ChooseFile(&file, 0, &empty, "fxp");
  EXPECT_EQ(file, "");
  std::string desktop;
  mEditor->GetDesktopFolder(&desktop);
  EXPECT_EQ(empty, desktop) << "an empty folder becomes the desktop, even on cancel";
  DeleteFileA(saved.c_str());
}

TEST_F(WinEditor, ColourDialogAndMessageBoxAnswerWhatTheUserChose)
{
  Open();
  // Another colour than the one shown, so that only a choice copied back passes.
  wintest::AnswerColourDialog(RGB(120, 60, 240), "Pick a colour");
  IColor colour(77, 10, 200, 30);
  EXPECT_TRUE(mEditor->PickColor(&colour, "Pick a colour"));
  EXPECT_EQ(colour, IColor(77, 120, 60, 240)) << "the colour chosen, with the alpha passed in";

  wintest::AnswerDialog(IDCANCEL);
  EXPECT_FALSE(mEditor->PickColor(&colour, nullptr));
  EXPECT_EQ(colour, IColor(77, 120, 60, 240)) << "a cancelled dialog leaves the colour";

  wintest::AnswerDialog(IDNO);
  EXPECT_EQ(mEditor->ShowAlert("Really?", "Halvane", MB_YESNO), IDNO);
  EXPECT_EQ(mEditor->FindHostMainWindow(), mHost);

  // The user declines the question, so the call answers false and no page is opened.
  wintest::AnswerDialog(IDNO);
  EXPECT_FALSE(mEditor->OpenWebLink("http://localhost/", "Halvane", "Open the page?", nullptr));
}

TEST_F(WinEditor, ClipboardWithoutReadableTextAnswersEmpty)
{
  Open();
  // The clipboard is opened for a window, not for null: EmptyClipboard makes that window the
  // owner, and SetClipboardData needs one.
  ASSERT_TRUE(OpenClipboard(mHost));
  EmptyClipboard();
  // The umlaut is one UTF-16 unit but two bytes, C3 A4, in the UTF-8 text expected below.
  const wchar_t text[] = L"R\u00e4ume";
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(mem), text, sizeof text);
  GlobalUnlock(mem);
  // The system owns the memory from here on, so it is not freed.
  SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
  std::string out = "stale";
  EXPECT_TRUE(mEditor->ReadClipboardText(&out));
  EXPECT_EQ(out, "R\xc3\xa4ume");

  // Promised but never rendered: the data cannot be had.
  ASSERT_TRUE(OpenClipboard(mHost));
  EmptyClipboard();
  // A null handle promises the format and leaves its owner to supply it on request. The host
  // window never does, so the format is listed but its data is null.
  SetClipboardData(CF_UNICODETEXT, nullptr);
  CloseClipboard();
  out = "stale";
  EXPECT_FALSE(mEditor->ReadClipboardText(&out));
  EXPECT_EQ(out, "");

  ASSERT_TRUE(OpenClipboard(mHost));
  EmptyClipboard();
  CloseClipboard();
  out = "stale";
  EXPECT_FALSE(mEditor->ReadClipboardText(&out));
  EXPECT_EQ(out, "");
}

TEST_F(WinEditor, TooltipShowsHintsShorterThanEightyCharacters)
{
  // Built by hand and not through Open, because the tooltip flags are set before the window opens.
  mEditor = new IGraphicsWin(mPlug.get(), 300, 200);
  mEditor->mTooltipsOn = true;
  mEditor->mTrackHover = true;
  mControl = new RecControl(mPlug.get(), IRECT(10, 10, 110, 60), 0, kColourRed, &mLog);
  // Covers the whole editor beneath the other control and has no log, so the pointer always has a
  // control under it, also at 200,150.
  mEditor->AddControl(new RecControl(mPlug.get(), IRECT(0, 0, 300, 200), -1, kColourBlack));
  mEditor->AddControl(mControl);
  mPlug->BindEditor(mEditor);
  mBound = true;
  mWindow = static_cast<HWND>(mEditor->OpenPlugWindow(mHost));
  ASSERT_NE(mEditor->TipWindow(), nullptr);
  for (size_t length : {79u, 80u, 200u})
  {
    const std::string hint(length, 'h');
    // The control keeps a bare pointer into hint, so it is set back to null at the end of the
    // round, before the string is destroyed.
    mControl->mHintText = hint.c_str();
    // Moves off the control and back on, so each length starts with the pointer newly arriving.
    // The hover message is then sent directly instead of waiting for the system's delay.
    SendMessageA(mWindow, WM_MOUSEMOVE, 0, At(200, 150));
    SendMessageA(mWindow, WM_MOUSEMOVE, 0, At(20, 20));
    SendMessageA(mWindow, WM_MOUSEHOVER, 0, At(20, 20));
    EXPECT_EQ(mEditor->TipShown(), length < 80) << length;
    SendMessageA(mWindow, WM_LBUTTONDOWN, MK_LBUTTON, At(20, 20));
    SendMessageA(mWindow, WM_LBUTTONUP, 0, At(20, 20));
    EXPECT_FALSE(mEditor->TipShown()) << "a press hides the tooltip";
    mControl->mHintText = nullptr;
  }
}
} // namespace

namespace
{
TEST_F(WinEditor, OutlineOverlayDrawsEveryControlsEdgesAndThePointer)
{
  Open();
  auto* second = new RecControl(mPlug.get(), IRECT(150, 100, 250, 150), 1, kColourBlue, &mLog);
  mEditor->AddControl(second);
  mEditor->mOutlineControls = true;
  SendMessageA(mWindow, WM_MOUSEMOVE, 0, At(5, 5));
  // Set directly after the move, so that the position written in the corner is known and does not
  // depend on the mouse message.
  mEditor->mLastX = 12;
  mEditor->mLastY = 34;
  InvalidateRect(mWindow, nullptr, FALSE);
  UpdateWindow(mWindow);
  const IColor green(255, 0, 255, 0);
  // Samples the corner, the top, the right and the bottom edge. The coordinates 250 and 150 show
  // that the outline is drawn on the right and bottom bounds themselves.
  for (POINT p : {POINT{150, 100}, POINT{200, 100}, POINT{250, 125}, POINT{150, 150}})
    EXPECT_EQ(mEditor->ReadPixel(p.x, p.y), green) << p.x << "," << p.y;
  EXPECT_NE(mEditor->ReadPixel(10, 30), green) << "the first control is not outlined";
  EXPECT_EQ(mEditor->ReadPixel(200, 125), kColourBlue);
  // Counts greenish pixels in the bottom right corner, below both controls, so no outline adds to
  // them. The loose limits allow for smoothed text, and no exact glyph shape is assumed.
  int ink = 0;
  for (int y = 180; y < 200; ++y)
    for (int x = 150; x < 300; ++x)
      ink += mEditor->ReadPixel(x, y).mGreen > 128 && mEditor->ReadPixel(x, y).mRed < 100;
  EXPECT_GT(ink, 30) << "the pointer position is written in the corner";
}
} // namespace

namespace
{
TEST_F(WinEditor, ResizeGrowsOnlyTheEditorWindowInAVst3Host)
{
  Open();
  RECT hostBefore, editorRect;
  GetWindowRect(mHost, &hostBefore);
  // Counts the host calls that start with "resize" each time it is called, so the same lambda
  // serves before and after the real change.
  auto resizes = [this] {
    return std::count_if(mPlug->mCalls.begin(), mPlug->mCalls.end(),
                         [](const std::string& c) { return c.rfind("resize", 0) == 0; });
  };
  mEditor->ResizeEditor(300, 200);
  EXPECT_EQ(resizes(), 0) << "the same size does nothing";
  mEditor->ResizeEditor(400, 250);
  EXPECT_EQ(resizes(), 1);
  mControl = nullptr; // the resize deleted the controls
  GetWindowRect(mWindow, &editorRect);
  EXPECT_EQ(editorRect.right - editorRect.left, 400);
  EXPECT_EQ(editorRect.bottom - editorRect.top, 250);
  RECT hostAfter;
  GetWindowRect(mHost, &hostAfter);
  // Only the editor's window may grow; the host's own window keeps its width, since resizing it is
  // left to the host.
  EXPECT_EQ(hostAfter.right - hostAfter.left, hostBefore.right - hostBefore.left);
  EXPECT_EQ(mEditor->Width(), 400);
}
} // namespace
