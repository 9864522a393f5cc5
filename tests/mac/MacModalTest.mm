// The editor's modal inputs in Cocoa: the preset menu, the text field and
// its formatter, the save and open panels with a program file and the
// colour prompt; and the small services around them.
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>

#include "mac/IGraphicsCocoaMenus.h"
#include "sdk/carbon/Carbon.h"
#include "tests/mac/CocoaEditorFixture.h"

namespace
{
// The preset field and the room height's caption.
constexpr int kPresetX = 300, kPresetY = 115;
constexpr int kHeightX = 515, kHeightY = 347;

std::string MenuTitles(NSMenuView* view)
{
  std::string all;
  NSArray* items = [[view menu] itemArray];
  for (NSUInteger i = 0; i < [items count]; ++i)
  {
    NSMenuItem* item = [items objectAtIndex:i];
    all += std::string([item isSeparatorItem] ? "-" : [[item title] UTF8String]) + "|";
  }
  return all;
}
} // namespace

TEST_F(CocoaEditor, PresetMenuLoadsTheChosenPresetAndDismissingKeepsIt)
{
  std::string shown;
  WhenReady(0.3, [&] {
    NSMenuView* menu = ShownMenuView();
    if (!menu)
      return false;
    shown = MenuTitles(menu);
    ReleaseMouseOverMenuItem(3);
    return true;
  });
  Mouse(NSLeftMouseDown, kPresetX, kPresetY);
  Mouse(NSLeftMouseUp, kPresetX, kPresetY);
  EXPECT_EQ(mPlug->CurrentPresetIdx(), 3);
  EXPECT_NE(shown.find(std::string(mPlug->PresetSlotName(3)) + "|"), std::string::npos) << shown;
  EXPECT_NE(shown.find("|-|Save Program...|Load Program...|"), std::string::npos) << shown;

  WhenReady(0.3, [&] {
    if (!ShownMenuView())
      return false;
    ReleaseMouseOverMenuItem(-1);
    return true;
  });
  Mouse(NSLeftMouseDown, kPresetX, kPresetY);
  Mouse(NSLeftMouseUp, kPresetX, kPresetY);
  EXPECT_EQ(mPlug->CurrentPresetIdx(), 3);
  EXPECT_EQ(ShownMenuView(), nil);
}

TEST_F(CocoaEditor, TextFieldTakesWhatTheFormatterAllowsAndReturnAppliesIt)
{
  Mouse(NSLeftMouseDown, kHeightX, kHeightY);
  Mouse(NSLeftMouseUp, kHeightX, kHeightY);
  NSTextField* field = mView->mTextFieldView;
  ASSERT_NE(field, nil);
  EXPECT_EQ([field superview], mView);
  EXPECT_NE([field formatter], nil);
  // The control's face (here its installed twin) at 90 % of its size, truncated.
  ASSERT_NE([field font], nil);
  EXPECT_EQ([[field font] pointSize], (int)(kDefaultTextSize * 0.9));
  const std::string face = [[[field font] fontName] UTF8String];
  EXPECT_TRUE(face == "Arial" || face == "LiberationSans") << face;
  EXPECT_EQ(mView->mEdParam, mPlug->GetParam(kRoomHeight));

  // A continuous value: digits, point and signs only, at most seven
  // characters. A refused edit leaves the field as it was, all of it.
  [field setStringValue:@""];
  [mWindow makeFirstResponder:field];
  struct Case
  {
    NSString* mTyped;
    bool mOneEdit;
    const char* mShown;
  };
  for (const Case& c : {Case{@"12", false, "12"}, Case{@"3x4", true, "12"}, Case{@"e", false, "12"},
                        Case{@".5", false, "12.5"}, Case{@"x", false, "12.5"}, Case{@"555", false, "12.5555"},
                        Case{@"5", false, "12.5555"}})
  {
    if (c.mOneEdit)
      Insert(mWindow, c.mTyped);
    else
      Type(mWindow, c.mTyped);
    EXPECT_STREQ([[field stringValue] UTF8String], c.mShown) << [c.mTyped UTF8String];
  }
  mHandler.mCalls.clear();
  Type(mWindow, @"\r");
  EXPECT_EQ(mView->mTextFieldView, nil);
  // The parameter keeps its own resolution of the typed number.
  EXPECT_NEAR(mPlug->GetParam(kRoomHeight)->Value(), 12.5555, 0.5);
  ASSERT_FALSE(mHandler.mCalls.empty());
  EXPECT_EQ(mHandler.mCalls.front(), "begin " + std::to_string(kRoomHeight));
  EXPECT_EQ(mHandler.mCalls.back(), "end " + std::to_string(kRoomHeight));
}

