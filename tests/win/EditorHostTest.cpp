// The built module's editor in a host window under Wine, as a host drives
// it: the view attached to an HWND, real window messages, the edits the
// host receives and the window's pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/vst3/ComponentHandler.h"
#include "sdk/vst3/PlugView.h"
#include "tests/win/EditorPicture.h"
#include "tests/win/ModuleFonts.h"
#include "tests/win/WinTestWindow.h"
#include "tools/host/EffectHost.h"
#include "tools/host/Vst3Module.h"

using namespace vst3;

namespace
{
// Plug-in parameters are host parameters 0 to 10.
constexpr ParamID kRoomHeight = 0;
constexpr ParamID kRoomType = 7;
constexpr ParamID kStereoWidth = 8;
constexpr ParamID kDryWet = 10;
// The dry/wet value under its knob: a press there opens a text entry.
constexpr POINT kDryWetText{68, 160};
// The stereo width knob, below the dry/wet one, and the room height's
// caption under its fader (a double click there opens a text entry).
constexpr POINT kStereoWidthKnob{68, 230};
constexpr POINT kRoomHeightCaption{515, 347};

struct Edit
{
  char mKind; // b(egin), p(erform), e(nd)
  ParamID mId;
  double mValue;
};

// Plays the host's side of parameter edits: the begin, perform and end calls land in mEdits in the
// order they arrive, for Balanced and the tests to read back.
class RecordingHandler final : public IComponentHandler
{
public:
  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override
  {
    if (iidEqual(iid, IComponentHandler::iid) || iidEqual(iid, FUnknown::iid))
    {
      *obj = static_cast<IComponentHandler*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  // The fixture owns the handler through a unique_ptr, so the count is a constant and release
  // deletes nothing.
  uint32 VST3_CALL addRef() override { return 1; }
  uint32 VST3_CALL release() override { return 1; }
  tresult VST3_CALL beginEdit(ParamID id) override { return Add('b', id, 0); }
  tresult VST3_CALL performEdit(ParamID id, ParamValue v) override { return Add('p', id, v); }
  tresult VST3_CALL endEdit(ParamID id) override { return Add('e', id, 0); }
  tresult VST3_CALL restartComponent(int32) override { return kResultOk; }

  tresult Add(char kind, ParamID id, double v)
  {
    mEdits.push_back({kind, id, v});
    return kResultOk;
  }
  std::vector<Edit> mEdits;
};

// Every perform inside a begin and end of its parameter, nothing left open.
::testing::AssertionResult Balanced(const std::vector<Edit>& edits)
{
  // Id of the open gesture, -1 when there is none. One gesture may be open at a time: b10 p10 e10
  // passes, b10 p7 fails at the perform, and b10 b7 fails at the second begin even though the ids
  // differ.
  long open = -1;
  for (const Edit& e : edits)
  {
    if (e.mKind == 'b')
    {
      if (open >= 0)
        return ::testing::AssertionFailure() << "begin " << e.mId << " inside " << open;
      open = long(e.mId);
    }
    else if (e.mKind == 'p' && open != long(e.mId))
      return ::testing::AssertionFailure() << "perform " << e.mId << " outside its gesture";
    else if (e.mKind == 'e')
    {
      if (open != long(e.mId))
        return ::testing::AssertionFailure() << "end " << e.mId << " without begin";
      open = -1;
    }
  }
  if (open >= 0)
    return ::testing::AssertionFailure() << "gesture of " << open << " left open";
  return ::testing::AssertionSuccess();
}

vst3host::Vst3Module& Module()
{
  // Made at the first call and kept until the process ends, so the module loaded by SetUpTestSuite
  // serves all tests of the fixture.
  static vst3host::Vst3Module module;
  return module;
}

class ModuleEditor : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    std::string error;
    ASSERT_TRUE(Module().Load(wintest::WinePath(HALVANE_WIN_MODULE), error)) << error;
  }

  void SetUp() override
  {
    ASSERT_TRUE(Module().Factory());
    mHost = wintest::CreateHostWindow();
  }

  void TearDown() override
  {
    // Views go first, then the effects they came from, then the window they sat in. The effects
    // are cleared here because the fixture's destructor would destroy mHandlers before mEffects,
    // while a controller may still hold a raw pointer to its handler.
    CloseView();
    mEffects.clear();
    DestroyWindow(mHost);
    wintest::Pump(10);
  }

