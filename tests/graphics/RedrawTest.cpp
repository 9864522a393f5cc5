/*
 * Follows a change mark from control to pixels in a headless editor: a marked control adds its
 * bounds to a dirty region, a tick redraws what meets that region, and the painted rectangles,
 * render counts and pixels are read back. New controls start dirty, so tests that watch a single
 * mark call Settle first to begin from a clean editor. The remaining tests cover binding, resizing
 * and the difference between values from the plug-in, which are not reported to the host, and
 * values from the user.
 */
#include "graphics/IBitmapControl.h"
#include "graphics/IPanelControl.h"
#include "tests/graphics/GraphicsTestSupport.h"

TEST(RedrawTest, FrameRateDefaultsToTwentyFive)
{
  GraphicsPlug plug;
  // Zero and negative rates fall back to 25, while 10 is kept as given.
  for (auto [fps, expected] : {std::pair{0, 25}, {-3, 25}, {10, 10}})
    EXPECT_EQ(IGraphicsHeadless(&plug, 10, 10, fps).FrameRate(), expected) << fps;
}

TEST(RedrawTest, DirtyRegionUnitesTheDirtyControls)
{
  EditorFixture f;
  RecControl* a = f.Add(IRECT(10, 10, 20, 20), -1);
  RecControl* b = f.Add(IRECT(30, 5, 40, 15), -1);
  RecControl* none = f.Add(IRECT(), -1);
  f.Settle();

  IRECT region;
  EXPECT_FALSE(f.g->CollectDirtyRegion(&region));
  EXPECT_TRUE(region.Empty());

  // A control with empty bounds still counts as dirty: the call returns true although the region
  // stays empty, so the result must not be derived from the region.
  none->MarkChanged(false);
  EXPECT_TRUE(f.g->CollectDirtyRegion(&region));
  EXPECT_TRUE(region.Empty());

  a->MarkChanged(false);
  b->MarkChanged(false);
  EXPECT_TRUE(f.g->CollectDirtyRegion(&region));
  // The union takes the smallest left and top (10, 5) and the largest right and bottom (40, 20).
  // The control with empty bounds is still dirty here but adds nothing, or the region would reach
  // back to 0, 0.
  EXPECT_EQ(region, IRECT(10, 5, 40, 20));
  EXPECT_TRUE(a->NeedsRedraw()) << "collecting only asks";
}

TEST(RedrawTest, StrictRedrawDrawsAndMarksWhatMeetsTheRegion)
{
  EditorFixture f(40, 40);
  RecControl* right = f.Add(IRECT(10, 0, 20, 10), -1);
  RecControl* below = f.Add(IRECT(0, 10, 10, 20), -1);
  RecControl* apart = f.Add(IRECT(11, 11, 20, 20), -1);
  RecControl* hidden = f.Add(IRECT(0, 0, 10, 10), -1);
  hidden->SetHidden(true);
  // The region ends at 10, exactly where two of the controls begin, and both are still drawn:
  // sharing an edge counts as meeting. The one that starts at 11, 11 is left out.
  IRECT region(0, 0, 10, 10);
  EXPECT_TRUE(f.g->RedrawRegion(&region));
  EXPECT_EQ(right->mRenders, 1);
  EXPECT_EQ(below->mRenders, 1);
  EXPECT_EQ(apart->mRenders, 0);
  EXPECT_EQ(hidden->mRenders, 0);
  EXPECT_FALSE(right->NeedsRedraw());
  EXPECT_TRUE(apart->NeedsRedraw()) << "never drawn, so still dirty";
  EXPECT_TRUE(hidden->NeedsRedraw()) << "SetHidden redraws on the next tick too";
  ASSERT_EQ(f.g->mPainted.size(), 1u);
  EXPECT_EQ(f.g->mPainted[0], region);
}

// The render hook below captures nothing, so it reaches the control to mark through this global,
// which must be set before the tick.
RecControl* gMarkedDuringRender = nullptr;

TEST(RedrawTest, AControlMarkedWhileAnotherDrawsIsDrawnNextTick)
{
  EditorFixture f(60, 20);
  RecControl* drawing = f.Add(IRECT(0, 0, 10, 10), -1, kColourRed);
  // Starting at 40, this control lies well clear of the first one's region, so the first tick
  // cannot draw it by overlap.
  RecControl* other = f.Add(IRECT(40, 0, 50, 10), -1, kColourGreen);
  f.Settle();
  // As the audio thread marks a meter while the timer draws a knob.
  gMarkedDuringRender = other;
  drawing->mOnRender = [](RecControl*) { gMarkedDuringRender->MarkChanged(false); };
  drawing->MarkChanged(false);
  EXPECT_TRUE(f.g->Tick());
  EXPECT_EQ(f.g->mPainted.back(), IRECT(0, 0, 10, 10));
  EXPECT_TRUE(other->NeedsRedraw());
  // With the hook gone nothing sets a new mark, so the second tick can leave both controls clean.
  drawing->mOnRender = nullptr;
  const int before = other->mRenders;
  EXPECT_TRUE(f.g->Tick());
  EXPECT_EQ(other->mRenders, before + 1);
  EXPECT_FALSE(f.g->Tick()) << "both clean now";
}

