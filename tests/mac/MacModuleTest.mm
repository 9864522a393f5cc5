// The built bundle as a Mac host uses it, from a process that holds none of
// the plug-in's code: bundle entry, factory, the edit controller's view in
// the host's NSView, the picture it shows, its preset menu and text field,
// and the editor over a host window handed over by reference.
#import <AppKit/AppKit.h>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <objc/runtime.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "graphics/IControl.h"
#include "graphics/IGraphics.h"
#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_Png.h"
#include "sdk/vst3/AudioProcessor.h"
#include "sdk/vst3/ComponentHandler.h"
#include "sdk/vst3/EditController.h"
#include "sdk/vst3/Factory.h"
#include "sdk/vst3/PlugView.h"
#include "sdk/vst3/helpers/HostApplication.h"
#include "sdk/vst3/helpers/HostParameterChanges.h"
#include "sdk/vst3/helpers/MemoryStream.h"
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

// The view shows the headless editor's picture: the same pixels outside the
// text boxes, and inside them text, pixels the bare background lacks.
void ExpectHeadlessPicture(const ReadBack& picture)
{
  LICE_IBitmap* headless = LICE_LoadPNG(HALVANE_HEADLESS_PICTURE);
  LICE_IBitmap* background = LICE_LoadPNG(HALVANE_MAC_BUNDLE "/Contents/Resources/bkg-vardole.png");
  const bool comparable = headless && background && picture.mWidth == headless->GetWidth() &&
                          picture.mHeight == headless->GetHeight();
  EXPECT_TRUE(comparable) << HALVANE_HEADLESS_PICTURE << " " << picture.mWidth << " x " << picture.mHeight;
  int outside = 0;
  int inkInside = 0;
  IRECT where;
  for (int y = 0; comparable && y < picture.mHeight; ++y)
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
  if (!comparable)
    return;
  EXPECT_EQ(outside, 0) << "within " << where.mLeft << "," << where.mTop << " - " << where.mRight << "," << where.mBottom;
  EXPECT_GT(inkInside, 0);
}

constexpr unsigned char kClassId[16] = {0xF2, 0xAE, 0xE7, 0x0D, 0x00, 0xDE, 0x4F, 0x4E,
                                        'T',  'k',  'v',  'r',  'T',  'k',  'h',  'v'};
constexpr ParamID kPresetParam = 0x70727374;
constexpr int H = 465;
// The preset field and the room height's value caption, in editor pixels.
constexpr int kPresetX = 300, kPresetY = 115;
constexpr int kHeightX = 515, kHeightY = 347;

// What the host is told about edits.
class RecordingHandler : public IComponentHandler
{
public:
  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override
  {
    *obj = iidEqual(iid, IComponentHandler::iid) || iidEqual(iid, FUnknown::iid) ? this : nullptr;
    return *obj ? kResultOk : kNoInterface;
  }
  uint32 VST3_CALL addRef() override { return 1; }
  uint32 VST3_CALL release() override { return 1; }
  tresult VST3_CALL beginEdit(ParamID id) override { return Log("begin", id); }
  tresult VST3_CALL performEdit(ParamID id, ParamValue) override { return Log("perform", id); }
  tresult VST3_CALL endEdit(ParamID id) override { return Log("end", id); }
  tresult VST3_CALL restartComponent(int32 flags) override { return Log("restart", uint32(flags)); }

  std::vector<std::string> mCalls;

private:
  tresult Log(const char* what, uint32 value)
  {
    mCalls.push_back(std::string(what) + " " + std::to_string(value));
    return kResultOk;
  }
};

// One plug-in instance as a host keeps it, its editor open on request in
// the content view of a host window.
class HostedPlugin
{
public:
  explicit HostedPlugin(IPluginFactory* factory)
  {
    void* obj = nullptr;
    if (factory->createInstance(reinterpret_cast<const char*>(kClassId), IComponent::iid, &obj) != kResultOk)
      return;
    mComponent = static_cast<IComponent*>(obj);
    mComponent->queryInterface(IEditController::iid, reinterpret_cast<void**>(&mController));
    mComponent->queryInterface(IAudioProcessor::iid, reinterpret_cast<void**>(&mProcessor));
    if (mController && mProcessor && mComponent->initialize(&mHost) == kResultOk)
      mController->setComponentHandler(&mHandler);
    else
      mComponent = nullptr;
  }
  ~HostedPlugin()
  {
    CloseEditor();
    if (mComponent)
      mComponent->terminate();
    if (mProcessor)
      mProcessor->release();
    if (mController)
      mController->release();
    if (mComponent)
      mComponent->release();
    if (mWindow)
    {
      [mWindow close];
      [mWindow release];
    }
  }
  bool Valid() const { return mComponent != nullptr; }

