/*
 * Checks the text-bearing controls by attaching them to a headless editor, sending presses through
 * its dispatcher and reading back pixels, prompts and opened links. FixedFontEditor stands in for
 * dialogs, menus and browsers: a test queues an answer first, triggers the control, then inspects
 * what the editor recorded. Settle runs the pending redraws and returns how many there were, so a
 * test calls it once after attaching a control to start from a quiet state. Parameter changes flow
 * the other way, from the plug through UpdateControlsForParam into the caption, which rebuilds its
 * text when drawn.
 */
#include "graphics/ITextControls.h"
#include <cstring>
#include <set>

#include "tests/graphics/StockControlSupport.h"

namespace
{
IText Light() { return IText(11, IColor(255, 255, 255, 255)); }

// Link opener whose answers are scripted per address; records the title.
class LinkEditor : public FixedFontEditor
{
public:
  using FixedFontEditor::FixedFontEditor;
  bool OpenWebLink(const char* url, const char* title, const char* confirm, const char* error) override
  {
    // The base call logs the address in mWebLinks even when the attempt is scripted to fail; its
    // own result is dropped in favour of mFailing.
    FixedFontEditor::OpenWebLink(url, title, confirm, error);
    // A null title is logged as a word, since a std::string cannot be built from a null pointer.
    mTitles.push_back(title ? title : "(null)");
    return mFailing.count(url) == 0;
  }
  std::set<std::string> mFailing;
  std::vector<std::string> mTitles;
};

struct LinkFixture
{
  LinkFixture()
  {
    g = new LinkEditor(&plug, 100, 60, 0);
    plug.BindEditor(g);
  }
  // The link's rectangle has to cover (5, 5), or the press goes past it. A fixture serves one
  // click, because the logs are not cleared in between.
  void Click(IURLControl* link)
  {
    g->AddControl(link);
    g->DispatchPress(5, 5, &kLeftButton);
    g->DispatchRelease(5, 5, &kLeftButton);
  }
  GraphicsPlug plug;
  LinkEditor* g;
};

class FileButton : public IFileSelectorControl
{
public:
  // Folder and extensions are fixed here so that the recorded prompt can be compared with them.
  FileButton(IFxBase* plug, const IFrameImage& image, int action)
    : IFileSelectorControl(plug, IRECT(0, 0, 10, 10), -1, image, action, "/presets", "fxp fxb")
  {
  }
};
} // namespace

TEST(TextControlTest, SetTextMarksOnceAndOnlyForANewText)
{
  EditorFixture f;
  IText style = Light();
  auto* text = new ITextControl(&f.plug, IRECT(0, 0, 100, 20), &style, "v. 1.1.4");
  f.g->AddControl(text);
  f.Settle();
  // Settle has used up the redraw owed for attaching, so a dirty flag here could only come from
  // SetText.
  text->SetText("v. 1.1.4");
  EXPECT_FALSE(text->NeedsRedraw());
  text->SetText("v. 1.1.5");
  EXPECT_STREQ(text->GetText(), "v. 1.1.5");
  EXPECT_EQ(f.Settle(), 1) << "drawn once, not twice";
  // Null is stored as an empty text. That differs from "v. 1.1.5" and costs one redraw, while the
  // "" that follows is equal to it and costs none.
  text->SetText(nullptr);
  EXPECT_STREQ(text->GetText(), "");
  EXPECT_EQ(f.Settle(), 1);
  text->SetText("");
  EXPECT_FALSE(text->NeedsRedraw());
  EXPECT_TRUE(f.plug.mCalls.empty());
}