TEST(RedrawTest, LaterControlsCoverEarlierOnes)
{
  EditorFixture f(40, 40);
  f.g->SetBackgroundPanel(&kColourBlue);
  f.Add(IRECT(0, 0, 20, 20), -1, kColourRed);
  f.Add(IRECT(10, 10, 30, 30), -1, kColourGreen);
  f.Settle();
  // The three points lie in the first control alone, in the overlap from 10 to 20, and outside
  // both controls.
  EXPECT_EQ(f.g->ReadPixel(5, 5), kColourRed);
  EXPECT_EQ(f.g->ReadPixel(15, 15), kColourGreen);
  EXPECT_EQ(f.g->ReadPixel(35, 35), kColourBlue);
}

TEST(RedrawTest, DirtyOnlyModeRedrawsEachDirtyControlWithWhatItMeets)
{
  EditorFixture f(60, 40);
  f.g->SetBackgroundPanel(&kColourBlue);
  RecControl* a = f.Add(IRECT(0, 0, 20, 20), -1, kColourRed);
  RecControl* over = f.Add(IRECT(10, 10, 30, 30), -1, kColourGreen);
  RecControl* apart = f.Add(IRECT(40, 0, 50, 10), -1, kColourWhite);
  // Chosen before the first drawing, so the render counts below all come from this mode.
  f.g->ChooseRedrawMode(false);
  f.Settle();
  EXPECT_EQ(apart->mRenders, 1) << "a dirty background redraws everything once";

  a->MarkChanged(false);
  EXPECT_TRUE(f.g->Tick());
  EXPECT_EQ(a->mRenders, 2);
  EXPECT_EQ(over->mRenders, 2) << "it meets the dirty control";
  EXPECT_EQ(apart->mRenders, 1);
  EXPECT_FALSE(a->NeedsRedraw());
  // The overlap stays green because the upper control is drawn again after the lower one;
  // redrawing only the marked control would leave red here.
  EXPECT_EQ(f.g->ReadPixel(15, 15), kColourGreen);

  over->SetHidden(true);
  f.Settle();
  EXPECT_EQ(f.g->ReadPixel(25, 25), kColourBlue) << "what lay under the hidden control shows through";
}

TEST(RedrawTest, BackgroundImageGoesFirst)
{
  EditorFixture f(20, 10);
  for (int i = 0; i < 3; ++i)
    f.Add(IRECT(0, 0, 1, 1), -1);
  f.g->AddImage(7101, *MakeStrip(20, 10, 1, false));
  f.g->SetBackgroundImage(7101, "bkg.png");
  ASSERT_EQ(f.g->NControls(), 4);
  // The image was set after three controls were added, yet it sits at index 0, so it is drawn
  // beneath them.
  auto* background = dynamic_cast<IBitmapControl*>(f.g->GetControl(0));
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->mBounds, IRECT(0, 0, 20, 10));
  EXPECT_EQ(background->mBlending.mMode, kBlendReplace);
  EXPECT_EQ(background->mBoundParam, -1);
  f.Settle();
  EXPECT_EQ(PackColor(f.g->ReadPixel(10, 5)), FrameColour(1));
}

TEST(RedrawTest, ResizeDeletesTheControlsButKeepsTheKeyTarget)
{
  EditorFixture f;
  f.Add(IRECT(0, 0, 10, 10), -1);
  // The key target is not added to the control list, which is why emptying that list leaves it in
  // place.
  auto* target = new RecControl(&f.plug, IRECT(), -1, kColourRed);
  f.g->SetKeyTarget(target);
  f.g->ResizeEditor(50, 30);
  EXPECT_EQ(f.g->NControls(), 0);
  EXPECT_EQ(f.g->GetKeyTarget(), target);
  EXPECT_EQ(f.g->Canvas()->GetWidth(), 50);
  EXPECT_EQ(f.plug.mCalls, std::vector<std::string>({"resize 50x30"}));
  IRECT region(0, 0, 50, 30);
  // Without controls the call still returns true, but it records no painted rectangle.
  EXPECT_TRUE(f.g->RedrawRegion(&region));
  EXPECT_TRUE(f.g->mPainted.empty());
}

