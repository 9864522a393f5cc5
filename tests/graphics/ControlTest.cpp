/*
 * Checks the state a control keeps between plug-in, user and painter: value and default, pending
 * redraws, clamping, bounds, opacity and linked parameters. Tests of that state alone build a
 * RecControl on a bare GraphicsPlug and play the painter by calling MarkDrawn. Tests that need
 * prompts, labels or timer ticks go through EditorFixture, whose editor draws the control and
 * receives its requests. What the host is told is read from the plug's call log.
 */
#include "tests/graphics/GraphicsTestSupport.h"

namespace
{
class Label : public RecControl
{
public:
  using RecControl::RecControl;
  const char* GetText() const override { return mText.c_str(); }
  void SetText(const char* text) override
  {
    // Equal text returns before the mark, so sending the same text again causes no redraw.
    if (mText == text)
      return;
    MarkChanged(false);
    mText = text;
  }
  std::string mText;
};
} // namespace

TEST(ControlTest, FreshControlIsDirtyUntilDrawnOnce)
{
  GraphicsPlug plug;
  RecControl c(&plug, IRECT(0, 0, 10, 10), -1, kColourRed);
  EXPECT_TRUE(c.NeedsRedraw());
  c.MarkDrawn();
  EXPECT_FALSE(c.NeedsRedraw());
  c.MarkChanged(false);
  EXPECT_TRUE(c.NeedsRedraw());
  c.MarkDrawn();
  EXPECT_FALSE(c.NeedsRedraw());
}

TEST(ControlTest, FirstPlugValueBecomesTheDefaultAndLaterOnesRedrawTwice)
{
  GraphicsPlug plug;
  RecControl c(&plug, IRECT(0, 0, 10, 10), 0, kColourRed);
  c.MarkDrawn();
  // The first value sets value and default together and leaves no redraw pending.
  c.ApplyPlugValue(0.3);
  EXPECT_EQ(c.GetValue(), 0.3);
  EXPECT_EQ(c.GetDefault(), 0.3);
  EXPECT_FALSE(c.RedrawsNext());
  EXPECT_FALSE(c.NeedsRedraw());

  c.ApplyPlugValue(0.3);
  EXPECT_FALSE(c.NeedsRedraw());

  c.ApplyPlugValue(0.5);
  EXPECT_EQ(c.GetValue(), 0.5);
  EXPECT_EQ(c.GetDefault(), 0.3);
  EXPECT_TRUE(c.NeedsRedraw());
  // A changed value asks for two draws, so the first MarkDrawn leaves the control dirty and the
  // second clears it.
  c.MarkDrawn();
  EXPECT_TRUE(c.NeedsRedraw());
  c.MarkDrawn();
  EXPECT_FALSE(c.NeedsRedraw());
  EXPECT_TRUE(plug.HostCalls().empty());
}

TEST(ControlTest, MarkChangedClampsTheValueItSends)
{
  struct Case
  {
    double value, lo, hi, sent;
  };
  // For example 0.9 in the range 0.25 to 0.75 becomes 0.75 in the control and in the host call,
  // and 75 in the parameter, which spans 0 to 100.
  for (const Case& k : {Case{1.7, 0, 1, 1.0}, Case{-0.2, 0, 1, 0.0}, Case{0.5, 0.25, 0.75, 0.5},
                        Case{0.9, 0.25, 0.75, 0.75}, Case{0.1, 0.25, 0.75, 0.25}})
  {
    GraphicsPlug plug;
    RecControl c(&plug, IRECT(0, 0, 10, 10), 2, kColourRed);
    c.SetClamp(k.lo, k.hi);
    c.SetValue(k.value);
    c.MarkChanged(true);
    EXPECT_EQ(c.GetValue(), k.sent) << k.value;
    char inform[64];
    std::snprintf(inform, sizeof inform, "inform 2 %g", k.sent);
    // The lone inform shows that MarkChanged opens no gesture itself; its caller has to supply
    // begin and end.
    EXPECT_EQ(plug.HostCalls(), std::vector<std::string>({inform})) << k.value;
    EXPECT_EQ(plug.GetParam(2)->Value(), 100 * k.sent);
  }
}

TEST(ControlTest, UnboundOrFalseNotifyOnlyMarks)
{
  GraphicsPlug plug;
  RecControl unbound(&plug, IRECT(0, 0, 10, 10), -1, kColourRed);
  RecControl bound(&plug, IRECT(0, 0, 10, 10), 1, kColourRed);
  unbound.SetValue(3.0);
  unbound.MarkChanged(true);
  bound.SetValue(0.4);
  bound.MarkChanged(false);
  EXPECT_EQ(unbound.GetValue(), 1.0);
  EXPECT_TRUE(plug.mCalls.empty());
}

TEST(ControlTest, HitTestTakesLeftAndTopEdgesOnly)
{
  GraphicsPlug plug;
  RecControl c(&plug, IRECT(10, 10, 20, 20), -1, kColourRed);
  RecControl empty(&plug, IRECT(0, 0, 0, 0), -1, kColourRed);
  struct Case
  {
    int x, y;
    bool hit;
  };
  for (const Case& k : {Case{10, 10, true}, Case{19, 19, true}, Case{20, 15, false}, Case{15, 20, false},
                        Case{9, 15, false}})
    EXPECT_EQ(c.HitTest(k.x, k.y), k.hit) << k.x << "," << k.y;
  EXPECT_FALSE(empty.HitTest(0, 0));
}