TEST_F(CocoaEditor, WheelOrDismissalWhileTypingDropsTheText)
{
  const double before = mPlug->GetParam(kRoomHeight)->Value();
  Mouse(NSLeftMouseDown, kHeightX, kHeightY);
  Mouse(NSLeftMouseUp, kHeightX, kHeightY);
  ASSERT_NE(mView->mTextFieldView, nil);
  [mView->mTextFieldView setStringValue:@"33"];
  // A drag while the field is open moves nothing.
  mProbe->mLog.clear();
  IMouseKeys left;
  left.mLeftButton = true;
  mGraphics->DispatchPress(510, 400, &left);
  [mView mouseDragged:MouseEventAt(mWindow, NSLeftMouseDragged, 510, 390, H)];
  EXPECT_EQ(mProbe->mLog, std::vector<std::string>{"press 510 400 L"});
  mGraphics->DispatchRelease(510, 400, &left);

  Send(WheelEventAt(mWindow, 510, 400, H, 1));
  EXPECT_EQ(mView->mTextFieldView, nil);
  EXPECT_EQ(mView->mEdParam, nullptr);
  EXPECT_EQ(mPlug->GetParam(kRoomHeight)->Value(), before);
  EXPECT_EQ(mProbe->mLog.back(), "wheel 510 400 L 1");
  EXPECT_EQ([mWindow firstResponder], mView);

  Mouse(NSLeftMouseDown, kHeightX, kHeightY);
  Mouse(NSLeftMouseUp, kHeightX, kHeightY);
  ASSERT_NE(mView->mTextFieldView, nil);
  [mView->mTextFieldView setStringValue:@"33"];
  mGraphics->DismissTextEntry();
  EXPECT_EQ(mView->mTextFieldView, nil);
  EXPECT_EQ(mPlug->GetParam(kRoomHeight)->Value(), before);
}

namespace
{
// Answers the next save or open panel with a file of the folder, or cancels.
void AnswerPanel(NSString* folder, NSString* name, bool* asked, std::string* shownFolder = nullptr)
{
  [folder retain];
  [name retain];
  WhenReady(0.3, [=] {
    NSSavePanel* panel = nil;
    NSArray* windows = [NSApp windows];
    for (NSUInteger i = 0; i < [windows count]; ++i)
      if ([[windows objectAtIndex:i] isKindOfClass:[NSSavePanel class]] && [[windows objectAtIndex:i] isVisible])
        panel = [windows objectAtIndex:i];
    if (!panel)
      return false;
    *asked = true;
    if (shownFolder)
      *shownFolder = [[panel directory] UTF8String];
    if (name)
    {
      [panel setDirectory:folder];
      [panel setNameFieldStringValue:name];
      [panel ok:nil];
    }
    else
    {
      [panel cancel:nil];
    }
    [folder release];
    [name release];
    return true;
  });
}

} // namespace

TEST_F(CocoaEditor, SaveAndOpenPanelsWriteAndReadAProgramFile)
{
  NSString* folder = [NSTemporaryDirectory() stringByAppendingPathComponent:@"halvane-programs"];
  [[NSFileManager defaultManager] createDirectoryAtPath:folder withIntermediateDirectories:YES attributes:nil error:NULL];
  const std::string file = std::string([folder UTF8String]) + "/Mine.fxp";
  std::remove(file.c_str());

  // Save: the panel names the file the program is written to.
  mPlug->GetParam(kRoomHeight)->Set(7.0);
  bool asked = false;
  AnswerPanel(folder, @"Mine.fxp", &asked);
  std::string path = "Default";
  std::string last;
  mGraphics->ChooseFile(&path, 1, &last, "fxp");
  EXPECT_TRUE(asked);
  ASSERT_EQ(path, file);
  EXPECT_EQ(last, std::string([folder UTF8String]) + "/");
  ASSERT_TRUE(mPlug->SaveProgramFile(path));

  // Open: the panel comes up and, cancelled, gives no name; the file then
  // reads back into the program.
  mPlug->GetParam(kRoomHeight)->Set(20.0);
  asked = false;
  AnswerPanel(folder, nil, &asked);
  path = "Kept";
  mGraphics->ChooseFile(&path, 0, &last, "fxp");
  EXPECT_TRUE(asked);
  EXPECT_EQ(path, "");
  ASSERT_TRUE(mPlug->LoadProgramFile(file));
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kRoomHeight)->Value(), 7.0);

  // A cancelled save gives no name either.
  AnswerPanel(folder, nil, &asked);
  path = "Default";
  mGraphics->ChooseFile(&path, 1, &last, "fxp");
  EXPECT_EQ(path, "");
}