  // A new effect instance with a recording handler; its view attached to
  // the host window when attach is set.
  IPlugView* OpenEffect(bool attach = true, HWND parent = nullptr)
  {
    auto effect = std::make_unique<vst3host::EffectHost>();
    std::string error;
    EXPECT_TRUE(effect->Open(Module().Factory(), u"Halvane Win Host", error)) << error;
    auto handler = std::make_unique<RecordingHandler>();
    effect->Controller()->setComponentHandler(handler.get());
    IPlugView* view = effect->Controller()->createView("editor");
    EXPECT_NE(view, nullptr);
    if (view && attach)
      EXPECT_EQ(view->attached(parent ? parent : mHost, kPlatformTypeHWND), kResultOk);
    mEffects.push_back(std::move(effect));
    mHandlers.push_back(std::move(handler));
    mViews.push_back(view);
    return view;
  }

  void CloseView()
  {
    // A null slot is a view the test has released itself. removed() is also called on views
    // without a window, such as the one left after the hundred cycles.
    for (IPlugView*& view : mViews)
      if (view)
      {
        view->removed();
        view->release();
        view = nullptr;
      }
  }

  HWND EditorWindow(HWND parent = nullptr) { return FindWindowExA(parent ? parent : mHost, nullptr, "IFxWndClass", nullptr); }
  static HMODULE ModuleHandle() { return GetModuleHandleA(wintest::WinePath(HALVANE_WIN_MODULE).c_str()); }

  // A frame of the host's inside its window, which it may destroy on its own.
  HWND HostFrame()
  {
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 680, 500, mHost, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  }

  static HWND OpenTextEntry(HWND editor)
  {
    const LPARAM at = MAKELPARAM(kDryWetText.x, kDryWetText.y);
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(editor, WM_LBUTTONUP, 0, at);
    return FindWindowExA(editor, nullptr, "Edit", nullptr);
  }

  // Blocks of a loud sine from a thread of their own, as a host's audio
  // thread runs them, while this thread pumps the editor's messages.
  void PumpWhileAudioRuns(int ms)
  {
    vst3host::EffectHost& effect = *mEffects.front();
    std::string error;
    ASSERT_TRUE(effect.Start(48000, 512, false, error)) << error;
    std::atomic<bool> stop{false};
    std::thread audio([&] {
      std::vector<float> left(512), right(512), outL(512), outR(512);
      float* ins[2] = {left.data(), right.data()};
      float* outs[2] = {outL.data(), outR.data()};
      long n = 0;
      while (!stop)
      {
        for (int i = 0; i < 512; ++i, ++n)
          left[size_t(i)] = right[size_t(i)] = 0.8f * float(std::sin(n * 0.05));
        effect.Process(reinterpret_cast<void**>(ins), reinterpret_cast<void**>(outs), 512, nullptr);
        Sleep(5);
      }
    });
    wintest::Pump(ms);
    stop = true;
    audio.join();
    effect.Stop();
  }

  // Pixels of the two meters that differ between two pictures of the editor.
  static int MeterPixelsChanged(const LICE_IBitmap& a, const LICE_IBitmap& b)
  {
    int changed = 0;
    for (int y = 287; y < 304; ++y)
      for (int x = 194; x < 194 + 229; ++x)
        if (wintest::ChannelDistance(wintest::PixelAt(a, x, y), wintest::PixelAt(b, x, y)) > 30)
          ++changed;
    return changed;
  }

  double Normalized(ParamID id) { return mEffects.front()->Controller()->getParamNormalized(id); }

  std::vector<unsigned char> State()
  {
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_TRUE(mEffects.front()->GetState(bytes, error)) << error;
    return bytes;
  }

  // A click on the preset field at (171, 102)-(441, 128) opens the preset
  // menu (fourteen presets, a separator, "Save Program...", "Load
  // Program..."): keys for the menu, then what answers the dialog it opens.
  void ChooseFromPresetMenu(HWND editor, std::vector<WPARAM> keys, std::function<void()> then = {})
  {
    // The answers are set up before the press because a menu or file dialog runs its own message
    // loop inside SendMessage, which does not return until it has closed. Queued afterwards they
    // would come too late.
    wintest::AnswerMenu(std::move(keys));
    if (then)
      then();
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 115));
    SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(300, 115));
    wintest::Pump(50);
  }

  HWND mHost = nullptr;
  std::vector<std::unique_ptr<vst3host::EffectHost>> mEffects;
  std::vector<std::unique_ptr<RecordingHandler>> mHandlers;
  std::vector<IPlugView*> mViews;
};