  // The editor view the plug-in placed in the host's view, or nil.
  NSView* OpenEditor()
  {
    if (!mWindow)
      mWindow = MakeHostWindow(630, H);
    mView = mController->createView("editor");
    NSView* parent = [mWindow contentView];
    if (!mView || mView->attached(parent, kPlatformTypeNSView) != kResultOk || [[parent subviews] count] != 1)
      return nil;
    mEditor = [[parent subviews] objectAtIndex:0];
    RunLoopFor(0.1);
    return mEditor;
  }
  void CloseEditor()
  {
    if (!mView)
      return;
    mView->removed();
    mView->release();
    mView = nullptr;
    mEditor = nil;
  }

  void Mouse(NSEventType type, int x, int y, int clicks = 1)
  {
    [mWindow sendEvent:MouseEventAt(mWindow, type, x, y, H, 0, clicks)];
  }
  // The second press lands on whatever the first one opened there, which may
  // track the pointer until its release: that release waits in the queue.
  void DoubleClick(int x, int y)
  {
    Mouse(NSLeftMouseDown, x, y, 1);
    Mouse(NSLeftMouseUp, x, y, 1);
    [NSApp postEvent:MouseEventAt(mWindow, NSLeftMouseUp, x, y, H, 0, 2) atStart:NO];
    Mouse(NSLeftMouseDown, x, y, 2);
    RunLoopFor(0.05);
  }
  // The text field the editor placed over a control, nil when none is open.
  NSTextField* OpenField() const
  {
    NSArray* subviews = [mEditor subviews];
    for (NSUInteger i = 0; i < [subviews count]; ++i)
      if ([[subviews objectAtIndex:i] isKindOfClass:[NSTextField class]])
        return [subviews objectAtIndex:i];
    return nil;
  }

  ParamID IdOf(const char* title)
  {
    for (int32 i = 0; i < mController->getParameterCount(); ++i)
    {
      ParameterInfo info{};
      mController->getParameterInfo(i, info);
      std::string narrow;
      for (const char16* c = info.title; *c; ++c)
        narrow += static_cast<char>(*c);
      if (narrow == title)
        return info.id;
    }
    ADD_FAILURE() << "no parameter " << title;
    return 0;
  }
  double Plain(ParamID id) { return mController->normalizedParamToPlain(id, mController->getParamNormalized(id)); }

  std::vector<unsigned char> State()
  {
    MemoryStream stream;
    EXPECT_EQ(mComponent->getState(&stream), kResultOk);
    return stream.bytes();
  }
  // A program change from the host, as its preset list sends it.
  void ChooseProgram(int index, int programs)
  {
    ProcessSetup setup{kRealtime, kSample32, 64, 44100.0};
    ASSERT_EQ(mProcessor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(mComponent->setActive(1), kResultOk);
    ParameterChanges changes;
    ASSERT_TRUE(changes.addChange(kPresetParam, (index + 0.5) / programs, 0));
    std::vector<float> left(64), right(64);
    float* channels[2] = {left.data(), right.data()};
    AudioBusBuffers in{}, out{};
    in.numChannels = out.numChannels = 2;
    in.channelBuffers32 = out.channelBuffers32 = channels;
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 64;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &in;
    data.outputs = &out;
    data.inputParameterChanges = &changes;
    EXPECT_EQ(mProcessor->process(data), kResultOk);
    mComponent->setActive(0);
  }

  IComponent* mComponent = nullptr;
  IEditController* mController = nullptr;
  IAudioProcessor* mProcessor = nullptr;
  HostApplication mHost{"Halvane Mac Host"};
  RecordingHandler mHandler;
  NSWindow* mWindow = nil;
  IPlugView* mView = nullptr;
  NSView* mEditor = nil;
};

// The editor behind a view the module made: the view's own record of it.
// IGraphicsMac derives from IGraphics alone, so the pointer is the base's.
IGraphics* EditorOf(NSView* view)
{
  Ivar ivar = class_getInstanceVariable(object_getClass(view), "mGraphics");
  return ivar ? *reinterpret_cast<IGraphics**>(reinterpret_cast<char*>(view) + ivar_getOffset(ivar)) : nullptr;
}

// The bundle loaded and one plug-in made from it with its editor open.
class MacBundleEditor : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(mModule.mFactory, nullptr) << dlerror();
    mPlug = std::make_unique<HostedPlugin>(mModule.mFactory);
    ASSERT_TRUE(mPlug->Valid());
    mEditor = mPlug->OpenEditor();
    ASSERT_NE(mEditor, nil);
  }
  void TearDown() override { mPlug.reset(); }

  LoadedBundle mModule;
  std::unique_ptr<HostedPlugin> mPlug;
  NSView* mEditor = nil;
};

