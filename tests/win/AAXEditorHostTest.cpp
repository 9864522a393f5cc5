// The built AAX module's editor in a host's windows under Wine: the effect
// GUI from procedure 1, a view container whose native view is a child of
// the host's frame, real window messages and the window's pixels.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "aax/AAX_CEffectGUI_IFX.h"
#include "graphics/IGraphics.h"
#include "tests/aax/AAXTestHost.h"
#include "tests/win/EditorPicture.h"
#include "tests/win/ModuleFonts.h"
#include "tests/win/WinTestWindow.h"

using namespace aaxhost;

namespace
{
constexpr int kWidth = 630;
constexpr int kHeight = 465;
// The dry/wet knob and the value text under it, which opens a text entry.
constexpr POINT kDryWetKnob{68, 140};
constexpr POINT kDryWetText{68, 160};
const char kDryWetId[] = "11";

struct Loaded
{
  AAXModule mModule;
  RecordingCollection mDescription;
};

Loaded& Module()
{
  static Loaded loaded;
  return loaded;
}

SIZE OuterSize(HWND window)
{
  RECT r;
  GetWindowRect(window, &r);
  return {r.right - r.left, r.bottom - r.top};
}

HWND Child(HWND parent, int x, int y, int width, int height)
{
  return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width, height, parent,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The host's windows: its top-level window, a frame in it and the view the
// container hands out, so the editor has a parent and a grandparent to grow.
class AAXModuleEditor : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    std::string error;
    ASSERT_TRUE(Module().mModule.Load(wintest::WinePath(HALVANE_AAX_MODULE), error)) << error;
    ASSERT_EQ(Module().mModule.Register(Module().mDescription), AAX_SUCCESS);
  }

  void SetUp() override
  {
    ASSERT_NE(Module().mDescription.GuiProc(), nullptr);
    mHost = wintest::CreateHostWindow(800, 600);
    mFrame = Child(mHost, 10, 10, kWidth + 30, kHeight + 30);
    mView = Child(mFrame, 5, 5, kWidth, kHeight);
    mContainer.mNative = mView;
    mInstance = std::make_unique<HostInstance>();
    ASSERT_TRUE(mInstance->Create(Module().mDescription, true));
    // As a host does after Initialize: every parameter told its default,
    // which sets up the engine and the room display.
    for (int id = 1; id <= 11; ++id)
    {
      const std::string name = std::to_string(id);
      double value = 0;
      ASSERT_EQ(mInstance->mParams->GetParameterDefaultNormalizedValue(name.c_str(), &value), AAX_SUCCESS);
      mInstance->mParams->UpdateParameterNormalizedValue(name.c_str(), value, AAX_eUpdateSource_Parameter);
    }
    mGui = Module().mDescription.GuiProc()();
    ASSERT_NE(mGui, nullptr);
    ASSERT_EQ(mGui->Initialize(mInstance->mParams, &mInstance->mController), AAX_SUCCESS);
  }

  void TearDown() override
  {
    if (mGui)
    {
      mGui->SetViewContainer(nullptr);
      mGui->Release();
    }
    mInstance.reset();
    DestroyWindow(mHost);
    wintest::Pump(10);
  }

  // The module's editor, reached as the module's own code reaches it.
  IGraphics* Editor() { return static_cast<AAX_CEffectGUI_IFX*>(mGui)->PluginEditor(); }
  static HWND EditorWindow(HWND view) { return FindWindowExA(view, nullptr, "IFxWndClass", nullptr); }
  static HMODULE ModuleHandle() { return GetModuleHandleA(wintest::WinePath(HALVANE_AAX_MODULE).c_str()); }

  // The plug-in keeps tooltips off; switched on as a plug-in would, with a
  // hint on the dry/wet knob.
  void ShowTooltips()
  {
    Editor()->mTooltipsOn = true;
    Editor()->mTrackHover = true;
    // Plug-in parameter 10 is host parameter 11.
    IControl* knob = nullptr;
    for (IControl* c : Editor()->mControlList)
      if (c->mBoundParam == 10)
        knob = c;
    ASSERT_NE(knob, nullptr);
    knob->mHintText = "Dry / Wet";
  }

  // The pointer comes to rest on the dry/wet knob.
  static void HoverOverTheKnob(HWND editor)
  {
    SendMessageA(editor, WM_MOUSEMOVE, 0, MAKELPARAM(kDryWetKnob.x + 1, kDryWetKnob.y));
    SendMessageA(editor, WM_MOUSEHOVER, 0, MAKELPARAM(kDryWetKnob.x + 1, kDryWetKnob.y));
  }

  // The text the tooltip window holds for the editor window, or "" without one.
  static std::string TooltipText(HWND editor)
  {
    HWND tip = FindWindowA(TOOLTIPS_CLASSA, nullptr);
    if (!tip)
      return "";
    char text[80] = {};
    TOOLINFOA ti = {};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = editor;
    ti.uId = reinterpret_cast<UINT_PTR>(editor);
    ti.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
    return text;
  }

