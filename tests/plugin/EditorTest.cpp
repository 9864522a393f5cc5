// The plug-in's editor through the headless back end: layout, input,
// meters, the room display, the preset menu and the whole picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "plugin/EditorControls.h"
#include "plugin/EditorStyle.h"
#include "plugin/IRoom.h"
#include "plugin/PresetFunctionsMenu.h"
#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_Png.h"
#include "tests/plugin/PluginTestSupport.h"

namespace {

// Drives the plug-in's editor with no window and checks what comes out. A test builds a plug-in,
// takes its headless graphics, then sends presses, drags and wheel steps or sets parameters, and
// compares control values, parameter values, recorded host calls or canvas pixels. Pixel tests
// take a copy of the canvas before and after a change and look at the box that differs, so the
// first picture has to be fully drawn before it is copied. These indices follow the order in which
// the editor attaches its controls; a control inserted in the middle shifts those after it, here
// and in the layout table.
constexpr int kSelector = 1;
constexpr int kHighAbsorptionKnob = 2;
constexpr int kHeightFader = 9;
constexpr int kLeftMeter = 15;
constexpr int kRightMeter = 16;
constexpr int kRoomDisplay = 17;
constexpr int kPresetField = 18;
constexpr int kVersionCaption = 19;

IMouseKeys LeftButton()
{
  IMouseKeys keys;
  keys.mLeftButton = true;
  return keys;
}

// Marking comes first because a tick on its own paints just what is already waiting, so a picture
// taken after it could hold older parts.
void RedrawAll(IGraphicsHeadless* g)
{
  g->MarkAllControlsChanged();
  g->Tick();
}

// Hands back a copy, so a picture taken before an edit stays as it was when the editor draws
// again. The pixels are read as one run of width times height, with no gap between rows.
std::vector<LICE_pixel> CanvasCopy(IGraphics* g)
{
  const LICE_pixel* p = g->CanvasPixels();
  return std::vector<LICE_pixel>(p, p + static_cast<size_t>(g->Width()) * g->Height());
}

// The rectangle holding every pixel that differs between two canvases, or
// an empty one.
IRECT DifferenceBox(const std::vector<LICE_pixel>& a, const std::vector<LICE_pixel>& b, int width)
{
  // Right and bottom are exclusive, so one differing pixel at (5, 7) gives the box 5, 7, 6, 8.
  // Both canvases must have the same size, since b is read at the indices of a.
  IRECT box;
  bool any = false;
  for (size_t i = 0; i < a.size(); ++i)
  {
    if (a[i] == b[i])
      continue;
    // The index counts along the rows: at width 630, index 1265 is x 5 in row 2.
    const int x = static_cast<int>(i % static_cast<size_t>(width)), y = static_cast<int>(i / static_cast<size_t>(width));
    // The first difference replaces the box, so the result does not depend on how Union treats an
    // empty rectangle at the origin.
    if (!any)
      box = IRECT(x, y, x + 1, y + 1);
    box = box.Union(IRECT(x, y, x + 1, y + 1));
    any = true;
  }
  return box;
}

// Builds without a font engine for the offscreen editor (the Windows ones,
// until their back end answers native fonts) draw no text at all.
bool DrawsText(IGraphics* g)
{
  IText text = DarkEditorText();
  return g->FindOrCreateFont(&text) != nullptr;
}

// Edges may coincide. A default box at the origin need not lie inside, so the callers also check
// separately that something was drawn.
bool Inside(const IRECT& inner, const IRECT& outer)
{
  return inner.mLeft >= outer.mLeft && inner.mTop >= outer.mTop && inner.mRight <= outer.mRight &&
         inner.mBottom <= outer.mBottom;
}

TEST(Editor, LaysOutTwentyControlsAtTheirPlaces)
{
  PlugPtr plug(new TarvikHalvane(IFxInstanceInfo{}));
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Width(), 630);
  EXPECT_EQ(g->Height(), 465);
  ASSERT_EQ(g->NControls(), 20);
  // The plug-in keeps its own handles to the meters and the room display; they must name the same
  // controls as the constants above, or later tests would look at one control while the plug-in
  // moves another.
  EXPECT_EQ(plug->LeftMeterIdx(), kLeftMeter);
  EXPECT_EQ(plug->RightMeterIdx(), kRightMeter);
  EXPECT_EQ(static_cast<IControl*>(plug->RoomDisplay()), g->GetControl(kRoomDisplay));

  // Knob hit areas end at the bottom of their value text, whose size is the build's.
  const int t = kEditorTextSize;
  struct Case
  {
    int mIndex;
    IRECT mBounds;
    IRECT mHit;
    int mParam;
  };
  // Knob rectangles are 57 by 85, and those of the bottom row run to 468, three pixels below the
  // 465 pixel canvas. Their hit area ends at top + 59 + t instead: 383 + 59 gives the 442 of the
  // bottom row. A parameter of -1 stands for a control bound to none. The captions 12 to 14 lie
  // inside the faders 9 to 11 and share their parameters.
  const Case cases[] = {
      {0, {0, 0, 630, 465}, {0, 0, 630, 465}, -1},
      {1, {164, 35, 450, 65}, {164, 35, 450, 65}, kRoomType},
      {2, {146, 383, 203, 468}, {146, 383, 203, 442 + t}, kHighAbsorption},
      {3, {237, 383, 294, 468}, {237, 383, 294, 442 + t}, kLowAbsorption},
      {4, {326, 383, 383, 468}, {326, 383, 383, 442 + t}, kDamping},
      {5, {414, 383, 471, 468}, {414, 383, 471, 442 + t}, kDiffusion},
      {6, {40, 97, 97, 182}, {40, 97, 97, 156 + t}, kDryWet},
      {7, {40, 187, 97, 272}, {40, 187, 97, 246 + t}, kStereoWidth},
      {8, {40, 281, 97, 366}, {40, 281, 97, 340 + t}, kProcessingAccuracy},
      {9, {498, 126, 531, 356}, {498, 126, 531, 356}, kRoomHeight},
      {10, {540, 126, 573, 356}, {540, 126, 573, 356}, kRoomWidth},
      {11, {583, 126, 616, 356}, {583, 126, 616, 356}, kRoomLength},
      {12, {501, 342, 530, 353}, {501, 342, 530, 353}, kRoomHeight},
      {13, {542, 342, 571, 353}, {542, 342, 571, 353}, kRoomWidth},
      {14, {584, 342, 613, 353}, {584, 342, 613, 353}, kRoomLength},
      {15, {194, 287, 423, 294}, {194, 287, 423, 294}, -1},
      {16, {194, 297, 423, 304}, {194, 297, 423, 304}, -1},
      {17, {262, 161, 422, 269}, {262, 161, 422, 269}, -1},
      {18, {171, 102, 441, 128}, {171, 102, 441, 128}, -1},
      {19, {33, 420, 109, 453}, {33, 420, 109, 453}, -1},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mIndex);
    const IControl* control = g->GetControl(c.mIndex);
    EXPECT_EQ(control->mBounds, c.mBounds);
    EXPECT_EQ(control->mHitBounds, c.mHit);
    EXPECT_EQ(control->mBoundParam, c.mParam);
  }
  EXPECT_STREQ(g->GetControl(kVersionCaption)->GetText(), "v. 1.1.4");
}

