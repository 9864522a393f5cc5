/*
 * Sends presses at chosen pixels to controls drawn from frame strips, then checks the value
 * reached, what the host was told and which frame is shown. Bitmaps and knobs turn a value into a
 * frame; switches turn a press into a value, either by stepping on or by the rectangle that was
 * hit. A press that hits the control but none of its rectangles sends the current value again, so
 * such cases depend on the value left before them. Frames are solid colours, so a single pixel
 * identifies the one drawn.
 */
#include "graphics/IKnobControls.h"
#include "graphics/ISwitchControls.h"
#include "tests/graphics/StockControlSupport.h"

namespace
{
// The stepping switch has no public constructor; the family's subclasses
// give it one.
class SteppingSwitch : public ISwitchControl
{
public:
  // The position is fixed at 0, 0, so the tests can press at 5, 5 and hit it.
  SteppingSwitch(IFxBase* plug, int paramIdx, const IFrameImage& image)
    : ISwitchControl(plug, 0, 0, paramIdx, image, kBlendOver)
  {
  }
};
} // namespace

TEST(SwitchControlTest, StripsShowTheFrameTheirValueSelects)
{
  struct Case
  {
    int frames, frameW, frameH;
    bool knob;
    double value;
    int frame;
  };
  int id = 6100;
  // The expected frames fit 1 + value * (frames - 1), rounded to nearest. For 49 frames, 0.01
  // gives 0.48 and stays on frame 1, while 0.011 gives 0.528 and moves to frame 2. For 100 frames,
  // 0.5 gives 49.5, which rounds up to frame 51.
  for (const Case& k : {Case{49, 229, 7, false, 0.0, 1}, Case{49, 229, 7, false, 1.0, 49},
                        Case{49, 229, 7, false, 0.51, 25}, Case{49, 229, 7, false, 0.01, 1},
                        Case{49, 229, 7, false, 0.011, 2}, Case{100, 57, 85, true, 0.0, 1},
                        Case{100, 57, 85, true, 0.5, 51}, Case{100, 57, 85, true, 1.0, 100},
                        Case{100, 57, 85, true, 0.996, 100}, Case{1, 20, 20, false, 0.7, 1},
                        Case{1, 20, 20, true, 1.0, 1}})
  {
    EditorFixture f(240, 100);
    IFrameImage strip = LoadStrip(f, ++id, k.frameW, k.frameH, k.frames);
    IControl* c = k.knob ? static_cast<IControl*>(new IKnobMultiControl(&f.plug, 3, 4, -1, strip))
                         : static_cast<IControl*>(new IBitmapControl(&f.plug, 3, 4, -1, strip));
    f.g->AddControl(c);
    EXPECT_EQ(c->mBounds, IRECT(3, 4, 3 + k.frameW, 4 + k.frameH));
    c->ApplyPlugValue(k.value);
    f.Settle();
    EXPECT_EQ(PixelAt(f, 3, 4), FrameColour(k.frame)) << k.frames << " frames at " << k.value;
    // This is the last pixel inside the control, opposite the corner read above, so a frame cut or
    // shifted by a row or column would show.
    EXPECT_EQ(PixelAt(f, 2 + k.frameW, 3 + k.frameH), FrameColour(k.frame)) << k.frames << " frames at " << k.value;
    EXPECT_EQ(IBitmapControl::FrameFor(k.frames, k.value), k.frame);
  }
  // No frames at all, values outside 0 to 1 and NaN must still give a usable frame number: the
  // first one, or the last for values above 1.
  EXPECT_EQ(IBitmapControl::FrameFor(0, 0.5), 1);
  EXPECT_EQ(IBitmapControl::FrameFor(4, -0.5), 1);
  EXPECT_EQ(IBitmapControl::FrameFor(4, 1.5), 4);
  EXPECT_EQ(IBitmapControl::FrameFor(4, std::nan("")), 1);
}