TEST_F(ModuleEditor, OpensInTheHostWindowAsTheHeadlessPictureShowsIt)
{
  IPlugView* view = OpenEffect(false);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeNSView), kResultFalse);
  EXPECT_EQ(view->attached(mHost, kPlatformTypeHWND), kResultOk);
  HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  wintest::Pump(400);
  wintest::ExpectTheHeadlessPicture(editor, "editor-window.png");
}

TEST_F(ModuleEditor, MouseEditsReachTheHostAsBalancedGestures)
{
  OpenEffect();
  HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  struct Case
  {
    const char* mName;
    ParamID mId;
    POINT mFrom;
    POINT mTo;
    // Wheel delta, where 120 is one notch; 0 makes the case a press, drag and release.
    int mWheel;
    bool mDoubleClick;
    int mDirection; // expected sign of the change, 0: a given value
    // Expected normalized value when mDirection is 0. A negative one leaves the result unchecked,
    // as for the double click, whose edits still have to be balanced and for the right parameter.
    double mValue;
  };
  // The selector's x is 164 + 286 * 2 / 4 + 30 = 337, inside the third quarter (307 to 378) of a
  // 286 pixel span starting at 164. The third of four choices has index 2, normalized 2 / 3.
  const Case cases[] = {
    {"knob dragged up", kDryWet, {68, 140}, {68, 90}, 0, false, +1, 0},
    {"knob dragged down", kDryWet, {68, 140}, {68, 200}, 0, false, -1, 0},
    {"fader dragged down", kRoomHeight, {514, 160}, {514, 300}, 0, false, -1, 0},
    {"room selector third button", kRoomType, {164 + 286 * 2 / 4 + 30, 50}, {164 + 286 * 2 / 4 + 30, 50}, 0, false, 0, 2.0 / 3.0},
    {"wheel up on a knob", kDryWet, {68, 140}, {68, 140}, 120, false, +1, 0},
    {"double click on a knob", kDryWet, {68, 140}, {68, 140}, 0, true, 0, -1},
  };
  RecordingHandler& handler = *mHandlers.front();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName);
    handler.mEdits.clear();
    // Read per case, since the parameters keep what the earlier cases did to them: the downward
    // drag starts where the upward one ended.
    const double before = Normalized(c.mId);
    if (c.mWheel)
    {
      RECT w;
      GetWindowRect(editor, &w);
      // Wheel messages carry screen coordinates, unlike the button and move messages below, so the
      // window's origin is added.
      SendMessageA(editor, WM_MOUSEWHEEL, MAKEWPARAM(0, c.mWheel), MAKELPARAM(w.left + c.mFrom.x, w.top + c.mFrom.y));
    }
    else
    {
      SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.mFrom.x, c.mFrom.y));
      if (c.mDoubleClick)
      {
        SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(c.mFrom.x, c.mFrom.y));
        SendMessageA(editor, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(c.mFrom.x, c.mFrom.y));
      }
      const int steps = 5;
      // The drag goes in five equal moves: from y 140 to 90 the pointer passes 130, 120, 110, 100
      // and 90. A case with equal end points sends moves that stay in place.
      for (int i = 1; i <= steps; ++i)
        SendMessageA(editor, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(c.mFrom.x + (c.mTo.x - c.mFrom.x) * i / steps, c.mFrom.y + (c.mTo.y - c.mFrom.y) * i / steps));
      SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(c.mTo.x, c.mTo.y));
    }
    wintest::Pump(60);
    EXPECT_TRUE(Balanced(handler.mEdits));
    int performs = 0;
    double first = -1, last = -1;
    for (const Edit& e : handler.mEdits)
      if (e.mKind == 'p')
      {
        EXPECT_EQ(e.mId, c.mId);
        if (!performs++)
          first = e.mValue;
        last = e.mValue;
      }
    const double after = Normalized(c.mId);
    if (c.mDirection != 0)
    {
      ASSERT_GT(performs, 0);
      // A fader's press moves the handle to the pointer; the drag goes on from there.
      const double from = performs > 1 ? first : before;
      EXPECT_EQ(c.mDirection > 0, last > from) << from << " -> " << last;
    }
    else if (c.mValue >= 0)
      EXPECT_NEAR(after, c.mValue, 1e-9);
    // The plug-in holds the value on its parameter's steps.
    if (performs)
      EXPECT_NEAR(last, after, 0.03) << "the host was told the value the plug-in holds";
  }
}