TEST(Editor, ControlsShowTheDefaultsAfterConstruction)
{
  PlugPtr plug(new TarvikHalvane(IFxInstanceInfo{}));
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  auto* selector = dynamic_cast<ISwitchFramesControl*>(g->GetControl(kSelector));
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->FrameForValue(), 1);
  // Height, width and length each start three units up, on spans of 49, 149 and 199 units.
  const double fader[] = {3.0 / 49, 3.0 / 149, 3.0 / 199};
  for (int i = 0; i < 3; ++i)
    EXPECT_DOUBLE_EQ(g->GetControl(kHeightFader + i)->GetValue(), fader[i]) << i;
  auto* height = dynamic_cast<IFaderControl*>(g->GetControl(kHeightFader));
  ASSERT_NE(height, nullptr);
  // The 59 pixel handle travels 230 - 59 = 171 pixels, and value 1 is at the top. For 3/49 that is
  // 0.9388 * 171 = 160.5, cut to 160, so the handle covers 286 to 345.
  const int offset = static_cast<int>((1.0 - 3.0 / 49) * (230 - 59));
  EXPECT_EQ(height->HandleRect(), IRECT(498, 126 + offset, 531, 126 + 59 + offset));
  EXPECT_DOUBLE_EQ(g->GetControl(kHighAbsorptionKnob)->GetValue(), 0.2);
}

TEST(Editor, VersionCaptionDrawsInsideItsRectangle)
{
  PlugPtr plug = MakePlug();
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  if (!DrawsText(g))
    GTEST_SKIP() << "this build's offscreen editor draws no text";
  RedrawAll(g);
  const std::vector<LICE_pixel> shown = CanvasCopy(g);
  // Hiding the caption and drawing again leaves its own pixels as the sole difference, which shows
  // where it drew without knowing the font.
  g->GetControl(kVersionCaption)->SetHidden(true);
  RedrawAll(g);
  const IRECT box = DifferenceBox(shown, CanvasCopy(g), g->Width());
  EXPECT_FALSE(box.Empty()) << "the caption drew nothing";
  EXPECT_TRUE(Inside(box, IRECT(33, 420, 109, 453)));
}

TEST(Editor, KnobDragAndWheelMoveTheParameterInsideGestures)
{
  PlugPtr plug = MakePlug();
  RecordingHandler host;
  plug->setComponentHandler(&host);
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  const IMouseKeys keys = LeftButton();

  // Above the value text, so the press grabs the knob.
  g->DispatchPress(174, 400, &keys);
  // Ten pixels up on the 85 pixel high knob, at a quarter of full rate, add 10 / 85 / 4 = 0.0294.
  // The knob goes from 0.2 to 0.2294 and the parameter rounds to 23.
  g->DispatchDrag(174, 390, &keys);
  g->DispatchRelease(174, 390, &keys);
  // The parameter keeps whole percents; the knob keeps what the drag gave.
  const double dragged = 0.2 + 10.0 / 85 / 4;
  IControl* knob = g->GetControl(kHighAbsorptionKnob);
  EXPECT_NEAR(knob->GetValue(), dragged, 1e-12);
  EXPECT_DOUBLE_EQ(plug->GetParam(kHighAbsorption)->Value(), 23);

  // Three wheel steps add 0.01 each to the knob's unrounded value: 0.2594, which the parameter
  // rounds to 26. Starting from the rounded 23 percent would give 0.26 and miss the tolerance.
  g->DispatchWheel(174, 400, &keys, 3);
  EXPECT_NEAR(knob->GetValue(), dragged + 0.03, 1e-12);
  EXPECT_DOUBLE_EQ(plug->GetParam(kHighAbsorption)->Value(), 26);

  std::vector<std::string> begins, ends;
  int informs = 0;
  // Counts the gestures open at this point of the recorded calls. A begin must find 0, an end must
  // bring it back to 0 and a value must arrive while it is 1, so order matters as well as number.
  int open = 0;
  for (const std::string& c : host.mCalls)
  {
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    if (c.rfind("begin 3", 0) == 0)
      EXPECT_EQ(open++, 0) << "nested gesture";
    else if (c.rfind("end 3", 0) == 0)
      EXPECT_EQ(--open, 0) << "end without begin";
    else if (c.rfind("inform 3", 0) == 0)
    {
      EXPECT_EQ(open, 1) << "value outside a gesture";
      ++informs;
    }
    else
      ADD_FAILURE() << "unexpected host call " << c;
  }
  EXPECT_EQ(open, 0);
  // At least one value comes from the drag and one from the wheel.
  EXPECT_GE(informs, 2);
  // The recorder is declared after the plug-in and is destroyed before it, so the plug-in must let
  // go of the pointer first.
  plug->setComponentHandler(nullptr);
}