TEST(SwitchControlTest, RightClickKeepsTheValueChosenFromTheMenu)
{
  EditorFixture f(100, 100);
  IFrameImage strip = LoadStrip(f, 6150, 20, 20, 4);
  auto* sw = new SteppingSwitch(&f.plug, kTestChoiceParam, strip);
  sw->mNoPrompt = false;
  f.g->AddControl(sw);
  f.g->UpdateControlsForParam(kTestChoiceParam, 1.0 / 3, true);
  // Emptied here so that only calls caused by the click are looked at.
  f.plug.mCalls.clear();

  // As a host without a parameter menu of its own delivers the click (a
  // VST3 host gets right clicks on bound controls instead).
  f.g->QueueMenuChoice({2});
  sw->OnPress(5, 5, &kRightButton);
  ASSERT_EQ(f.g->mMenus.size(), 1u);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 2.0 / 3);
  const std::vector<double> sent = InformedValues(f.plug, kTestChoiceParam);
  ASSERT_FALSE(sent.empty());
  for (double v : sent)
    EXPECT_NEAR(v, 2.0 / 3, 1e-6) << "the value before the menu was sent again";
  EXPECT_DOUBLE_EQ(f.plug.GetParam(kTestChoiceParam)->Value(), 2);
  EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));

  // A dismissed menu leaves the value, and a left click still steps.
  f.g->QueueMenuDismiss();
  sw->OnPress(5, 5, &kRightButton);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 2.0 / 3);
  // One step for four choices is 1/3, so 2/3 moves on to 1.0.
  sw->OnPress(5, 5, &kLeftButton);
  EXPECT_DOUBLE_EQ(sw->GetValue(), 1.0);
}

TEST(SwitchControlTest, RoomSelectorZonesPickTheFourRoomTypes)
{
  EditorFixture f(630, 465);
  IFrameImage strip = LoadStrip(f, 6201, 286, 30, 4);
  auto* selector = new ISwitchFramesControl(&f.plug, 164, 35, kTestChoiceParam, strip, true, kBlendOver);
  f.g->AddControl(selector);
  EXPECT_EQ(selector->mBounds, IRECT(164, 35, 450, 65));
  // 286 pixels over four zones gives 71 each after integer division. The zones cover 284 and end
  // at 448, leaving columns 448 and 449 without one. Right edges are exclusive: 234 is still in
  // the first zone, 235 in the second.
  EXPECT_EQ(selector->mFrameRects, std::vector<IRECT>({IRECT(164, 35, 235, 65), IRECT(235, 35, 306, 65),
                                                       IRECT(306, 35, 377, 65), IRECT(377, 35, 448, 65)}));
  struct Case
  {
    int x, y;
    double sent;
    int room;
  };
  // The last two columns belong to the control but to no zone: the value
  // before (Large) is sent again.
  for (const Case& k : {Case{164, 35, 0.0, 0}, Case{234, 64, 0.0, 0}, Case{235, 50, 1.0 / 3, 1},
                        Case{305, 50, 1.0 / 3, 1}, Case{306, 50, 2.0 / 3, 2}, Case{448, 50, 2.0 / 3, 2},
                        Case{449, 40, 2.0 / 3, 2}, Case{377, 50, 1.0, 3}, Case{447, 50, 1.0, 3}})
  {
    // The log is emptied for each press, so exactly one value may be found in it afterwards.
    f.plug.mCalls.clear();
    // These presses hit no zone, so the value to be sent again has to be put in place first.
    if (k.x >= 448)
      f.g->UpdateControlsForParam(kTestChoiceParam, 2.0 / 3, true);
    f.g->DispatchPress(k.x, k.y, &kLeftButton);
    f.g->DispatchRelease(k.x, k.y, &kLeftButton);
    ASSERT_EQ(InformedValues(f.plug, kTestChoiceParam).size(), 1u) << k.x;
    EXPECT_NEAR(InformedValues(f.plug, kTestChoiceParam)[0], k.sent, 1e-6) << k.x;
    EXPECT_EQ(f.plug.GetParam(kTestChoiceParam)->Value(), k.room) << k.x;
    EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls())) << k.x;
    f.Settle();
    // The strip is one picture of the whole selector, so a point in the first zone shows the frame
    // for any room.
    EXPECT_EQ(PixelAt(f, 200, 50), FrameColour(k.room + 1)) << k.x;
  }

  // A double click picks as a press does.
  f.g->DispatchDoubleClick(240, 40, &kLeftButton);
  // The loop ended on room 3, so a 1 here can only come from the double click in the second zone.
  EXPECT_EQ(f.plug.GetParam(kTestChoiceParam)->Value(), 1);

  // Moving must shift the zones along with the bounds. The hit area keeps the full 286 pixels, two
  // more than the zones cover.
  selector->MoveTo(0, 0);
  EXPECT_EQ(selector->mFrameRects, std::vector<IRECT>({IRECT(0, 0, 71, 30), IRECT(71, 0, 142, 30),
                                                       IRECT(142, 0, 213, 30), IRECT(213, 0, 284, 30)}));
  EXPECT_EQ(selector->mHitBounds, IRECT(0, 0, 286, 30));
}