TEST_F(ModuleEditor, KeysGoOnToTheHostsTopLevelWindow)
{
  OpenEffect();
  HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  for (WPARAM key : {WPARAM(VK_F5), WPARAM(VK_NUMPAD3), WPARAM('S'), WPARAM(VK_SPACE)})
  {
    // The key log is shared, so it is emptied for each key; the size check then demands exactly
    // one down and one up message.
    wintest::HostKeys().clear();
    SendMessageA(editor, WM_KEYDOWN, key, 0);
    SendMessageA(editor, WM_KEYUP, key, 0);
    ASSERT_EQ(wintest::HostKeys().size(), 2u) << key;
    EXPECT_EQ(wintest::HostKeys()[0].mMessage, UINT(WM_KEYDOWN));
    EXPECT_EQ(wintest::HostKeys()[1].mMessage, UINT(WM_KEYUP));
  }
}

TEST_F(ModuleEditor, TwoInstancesShareTheWindowClassWhileOneIsOpen)
{
  HWND secondHost = wintest::CreateHostWindow();
  OpenEffect();
  OpenEffect(true, secondHost);
  HWND first = EditorWindow();
  HWND second = EditorWindow(secondHost);
  ASSERT_TRUE(first && second);
  // A window class is registered per module, so GetClassInfoA needs the instance that created the
  // editor and not the test program's. It is read here while the first window still exists.
  HINSTANCE module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(first, GWLP_HINSTANCE));
  WNDCLASSA wc;
  mViews[0]->removed();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(GetClassInfoA(module, "IFxWndClass", &wc)) << "the other editor still uses the class";
  InvalidateRect(second, nullptr, FALSE);
  wintest::Pump(100);
  EXPECT_TRUE(IsWindow(second));
  mViews[1]->removed();
  EXPECT_FALSE(GetClassInfoA(module, "IFxWndClass", &wc)) << "the last editor took the class with it";

  // Reopening the first one works as before.
  EXPECT_EQ(mViews[0]->attached(mHost, kPlatformTypeHWND), kResultOk);
  EXPECT_NE(EditorWindow(), nullptr);
  // This view is released by hand because its host window goes away here, before TearDown; the
  // null slot keeps CloseView off it.
  mViews[1]->release();
  mViews[1] = nullptr;
  DestroyWindow(secondHost);
}

TEST_F(ModuleEditor, AViewLetGoWhileOpenClosesItsWindowFirst)
{
  IPlugView* view = OpenEffect();
  HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  // The test's reference is dropped without a call to removed(), so the release itself has to
  // close the window.
  view->release();
  mViews.back() = nullptr;
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(EditorWindow(), nullptr);
}

TEST_F(ModuleEditor, AnotherWindowTypeIsAnsweredWithoutAWindow)
{
  IPlugView* view = OpenEffect(false);
  EXPECT_EQ(view->attached(mHost, kPlatformTypeNSView), kResultOk);
  EXPECT_EQ(EditorWindow(), nullptr);
}

TEST_F(ModuleEditor, HundredOpenCloseCyclesLeaveNoWindowsFontsOrClass)
{
  IPlugView* view = OpenEffect(false);
  wintest::ModuleFonts fonts(ModuleHandle());
  ASSERT_TRUE(fonts.Watching());
  // Windows counts GDI and user objects; Wine answers 0 for both, so the
  // windows and the module's fonts are counted as well.
  auto counts = [&] {
    return std::make_tuple(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                           GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), wintest::ProcessWindowCount(),
                           fonts.Alive());
  };
  // Every cycle opens a text entry; every other one the host destroys its
  // frame with the editor open, and only then removes the view.
  auto cycle = [&](bool hostDestroys) {
    HWND frame = HostFrame();
    ASSERT_EQ(view->attached(frame, kPlatformTypeHWND), kResultOk);
    HWND editor = EditorWindow(frame);
    ASSERT_NE(editor, nullptr);
    SendMessageA(editor, WM_TIMER, 2, 0);
    UpdateWindow(editor);
    ASSERT_NE(OpenTextEntry(editor), nullptr);
    if (hostDestroys)
      DestroyWindow(frame);
    view->removed();
    EXPECT_FALSE(IsWindow(editor));
    DestroyWindow(frame);
  };
  // What is made once per process (cached fonts, images) comes first.
  cycle(false);
  const auto before = counts();
  const int made = fonts.Made();
  for (int i = 0; i < 100; ++i)
  {
    SCOPED_TRACE(i);
    cycle(i % 2 == 1);
    if (HasFatalFailure())
      return;
  }
  EXPECT_EQ(counts(), before);
  EXPECT_GE(fonts.Made() - made, 100) << "each entry made its font";
  WNDCLASSA wc;
  EXPECT_FALSE(GetClassInfoA(ModuleHandle(), "IFxWndClass", &wc)) << "the class went with the last window";
}

