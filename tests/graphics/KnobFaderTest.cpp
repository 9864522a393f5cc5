/*
 * Checks the knob and fader controls at real editor sizes: where their parts lie, how pointer
 * movement becomes a value and what they draw. The fixtures load a strip of known frame colours,
 * add the control, push the parameter's value into it and clear the call log, so a test sees just
 * the calls it causes. Input then goes through the editor's dispatch functions, which supply the
 * gestures. Controls that no hit test could reach, or whose gestures do not matter, are called
 * directly. Strip ids differ between fixtures because loaded images are shared.
 */
#include "graphics/IBitmapControl.h"
#include "graphics/IFaderControl.h"
#include "graphics/IKnobControls.h"
#include "tests/graphics/StockControlSupport.h"

namespace
{
// Colour constants of another file are not ready during static set-up.
const IText kDark(11, IColor(255, 0, 0, 0));

// The bottom-row knob of the plug-in's editor: 57 x 85 frames, value text
// below at offset -34.
struct KnobFixture : FixedFontEditorFixture
{
  explicit KnobFixture(int id, int paramIdx = 0) : FixedFontEditorFixture(630, 465)
  {
    knob = new IKnobMultiControlText(&plug, 146, 383, paramIdx, LoadStrip(*this, id, 57, 85, 100), &kDark, true,
                                     kTextBelow, -34);
    g->AddControl(knob);
    // Gives the knob the parameter's value, 0.5 for parameter 0, which also becomes its default.
    // It would otherwise start out of step with the plug-in.
    g->UpdateControlsForParam(paramIdx, plug.GetParam(paramIdx)->NormalizedValue(), true);
    plug.mCalls.clear();
  }
  IKnobMultiControlText* knob;
};
} // namespace

TEST(KnobControlTest, TextBelowSitsInTheKnobsLowerRowsAndTakesClicks)
{
  KnobFixture f(6601);
  EXPECT_EQ(f.knob->mBounds, IRECT(146, 383, 203, 468));
  // The negative offset pulls the text up into the image, which ends at 468. The hit area stops at
  // the text's bottom, 453, so the image rows below take no clicks.
  EXPECT_EQ(f.knob->mTextBounds, IRECT(146, 438, 203, 453));
  EXPECT_EQ(f.knob->mHitBounds, IRECT(146, 383, 203, 453));
  EXPECT_FALSE(f.knob->mNoPrompt);

  struct Case
  {
    int position, offset;
    IRECT text, hit;
  };
  int id = 6610;
  // In these positions the hit area is the smallest rectangle around image and text: text on the
  // left from 89 and the image up to 203 give 89 to 203. The unknown position 9 leaves the text
  // empty and the hit area equal to the image.
  for (const Case& k : {Case{kTextAbove, -34, IRECT(146, 364, 203, 383), IRECT(146, 364, 203, 468)},
                        Case{kTextCentred, 0, IRECT(146, 420, 203, 435), IRECT(146, 383, 203, 468)},
                        Case{kTextLeft, 0, IRECT(89, 420, 146, 435), IRECT(89, 383, 203, 468)},
                        Case{kTextRight, 0, IRECT(205, 420, 271, 435), IRECT(146, 383, 271, 468)},
                        Case{kTextLowerRight, 0, IRECT(199, 453, 265, 468), IRECT(146, 383, 265, 468)},
                        Case{9, 0, IRECT(), IRECT(146, 383, 203, 468)}})
  {
    EditorFixture e(10, 10);
    // Built but not added to the editor, since the constructor alone settles the rectangles.
    IKnobMultiControlText other(&e.plug, 146, 383, 0, LoadStrip(e, ++id, 57, 85, 100), &kDark, true, k.position,
                                k.offset);
    EXPECT_EQ(other.mTextBounds, k.text) << k.position;
    EXPECT_EQ(other.mHitBounds, k.hit) << k.position;
  }
}