const char* const kCocoaClasses[] = {
    "IGraphicsCocoa_vTarvikHalvane_vst3",  "CustomCocoaWindow_vTarvikHalvane_vst3",
    "IGraphicsMenuRcvr_vTarvikHalvane_vst3", "IGraphicsNSMenu_vTarvikHalvane_vst3",
    "CocoaFormatter_vTarvikHalvane_vst3",
};
} // namespace

TEST(MacBundle, BringsItsFiveCocoaClassesAndTheViewsPopupAndTextMethods)
{
  // Loaded for the first time here, the host has none of them beforehand.
  void* already = dlopen(HALVANE_MAC_MODULE, RTLD_NOW | RTLD_NOLOAD);
  if (already)
    dlclose(already);
  else
    for (const char* name : kCocoaClasses)
      EXPECT_EQ(objc_lookUpClass(name), Nil) << name;

  LoadedBundle module;
  ASSERT_NE(module.mFactory, nullptr) << dlerror();
  struct ClassCase
  {
    const char* mName;
    Class mBase;
  };
  const ClassCase classes[] = {
      {kCocoaClasses[0], [NSView class]},   {kCocoaClasses[1], [NSWindow class]},
      {kCocoaClasses[2], [NSView class]},   {kCocoaClasses[3], [NSMenu class]},
      {kCocoaClasses[4], [NSFormatter class]},
  };
  for (const ClassCase& c : classes)
  {
    Class cls = objc_lookUpClass(c.mName);
    ASSERT_NE(cls, Nil) << c.mName;
    EXPECT_EQ(class_getSuperclass(cls), c.mBase) << c.mName;
  }
  struct MethodCase
  {
    const char* mClass;
    const char* mSelector;
  };
  const MethodCase methods[] = {
      {kCocoaClasses[0], "createIPopupMenu::"},
      {kCocoaClasses[0], "createTextEntry:::::"},
      {kCocoaClasses[0], "controlTextDidEndEditing:"},
      {kCocoaClasses[0], "controlTextDidChange:"},
      {kCocoaClasses[0], "endUserInput"},
      {kCocoaClasses[0], "registerToolTip:"},
      {kCocoaClasses[1], "canBecomeKeyWindow"},
      {kCocoaClasses[2], "OnMenuSelection:"},
      {kCocoaClasses[2], "MenuItem"},
      {kCocoaClasses[3], "initWithIPopupMenuAndReciever::"},
      {kCocoaClasses[3], "AssociatedIPopupMenu"},
      {kCocoaClasses[4], "isPartialStringValid:newEditingString:errorDescription:"},
      {kCocoaClasses[4], "setAcceptableCharacterSet:"},
      {kCocoaClasses[4], "setMaximumLength:"},
  };
  for (const MethodCase& m : methods)
    EXPECT_NE(class_getInstanceMethod(objc_lookUpClass(m.mClass), sel_registerName(m.mSelector)), nullptr)
        << m.mClass << " " << m.mSelector;
}