TEST(SwitchControlTest, SwitchesStepAndWrapToTheFirstFrame)
{
  struct Case
  {
    int frames;
    std::vector<double> values;
  };
  int id = 6300;
  // With n frames a step is 1 / (n - 1), and the press after 1.0 returns to 0.0. One frame or none
  // would make that divisor zero or negative, so the switch then toggles between 0 and 1.
  for (const Case& k : {Case{4, {1.0 / 3, 2.0 / 3, 1.0, 0.0, 1.0 / 3}}, Case{2, {1.0, 0.0}}, Case{1, {1.0, 0.0, 1.0}},
                        Case{0, {1.0, 0.0}}})
  {
    EditorFixture f;
    IFrameImage strip = LoadStrip(f, ++id, 10, 10, k.frames > 0 ? k.frames : 1);
    // The strip is loaded with at least one real frame and only the count is overwritten, which
    // gives the control a count of 0 with an image behind it.
    strip.mFrameCount = k.frames;
    auto* s = new SteppingSwitch(&f.plug, 2, strip);
    f.g->AddControl(s);
    for (double v : k.values)
    {
      f.g->DispatchPress(5, 5, &kLeftButton);
      f.g->DispatchRelease(5, 5, &kLeftButton);
      EXPECT_NEAR(s->GetValue(), v, 1e-9) << k.frames;
    }
    EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
  }
}

TEST(SwitchControlTest, SwitchesWithTooFewFramesOrButtonsPickWithoutDividingByZero)
{
  EditorFixture f;
  IFrameImage one = LoadStrip(f, 6401, 20, 10, 1);
  IFrameImage none = one;
  none.mFrameCount = 0;
  auto* single = new ISwitchFramesControl(&f.plug, 0, 0, 1, one, true);
  auto* empty = new ISwitchFramesControl(&f.plug, 0, 20, 2, none, false);
  auto* radio = new IRadioButtonsControl(&f.plug, IRECT(40, 0, 100, 10), 3, 1, one, kDirHorizontal, false);
  auto* noButtons = new IRadioButtonsControl(&f.plug, IRECT(40, 20, 100, 30), 4, 0, one, kDirHorizontal, false);
  // All four start at 0.5, a value no single zone or button would send, so a value sent again can
  // be told from a picked one.
  for (IControl* c : std::vector<IControl*>{single, empty, radio, noButtons})
  {
    f.g->AddControl(c);
    c->ApplyPlugValue(0.5);
  }
  EXPECT_EQ(single->mFrameRects, std::vector<IRECT>({IRECT(0, 0, 20, 10)}));
  EXPECT_TRUE(empty->mFrameRects.empty());
  EXPECT_EQ(radio->mButtonRects, std::vector<IRECT>({IRECT(40, 0, 60, 10)}));
  EXPECT_TRUE(noButtons->mButtonRects.empty());

  // The four points hit one control each: x chooses between frame switch and radio buttons, y
  // between one zone and none.
  for (int y : {5, 25})
    for (int x : {5, 45})
    {
      f.g->DispatchPress(x, y, &kLeftButton);
      f.g->DispatchRelease(x, y, &kLeftButton);
    }
  // A lone zone or button stands for 0.0, although its position cannot be divided by a count of
  // zero.
  EXPECT_EQ(InformedValues(f.plug, 1), std::vector<double>({0.0}));
  EXPECT_EQ(InformedValues(f.plug, 2), std::vector<double>({0.5})) << "no zone: the value is re-sent";
  EXPECT_EQ(InformedValues(f.plug, 3), std::vector<double>({0.0}));
  EXPECT_EQ(InformedValues(f.plug, 4), std::vector<double>({0.5}));
  EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
  f.Settle();
  // The chosen button has no second frame to light up, so it stays on the first.
  EXPECT_EQ(PixelAt(f, 45, 5), FrameColour(1));
}