TEST(KnobControlTest, DragMovesTheValueByKnobHeightsOverGearingInOneGesture)
{
  struct Case
  {
    IMouseKeys keys;
    int dy;
    double change;
  };
  int id = 6620;
  // The change is the upward distance over the knob's height, 85, over the gearing. That is 4, or
  // 40 with shift or control held: 10 pixels up give about 0.029 or 0.0029. A move of 400 would
  // give 1.18 and stops at the end of the range.
  for (const Case& k : {Case{kLeftButton, -10, 10.0 / 85 / 4}, Case{kShiftLeft, -10, 10.0 / 85 / 40},
                        Case{kControlLeft, -10, 10.0 / 85 / 40}, Case{kLeftButton, 17, -17.0 / 85 / 4},
                        Case{kLeftButton, -400, 0.5}, Case{kLeftButton, 400, -0.5}})
  {
    KnobFixture f(++id);
    f.g->DispatchPress(170, 400, &k.keys);
    // The move is split in two to show that the steps add up; the sideways part must not count for
    // a vertical knob.
    f.g->DispatchDrag(172, 400 + k.dy / 2, &k.keys);
    f.g->DispatchDrag(175, 400 + k.dy, &k.keys);
    f.g->DispatchRelease(175, 400 + k.dy, &k.keys);
    EXPECT_NEAR(f.knob->GetValue(), 0.5 + k.change, 1e-12) << k.dy;
    const std::vector<double> sent = InformedValues(f.plug, 0);
    ASSERT_EQ(sent.size(), 3u) << "the press re-sends the value, then each step";
    EXPECT_EQ(sent[0], 0.5);
    EXPECT_NEAR(sent[2], 0.5 + k.change, 1e-5);
    EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls())) << k.dy;
    EXPECT_EQ(f.plug.CountCalls("begin 0"), 1);
  }
}

TEST(KnobControlTest, WheelStepsAreHundredthsOrThousandthsAndStopAtTheEnds)
{
  struct Case
  {
    double start;
    int delta;
    IMouseKeys keys;
    double sent;
  };
  int id = 6640;
  // One wheel step is 0.01, or 0.001 with shift or control: 3 steps from 0.5 give 0.53 or 0.503.
  // Steps past an end are cut to 0 or 1.
  for (const Case& k : {Case{0.5, 3, kMiddleButton, 0.53}, Case{0.5, 3, kControlLeft, 0.503},
                        Case{0.5, -2, kShiftLeft, 0.498}, Case{0.995, 1, kMiddleButton, 1.0},
                        Case{0.004, -1, kMiddleButton, 0.0}})
  {
    KnobFixture f(++id);
    // SetValue alone sends nothing, so the one value recorded below comes from the wheel.
    f.knob->SetValue(k.start);
    f.g->DispatchWheel(170, 400, &k.keys, k.delta);
    const std::vector<double> sent = InformedValues(f.plug, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0], k.sent, 1e-5) << k.start << " " << k.delta;
    EXPECT_EQ(f.plug.HostCalls().front(), "begin 0");
    EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
  }
}

TEST(KnobControlTest, DrawsTheDisplayTextAndUnitUnderTheKnob)
{
  KnobFixture f(6650, 2);
  MakeDimension(f.plug, 2, 4.0);
  // The fixture pushed the value before the parameter was redefined, so the knob needs the new
  // one.
  f.knob->ApplyPlugValue(f.plug.GetParam(2)->NormalizedValue());
  f.Settle();
  EXPECT_EQ(f.knob->mDisplayText, "4.00 m");
  // Six characters of the fixed font, centred on the knob.
  EXPECT_EQ(f.knob->mTextBounds, IRECT(144, 438, 204, 453));
  EXPECT_EQ(PixelAt(f, 150, 445), PackColor(kColourBlack));
  // Row 430 lies above the text, so the knob's own frame shows there.
  EXPECT_EQ(PixelAt(f, 150, 430), FrameColour(IBitmapControl::FrameFor(100, f.knob->GetValue())));

  f.plug.GetParam(2)->Set(12.5);
  f.knob->ApplyPlugValue(f.plug.GetParam(2)->NormalizedValue());
  f.Settle();
  EXPECT_EQ(f.knob->mDisplayText, "12.50 m");
  // Drawing refits the box to the text: 7 characters need 70 pixels, and (146 + 203 - 70) / 2
  // truncates to 139.
  EXPECT_EQ(f.knob->mTextBounds, IRECT(139, 438, 209, 453));

  KnobFixture choice(6651, kTestChoiceParam);
  choice.Settle();
  EXPECT_EQ(choice.knob->mDisplayText, "Small ") << "a display text has no unit, but keeps the blank";
}