TEST(Editor, SelectorZonesPickTheRoomType)
{
  struct Case
  {
    int mX;
    int mType;
  };
  // Four zones 71 pixels wide from 164; the last two pixels belong to none
  // and re-send the current type.
  const Case cases[] = {{164, kSmallRoom}, {234, kSmallRoom}, {235, kMidRoom},   {305, kMidRoom},
                        {306, kLargeRoom}, {377, kCustomRoom}, {447, kCustomRoom}, {448, kCustomRoom}};
  PlugPtr plug = MakePlug();
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  const IMouseKeys keys = LeftButton();
  // The cases share one plug-in, so their order counts: the press at 448 is expected to give the
  // custom room because the press at 447 has just chosen it.
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mX);
    g->DispatchPress(c.mX, 50, &keys);
    g->DispatchRelease(c.mX, 50, &keys);
    EXPECT_EQ(static_cast<int>(plug->GetParam(kRoomType)->Value()), c.mType);
    EXPECT_EQ(plug->CurrentRoomType(), c.mType);
  }
  // A last press outside every zone from Small keeps Small.
  g->DispatchPress(164, 50, &keys);
  // Starting from Small tells a kept type from a press clamped to the last zone, which would give
  // the custom room. The case at 448 cannot show that difference.
  g->DispatchPress(449, 50, &keys);
  EXPECT_EQ(plug->CurrentRoomType(), kSmallRoom);
}

TEST(Editor, MetersFollowALoudAndASilentBlock)
{
  PlugPtr plug = MakePlug(44100.0, 4096);
  plug->GetParam(kDryWet)->Set(0);
  // Setting a parameter stores its value; this call is what has the plug-in act on it.
  plug->HandleParamChange(kDryWet, kParamFromEditor);
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  RedrawAll(g);
  const std::vector<LICE_pixel> idle = CanvasCopy(g);

  // 441 samples at 44100 Hz are 10 ms of full-scale input on both channels.
  RunStereo(*plug, std::vector<double>(441, 1.0), std::vector<double>(441, 1.0));
  for (int idx : {kLeftMeter, kRightMeter})
  {
    // The values are read before any tick: the block itself moves the meters, and the tick below
    // just draws them.
    EXPECT_GT(g->GetControl(idx)->GetValue(), 0.9) << idx;
    EXPECT_GE(dynamic_cast<IBitmapControl*>(g->GetControl(idx))->FrameForValue(), 45) << idx;
  }
  g->Tick();
  const IRECT lit = DifferenceBox(idle, CanvasCopy(g), g->Width());
  EXPECT_FALSE(lit.Empty());
  // Only the two meters change: the block redraws every control, each as it was.
  EXPECT_TRUE(Inside(lit, IRECT(194, 287, 423, 304)))
      << lit.mLeft << "," << lit.mTop << " - " << lit.mRight << "," << lit.mBottom;
  // The meters are 423 - 194 = 229 pixels wide, so the changed box must be wider than 114.
  EXPECT_GT(lit.W(), 229 / 2) << "more than half of the segments lit";
  // The right meter begins at row 297, so a box ending lower must include part of it.
  EXPECT_GT(lit.mBottom, 297) << "the right meter too";

  // A second of silence takes the envelope below the -24 dB floor.
  for (int i = 0; i < 12; ++i)
    RunStereo(*plug, std::vector<double>(4096, 0.0), std::vector<double>(4096, 0.0));
  // Twelve blocks of 4096 are 49152 samples, about 1.1 seconds at 44100 Hz. Below the floor the
  // value is exactly 0, not merely small.
  for (int idx : {kLeftMeter, kRightMeter})
    EXPECT_EQ(g->GetControl(idx)->GetValue(), 0.0) << idx;
}

TEST(Editor, HandlesToControlsGoStaleWhenTheEditorIsResized)
{
  PlugPtr plug = MakePlug(44100.0, 4096);
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  // The size stays the same, yet the resize still discards the controls, so the plug-in's handles
  // must be cleared even when nothing appears to change.
  g->ResizeEditor(630, 465);
  EXPECT_EQ(plug->RoomDisplay(), nullptr);
  EXPECT_EQ(plug->LeftMeterIdx(), -1);
  EXPECT_EQ(plug->RightMeterIdx(), -1);

  // Controls attached again take the old indices; the plug-in's handles
  // must not reach them (or the deleted ones: a heap use after free).
  IText text = DarkEditorText();
  // Plain pointers for looking at the controls later. The editor takes them over in AddControl,
  // and the test deletes none. Twenty are attached so that the old indices 15, 16 and 17 exist
  // again.
  std::vector<ITextControl*> attached;
  for (int i = 0; i < 20; ++i)
  {
    attached.push_back(new ITextControl(plug.get(), IRECT(0, 0, 10, 10), &text, "x"));
    g->AddControl(attached.back());
  }
  // The room change would reach the room display and the loud block would reach the meters, so the
  // two steps together exercise the three old handles.
  plug->GetParam(kRoomType)->Set(kLargeRoom);
  plug->HandleParamChange(kRoomType, kParamFromEditor);
  RunStereo(*plug, std::vector<double>(441, 1.0), std::vector<double>(441, 1.0));
  EXPECT_EQ(plug->CurrentRoomType(), kLargeRoom);
  // A handle still in use would leave its mark here: the same loud input puts a real meter above
  // 0.9.
  for (int idx : {kLeftMeter, kRightMeter, kRoomDisplay})
    EXPECT_EQ(attached[static_cast<size_t>(idx)]->GetValue(), 0.0) << idx;
}

TEST(Editor, BlocksMarkEveryControlAndEmptyBlocksNone)
{
  PlugPtr plug = MakePlug();
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  for (int i = 0; i < 3 && g->Tick(); ++i)
  {
  }
  // The loop above lets pending drawing finish. A tick answers false when nothing waits, and
  // without that quiet start the next check could not tell old work from new.
  ASSERT_FALSE(g->Tick());
  RunStereo(*plug, {}, {});
  EXPECT_FALSE(g->Tick());
  // Silence counts too: 64 zero samples mark the controls, whereas the block of no samples above
  // marked nothing.
  RunStereo(*plug, std::vector<double>(64, 0.0), std::vector<double>(64, 0.0));
  // Asked before another tick, since drawing is what clears the mark.
  for (int i = 0; i < g->NControls(); ++i)
    EXPECT_TRUE(g->GetControl(i)->NeedsRedraw()) << i;
}