TEST_F(CocoaEditor, ChooseFileOpensInTheExpandedDesktopAndKeepsTheTildeInTheFolder)
{
  // The panel opens in an existing folder only; one made for the test goes again.
  NSString* desktop = [@"~/Desktop" stringByExpandingTildeInPath];
  const bool made = [[NSFileManager defaultManager] createDirectoryAtPath:desktop withIntermediateDirectories:NO
                                                               attributes:nil error:NULL];
  std::string file = "Old.fxp";
  std::string folder;
  bool asked = false;
  std::string shown;
  AnswerPanel(nil, nil, &asked, &shown);
  mGraphics->ChooseFile(&file, 1, &folder, "fxp");
  EXPECT_TRUE(asked);
  EXPECT_EQ(shown, [desktop UTF8String]);
  EXPECT_EQ(folder, "~/Desktop");
  EXPECT_EQ(file, "");
  if (made)
    [[NSFileManager defaultManager] removeItemAtPath:desktop error:NULL];

  // A chosen file gives its folder with a trailing separator.
  NSString* there = [NSTemporaryDirectory() stringByAppendingPathComponent:@"halvane-programs"];
  [[NSFileManager defaultManager] createDirectoryAtPath:there withIntermediateDirectories:YES attributes:nil error:NULL];
  AnswerPanel(there, @"Chosen.fxp", &asked);
  mGraphics->ChooseFile(&file, 1, &folder, "fxp");
  EXPECT_EQ(file, std::string([there UTF8String]) + "/Chosen.fxp");
  EXPECT_EQ(folder, std::string([there UTF8String]) + "/");

  // With the editor closed nothing is asked and the name is emptied.
  mGraphics->ClosePlugWindow();
  file = "Kept.fxp";
  mGraphics->ChooseFile(&file, 0, &folder, "fxp");
  EXPECT_EQ(file, "");
}

TEST_F(CocoaEditor, ColourPromptTakesTheHighBytesAndLeavesAlpha)
{
  IColor colour(77, 1, 2, 3);
  CarbonStandInQueueColor(true, RGBColor{0x12FF, 0xAB00, 0xFFFF});
  EXPECT_TRUE(mGraphics->PickColor(&colour, "Pick"));
  EXPECT_EQ(colour, IColor(77, 0x12, 0xAB, 0xFF));
  // The picker opened on the colour as it was, 16 bits a channel, with the prompt.
  const CarbonStandInColorRequest& asked = CarbonStandInLastColorRequest();
  EXPECT_EQ(asked.mInitial.red, 0x0100);
  EXPECT_EQ(asked.mInitial.green, 0x0200);
  EXPECT_EQ(asked.mInitial.blue, 0x0300);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(asked.mPrompt), 5), "\x04Pick");
  CarbonStandInQueueColor(false, RGBColor{0, 0, 0});
  EXPECT_FALSE(mGraphics->PickColor(&colour, "Pick"));
  EXPECT_EQ(colour, IColor(77, 0x12, 0xAB, 0xFF));
}