TEST_F(ModuleEditor, MetersMoveWhileBlocksRunBesideTheTimer)
{
  OpenEffect();
  HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  wintest::Pump(200);
  std::unique_ptr<LICE_MemBitmap> silent = wintest::Capture(editor);
  PumpWhileAudioRuns(800);
  std::unique_ptr<LICE_MemBitmap> loud = wintest::Capture(editor);
  EXPECT_GT(MeterPixelsChanged(*silent, *loud), 100) << "the meters lit up on screen";
}

TEST_F(ModuleEditor, ATextEntryThatHasTheFocusLetsTheEditorPaintAndAClickApplyIt)
{
  OpenEffect();
  HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  wintest::Pump(200);
  HWND entry = OpenTextEntry(editor);
  ASSERT_NE(entry, nullptr);
  for (char c : std::string("30"))
    SendMessageA(entry, WM_CHAR, static_cast<unsigned char>(c), 0);
  // The focus leaves the entry and comes back before the next tick, as when
  // the user switches windows.
  SetFocus(mHost);
  SetFocus(entry);
  std::unique_ptr<LICE_MemBitmap> silent = wintest::Capture(editor);
  PumpWhileAudioRuns(800);
  std::unique_ptr<LICE_MemBitmap> loud = wintest::Capture(editor);
  EXPECT_GT(MeterPixelsChanged(*silent, *loud), 100) << "the meters move while the entry is open";
  ASSERT_TRUE(IsWindow(entry));

  RecordingHandler& handler = *mHandlers.front();
  handler.mEdits.clear();
  SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(600, 440));
  SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(600, 440));
  wintest::Pump(120);
  EXPECT_FALSE(IsWindow(entry));
  EXPECT_NEAR(Normalized(kDryWet), 0.30, 1e-9) << "the click elsewhere applied the typed value";
  EXPECT_TRUE(Balanced(handler.mEdits));
  const auto told = std::find_if(handler.mEdits.rbegin(), handler.mEdits.rend(),
                                 [](const Edit& e) { return e.mKind == 'p' && e.mId == kDryWet; });
  ASSERT_NE(told, handler.mEdits.rend()) << "the host was told";
  EXPECT_NEAR(told->mValue, 0.30, 1e-9);
}