TEST(TextControlTest, TextIsDrawnInItsStyleAndAnEmptyTextDrawsNothing)
{
  FixedFontEditorFixture f(120, 40);
  IText style = Light();
  auto* version = new ITextControl(&f.plug, IRECT(0, 0, 120, 20), &style, "v. 1.1.4");
  auto* empty = new ITextControl(&f.plug, IRECT(0, 20, 120, 40), &style, "");
  f.g->AddControl(version);
  f.g->AddControl(empty);
  EXPECT_EQ(version->mTextSpec.mPointSize, 11);
  f.Settle();
  // Eight characters of the fixed font, centred in both directions.
  EXPECT_EQ(PixelAt(f, 20, 3), PackColor(IColor(255, 255, 255, 255)));
  // Eight glyphs of 10 pixels make 80, so ink starts at (120 - 80) / 2 = 20 and ends in column 99.
  // A height of 14 in the 20-pixel box gives rows 3 to 16.
  EXPECT_EQ(PixelAt(f, 99, 16), PackColor(IColor(255, 255, 255, 255)));
  EXPECT_EQ(PixelAt(f, 19, 10), 0u);
  EXPECT_EQ(PixelAt(f, 100, 10), 0u);
  // Row 30 is the middle of the empty control; a step of 7 is shorter than a 10-pixel glyph, so a
  // drawn one could not slip between the samples.
  for (int x = 0; x < 120; x += 7)
    EXPECT_EQ(PixelAt(f, x, 30), 0u) << x;
}

TEST(TextControlTest, CaptionShowsTheParametersDisplayTextAndLabel)
{
  struct Case
  {
    int param;
    bool showLabel;
    const char* text;
  };
  // The space between value and label is kept when the label is empty, hence "Small " and "50 ".
  // Only showLabel = false drops it, as in "4.00".
  for (const Case& k : {Case{2, true, "4.00 m"}, Case{2, false, "4.00"}, Case{kTestChoiceParam, true, "Small "},
                        Case{3, true, "50 "}, Case{5, true, "50 %"}})
  {
    FixedFontEditorFixture f(120, 40);
    MakeDimension(f.plug, 2, 4.0);
    // Set up without a label argument, so the caption has a value but nothing to put after the
    // space.
    f.plug.GetParam(3)->SetupContinuous("Unlabelled", 50, 0, 100, 1);
    IText style = Light();
    auto* caption = new ICaptionControl(&f.plug, IRECT(0, 0, 120, 20), k.param, &style, k.showLabel);
    f.g->AddControl(caption);
    f.Settle();
    EXPECT_STREQ(caption->GetText(), k.text);
    // The trailing space counts as a glyph and shifts the ink: "50 " is 30 pixels wide and starts
    // at 45, where "50" would start at 50.
    const int width = static_cast<int>(std::strlen(k.text)) * FixedFont::kCharWidth;
    EXPECT_EQ(PixelAt(f, (120 - width) / 2, 5), PackColor(IColor(255, 255, 255, 255))) << k.text;
  }

  EditorFixture f;
  IText style = Light();
  auto* orphan = new ICaptionControl(&f.plug, IRECT(0, 0, 40, 20), 40, &style, true);
  // Written straight into the member so that the draw is the only thing that could replace it. For
  // parameter index 40 the draw leaves it alone.
  orphan->mText = "kept";
  f.g->AddControl(orphan);
  f.Settle();
  EXPECT_STREQ(orphan->GetText(), "kept");
}

TEST(TextControlTest, CaptionFollowsItsParameterAfterAFaderMovesIt)
{
  FixedFontEditorFixture f(120, 40);
  MakeDimension(f.plug, 0, 4.0);
  IText style = Light();
  auto* caption = new ICaptionControl(&f.plug, IRECT(0, 0, 120, 20), 0, &style, true);
  f.g->AddControl(caption);
  // Brings the caption to 4.00 and draws it, so that the later count covers the edit alone.
  f.g->UpdateControlsForParam(0, f.plug.GetParam(0)->NormalizedValue(), true);
  f.Settle();
  // The plug takes the normalized value, so 12.5 goes through the parameter's own range first. The
  // control learns of it from the UpdateControlsForParam call that follows.
  f.plug.SetParameterFromGUI(0, f.plug.GetParam(0)->NormalizeValue(12.5));
  f.g->UpdateControlsForParam(0, f.plug.GetParam(0)->NormalizedValue(), true);
  EXPECT_EQ(f.Settle(), 2);
  EXPECT_STREQ(caption->GetText(), "12.50 m");
}