TEST(KnobControlTest, PressOnTheTextPromptsAndElsewhereResendsTheValue)
{
  KnobFixture f(6660);
  // The text box gets its final width while drawing, and presses are tested against that box, so
  // it has to be drawn before it is read.
  f.Settle();
  f.g->DispatchPress(170, 400, &kLeftButton);
  f.g->DispatchRelease(170, 400, &kLeftButton);
  EXPECT_EQ(InformedValues(f.plug, 0), std::vector<double>({0.5}));
  EXPECT_TRUE(f.g->mTextEntries.empty());

  const IRECT text = f.knob->mTextBounds;
  f.g->DispatchPress(text.mLeft + 5, text.mTop, &kLeftButton);
  f.g->DispatchRelease(text.mLeft + 5, text.mTop, &kLeftButton);
  ASSERT_EQ(f.g->mTextEntries.size(), 1u);
  EXPECT_EQ(f.g->mTextEntries[0].mWhere, text);
  EXPECT_EQ(f.g->mTextEntries[0].mInitial, "50");

  KnobFixture choice(6661, kTestChoiceParam);
  choice.Settle();
  // A parameter with display texts prompts with a menu rather than an entry, and the menu is
  // answered within the press.
  choice.g->QueueMenuChoice({2});
  const IRECT choiceText = choice.knob->mTextBounds;
  choice.g->DispatchPress(choiceText.mLeft + 3, choiceText.mTop + 1, &kLeftButton);
  choice.g->DispatchRelease(choiceText.mLeft + 3, choiceText.mTop + 1, &kLeftButton);
  ASSERT_EQ(choice.g->mMenus.size(), 1u);
  EXPECT_EQ(choice.g->mMenus[0].mWhere, choiceText);
  EXPECT_EQ(choice.plug.GetParam(kTestChoiceParam)->Value(), 2);
  EXPECT_TRUE(GesturesBalanced(choice.plug.HostCalls()));

  // Below the text, inside the image: nobody's pixels.
  EXPECT_EQ(f.g->ControlIndexAt(170, 460), -1);
}

TEST(KnobControlTest, KnobsWithoutExtentDoNotMoveButStillSend)
{
  EditorFixture f;
  IFrameImage flat = LoadStrip(f, 6670, 20, 1, 1);
  // The three knobs each make one divisor zero: this one the height, the next the width of its
  // rectangle, the last the gearing. Dividing by it would make the value infinite or not a number.
  flat.mHeight = 0;
  auto* vertical = new IKnobMultiControl(&f.plug, 0, 0, 1, flat, kDirVertical, 4.0);
  auto* horizontal = new IKnobLineControl(&f.plug, IRECT(30, 0, 30, 10), 2, &kColourRed, 0, 5, 0, 1,
                                          kDirHorizontal, 4.0);
  auto* ungeared = new IKnobMultiControl(&f.plug, 50, 0, 3, LoadStrip(f, 6671, 20, 20, 2), kDirVertical, 0.0);
  for (IControl* c : std::vector<IControl*>{vertical, horizontal, ungeared})
  {
    f.g->AddControl(c);
    c->ApplyPlugValue(0.25);
  }
  ASSERT_EQ(vertical->mBounds.H(), 0);
  for (IKnobControl* knob : std::vector<IKnobControl*>{vertical, horizontal, ungeared})
  {
    // Called directly, as a control without area cannot be hit. The value stays, but the drag
    // still sends it once.
    knob->OnDrag(0, 0, 7, -7, &kLeftButton);
    EXPECT_EQ(knob->GetValue(), 0.25);
  }
  EXPECT_EQ(InformedValues(f.plug, 1), std::vector<double>({0.25}));
  EXPECT_EQ(InformedValues(f.plug, 2), std::vector<double>({0.25}));
  EXPECT_EQ(InformedValues(f.plug, 3), std::vector<double>({0.25}));
}