  // A press on the dry/wet value opens a text entry over it.
  static HWND OpenTextEntry(HWND editor)
  {
    const LPARAM at = MAKELPARAM(kDryWetText.x, kDryWetText.y);
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(editor, WM_LBUTTONUP, 0, at);
    return FindWindowExA(editor, nullptr, "Edit", nullptr);
  }

  double DryWet()
  {
    double value = -1;
    EXPECT_EQ(mInstance->mParams->GetParameterNormalizedValue(kDryWetId, &value), AAX_SUCCESS);
    return value;
  }

  HWND mHost = nullptr;
  HWND mFrame = nullptr;
  HWND mView = nullptr;
  HostViewContainer mContainer;
  std::unique_ptr<HostInstance> mInstance;
  AAX_IEffectGUI* mGui = nullptr;
};

TEST_F(AAXModuleEditor, OpensInTheHostViewAsTheHeadlessPictureShowsIt)
{
  AAX_Point size;
  ASSERT_EQ(mGui->GetViewSize(&size), AAX_SUCCESS);
  EXPECT_EQ(size.vert, float(kHeight));
  EXPECT_EQ(size.horz, float(kWidth));

  ASSERT_EQ(mGui->SetViewContainer(&mContainer), AAX_SUCCESS);
  HWND editor = EditorWindow(mView);
  ASSERT_NE(editor, nullptr);
  wintest::Pump(400);
  // The six images come from the module's resources.
  wintest::ExpectTheHeadlessPicture(editor, "aax-editor-window.png");

  // Taken away, the window goes; a second container opens it in its own view.
  ASSERT_EQ(mGui->SetViewContainer(nullptr), AAX_SUCCESS);
  EXPECT_EQ(EditorWindow(mView), nullptr);
  HWND otherView = Child(mFrame, 0, 0, kWidth, kHeight);
  HostViewContainer other;
  other.mNative = otherView;
  ASSERT_EQ(mGui->SetViewContainer(&other), AAX_SUCCESS);
  EXPECT_EQ(EditorWindow(mView), nullptr);
  EXPECT_NE(EditorWindow(otherView), nullptr);
  EXPECT_EQ(Editor()->mHostViewContainer, &other);
  mGui->SetViewContainer(nullptr);
  EXPECT_EQ(EditorWindow(otherView), nullptr);
}

TEST_F(AAXModuleEditor, ResizeAsksTheContainerAndGrowsTheViewAndItsFrame)
{
  ASSERT_EQ(mGui->SetViewContainer(&mContainer), AAX_SUCCESS);
  HWND editor = EditorWindow(mView);
  ASSERT_NE(editor, nullptr);
  const SIZE view = OuterSize(mView), frame = OuterSize(mFrame), host = OuterSize(mHost);

  Editor()->ResizeEditor(700, 500);
  EXPECT_EQ(mContainer.mCalls, std::vector<std::string>{"size 700 x 500"});
  RECT r;
  GetClientRect(editor, &r);
  EXPECT_EQ(r.right, 700);
  EXPECT_EQ(r.bottom, 500);
  // The AAX host leaves growing its windows to the plug-in, up to the grandparent.
  EXPECT_EQ(OuterSize(mView).cx, view.cx + 70);
  EXPECT_EQ(OuterSize(mView).cy, view.cy + 35);
  EXPECT_EQ(OuterSize(mFrame).cx, frame.cx + 70);
  EXPECT_EQ(OuterSize(mFrame).cy, frame.cy + 35);
  EXPECT_EQ(OuterSize(mHost).cx, host.cx);
  EXPECT_EQ(OuterSize(mHost).cy, host.cy);

  // A container the host took away is not asked again.
  mGui->SetViewContainer(nullptr);
  Editor()->ResizeEditor(kWidth, kHeight);
  EXPECT_EQ(mContainer.mCalls.size(), 1u);
  EXPECT_EQ(Editor()->Width(), kWidth);
}

TEST_F(AAXModuleEditor, ResizeEndsTheTextEntryAndTheTooltipBeforeTheControlsGo)
{
  ShowTooltips();
  ASSERT_EQ(mGui->SetViewContainer(&mContainer), AAX_SUCCESS);
  HWND editor = EditorWindow(mView);
  ASSERT_NE(editor, nullptr);
  const double before = DryWet();
  HWND entry = OpenTextEntry(editor);
  ASSERT_NE(entry, nullptr);
  SendMessageA(entry, WM_CHAR, '9', 0);
  HoverOverTheKnob(editor);
  ASSERT_EQ(TooltipText(editor), "Dry / Wet");
  mInstance->mAutomation.mCalls.clear();

  Editor()->ResizeEditor(700, 500);
  EXPECT_FALSE(IsWindow(entry)) << "the entry ends with the resize, not at a later tick";
  EXPECT_EQ(TooltipText(editor), "") << "the tooltip no longer names a control";
  // What would have applied the typed text, had the entry stayed.
  SendMessageA(entry, WM_KEYDOWN, VK_RETURN, 0);
  SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 480));
  SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(600, 480));
  SendMessageA(editor, WM_MOUSEHOVER, 0, MAKELPARAM(kDryWetKnob.x + 1, kDryWetKnob.y));
  wintest::Pump(150);
  EXPECT_EQ(DryWet(), before);
  EXPECT_TRUE(mInstance->mAutomation.mCalls.empty()) << "the host was told nothing";
  EXPECT_EQ(TooltipText(editor), "");
}