TEST(SwitchControlTest, RadioButtonsSpreadOverTheirRectangleAndLightTheChosenOne)
{
  EditorFixture f(100, 60);
  IFrameImage buttons = LoadStrip(f, 6501, 20, 20, 2);
  auto* row = new IRadioButtonsControl(&f.plug, IRECT(0, 0, 100, 20), 2, 3, buttons, kDirHorizontal, false);
  auto* reversed = new IRadioButtonsControl(&f.plug, IRECT(0, 20, 100, 40), -1, 3, buttons, kDirHorizontal, true);
  auto* column = new IRadioButtonsControl(&f.plug, IRECT(0, 0, 20, 60), -1, 2, buttons, kDirVertical, false);
  // Three buttons of 20 leave 40 of the 100 pixels, split into two gaps of 20, so they start at 0,
  // 40 and 80. Reversing swaps the places but keeps the button order, so the first button is then
  // the rightmost.
  EXPECT_EQ(row->mButtonRects, std::vector<IRECT>({IRECT(0, 0, 20, 20), IRECT(40, 0, 60, 20), IRECT(80, 0, 100, 20)}));
  EXPECT_EQ(reversed->mButtonRects,
            std::vector<IRECT>({IRECT(80, 20, 100, 40), IRECT(40, 20, 60, 40), IRECT(0, 20, 20, 40)}));
  EXPECT_EQ(column->mButtonRects, std::vector<IRECT>({IRECT(0, 0, 20, 20), IRECT(0, 40, 20, 60)}));
  // These two are never added to an editor, so the test deletes them itself.
  delete reversed;
  delete column;

  f.g->AddControl(row);
  struct Case
  {
    int x;
    double value;
  };
  // The order matters: 30 falls in the gap between 20 and 40 and keeps the 1.0 picked by the press
  // at 99.
  for (const Case& k : {Case{45, 0.5}, Case{99, 1.0}, Case{30, 1.0}, Case{0, 0.0}})
  {
    f.g->DispatchPress(k.x, 10, &kLeftButton);
    f.g->DispatchRelease(k.x, 10, &kLeftButton);
    EXPECT_EQ(row->GetValue(), k.value) << k.x;
  }
  row->ApplyPlugValue(0.5);
  f.Settle();
  // 0.5 is the middle of three buttons, the one at 40. It shows frame 2 and the others show frame
  // 1.
  for (int x : {0, 40, 80})
    EXPECT_EQ(PixelAt(f, x + 5, 5), FrameColour(x == 40 ? 2 : 1)) << x;
  EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
}

TEST(SwitchControlTest, InvisibleSwitchTogglesAroundTheMiddle)
{
  // 0.5 itself counts as on and goes to 0, while 0.4 goes to 1. Setting the starting value is not
  // reported, so the host sees just the toggled one.
  for (const auto& [before, after] : std::vector<std::pair<double, double>>{{0.4, 1.0}, {0.5, 0.0}, {0.0, 1.0}})
  {
    EditorFixture f;
    auto* s = new IInvisibleSwitchControl(&f.plug, IRECT(0, 0, 10, 10), 0);
    f.g->AddControl(s);
    s->SetValue(before);
    f.g->DispatchPress(1, 1, &kLeftButton);
    f.g->DispatchRelease(1, 1, &kLeftButton);
    EXPECT_EQ(InformedValues(f.plug, 0), std::vector<double>({after})) << before;
  }
}