TEST_F(CocoaEditor, TooltipsNameTheHoveredControlAndNothingPastTheList)
{
  mProbe->mHintText = "Probe hint";
  struct Case
  {
    int mHover;
    const char* mText;
  };
  const int probe = mGraphics->NControls() - 1;
  for (const Case& c : {Case{probe, "Probe hint"}, Case{-1, ""}, Case{probe + 1, ""}, Case{1000, ""}, Case{0, ""}})
  {
    mGraphics->mHoverIndex = c.mHover;
    NSString* text = [mView view:mView stringForToolTip:0 point:NSZeroPoint userData:NULL];
    EXPECT_STREQ([text UTF8String], c.mText) << c.mHover;
  }
  mGraphics->mHoverIndex = -1;
}

TEST_F(CocoaEditor, ResizeClosesTheOpenFieldAndTooltipsFollowTheNewControls)
{
  mGraphics->mTooltipsOn = true;
  mGraphics->NameTooltipsAfterParams();
  mProbe->mHintText = "Probe";
  mGraphics->RebuildTooltips();
  size_t hinted = 0;
  for (int i = 0; i < mGraphics->NControls(); ++i)
    hinted += mGraphics->GetControl(i)->mHintText != nullptr;
  ASSERT_GT(hinted, 2u);
  EXPECT_EQ(TooltipAreas(mView).size(), hinted);

  Mouse(NSLeftMouseDown, kHeightX, kHeightY);
  Mouse(NSLeftMouseUp, kHeightX, kHeightY);
  NSTextField* field = [[mView->mTextFieldView retain] autorelease];
  ASSERT_NE(field, nil);
  Type(mWindow, @"7");
  const double before = mPlug->GetParam(kRoomHeight)->Value();
  mHandler.mCalls.clear();

  // The field and the areas point at controls the resize deletes.
  mGraphics->ResizeEditor(700, 500);
  EXPECT_EQ(mView->mTextFieldView, nil);
  EXPECT_EQ(mView->mEdControl, nullptr);
  EXPECT_EQ([field superview], nil);
  EXPECT_EQ([field delegate], nil);
  EXPECT_EQ([mWindow firstResponder], mView);
  EXPECT_TRUE(TooltipAreas(mView).empty());

  // A late end of editing, from the field or from the keyboard, applies nothing.
  [mView controlTextDidEndEditing:[NSNotification notificationWithName:NSControlTextDidEndEditingNotification
                                                                object:field]];
  Type(mWindow, @"\r");
  EXPECT_EQ(mPlug->GetParam(kRoomHeight)->Value(), before);
  EXPECT_TRUE(mHandler.mCalls.empty());

  // The next rebuild, in place or on opening, registers the new controls only.
  const IRECT fresh(10, 10, 60, 40);
  auto* control = new ProbeControl(mPlug.get(), fresh);
  control->mHintText = "Fresh";
  mGraphics->AddControl(control);
  mGraphics->RebuildTooltips();
  std::vector<NSRect> areas = TooltipAreas(mView);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_TRUE(NSEqualRects(areas[0], ToCocoaRect(500, fresh)));
  mGraphics->ClosePlugWindow();
  mView = (IGraphicsCocoa_vTarvikHalvane_vst3*)mGraphics->OpenPlugWindow(mHostView);
  areas = TooltipAreas(mView);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_TRUE(NSEqualRects(areas[0], ToCocoaRect(500, fresh)));
}

TEST_F(CocoaEditor, FoldersAndDetachingWithoutAttach)
{
  std::string folder = "unchanged";
  mGraphics->GetHostFolder(&folder);
  char exe[PATH_MAX] = {0};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string expected(exe);
  expected = expected.substr(0, expected.rfind('/') + 1);
  EXPECT_EQ(folder, expected);

  mGraphics->GetPluginFolder(&folder);
  EXPECT_EQ(folder, std::string(HALVANE_MAC_BUNDLE).substr(0, std::string(HALVANE_MAC_BUNDLE).rfind('/') + 1));
  mGraphics->GetUserContentFolder(&folder);
  EXPECT_EQ(folder, std::string([NSHomeDirectory() UTF8String]) + "/Music");
  mGraphics->GetDesktopFolder(&folder);
  EXPECT_EQ(folder, std::string([NSHomeDirectory() UTF8String]) + "/Desktop");

  // Nothing was attached: the open editor stays as it is.
  mGraphics->DetachFromHostWindow();
  EXPECT_TRUE(mGraphics->HasOpenWindow());
  EXPECT_EQ([mView superview], mHostView);
}