TEST(RedrawTest, ControlsPastTheEditorEdgeDrawOnlyInside)
{
  // The plug-in's bottom knobs end 3 pixels below its 465-pixel editor.
  EditorFixture f(630, 465);
  // Each frame is 85 rows high, so at top 383 the control ends at 468, three rows below the
  // editor.
  f.g->AddImage(7102, *MakeStrip(57, 85, 3, false));
  IFrameImage knob = f.g->LoadFrameImage(7102, "knob.png", 3);
  auto* control = new IBitmapControl(&f.plug, 570, 383, -1, knob);
  control->SetValue(1.0);
  f.g->AddControl(control);
  f.Add(IRECT(620, 460, 640, 470), -1, kColourGreen);
  f.g->Tick();
  ASSERT_EQ(f.g->mPainted.size(), 1u);
  // The two controls unite to 570, 383, 640, 470, which is then cut to the editor's 630 by 465.
  EXPECT_EQ(f.g->mPainted[0], IRECT(570, 383, 630, 465));
  EXPECT_EQ(PackColor(f.g->ReadPixel(600, 464)), FrameColour(3));
  EXPECT_EQ(f.g->ReadPixel(629, 464), kColourGreen);
  // Row 465 is the first one outside. Writes there are refused, and reads outside give the
  // transparent colour.
  EXPECT_FALSE(f.g->WritePixel(&kColourRed, 600, 465));
  EXPECT_FALSE(f.g->WritePixel(&kColourRed, -1, 0));
  EXPECT_EQ(f.g->ReadPixel(600, 470), kColourTransparent);
}

TEST(RedrawTest, BindingStartsControlsAtTheirParameters)
{
  GraphicsPlug plug;
  // The parameters are set before binding. Choice 3 is the last of four and becomes 1.0; 25 on a
  // scale to 100 becomes 0.25.
  plug.GetParam(kTestChoiceParam)->Set(3);
  plug.GetParam(1)->Set(25);
  auto* g = new IGraphicsHeadless(&plug, 20, 20);
  auto* room = new RecControl(&plug, IRECT(0, 0, 5, 5), kTestChoiceParam, kColourRed);
  auto* knob = new RecControl(&plug, IRECT(5, 0, 10, 5), 1, kColourRed);
  g->AddControl(room);
  g->AddControl(knob);
  plug.BindEditor(g);
  EXPECT_EQ(room->GetValue(), 1.0);
  EXPECT_EQ(knob->GetValue(), 0.25);
  EXPECT_EQ(knob->GetDefault(), 0.25);
  ASSERT_NE(g->Canvas(), nullptr);

  plug.GetParam(1)->Set(75);
  plug.RefreshParamControls();
  EXPECT_EQ(knob->GetValue(), 0.75);
  g->UpdateControlsForParam(1, 0.5, true);
  EXPECT_EQ(knob->GetValue(), 0.5);
  // No control is bound to parameter 2, so this must pass without any effect.
  g->UpdateControlsForParam(2, 0.5, true);
  EXPECT_EQ(plug.HostCalls(), std::vector<std::string>()) << "the plug-in side's values go to no host";
}

TEST(RedrawTest, ParameterWideOperationsReachOnlyBoundControls)
{
  EditorFixture f;
  RecControl* a = f.Add(IRECT(0, 0, 5, 5), 1);
  RecControl* b = f.Add(IRECT(5, 0, 10, 5), 1);
  RecControl* other = f.Add(IRECT(10, 0, 15, 5), 2);
  f.g->HideParamControls(1, true);
  f.g->DisableParamControls(2, true);
  EXPECT_TRUE(a->IsHidden() && b->IsHidden() && !other->IsHidden());
  EXPECT_TRUE(other->IsInactive() && !a->IsInactive());

  // With false the limits are in the parameter's own units: 20 and 60 become 0.2 and 0.6. Hidden
  // controls are clamped as well.
  f.g->ClampParamControls(1, false, 20, 60);
  EXPECT_EQ(a->GetMinValue(), 0.2);
  EXPECT_EQ(b->GetMaxValue(), 0.6);
  EXPECT_EQ(other->GetMaxValue(), 1.0);

  f.g->NameTooltipsAfterParams();
  EXPECT_STREQ(a->mHintText, "P1");
  EXPECT_STREQ(other->mHintText, "P2");

  f.Settle();
  f.g->MarkAllControlsChanged();
  EXPECT_TRUE(a->NeedsRedraw() && b->NeedsRedraw() && other->NeedsRedraw());
  // The first argument is a control index, not a parameter. 99 is past the end and ignored; 2 is
  // the third control added, which happens to be bound to parameter 2 too.
  f.g->ApplyPlugValueToControl(99, 0.5);
  f.g->ApplyPlugValueToControl(2, 0.4);
  EXPECT_EQ(other->GetValue(), 0.4);
  EXPECT_TRUE(f.plug.HostCalls().empty());

  // This is the user's side, so the host may be told, and begin and end of the gesture must match.
  f.g->ApplyUserValueForParam(1, 0.9);
  EXPECT_EQ(a->GetValue(), 0.6) << "the clamp holds";
  EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
}