// Compares modes as the text a user reads, one decimal, so tiny differences in the computed
// frequencies do not matter.
std::vector<std::string> RoomTexts(IRoom& room)
{
  std::vector<std::string> out;
  char text[32];
  for (int i = 0; i < IRoom::kNumModes; ++i)
  {
    IRoom::FormatMode(room.Mode(i), text, sizeof text);
    out.push_back(text);
  }
  return out;
}

TEST(Editor, RoomDisplayShowsTheModesOfTheRebuiltRoom)
{
  PlugPtr fresh(new TarvikHalvane(IFxInstanceInfo{}));
  // Before any rebuild the room measures 1 along each edge. The three single-edge modes are 171,
  // the three for pairs of edges are 171 * sqrt(2) = 241.8 and the one for all three is 171 *
  // sqrt(3) = 296.2.
  EXPECT_EQ(RoomTexts(*fresh->RoomDisplay()),
            (std::vector<std::string>{"171.0 Hz", "171.0 Hz", "171.0 Hz", "241.8 Hz", "241.8 Hz", "241.8 Hz",
                                      "296.2 Hz"}));

  PlugPtr plug = MakePlug();
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  // Edges of 4, 4.56 and 5.56 give 171 / 4 = 42.8, 171 / 4.56 = 37.5 and 171 / 5.56 = 30.8. A mode
  // of several edges is the root of the summed squares: 37.5 and 30.8 give 48.5, and the three
  // together give 64.7.
  EXPECT_EQ(RoomTexts(*plug->RoomDisplay()),
            (std::vector<std::string>{"42.8 Hz", "37.5 Hz", "30.8 Hz", "48.5 Hz", "52.7 Hz", "56.9 Hz", "64.7 Hz"}));
  RedrawAll(g);
  const std::vector<LICE_pixel> small = CanvasCopy(g);

  // Just the type change is announced; the rebuild reads the height from its parameter. 171 / 50 =
  // 3.4 shows that the new height was used. Values below ten keep a leading space, which the
  // expected texts include.
  plug->GetParam(kRoomHeight)->Set(50);
  plug->GetParam(kRoomType)->Set(kLargeRoom);
  plug->HandleParamChange(kRoomType, kParamFromEditor);
  EXPECT_EQ(RoomTexts(*plug->RoomDisplay()),
            (std::vector<std::string>{" 3.4 Hz", " 2.1 Hz", " 1.5 Hz", " 2.6 Hz", " 3.7 Hz", " 4.0 Hz", " 4.3 Hz"}));
  RedrawAll(g);
  const IRECT box = DifferenceBox(small, CanvasCopy(g), g->Width());
  // The faders and captions move too; the display's numbers changed in its cells.
  EXPECT_FALSE(box.Empty());
  std::vector<LICE_pixel> large = CanvasCopy(g);
  // The difference box above is already filled by the faders, so the display's own rectangle is
  // scanned alone to see whether its numbers changed.
  bool displayChanged = false;
  for (int y = 161; y < 269; ++y)
    for (int x = 262; x < 422; ++x)
      displayChanged = displayChanged || small[static_cast<size_t>(y) * 630 + x] != large[static_cast<size_t>(y) * 630 + x];
  // Holds both ways: with a font the numbers must change, and without one the rectangle must stay
  // the same to the pixel.
  EXPECT_EQ(displayChanged, DrawsText(g));
}

// An edit made in the editor with no audio running (a stopped host), drawn
// by the timer's ticks alone: the picture must be the one a full redraw of
// the same state gives, with no stale text or numbers left anywhere.
TEST(Editor, EditsWithoutAudioRedrawAsAFullRedrawWould)
{
  struct Case
  {
    const char* mWhat;
    int mType;
    double mWidth;
    int mParam;
    double mValue;
  };
  const Case cases[] = {
      // "150 m" is wider than its caption; the new text must not sit beside pieces of it.
      {"custom width 150 to 10", kCustomRoom, 150, kRoomWidth, 10},
      {"custom width 10 to 150", kCustomRoom, 10, kRoomWidth, 150},
      // The rebuild moves the other faders, captions and the room display.
      {"small room height 4 to 37", kSmallRoom, 4, kRoomHeight, 37},
      {"small to large", kSmallRoom, 4, kRoomType, kLargeRoom},
      {"custom to mid", kCustomRoom, 120, kRoomType, kMidRoom},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    PlugPtr plug = MakePlug();
    IGraphicsHeadless* g = HeadlessEditor(*plug);
    plug->GetParam(kRoomType)->Set(c.mType);
    plug->GetParam(kRoomWidth)->Set(c.mWidth);
    // Brings the room to the starting state of the case as a restored state would, before the edit
    // under test.
    plug->HandleParamChange(kRoomType, kParamFromState);
    RedrawAll(g);
    // Runs until a tick has nothing left to draw, so whatever the later ticks paint was marked by
    // the edit itself.
    while (g->Tick())
    {
    }

    const IParam* param = plug->GetParam(c.mParam);
    // Takes a normalized value, hence the conversion from metres or room type.
    g->ApplyUserValueForParam(c.mParam, param->NormalizeValue(c.mValue));
    // Makes sure the edit took hold. The width cases use the custom room for this reason, as a
    // small room would put the width back.
    ASSERT_DOUBLE_EQ(param->Value(), c.mValue);
    for (int i = 0; i < 4 && g->Tick(); ++i)
    {
    }
    const std::vector<LICE_pixel> ticked = CanvasCopy(g);
    // No parameter changes between the two pictures, so this full redraw is the reference: a pixel
    // that differs belongs to an area the edit failed to mark.
    RedrawAll(g);
    const IRECT stale = DifferenceBox(ticked, CanvasCopy(g), g->Width());
    EXPECT_TRUE(stale.Empty()) << "stale pixels in " << stale.mLeft << "," << stale.mTop << " - " << stale.mRight
                               << "," << stale.mBottom;
  }
}