TEST(TextControlTest, CaptionPromptsOnLeftOrRightButtonAndDoubleClick)
{
  EditorFixture f(120, 60);
  IText style = Light();
  auto* dimension = new ICaptionControl(&f.plug, IRECT(1, 2, 30, 13), 2, &style, true);
  auto* room = new ICaptionControl(&f.plug, IRECT(0, 20, 60, 40), kTestChoiceParam, &style, true);
  f.g->AddControl(dimension);
  f.g->AddControl(room);

  dimension->OnPress(5, 5, &kMiddleButton);
  EXPECT_TRUE(f.g->mTextEntries.empty()) << "neither button down";
  dimension->OnPress(5, 5, &kRightButton);
  // A double click prompts whichever button is down, unlike a press, which ignores the middle one.
  // With the right press before it and the left press below that makes three prompts.
  dimension->OnDoubleClick(5, 5, &kMiddleButton);
  // Queued only now, so the two earlier prompts go unanswered and the left click is the one that
  // sets 75.
  f.g->QueueTextEntry("75");
  f.g->DispatchPress(5, 5, &kLeftButton);
  f.g->DispatchRelease(5, 5, &kLeftButton);
  ASSERT_EQ(f.g->mTextEntries.size(), 3u);
  // The entry field is one pixel smaller than the control at the right and bottom: 30 becomes 29
  // and 13 becomes 12.
  for (const auto& entry : f.g->mTextEntries)
    EXPECT_EQ(entry.mWhere, IRECT(1, 2, 29, 12));
  EXPECT_EQ(f.plug.GetParam(2)->Value(), 75);

  // A parameter with named choices opens a menu instead of a text field, over the control's full
  // rectangle. The queued 3 becomes the parameter's value.
  f.g->QueueMenuChoice({3});
  f.g->DispatchPress(10, 30, &kLeftButton);
  f.g->DispatchRelease(10, 30, &kLeftButton);
  ASSERT_EQ(f.g->mMenus.size(), 1u);
  EXPECT_EQ(f.g->mMenus[0].mWhere, IRECT(0, 20, 60, 40));
  EXPECT_EQ(f.plug.GetParam(kTestChoiceParam)->Value(), 3);
  EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
}

TEST(TextControlTest, LinkOpensItsAddressOrTheBackupWhenThatFails)
{
  struct Case
  {
    const char* url;
    const char* backup;
    bool firstFails;
    std::vector<std::string> opened;
  };
  // The backup is tried when the first address fails and also when it is empty or null, in which
  // case the first is not attempted. An empty backup is skipped too, so the last case stops after
  // one failed attempt.
  for (const Case& k : {Case{"https://a.example", "https://b.example", false, {"https://a.example"}},
                        Case{"https://a.example", "https://b.example", true, {"https://a.example", "https://b.example"}},
                        Case{"", "https://b.example", false, {"https://b.example"}},
                        Case{nullptr, nullptr, false, {}}, Case{"https://a.example", "", true, {"https://a.example"}}})
  {
    LinkFixture f;
    if (k.firstFails)
      f.g->mFailing.insert("https://a.example");
    f.Click(new IURLControl(&f.plug, IRECT(0, 0, 10, 10), k.url, k.backup, "No connection"));
    EXPECT_EQ(f.g->mWebLinks, k.opened) << (k.url ? k.url : "(null)");
    // The error text travels as the window title, for the backup attempt as well as for the first.
    for (const std::string& title : f.g->mTitles)
      EXPECT_EQ(title, "No connection");
  }
}