TEST_F(AAXModuleEditor, HundredOpenCloseCyclesLeaveNoWindowsFontsOrClass)
{
  ShowTooltips();
  wintest::ModuleFonts fonts(ModuleHandle());
  ASSERT_TRUE(fonts.Watching());
  // Every cycle opens a text entry and a tooltip; every other one the host
  // destroys its view with the editor open, and only then takes the container.
  auto cycle = [&](bool hostDestroys) {
    HWND view = Child(mFrame, 5, 5, kWidth, kHeight);
    HostViewContainer container;
    container.mNative = view;
    ASSERT_EQ(mGui->SetViewContainer(&container), AAX_SUCCESS);
    HWND editor = EditorWindow(view);
    ASSERT_NE(editor, nullptr);
    SendMessageA(editor, WM_TIMER, 2, 0);
    UpdateWindow(editor);
    ASSERT_NE(OpenTextEntry(editor), nullptr);
    HoverOverTheKnob(editor);
    ASSERT_EQ(TooltipText(editor), "Dry / Wet");
    if (hostDestroys)
      DestroyWindow(view);
    ASSERT_EQ(mGui->SetViewContainer(nullptr), AAX_SUCCESS);
    EXPECT_FALSE(IsWindow(editor));
    DestroyWindow(view);
  };
  // What is made once per process (cached fonts, images) comes first.
  cycle(false);
  const int windows = wintest::ProcessWindowCount(), alive = fonts.Alive(), made = fonts.Made();
  for (int i = 0; i < 100; ++i)
  {
    SCOPED_TRACE(i);
    cycle(i % 2 == 1);
    if (HasFatalFailure())
      return;
  }
  EXPECT_EQ(wintest::ProcessWindowCount(), windows) << "no tooltip or entry outlives its editor";
  EXPECT_EQ(fonts.Alive(), alive) << "every entry's font deleted";
  EXPECT_GE(fonts.Made() - made, 100) << "each entry made its font";
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA(ModuleHandle(), "IFxWndClass", &wc)) << "the class went with the last window";
}

TEST_F(AAXModuleEditor, PressesOnAKnobGoToTheContainerWithTheirModifiers)
{
  ASSERT_EQ(mGui->SetViewContainer(&mContainer), AAX_SUCCESS);
  HWND editor = EditorWindow(mView);
  ASSERT_NE(editor, nullptr);
  struct Case
  {
    UINT mMessage;
    WPARAM mButtons;
    bool mAlt;  // held on the keyboard, not yet seen by this thread's queue
    bool mDouble;  // a double click: press, release, second press, release
    std::vector<std::string> mCalls;
  };
  // The dry/wet knob, host parameter 11.
  const Case cases[] = {
      {WM_LBUTTONDOWN, MK_LBUTTON, false, false, {"mouse-down 11 0"}},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT | MK_CONTROL, false, false, {"mouse-down 11 9"}},
      {WM_LBUTTONDOWN, MK_LBUTTON, true, false, {"mouse-down 11 4"}},
      {WM_RBUTTONDOWN, MK_RBUTTON, false, false, {"mouse-down 11 16"}},
      // The second press of a right or middle double click is a press too.
      {WM_RBUTTONDOWN, MK_RBUTTON, false, true, {"mouse-down 11 16", "mouse-down 11 16"}},
      {WM_MBUTTONDOWN, MK_MBUTTON, false, true, {"mouse-down 11 0", "mouse-down 11 0"}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mCalls.front() + (c.mDouble ? " twice" : ""));
    mContainer.mCalls.clear();
    mContainer.mMouseDownAnswer = 0;  // the host takes each press
    if (c.mAlt)
    {
      keybd_event(VK_MENU, 0, 0, 0);
      // Only the keyboard's state has it: the key message waits in the queue.
      EXPECT_NE(GetAsyncKeyState(VK_MENU) & 0x8000, 0);
      EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
    }
    const LPARAM at = MAKELPARAM(kDryWetKnob.x, kDryWetKnob.y);
    SendMessageA(editor, c.mMessage, c.mButtons, at);
    SendMessageA(editor, c.mMessage + 1, 0, at);
    if (c.mDouble)
    {
      SendMessageA(editor, c.mMessage + 2, c.mButtons, at);
      SendMessageA(editor, c.mMessage + 1, 0, at);
    }
    if (c.mAlt)
      keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    wintest::Pump(50);
    EXPECT_EQ(mContainer.mCalls, c.mCalls);
  }
  // The host took every press: no gesture reached its automation.
  EXPECT_TRUE(mInstance->mAutomation.mCalls.empty());
}
} // namespace