// The rebuild moves every control of the three dimensions, also those the
// user did not touch: one fader dragged alone, the selector.
TEST(Editor, RebuiltRoomMovesTheFadersAndCaptions)
{
  struct Case
  {
    const char* mWhat;
    int mControl;
    int mParam;
    double mValue;
  };
  // In a small room the height is free and the width follows from it, so the first case moves
  // three dimensions and the second ends where it began.
  const Case cases[] = {
      {"height fader in a small room", kHeightFader, kRoomHeight, 10},
      {"width fader in a small room", kHeightFader + 1, kRoomWidth, 40},
      {"selector to large", kSelector, kRoomType, kLargeRoom},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    PlugPtr plug = MakePlug();
    IGraphicsHeadless* g = HeadlessEditor(*plug);
    plug->GetParam(kRoomHeight)->Set(7);
    plug->HandleParamChange(kRoomHeight, kParamFromState);
    RedrawAll(g);
    while (g->Tick())
    {
    }

    // Taken after the setup has settled, so a later difference comes from the edit. The three
    // dimension parameters are consecutive, in the same order as their faders and captions.
    double before[3];
    for (int dim = 0; dim < 3; ++dim)
      before[dim] = plug->GetParam(kRoomHeight + dim)->NormalizedValue();
    // Goes through the control, as a user's drag would, so the touched control first takes the
    // asked value and must then be corrected by the rebuild.
    g->GetControl(c.mControl)->ApplyUserValue(plug->GetParam(c.mParam)->NormalizeValue(c.mValue));
    for (int dim = 0; dim < 3; ++dim)
    {
      const double shown = plug->GetParam(kRoomHeight + dim)->NormalizedValue();
      // A dimension's caption sits three indices after its fader.
      for (int control : {kHeightFader + dim, kHeightFader + 3 + dim})
      {
        SCOPED_TRACE(control);
        EXPECT_DOUBLE_EQ(g->GetControl(control)->GetValue(), shown);
        // Drawn again with the next tick, even with no audio running (the
        // width fader of a small room springs back to the width it had).
        EXPECT_EQ(g->GetControl(control)->NeedsRedraw(), shown != before[dim] || control == c.mControl);
      }
    }
  }
}

TEST(Editor, RoomDisplayCellsSplitItsRectangleInThirds)
{
  // 160 / 3 gives cells 53 pixels wide and 108 / 3 gives 36 high; the last column of pixels, 421,
  // belongs to no cell. Modes fill the cells row by row, so mode 4 is the middle cell at 262 + 53
  // = 315 and 161 + 36 = 197.
  const IRECT bounds(262, 161, 422, 269);
  EXPECT_EQ(IRoomVardole::CellOfMode(bounds, 0), IRECT(262, 161, 315, 197));
  EXPECT_EQ(IRoomVardole::CellOfMode(bounds, 2), IRECT(368, 161, 421, 197));
  EXPECT_EQ(IRoomVardole::CellOfMode(bounds, 4), IRECT(315, 197, 368, 233));
  EXPECT_EQ(IRoomVardole::CellOfMode(bounds, 6), IRECT(262, 233, 315, 269));
}

TEST(Editor, RoomDisplayNeverMixesTwoRooms)
{
  // The audio thread rebuilds while the editor draws.
  IRoomVardole room(nullptr, IRECT(262, 161, 422, 269));
  const double rooms[2][3] = {{5.56, 4.56, 4.0}, {116.5, 80.0, 50.0}};
  double expected[2];
  for (int r = 0; r < 2; ++r)
  {
    room.SetDimensions(rooms[r][0], rooms[r][1], rooms[r][2]);
    // Mode 6 depends on the three edges at once, about 64.7 for the first room and 4.3 for the
    // second. Edges taken from both rooms would give a third number, and equal edges give the very
    // same double, so exact comparison works.
    expected[r] = room.Mode(6);
  }
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; !stop.load(); ++i)
      room.SetDimensions(rooms[i & 1][0], rooms[i & 1][1], rooms[i & 1][2]);
  });
  int mixed = 0;
  for (int i = 0; i < 20000; ++i)
  {
    room.UpdateModes();
    const double oblique = room.Mode(6);
    // Counts instead of checking in the loop, so a failure is reported once with its extent.
    mixed += oblique != expected[0] && oblique != expected[1];
  }
  // The flag has to be set before the join, or the writer would never end.
  stop = true;
  writer.join();
  EXPECT_EQ(mixed, 0);
}

// --- Preset menu -----------------------------------------------------------

class PresetMenu : public ::testing::Test
{
protected:
  // A failed assertion here keeps the test body from running, so the tests may use the field
  // without checking it again.
  void SetUp() override
  {
    mPlug = MakePlug();
    mEditor = HeadlessEditor(*mPlug);
    mField = dynamic_cast<PresetFunctionsMenu*>(mEditor->GetControl(kPresetField));
    ASSERT_NE(mField, nullptr);
    mFolder = ::testing::TempDir();
  }

  // The point (300, 110) lies inside the field's rectangle 171, 102, 441, 128. A choice or file
  // must be queued before this call, because the menu is answered while it is being opened.
  void ClickField(bool left = true)
  {
    IMouseKeys keys;
    keys.mLeftButton = left;
    keys.mRightButton = !left;
    mEditor->DispatchPress(300, 110, &keys);
    mEditor->DispatchRelease(300, 110, &keys);
  }

  // Renders before reading, so the text is the one a drawing of the field shows now.
  std::string Shown()
  {
    mField->Render(mEditor);
    return mField->mText;
  }

  static bool Exists(const std::string& path)
  {
    std::ifstream f(path, std::ios::binary);
    return f.good();
  }

  // The plug-in is owned here; the editor and field pointers below are borrowed from it and last
  // no longer than it does.
  PlugPtr mPlug;
  IGraphicsHeadless* mEditor = nullptr;
  PresetFunctionsMenu* mField = nullptr;
  // File names are appended with a plain +, so this must end in a separator.
  std::string mFolder;
};