TEST(KnobControlTest, LineKnobPointsFromTheCentreAtItsAngle)
{
  EditorFixture f(40, 40);
  // The outer radius of 0 is replaced by half the size, 20. The angles run from a quarter turn
  // left to a quarter turn right, so 0.5 is angle 0.
  auto* knob = new IKnobLineControl(&f.plug, IRECT(0, 0, 40, 40), -1, &kColourRed, 5.0, 0.0, -1.5707963267948966,
                                    1.5707963267948966, kDirVertical, 4.0);
  f.g->AddControl(knob);
  EXPECT_EQ(knob->mOuterRadius, 20.0f);
  knob->ApplyPlugValue(0.5);
  f.Settle();
  // This point is 14 from the centre at 20,20, between the radii 5 and 20. The point at y 18 is
  // just 2 away and must stay clear.
  EXPECT_EQ(PixelAt(f, 20, 6), PackColor(kColourRed)) << "value 0.5: straight up";
  EXPECT_NE(PixelAt(f, 20, 30), PackColor(kColourRed));
  EXPECT_NE(PixelAt(f, 20, 18), PackColor(kColourRed)) << "the line starts at the inner radius";
}

namespace
{
// A room-dimension fader of the plug-in's editor.
struct FaderFixture : EditorFixture
{
  explicit FaderFixture(int id, bool handleOnlyHit = false) : EditorFixture(630, 465)
  {
    // Fills the editor with a known colour to show where the handle ends, and receives the clicks
    // the fader leaves.
    below = Add(IRECT(0, 0, 630, 465), -1, IColor(255, 1, 2, 3));
    fader = new IFaderControl(&plug, 498, 126, 230, 0, LoadStrip(*this, id, 33, 59, 1), kDirVertical, handleOnlyHit);
    g->AddControl(fader);
    g->UpdateControlsForParam(0, 0.5, true);
    plug.mCalls.clear();
  }
  RecControl* below;
  IFaderControl* fader;
};
} // namespace

TEST(FaderControlTest, HandleSitsAtTheParametersPositionAlongTheTravel)
{
  FaderFixture f(6701);
  EXPECT_EQ(f.fader->mBounds, IRECT(498, 126, 531, 356));
  EXPECT_EQ(f.fader->mHandleSize, 59);
  // The handle moves over the length less its own size: 230 - 59 = 171.
  EXPECT_EQ(f.fader->Travel(), 171);
  struct Case
  {
    double value;
    int top;
  };
  // The top is 126 + (1 - value) * 171, truncated: 0.5 gives 211.5 and so 211, and 3/49 gives 126
  // + 160. Value 1 is at the top.
  for (const Case& k : {Case{0.5, 211}, Case{1.0, 126}, Case{0.0, 297}, Case{3.0 / 49, 126 + 160}})
  {
    f.fader->ApplyPlugValue(k.value);
    f.Settle();
    EXPECT_EQ(f.fader->HandleRect(), IRECT(498, k.top, 531, k.top + 59)) << k.value;
    EXPECT_EQ(PixelAt(f, 498, k.top), FrameColour(1)) << k.value;
    EXPECT_EQ(PixelAt(f, 530, k.top + 58), FrameColour(1)) << k.value;
    EXPECT_EQ(PixelAt(f, 510, k.top + 59), PackColor(IColor(255, 1, 2, 3))) << k.value;
    if (k.top > 126)
    {
      EXPECT_EQ(PixelAt(f, 510, k.top - 1), PackColor(IColor(255, 1, 2, 3))) << k.value;
    }
  }
}