// The four messages of a double click reach the editor before any tick, as
// when the host's thread was busy: the typed value is applied first, and
// the double click then acts on an editor without the entry.
TEST_F(ModuleEditor, ADoubleClickWhileATextEntryIsOpenActsAfterTheTypedValue)
{
  OpenEffect();
  HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  wintest::Pump(100);
  struct Case
  {
    const char* mName;
    UINT mDown;
    WPARAM mButton;
    POINT mAt;
    bool mEditsFollow;  // the second press edits the parameter under it
    bool mOpensEntry;   // the double click opens an entry of its own
  };
  const Case cases[] = {
    // A knob's double click sets its default.
    {"left on a knob", WM_LBUTTONDOWN, MK_LBUTTON, kStereoWidthKnob, true, false},
    {"left on a caption", WM_LBUTTONDOWN, MK_LBUTTON, kRoomHeightCaption, false, true},
    // A middle press is a gesture on the knob; a right one asks the host
    // for its menu, which this host has not.
    {"middle on a knob", WM_MBUTTONDOWN, MK_MBUTTON, kStereoWidthKnob, true, false},
    {"right on a knob", WM_RBUTTONDOWN, MK_RBUTTON, kStereoWidthKnob, false, false},
  };
  RecordingHandler& handler = *mHandlers.front();
  int typed = 20;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName);
    HWND entry = OpenTextEntry(editor);
    ASSERT_NE(entry, nullptr);
    ++typed;
    for (char ch : std::to_string(typed))
      SendMessageA(entry, WM_CHAR, static_cast<unsigned char>(ch), 0);
    handler.mEdits.clear();
    const LPARAM at = MAKELPARAM(c.mAt.x, c.mAt.y);
    const UINT up = c.mDown + 1, second = c.mDown + 2;
    for (UINT msg : {c.mDown, up, second, up})
      SendMessageA(editor, msg, msg == up ? 0 : c.mButton, at);
    wintest::Pump(120);

    EXPECT_FALSE(IsWindow(entry));
    EXPECT_NEAR(Normalized(kDryWet), typed / 100.0, 1e-9) << "the typed value was applied";
    const std::vector<Edit>& edits = handler.mEdits;
    EXPECT_TRUE(Balanced(edits));
    ASSERT_GE(edits.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
      EXPECT_EQ(edits[i].mKind, "bpe"[i]);
      EXPECT_EQ(edits[i].mId, kDryWet) << "the typed value's edit comes first";
    }
    EXPECT_NEAR(edits[1].mValue, typed / 100.0, 1e-9);
    for (size_t i = 3; i < edits.size(); ++i)
      EXPECT_EQ(edits[i].mId, kStereoWidth) << "then the double click's own";
    EXPECT_EQ(edits.size() > 3, c.mEditsFollow);
    HWND own = FindWindowExA(editor, nullptr, "Edit", nullptr);
    EXPECT_EQ(own != nullptr, c.mOpensEntry);
    if (own)
    {
      SendMessageA(own, WM_KEYDOWN, VK_ESCAPE, 0);
      wintest::Pump(60);
      EXPECT_FALSE(IsWindow(own));
    }
  }
}

TEST_F(ModuleEditor, APresetMenuWhoseWindowTheHostDestroysLeavesOtherWindowsAlone)
{
  HWND frame = HostFrame();
  OpenEffect(true, frame);
  HWND editor = EditorWindow(frame);
  ASSERT_NE(editor, nullptr);
  // Another window of the host's, away from the menu.
  HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 850, 600, 100, 100, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  wintest::Pump(100);
  ValidateRect(other, nullptr);
  wintest::WhenReady([frame] {
    HWND menu = wintest::FindModalWindow("#32768");
    if (!menu)
      return false;
    DestroyWindow(frame);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    return true;
  });
  SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 115));
  SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(300, 115));
  EXPECT_FALSE(IsWindow(editor));
  RECT update;
  EXPECT_FALSE(GetUpdateRect(other, &update, FALSE)) << "nothing but the editor is repainted after its menu";
  DestroyWindow(other);
}
} // namespace