TEST_F(PresetMenu, ListsThePresetsThenTheFileEntries)
{
  EXPECT_EQ(Shown(), "Default");
  ClickField();
  ASSERT_EQ(mEditor->mMenus.size(), 1u);
  const auto& items = mEditor->mMenus[0].mItems;
  // Fourteen presets at 0 to 13, the divider at 14, then save at 15 and load at 16. The choices
  // queued in the tests below are these positions.
  ASSERT_EQ(items.size(), 17u);
  EXPECT_EQ(items[0], "Default");
  EXPECT_EQ(items[13], "Some Air");
  EXPECT_TRUE(mEditor->mMenus[0].mFlags[14] & kItemDivider);
  EXPECT_EQ(items[15], "Save Program...");
  EXPECT_EQ(items[16], "Load Program...");
  EXPECT_EQ(mEditor->mMenus[0].mWhere, IRECT(171, 102, 441, 128));
}

TEST_F(PresetMenu, ChoosingAPresetLoadsAndShowsIt)
{
  mEditor->QueueMenuChoice({13});
  ClickField();
  EXPECT_EQ(mPlug->CurrentPresetIdx(), 13);
  EXPECT_EQ(Shown(), "Some Air");
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kRoomHeight)->Value(), 20);
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kDryWet)->Value(), 35);
}

TEST_F(PresetMenu, RightClickOpensNothing)
{
  // A choice is waiting, so a menu opened by mistake would switch to preset 13 and be noticed.
  mEditor->QueueMenuChoice({13});
  ClickField(false);
  EXPECT_TRUE(mEditor->mMenus.empty());
  EXPECT_EQ(mPlug->CurrentPresetIdx(), 0);
}

TEST_F(PresetMenu, SavesAndLoadsAProgramFile)
{
  const std::string path = mFolder + "My Room.fxp";
  // Removes what an earlier run may have left, so that finding the file later proves this save
  // wrote it.
  std::remove(path.c_str());
  mPlug->GetParam(kDamping)->Set(63);
  mEditor->QueueMenuChoice({15});
  mEditor->QueueFileChoice(path);
  ClickField();
  ASSERT_EQ(mEditor->mFilePrompts.size(), 1u);
  // Action 1 asks for a file to save to, and action 0 further down for one to load.
  EXPECT_EQ(mEditor->mFilePrompts[0].mAction, 1);
  EXPECT_EQ(mEditor->mFilePrompts[0].mExtensions, "fxp");
  EXPECT_TRUE(Exists(path));
  // Saving also renames the current slot after the file, without folder and extension.
  EXPECT_STREQ(mPlug->PresetSlotName(0), "My Room");
  EXPECT_EQ(Shown(), "My Room");

  // Elsewhere, then back from the file.
  mEditor->QueueMenuChoice({13});
  ClickField();
  // Preset 13 has a damping of 78, so the 63 seen after loading can have come from the file alone.
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kDamping)->Value(), 78);
  mEditor->QueueMenuChoice({16});
  mEditor->QueueFileChoice(path);
  ClickField();
  EXPECT_EQ(mEditor->mFilePrompts.back().mAction, 0);
  EXPECT_DOUBLE_EQ(mPlug->GetParam(kDamping)->Value(), 63);
  // Loading fills the slot that is current, 13 here, and not the slot 0 the program was saved
  // from.
  EXPECT_STREQ(mPlug->PresetSlotName(13), "My Room");
  EXPECT_EQ(Shown(), "My Room");
  std::remove(path.c_str());
}

TEST_F(PresetMenu, CancelledOrFailedDialogsChangeNothing)
{
  const std::string shortFile = mFolder + "short.fxp";
  {
    // A header and fewer than eleven values.
    std::ofstream f(shortFile, std::ios::binary);
    // Four bytes and 56 zeros make a 60 byte header, and the 40 bytes after it hold ten four-byte
    // values, one too few. The end of the block closes the stream, so the file is complete before
    // a load opens it.
    const std::string head = "CcnK";
    f << head << std::string(56, '\0') << std::string(40, '\1');
  }
  mEditor->QueueMenuChoice({13});
  ClickField();
  // An edit that differs from the preset's 78, so a failed load that puts old or partial values
  // back would show.
  mPlug->GetParam(kDamping)->Set(5);
  // A copy and not a pointer, since the slot itself is what a failed load might alter.
  const IPresetSlot before = *mPlug->PresetSlot(13);

  struct Case
  {
    int mItem;
    std::string mFile;
  };
  const Case cases[] = {{15, ""}, {16, ""}, {16, shortFile}, {16, mFolder + "missing.fxp"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mItem);
    SCOPED_TRACE(c.mFile);
    mEditor->QueueMenuChoice({c.mItem});
    // With no file queued the dialog counts as cancelled.
    if (!c.mFile.empty())
      mEditor->QueueFileChoice(c.mFile);
    ClickField();
    EXPECT_STREQ(mPlug->PresetSlotName(13), "Some Air");
    const IPresetSlot* after = mPlug->PresetSlot(13);
    EXPECT_EQ(after->mState.Size(), before.mState.Size());
    EXPECT_TRUE(std::equal(before.mState.Bytes(), before.mState.Bytes() + before.mState.Size(), after->mState.Bytes()));
    EXPECT_EQ(Shown(), "Some Air");
    EXPECT_DOUBLE_EQ(mPlug->GetParam(kDamping)->Value(), 5);
  }
  std::remove(shortFile.c_str());
}

TEST_F(PresetMenu, AfterAFileDialogTheFieldShowsTheCurrentSlot)
{
  struct Case
  {
    int mItem;
    std::string mFile;
  };
  // A cancelled save, a cancelled load, a load of a file that is not there.
  const Case cases[] = {{15, ""}, {16, ""}, {16, mFolder + "missing.fxp"}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mItem);
    // Each round starts from preset 13 again, as the round before left the field showing slot 5.
    mEditor->QueueMenuChoice({13});
    ClickField();
    // The host changes the program; the field keeps the menu's choice.
    mPlug->LoadPresetSlot(5);
    EXPECT_EQ(Shown(), "Some Air");
    mEditor->QueueMenuChoice({c.mItem});
    if (!c.mFile.empty())
      mEditor->QueueFileChoice(c.mFile);
    ClickField();
    // The dialog changed nothing in the plug-in, yet the field gives up its older text for the
    // name of the slot the host chose.
    EXPECT_EQ(mPlug->CurrentPresetIdx(), 5);
    EXPECT_EQ(Shown(), mPlug->PresetSlotName(5));
  }
}