TEST(FaderControlTest, HandleCentreFollowsThePointerInOneGesture)
{
  FaderFixture f(6702);
  // The handle's centre goes to the pointer, with half of 59 taken as 29: 155 - 29 = 126 is the
  // top of the travel, value 1. Likewise 326 is the bottom, and 240 is 85 below the top, 1 -
  // 85/171.
  f.g->DispatchPress(510, 155, &kLeftButton);
  f.g->DispatchDrag(510, 130, &kLeftButton);
  f.g->DispatchDrag(510, 326, &kLeftButton);
  f.g->DispatchDrag(510, 400, &kLeftButton);
  f.g->DispatchDrag(510, 240, &kLeftButton);
  f.g->DispatchRelease(510, 240, &kLeftButton);
  const std::vector<double> sent = InformedValues(f.plug, 0);
  // The press moves the handle and sends a value too, before the four drags.
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0], 1.0);
  EXPECT_EQ(sent[1], 1.0) << "above the travel stays at the top";
  EXPECT_EQ(sent[2], 0.0);
  EXPECT_EQ(sent[3], 0.0);
  EXPECT_NEAR(sent[4], 1.0 - 85.0 / 171, 1e-5);
  EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
  EXPECT_EQ(f.plug.CountCalls("begin"), 1);

  f.plug.mCalls.clear();
  f.g->DispatchWheel(510, 200, &kMiddleButton, 2);
  EXPECT_NEAR(f.fader->GetValue(), 1.0 - 85.0 / 171 + 0.02, 1e-12);
  EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
}

TEST(FaderControlTest, HandleOnlyFaderLeavesTheTravelToTheControlBelow)
{
  FaderFixture f(6703, true);
  // At 0.5 the handle covers rows 211 to 269, so 150 is on the bare travel and the press falls
  // through to the control below.
  f.g->DispatchPress(510, 150, &kLeftButton);
  f.g->DispatchRelease(510, 150, &kLeftButton);
  EXPECT_EQ(f.log, std::vector<std::string>({"press 510,150", "release 510,150"}));
  EXPECT_EQ(f.fader->GetValue(), 0.5);

  f.g->DispatchPress(510, 240, &kLeftButton);
  f.g->DispatchRelease(510, 240, &kLeftButton);
  // A press on the handle still centres it on the pointer, which shifts the value slightly, from
  // 0.5 to about 0.503.
  EXPECT_NEAR(f.fader->GetValue(), 1.0 - 85.0 / 171, 1e-12);
}

TEST(FaderControlTest, FaderWithoutTravelKeepsItsValueAndHandle)
{
  struct Case
  {
    int length, direction;
  };
  int id = 6710;
  // Lengths equal to or below the handle's size, 59 high or 33 wide, give a travel of 0 and not a
  // negative one, so no position can be divided by it.
  for (const Case& k : {Case{59, kDirVertical}, Case{40, kDirVertical}, Case{33, kDirHorizontal}, Case{0, kDirHorizontal}})
  {
    EditorFixture f(100, 100);
    auto* fader = new IFaderControl(&f.plug, 10, 10, k.length, 0, LoadStrip(f, ++id, 33, 59, 1), k.direction);
    f.g->AddControl(fader);
    fader->ApplyPlugValue(0.25);
    EXPECT_EQ(fader->Travel(), 0);
    // The handle keeps its full size at the fader's origin, even where it is longer than the
    // fader.
    EXPECT_EQ(fader->HandleRect(), IRECT(10, 10, 43, 69)) << k.length;
    fader->OnPress(10, 10, &kLeftButton);
    fader->OnDrag(20, 40, 10, 30, &kLeftButton);
    EXPECT_EQ(fader->GetValue(), 0.25) << k.length;
    // The press and the drag each send the unchanged value, as the knobs without extent do.
    EXPECT_EQ(InformedValues(f.plug, 0), std::vector<double>({0.25, 0.25})) << k.length;
  }
}