TEST(ControlTest, MoveToKeepsSizeAndResetsHitArea)
{
  GraphicsPlug plug;
  RecControl c(&plug, IRECT(10, 10, 30, 40), -1, kColourRed);
  c.mHitBounds = IRECT(12, 12, 14, 14);
  // Moving discards a custom hit area instead of shifting it, which would have given 102,52 to
  // 104,54.
  c.MoveTo(100, 50);
  EXPECT_EQ(c.mBounds, IRECT(100, 50, 120, 80));
  EXPECT_EQ(c.mHitBounds, IRECT(100, 50, 120, 80));
}

TEST(ControlTest, HiddenAndInactiveSetTheOpacity)
{
  GraphicsPlug plug;
  RecControl c(&plug, IRECT(0, 0, 10, 10), -1, kColourRed);
  c.MarkDrawn();
  c.SetInactive(true);
  EXPECT_EQ(c.mBlending.mOpacity, 0.25f);
  EXPECT_TRUE(c.NeedsRedraw());
  c.SetHidden(true);
  EXPECT_EQ(c.mBlending.mOpacity, 0.0f);
  // Showing sets full opacity, not the 0.25 of an inactive control, though the inactive flag stays
  // set.
  c.SetHidden(false);
  EXPECT_EQ(c.mBlending.mOpacity, 1.0f);
  EXPECT_TRUE(c.IsInactive());
}

TEST(ControlTest, AskUserForValueOpensTheEntryOverTheTruncatedCentre)
{
  EditorFixture f;
  RecControl* c = f.Add(IRECT(0, 0, 5, 9), 3);
  c->AskUserForValue();
  EXPECT_TRUE(f.g->mTextEntries.empty()) << "controls do not prompt unless they ask to";

  c->mNoPrompt = false;
  c->AskUserForValue();
  ASSERT_EQ(f.g->mTextEntries.size(), 1u);
  // Halving 5 by 9 in integers gives 2 and 4, and a box reaching that far around the centre 2,4 is
  // 4 by 8.
  EXPECT_EQ(f.g->mTextEntries[0].mWhere, IRECT(0, 0, 4, 8));
  EXPECT_EQ(f.g->mTextEntries[0].mInitial, "50");
  EXPECT_EQ(f.g->mTextEntries[0].mMaxChars, 7);
  EXPECT_TRUE(c->RedrawsNext());
}

TEST(ControlTest, LabelsFollowTheBoundParameter)
{
  EditorFixture f;
  RecControl* knob = f.Add(IRECT(0, 0, 10, 10), kTestChoiceParam);
  auto* value = new Label(&f.plug, IRECT(0, 20, 40, 30), -1, kColourBlack);
  auto* name = new Label(&f.plug, IRECT(0, 30, 40, 40), -1, kColourBlack);
  f.g->AddControl(value);
  f.g->AddControl(name);
  knob->mValueLabel = value;
  knob->mNameLabel = name;
  // Clears the marks left by adding the controls, so the last check sees one made by the new text.
  f.Settle();
  // Four texts divide 0 to 1 into thirds, so 2/3 is index 2, Large.
  knob->SetValue(2.0 / 3.0);
  knob->MarkChanged(true);
  EXPECT_EQ(value->mText, "Large");
  EXPECT_EQ(name->mText, "Room Type");
  EXPECT_TRUE(value->NeedsRedraw());
}

TEST(ControlTest, AMarkMadeWhileDrawingSurvivesTheDrawing)
{
  EditorFixture f;
  RecControl* meter = f.Add(IRECT(0, 0, 10, 10), -1);
  // The audio thread marking the meter in the middle of its drawing.
  meter->mOnRender = [](RecControl* c) { c->MarkChanged(false); };
  EXPECT_TRUE(f.g->Tick());
  EXPECT_TRUE(meter->NeedsRedraw());
  // With the hook left in place the next draw would mark the meter again and it would not settle.
  meter->mOnRender = nullptr;
  EXPECT_TRUE(f.g->Tick());
  EXPECT_FALSE(meter->NeedsRedraw());
  EXPECT_FALSE(f.g->Tick());
}

TEST(ControlTest, AuxParamsAreFoundAndSentInOrder)
{
  EditorFixture f;
  RecControl* c = f.Add(IRECT(0, 0, 10, 10), -1);
  EXPECT_EQ(c->FindAuxParam(4), -1);
  c->AddAuxParam(4);
  c->AddAuxParam(6);
  EXPECT_EQ(c->FindAuxParam(6), 1);
  f.g->UpdateControlsForParam(6, 0.25, true);
  EXPECT_EQ(c->AuxParamAt(1)->mLinkedValue.load(), 0.25);
  c->AuxParamAt(0)->mLinkedValue = 0.5;
  // Each linked parameter goes out in a gesture of its own, in the order added.
  c->SendAuxParamsToPlug();
  EXPECT_EQ(f.plug.HostCalls(), std::vector<std::string>({"begin 4", "inform 4 0.5", "end 4", "begin 6",
                                                          "inform 6 0.25", "end 6"}));
}