TEST_F(PresetMenu, TheHostHearsOfValuesChangedBehindItsEdits)
{
  const std::string file = mFolder + "restart.fxp";
  RecordingHandler host;
  mPlug->setComponentHandler(&host);
  // Plays a user's edit given in plain units; the editor itself wants normalized values.
  auto userValue = [this](int param, double plain) {
    mEditor->ApplyUserValueForParam(param, mPlug->GetParam(param)->NormalizeValue(plain));
  };
  struct Case
  {
    const char* mWhat;
    std::function<void()> mAction;
    // True where an action changes parameters beyond the one the host saw edited, so the host has
    // to read the values again.
    bool mRestart;
  };
  // The actions run in order on one plug-in. The first two need the small room it starts with, and
  // loading reads the file that saving wrote.
  const Case cases[] = {
      {"height in a small room", [&] { userValue(kRoomHeight, 10); }, true},
      {"width in a small room", [&] { userValue(kRoomWidth, 30); }, true},
      {"room type", [&] { userValue(kRoomType, kLargeRoom); }, true},
      {"width in a custom room",
       [&] {
         userValue(kRoomType, kCustomRoom);
         // The switch to the custom room tells the host by itself; dropping those calls leaves the
         // width edit's own to be judged.
         host.mCalls.clear();
         userValue(kRoomWidth, 30);
       },
       false},
      {"damping", [&] { userValue(kDamping, 70); }, false},
      {"a preset from the menu",
       [&] {
         mEditor->QueueMenuChoice({13});
         ClickField();
       },
       true},
      {"saving a program file",
       [&] {
         mEditor->QueueMenuChoice({15});
         mEditor->QueueFileChoice(file);
         ClickField();
       },
       false},
      {"loading a program file",
       [&] {
         mEditor->QueueMenuChoice({16});
         mEditor->QueueFileChoice(file);
         ClickField();
       },
       true},
      // The audio thread tells the host nothing.
      {"host automation of the room type",
       [&] {
         mPlug->GetParam(kRoomType)->Set(kMidRoom);
         mPlug->HandleParamChange(kRoomType, kParamFromHost);
       },
       false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mWhat);
    host.mCalls.clear();
    c.mAction();
    int restarts = 0;
    for (const std::string& call : host.mCalls)
      restarts += call == "restart " + std::to_string(vst3::kParamValuesChanged);
    EXPECT_EQ(restarts > 0, c.mRestart);
  }
  // The recorder is local while the plug-in belongs to the fixture and outlives it, so it is
  // detached before the test returns.
  mPlug->setComponentHandler(nullptr);
  std::remove(file.c_str());
}

// A platform menu may hand back the separator, which the headless one refuses.
class SeparatorChoosingEditor : public IGraphicsHeadless
{
public:
  using IGraphicsHeadless::IGraphicsHeadless;
  // Answers at once with the divider's position, as if the user had picked it.
  IPopupMenu* ShowPopupMenu(IPopupMenu* menu, IRECT*) override
  {
    for (size_t i = 0; i < menu->mEntries.size(); ++i)
      if (menu->mEntries[i]->mItemFlags & kItemDivider)
        menu->mChosenIndex = static_cast<int>(i);
    return menu;
  }
};

TEST(PresetMenuSeparator, ChoosingTheSeparatorKeepsTheField)
{
  PlugPtr plug = MakePlug();
  // Starts away from preset 0, so a divider taken for another entry would show up as a changed
  // preset or, below, as a file prompt.
  plug->LoadPresetSlot(13);
  SeparatorChoosingEditor editor(plug.get(), 630, 465);
  IText text = MenuEditorText();
  // Passed to the editor by AddControl and not deleted here. The field has its own text, which
  // begins as "Default" whatever preset is loaded.
  auto* field = new PresetFunctionsMenu(plug.get(), IRECT(171, 102, 441, 128), &text);
  editor.AddControl(field);
  field->ShowPresetMenu();
  field->Render(&editor);
  EXPECT_EQ(field->mText, "Default");
  EXPECT_EQ(plug->CurrentPresetIdx(), 13);
  EXPECT_TRUE(editor.mFilePrompts.empty());
}