namespace
{
// A host that never calls InitDll: a copy of the module, so that this
// process's loaded module (initialised by the suite) is not the one used.
TEST(ModuleWithoutInitDll, FindsItsImagesAndRegistersItsClassWithItsOwnHandle)
{
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string copy = std::string(temp) + "halvane-uninitialised.vst3";
  ASSERT_TRUE(CopyFileA(wintest::WinePath(HALVANE_WIN_MODULE).c_str(), copy.c_str(), FALSE));
  HMODULE module = LoadLibraryA(copy.c_str());
  ASSERT_NE(module, nullptr);
  auto getFactory = reinterpret_cast<GetFactoryProc>(reinterpret_cast<void*>(GetProcAddress(module, "GetPluginFactory")));
  ASSERT_NE(getFactory, nullptr);
  IPluginFactory* factory = getFactory();
  ASSERT_NE(factory, nullptr);
  HWND host = wintest::CreateHostWindow();
  {
    vst3host::EffectHost effect;
    std::string error;
    ASSERT_TRUE(effect.Open(factory, u"Halvane Win Host", error)) << error;
    IPlugView* view = effect.Controller()->createView("editor");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->attached(host, kPlatformTypeHWND), kResultOk);
    HWND editor = FindWindowExA(host, nullptr, "IFxWndClass", nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(reinterpret_cast<HMODULE>(GetWindowLongPtrA(editor, GWLP_HINSTANCE)), module);
    WNDCLASSA wc;
    EXPECT_TRUE(GetClassInfoA(module, "IFxWndClass", &wc)) << "the class is the module's own";
    wintest::Pump(400);
    wintest::ExpectTheHeadlessPicture(editor, "uninitialised-editor-window.png");
    view->removed();
    view->release();
  }
  factory->release();
  DestroyWindow(host);
  wintest::Pump(10);
  FreeLibrary(module);
  DeleteFileA(copy.c_str());
}

TEST_F(ModuleEditor, PresetMenuChoosesPresetsAndSavesProgramFiles)
{
  OpenEffect();
  HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  const std::vector<unsigned char> initial = State();

  // Upwards from the end: "Load Program...", "Save Program...", then the
  // separator is passed over to the last presets.
  ChooseFromPresetMenu(editor, {VK_UP, VK_UP, VK_UP, VK_RETURN});
  const std::vector<unsigned char> chosen = State();
  EXPECT_NE(chosen, initial) << "a preset was loaded";

  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string program = std::string(temp) + "halvane-window-program.fxp";
  // A file from an earlier run would make the cancelled save look as if it had written one.
  DeleteFileA(program.c_str());
  // Save, cancelled: no file.
  ChooseFromPresetMenu(editor, {VK_UP, VK_UP, VK_RETURN}, [] { wintest::AnswerDialog(IDCANCEL); });
  EXPECT_EQ(GetFileAttributesA(program.c_str()), INVALID_FILE_ATTRIBUTES);
  // Save, with a name typed without its extension.
  ChooseFromPresetMenu(editor, {VK_UP, VK_UP, VK_RETURN}, [&] { wintest::AnswerDialog(IDOK, program.substr(0, program.size() - 4)); });
  FILE* f = std::fopen(program.c_str(), "rb");
  ASSERT_NE(f, nullptr) << program;
  char magic[4] = {};
  EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
  std::fclose(f);
  EXPECT_EQ(std::string(magic, 4), "CcnK");

  DeleteFileA(program.c_str());
}

// The eleven plain values at the start of a state, as doubles.
std::vector<double> StateValues(const std::vector<unsigned char>& state)
{
  std::vector<double> values(11);
  // A state shorter than 88 bytes (11 * 8) leaves eleven zeros instead of reading past its end.
  if (state.size() >= values.size() * sizeof(double))
    std::memcpy(values.data(), state.data(), values.size() * sizeof(double));
  return values;
}

TEST_F(ModuleEditor, ProgramFileLoadedThroughTheMenuRestoresTheSavedProgram)
{
  OpenEffect();
  HWND editor = EditorWindow();
  ASSERT_NE(editor, nullptr);
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string program = std::string(temp) + "halvane-window-program.fxp";
  // A file left by an earlier run would stop the save at the overwrite prompt.
  DeleteFileA(program.c_str());
  // "Some Air", saved; then "Small Color Space", and the file loaded over it.
  ChooseFromPresetMenu(editor, {VK_UP, VK_UP, VK_UP, VK_RETURN});
  const std::vector<unsigned char> chosen = State();
  ChooseFromPresetMenu(editor, {VK_UP, VK_UP, VK_RETURN}, [&] { wintest::AnswerDialog(IDOK, program); });
  ChooseFromPresetMenu(editor, {VK_UP, VK_UP, VK_UP, VK_UP, VK_RETURN});
  // The second preset must differ from the saved one, or loading the file would have nothing to
  // restore.
  ASSERT_NE(StateValues(State()), StateValues(chosen));
  ChooseFromPresetMenu(editor, {VK_UP, VK_RETURN}, [&] { wintest::AnswerDialog(IDOK, program); });

  // The file carries normalized 32-bit floats, which every parameter here
  // takes back on its whole-number step: the preset's 7.7 m width, between
  // two steps, returns as 8 m, every other value as it was saved.
  const std::vector<double> saved = StateValues(chosen);
  std::vector<double> expected = saved;
  for (double& v : expected)
    v = std::round(v);
  // If the preset held whole numbers alone, rounding would change nothing and the loss of the
  // fraction would go untested.
  ASSERT_NE(expected, saved) << "the program holds a value between steps";
  const std::vector<unsigned char> loaded = State();
  EXPECT_EQ(StateValues(loaded), expected);
  // std::equal takes its length from the loaded state, so both must be of equal size before the
  // tails are compared.
  ASSERT_EQ(loaded.size(), chosen.size());
  EXPECT_TRUE(std::equal(loaded.begin() + 11 * sizeof(double), loaded.end(), chosen.begin() + 11 * sizeof(double)))
    << "the bypass after the values";
  DeleteFileA(program.c_str());
}
} // namespace