TEST(MacBundle, HostsTheEditorInAnNSViewAndShowsTheHeadlessPicture)
{
  LoadedBundle module;
  ASSERT_NE(module.mBundle, nil);
  ASSERT_NE(module.mHandle, nullptr) << dlerror();
  ASSERT_NE(module.mFactory, nullptr);
  EXPECT_STREQ([[module.mBundle bundleIdentifier] UTF8String], "com.Tarvik.vst3.TarvikHalvane");

  PClassInfo info;
  ASSERT_EQ(module.mFactory->getClassInfo(0, &info), kResultOk);
  EXPECT_EQ(std::memcmp(info.cid, kClassId, 16), 0);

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
  ExpectHeadlessPicture(picture);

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

TEST_F(MacBundleEditor, PresetFieldOpensTheMenuAndAPickLoadsThatPreset)
{
  HostedPlugin& plug = *mPlug;
  NSView* editor = mEditor;
  // Without its menu method the press would raise inside the editor and never return.
  ASSERT_TRUE([editor respondsToSelector:sel_registerName("createIPopupMenu::")]);

  const int programs = 14;
  const int pick = 3;
  HostedPlugin reference(mModule.mFactory);
  ASSERT_TRUE(reference.Valid());
  reference.ChooseProgram(pick, programs);
  const std::vector<unsigned char> before = plug.State();
  ASSERT_NE(before, reference.State());

  bool shown = false;
  WhenReady(0.3, [&] {
    if (!ShownMenuView())
      return false;
    shown = true;
    ReleaseMouseOverMenuItem(pick);
    return true;
  });
  plug.Mouse(NSLeftMouseDown, kPresetX, kPresetY);
  plug.Mouse(NSLeftMouseUp, kPresetX, kPresetY);
  EXPECT_TRUE(shown);
  EXPECT_EQ(plug.State(), reference.State());
  EXPECT_NE(std::find(plug.mHandler.mCalls.begin(), plug.mHandler.mCalls.end(),
                      "restart " + std::to_string(kParamValuesChanged)),
            plug.mHandler.mCalls.end());

  // Closed without a choice, the menu leaves the preset as it is.
  WhenReady(0.3, [&] {
    if (!ShownMenuView())
      return false;
    ReleaseMouseOverMenuItem(-1);
    return true;
  });
  plug.Mouse(NSLeftMouseDown, kPresetX, kPresetY);
  plug.Mouse(NSLeftMouseUp, kPresetX, kPresetY);
  EXPECT_EQ(ShownMenuView(), nil);
  EXPECT_EQ(plug.State(), reference.State());
}

TEST_F(MacBundleEditor, DoubleClickOnAValueOpensTheFieldAndTypingAppliesIt)
{
  HostedPlugin& plug = *mPlug;
  NSView* editor = mEditor;
  // Without its text method the press would raise inside the editor and never return.
  ASSERT_TRUE([editor respondsToSelector:sel_registerName("createTextEntry:::::")]);
  const ParamID height = plug.IdOf("Room Height");

  plug.DoubleClick(kHeightX, kHeightY);
  NSTextField* field = plug.OpenField();
  ASSERT_NE(field, nil);
  EXPECT_EQ([field delegate], editor);
  EXPECT_STREQ(object_getClassName([field formatter]), "CocoaFormatter_vTarvikHalvane_vst3");

  // What the formatter refuses leaves the field as it was, a whole paste included.
  [field setStringValue:@""];
  [plug.mWindow makeFirstResponder:field];
  struct Case
  {
    NSString* mTyped;
    bool mOneEdit;
    const char* mShown;
  };
  for (const Case& c : {Case{@"1", false, "1"}, Case{@"3x4", true, "1"}, Case{@"e", false, "1"},
                        Case{@"2", false, "12"}, Case{@".0", false, "12.0"}})
  {
    if (c.mOneEdit)
      Insert(plug.mWindow, c.mTyped);
    else
      Type(plug.mWindow, c.mTyped);
    EXPECT_STREQ([[[field currentEditor] string] UTF8String], c.mShown) << [c.mTyped UTF8String];
  }
  plug.mHandler.mCalls.clear();
  Type(plug.mWindow, @"\r");
  EXPECT_EQ(plug.OpenField(), nil);
  EXPECT_DOUBLE_EQ(plug.Plain(height), 12.0);
  // One edit for the host (the room's rebuild may tell it more besides).
  const std::string id = std::to_string(height);
  std::vector<std::string> edit;
  for (const std::string& call : plug.mHandler.mCalls)
    if (call.rfind("restart", 0) != 0)
      edit.push_back(call);
  EXPECT_EQ(edit, (std::vector<std::string>{"begin " + id, "perform " + id, "end " + id}));
}

TEST_F(MacBundleEditor, ResizeWithTheFieldOpenClosesItAndDropsTheTooltips)
{
  HostedPlugin& plug = *mPlug;
  NSView* editor = mEditor;
  IGraphics* graphics = EditorOf(editor);
  ASSERT_NE(graphics, nullptr);

  // Tooltips on and named, registered where the back end registers them: on opening.
  graphics->mTooltipsOn = true;
  for (IControl* control : graphics->mControlList)
    control->mHintText = "Tip";
  plug.CloseEditor();
  editor = plug.OpenEditor();
  ASSERT_NE(editor, nil);
  EXPECT_GT(TooltipAreas(editor).size(), 2u);

  ASSERT_TRUE([editor respondsToSelector:sel_registerName("createTextEntry:::::")]);
  const ParamID height = plug.IdOf("Room Height");
  const double before = plug.Plain(height);
  plug.DoubleClick(kHeightX, kHeightY);
  NSTextField* field = [[plug.OpenField() retain] autorelease];
  ASSERT_NE(field, nil);
  Type(plug.mWindow, @"7");
  plug.mHandler.mCalls.clear();

  graphics->ResizeEditor(700, 500);
  EXPECT_EQ(plug.OpenField(), nil);
  EXPECT_EQ([field superview], nil);
  EXPECT_EQ([field delegate], nil);
  EXPECT_TRUE(TooltipAreas(editor).empty());

  // A late end of editing, from the field or from the keyboard, applies nothing.
  [editor performSelector:@selector(controlTextDidEndEditing:)
               withObject:[NSNotification notificationWithName:NSControlTextDidEndEditingNotification object:field]];
  Type(plug.mWindow, @"\r");
  EXPECT_EQ(plug.Plain(height), before);
  EXPECT_TRUE(plug.mHandler.mCalls.empty());

  // Opened again, the view registers areas for the controls there are now: none.
  plug.CloseEditor();
  editor = plug.OpenEditor();
  ASSERT_NE(editor, nil);
  EXPECT_TRUE(TooltipAreas(editor).empty());
}

TEST_F(MacBundleEditor, FiftyAttachAndDetachCyclesOnOneHostWindowLeaveItAsItWas)
{
  IGraphics* graphics = EditorOf(mEditor);
  ASSERT_NE(graphics, nullptr);
  mPlug->CloseEditor();
  // The host's own window, handed over by reference as a Carbon host does.
  NSWindow* carbon = MakeHostWindow(800, 500);
  NativeWindowRef ref(carbon);
  const unsigned long hostX = ref.XWindow();
  const std::set<unsigned long> xBefore = XWindowsOnDisplay();
  ASSERT_TRUE(xBefore.count(hostX));
  const NSUInteger windowsBefore = [[NSApp windows] count];
  const NSUInteger heldBefore = [carbon retainCount];

  const int cycles = 50;
  auto attachAndDetach = [&](int cycle) {
    graphics->AttachToHostWindow(ref.Ref());
    // Every other cycle detaches before the child's delayed ordering front.
    if (cycle % 2 == 0)
    {
      RunLoopFor(0.15);
      NSView* view = (NSView*)graphics->GetPlatformView();
      ASSERT_NE(view, nil);
      NSWindow* child = [view window];
      ASSERT_STREQ(object_getClassName(child), "CustomCocoaWindow_vTarvikHalvane_vst3");
      NSWindow* over = [child parentWindow];
      ASSERT_NE(over, nil);
      EXPECT_EQ([[over childWindows] count], 1u);
      EXPECT_TRUE([child isVisible]);
      EXPECT_TRUE(XWindowViewable(hostX));
      if (cycle == cycles)
        ExpectHeadlessPicture(ReadBackView(view));
    }
    NSView* view = [(NSView*)graphics->GetPlatformView() retain];
    NSWindow* child = [[view window] retain];
    graphics->DetachFromHostWindow();
    RunLoopFor(0.1);
    EXPECT_FALSE(graphics->HasOpenWindow());
    EXPECT_EQ([view superview], nil);
    // Not shown again by its delayed ordering front.
    EXPECT_FALSE([child isVisible]);
    [view release];
    [child release];
    RunLoopFor(0.02);
    // The host's window is still there, and neither window made for the
    // editor outlives the detach.
    ASSERT_EQ(XWindowsOnDisplay(), xBefore);
    ASSERT_EQ([[NSApp windows] count], windowsBefore);
  };
  for (int cycle = 1; cycle <= cycles && !HasFatalFailure(); ++cycle)
  {
    SCOPED_TRACE(cycle);
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    attachAndDetach(cycle);
    [pool release];
  }
  EXPECT_EQ([carbon retainCount], heldBefore);

  // The host can show its window again and still draws into it.
  [carbon setBackgroundColor:[NSColor colorWithCalibratedRed:1 green:0 blue:1 alpha:1]];
  [carbon orderFront:nil];
  [carbon display];
  RunLoopFor(0.1);
  EXPECT_TRUE(XWindowViewable(hostX));
  EXPECT_EQ(XWindowPixel(hostX, 400, 250), IColor(255, 255, 0, 255));
  [carbon close];
  [carbon release];
}