TEST(PresetMenuNames, FileNamesLoseFolderAndExtension)
{
  struct Case
  {
    const char* mPath;
    const char* mName;
  };
  // Both kinds of slash end a folder. The extension starts at the last dot of the file name
  // itself, so the dot in "a.b/room" is left alone and "two.dots.fxp" loses just its ending. An
  // empty path gives an empty name.
  const Case cases[] = {{"/tmp/My Room.fxp", "My Room"}, {"a.b/room", "room"},      {"C:\\p\\q.fxp", "q"},
                        {"plain", "plain"},                {"two.dots.fxp", "two.dots"}, {"", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(PresetFunctionsMenu::PresetNameFromPath(c.mPath), c.mName) << c.mPath;
}

// --- The whole picture -------------------------------------------------------

// The boxes that hold text: the seven knob values, the three dimension
// captions, the nine cells of the room display (the last two empty), the
// preset field and the version caption. Their text comes from whatever font
// the build draws with; everything else must match the golden picture to
// within rounding.
std::vector<IRECT> TextBoxes()
{
  std::vector<IRECT> boxes = {
      {146, 430, 203, 465}, {237, 430, 294, 465}, {326, 430, 383, 465}, {414, 430, 471, 465},
      {40, 144, 97, 175},   {40, 234, 97, 265},   {40, 328, 97, 359},   {501, 342, 530, 353},
      {542, 342, 571, 353}, {584, 342, 613, 353}, {171, 102, 441, 128}, {33, 420, 109, 453},
  };
  // The same 53 by 36 cells the room display uses, written out here so that a shift of the display
  // cannot shift the excluded area with it.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      boxes.push_back(IRECT(262 + col * 53, 161 + row * 36, 262 + (col + 1) * 53, 161 + (row + 1) * 36));
  return boxes;
}

// A picture as rows of colours, read from a bitmap.
struct Picture
{
  // Steps through the source by its row span, which may be longer than the width, and stores the
  // rows without gaps, so At can multiply by the width.
  explicit Picture(const LICE_IBitmap& b) : mWidth(b.GetWidth()), mHeight(b.GetHeight())
  {
    for (int y = 0; y < mHeight; ++y)
      for (int x = 0; x < mWidth; ++x)
        mPixels.push_back(UnpackColor(b.GetBits()[y * b.GetRowSpan() + x]));
  }
  // Does no range check; callers keep x and y inside the picture.
  const IColor& At(int x, int y) const { return mPixels[static_cast<size_t>(y * mWidth + x)]; }

  int mWidth;
  int mHeight;
  std::vector<IColor> mPixels;
};

// The largest difference of the three channels, alpha left out: (10, 20, 30) against (12, 20, 25)
// gives 5.
int ColourDistance(const IColor& a, const IColor& b)
{
  return std::max({std::abs(a.mRed - b.mRed), std::abs(a.mGreen - b.mGreen), std::abs(a.mBlue - b.mBlue)});
}

// Text ink inside a box: the pixels a picture draws over the bare background.
std::vector<bool> InkIn(const Picture& p, const Picture& background, const IRECT& box)
{
  // One flag per pixel, row by row. Rows below the picture are cut off, so the number of flags,
  // and not the box, tells the height. The threshold of 48 passes over faint edge pixels.
  std::vector<bool> ink;
  for (int y = box.mTop; y < std::min(box.mBottom, p.mHeight); ++y)
    for (int x = box.mLeft; x < box.mRight; ++x)
      ink.push_back(ColourDistance(p.At(x, y), background.At(x, y)) > 48);
  return ink;
}

// Ink pixels of a that have no ink of b within one pixel.
int InkAwayFrom(const std::vector<bool>& a, const std::vector<bool>& b, int width)
{
  // Both sets must come from the same box. The test is one-sided, as extra ink in b goes
  // unnoticed, so the caller runs it in both directions.
  const int height = static_cast<int>(a.size()) / width;
  int away = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
    {
      if (!a[static_cast<size_t>(y * width + x)])
        continue;
      // Looks at the pixel and its eight neighbours: ink at x 5 is matched by ink at x 6 but not
      // at x 7. Neighbours outside the box count as empty.
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx)
        {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < width && ny < height && b[static_cast<size_t>(ny * width + nx)];
        }
      away += !near;
    }
  return away;
}

int Count(const std::vector<bool>& ink)
{
  return static_cast<int>(std::count(ink.begin(), ink.end(), true));
}

TEST(EditorPicture, DefaultEditorMatchesTheGolden)
{
  std::unique_ptr<LICE_IBitmap> goldenBitmap(LICE_LoadPNG(HALVANE_EDITOR_GOLDEN));
  ASSERT_NE(goldenBitmap, nullptr) << HALVANE_EDITOR_GOLDEN;
  // The folder macro has to be a string literal, since it is joined to the file name as adjacent
  // literals.
  std::unique_ptr<LICE_IBitmap> backgroundBitmap(LICE_LoadPNG(HALVANE_EDITOR_IMAGE_FOLDER "/bkg-vardole.png"));
  ASSERT_NE(backgroundBitmap, nullptr);
  PlugPtr plug = MakePlug();
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  RedrawAll(g);
  // The size is settled before the comparison, because the loops read the golden at fixed
  // coordinates.
  ASSERT_EQ(goldenBitmap->GetWidth(), 630);
  ASSERT_EQ(goldenBitmap->GetHeight(), 465);
  const Picture golden(*goldenBitmap), background(*backgroundBitmap), shown(*g->Canvas());
  const std::vector<IRECT> boxes = TextBoxes();

  int outside = 0;
  for (int y = 0; y < 465; ++y)
    for (int x = 0; x < 630; ++x)
    {
      bool text = false;
      for (const IRECT& r : boxes)
        text = text || r.Contains(x, y);
      // A difference of up to 2 in a channel passes as rounding. This count comes before the skip
      // below, so builds that draw no text still have the rest of the picture compared.
      outside += !text && ColourDistance(shown.At(x, y), golden.At(x, y)) > 2;
    }
  EXPECT_EQ(outside, 0);

  if (!DrawsText(g))
    GTEST_SKIP() << "this build's offscreen editor draws no text";
  // Each box holds about as much ink as the golden's, in the same places
  // to within a pixel; an empty box stays empty. Another rasterizer moves
  // a few edge pixels, not whole glyphs.
  for (const IRECT& box : boxes)
  {
    SCOPED_TRACE(testing::Message() << "text box " << box.mLeft << "," << box.mTop);
    const std::vector<bool> want = InkIn(golden, background, box);
    const std::vector<bool> got = InkIn(shown, background, box);
    const int wanted = Count(want);
    // Grows with the ink: a box with 200 ink pixels may be off by 4 + 25 = 29, an empty one by 4.
    const int slack = 4 + wanted / 8;
#if defined(_WIN32)
    // The golden is FreeType's; GDI draws the same glyphs in the same places
    // with thinner strokes, about a quarter less ink.
    EXPECT_GE(Count(got), wanted * 6 / 10 - 4);
    EXPECT_LE(Count(got), wanted + slack);
#else
    EXPECT_NEAR(Count(got), wanted, slack);
#endif
    // Equal amounts of ink could still sit in the wrong places, so the ink is also matched by
    // position, first for strokes that should not be there and then for strokes that are lacking.
    EXPECT_LE(InkAwayFrom(got, want, box.W()), slack) << "ink where the golden has none";
    EXPECT_LE(InkAwayFrom(want, got, box.W()), slack) << "golden ink missing";
  }
}

} // namespace