TEST(TextControlTest, LinkTextsLongerThanTheirBuffersStayBounded)
{
  LinkFixture f;
  // The prefix has 20 characters, so this address has 420 and the next one 255, the longest that
  // fits a 256-byte buffer with its terminator.
  const std::string longURL = "https://example.org/" + std::string(400, 'x');
  const std::string fitting = "https://example.org/" + std::string(235, 'y');
  const std::string longError(3000, 'e');
  auto* link = new IURLControl(&f.plug, IRECT(0, 0, 10, 10), longURL.c_str(), fitting.c_str(), longError.c_str());
  EXPECT_STREQ(link->mURL, "") << "a cut address would lead elsewhere";
  EXPECT_EQ(std::string(link->mBackupURL), fitting);
  // A message may be shortened, to 1023 characters and a terminator, while an address that does
  // not fit is dropped whole.
  EXPECT_EQ(std::string(link->mErrorText), longError.substr(0, 1023));
  f.Click(link);
  // The dropped first address counts as empty, so the click goes straight to the backup.
  EXPECT_EQ(f.g->mWebLinks, std::vector<std::string>({fitting}));

  // The boundary from both sides: 255 characters are kept and 256 are dropped. This control lives
  // on the stack and is not handed to the editor.
  IURLControl tooLong(&f.plug, IRECT(0, 0, 10, 10), fitting.c_str(), (fitting + "z").c_str(), nullptr);
  EXPECT_EQ(std::string(tooLong.mURL), fitting);
  EXPECT_STREQ(tooLong.mBackupURL, "");
  EXPECT_STREQ(tooLong.mErrorText, "");
}

TEST(TextControlTest, FileSelectorPromptsFlipsItsValueAndRedrawsOnceMore)
{
  struct Case
  {
    double before, after;
    const char* choice;
  };
  int id = 6800;
  // The flip depends on whether the value is zero: 0 becomes 1, and 0.5 becomes 0 rather than
  // staying at half. A null choice queues nothing, which acts as a cancelled dialog, and the value
  // flips all the same.
  for (const Case& k : {Case{0.0, 1.0, "/presets/room.fxp"}, Case{0.5, 0.0, "/presets/hall.fxp"}, Case{1.0, 0.0, nullptr}})
  {
    EditorFixture f(20, 20);
    auto* button = new FileButton(&f.plug, LoadStrip(f, ++id, 10, 10, 1), 1);
    f.g->AddControl(button);
    button->SetValue(k.before);
    f.Settle();
    if (k.choice)
      f.g->QueueFileChoice(k.choice);
    f.g->DispatchPress(2, 2, &kLeftButton);
    f.g->DispatchRelease(2, 2, &kLeftButton);
    ASSERT_EQ(f.g->mFilePrompts.size(), 1u);
    EXPECT_EQ(f.g->mFilePrompts[0].mAction, 1);
    EXPECT_EQ(f.g->mFilePrompts[0].mFolder, "/presets");
    EXPECT_EQ(f.g->mFilePrompts[0].mExtensions, "fxp fxb");
    EXPECT_EQ(button->GetValue(), k.after) << k.before;
    std::string file;
    button->GetLastSelectedFile(&file);
    EXPECT_EQ(file, k.choice ? k.choice : "") << "a cancelled dialog leaves no file";
    EXPECT_EQ(button->mState, kFileSelectChosen);
    // The choice leaves two redraws owed. The state is idle once both are done, and the third Tick
    // finds nothing to draw.
    EXPECT_TRUE(f.g->Tick());
    EXPECT_TRUE(f.g->Tick()) << "once more after the choice";
    EXPECT_EQ(button->mState, kFileSelectIdle);
    EXPECT_FALSE(f.g->Tick());
    EXPECT_EQ(PixelAt(f, 2, 2), 0u) << "the image shows only while choosing";
  }

  // With no editor bound to the plug there is nobody to ask, so the press must leave value and
  // state as they were. The stored file name works without an editor.
  GraphicsPlug lone;
  FileButton orphan(&lone, IFrameImage(), 0);
  orphan.OnPress(1, 1, &kLeftButton);
  EXPECT_EQ(orphan.GetValue(), 0.0);
  EXPECT_EQ(orphan.mState, kFileSelectIdle);
  orphan.SetLastSelectedFile("/tmp/x.fxp");
  std::string file;
  orphan.GetLastSelectedFile(&file);
  EXPECT_EQ(file, "/tmp/x.fxp");
}
