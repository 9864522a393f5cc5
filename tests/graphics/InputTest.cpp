/*
 * Drives an editor with scripted presses, drags, wheel turns, keys, menus and text entries, then
 * compares what the controls logged with what the host heard. Each test builds its own
 * EditorFixture, so no log or parameter value carries over. Pointer and key input enters through
 * the Dispatch calls, which pick a control by position; the control writes to f.log, and its value
 * changes reach the plug-in, where HostCalls reads them back as begin, inform and end records.
 * Answers to menus and text prompts are queued before the action that asks, or an entry left open
 * is committed later.
 */
#include "tests/graphics/GraphicsTestSupport.h"

namespace
{
// The first two flags are the left and right buttons; the remaining three are modifier keys.
const IMouseKeys kLeft{true, false, false, false, false};
const IMouseKeys kRight{false, true, false, false, false};

using Calls = std::vector<std::string>;
} // namespace

TEST(InputTest, TopmostEligibleControlTakesThePress)
{
  EditorFixture f;
  RecControl* below = f.Add(IRECT(0, 0, 50, 50), -1);
  RecControl* above = f.Add(IRECT(10, 10, 40, 40), -1);
  // Indexes follow the order of adding, and the later control lies on top, so (20, 20) gives 1 and
  // not 0.
  EXPECT_EQ(f.g->ControlIndexAt(20, 20), 1);
  for (auto hide : {true, false})
  {
    if (hide)
      above->SetHidden(true);
    else
    {
      // Unhides the control first, so that this pass tests the inactive state alone.
      above->SetHidden(false);
      above->SetInactive(true);
    }
    f.log.clear();
    f.g->DispatchPress(20, 20, &kLeft);
    f.g->DispatchRelease(20, 20, &kLeft);
    EXPECT_EQ(f.log, Calls({"press 20,20", "release 20,20"})) << hide;
  }
  // The control is still inactive here from the loop's second pass; this flag lets a lookup with
  // the third argument true find it again.
  above->mHoverWhenInactive = true;
  EXPECT_EQ(f.g->ControlIndexAt(20, 20, true), 1);
  EXPECT_EQ(f.g->ControlIndexAt(60, 20), -1);
  (void)below;
}

TEST(InputTest, DragOfABoundControlIsOneGesture)
{
  EditorFixture f;
  f.Add(IRECT(0, 0, 50, 50), 4);
  f.g->DispatchPress(10, 10, &kLeft);
  f.g->DispatchDrag(13, 10, &kLeft);
  // The pointer has not moved since the last drag, so neither the control nor the host hears of
  // this one.
  f.g->DispatchDrag(13, 10, &kLeft);
  f.g->DispatchDrag(60, 70, &kLeft);
  f.g->DispatchRelease(90, 90, &kLeft);
  // The steps are measured from the last point handled: 60 - 13 = 47 and 70 - 10 = 60. The drag
  // and the release go to the pressed control even outside its rectangle.
  EXPECT_EQ(f.log, Calls({"press 10,10", "drag 13,10 3,0", "drag 60,70 47,60", "release 90,90"}));
  // RecControl adds 0.01 per pixel from a start of 0: 3 pixels give 0.03, and 47 more give 0.5,
  // which is 50 in the parameter's own units.
  EXPECT_EQ(f.plug.HostCalls(), Calls({"begin 4", "inform 4 0.03", "inform 4 0.5", "end 4"}));
  EXPECT_EQ(f.plug.GetParam(4)->Value(), 50);
}

TEST(InputTest, ReleaseEndsOnlyTheGestureItsPressBegan)
{
  EditorFixture f;
  f.Add(IRECT(0, 0, 50, 50), 4);
  f.Add(IRECT(50, 0, 100, 50), 5);
  // A release with no press before it, then one after a press whose
  // capture a second press dropped.
  f.g->DispatchRelease(10, 10, &kLeft);
  f.g->DispatchPress(10, 10, &kLeft);
  // The second press has to end parameter 4's gesture before it begins that of 5; the last release
  // then finds nothing to end.
  f.g->DispatchPress(60, 10, &kLeft);
  f.g->DispatchRelease(60, 10, &kLeft);
  f.g->DispatchRelease(10, 10, &kLeft);
  EXPECT_EQ(f.plug.HostCalls(), Calls({"begin 4", "end 4", "begin 5", "end 5"}));
}

TEST(InputTest, ChangesOnReleaseStayInsideTheGesture)
{
  EditorFixture f;
  RecControl* contact = f.Add(IRECT(0, 0, 50, 50), 4);
  contact->mResetOnRelease = true;
  f.g->DispatchPress(10, 10, &kLeft);
  f.g->DispatchRelease(10, 10, &kLeft);
  // The control changes its value inside OnRelease, so the editor must send the end after that
  // call returns. Sent earlier, the inform would fall outside the gesture.
  EXPECT_EQ(f.plug.HostCalls(), Calls({"begin 4", "inform 4 0", "end 4"}));
}

TEST(InputTest, VST3RightClickOnABoundControlGoesToTheHostMenu)
{
  EditorFixture f;
  f.Add(IRECT(0, 0, 50, 50), 4);
  f.Add(IRECT(50, 0, 100, 50), -1);
  f.g->DispatchPress(10, 12, &kRight);
  f.g->DispatchRelease(10, 12, &kRight);
  f.g->DispatchPress(60, 12, &kRight);
  f.g->DispatchRelease(60, 12, &kRight);
  EXPECT_EQ(f.plug.HostCalls(), Calls({"host menu 4 10,12"}));
  // The bound control gets no press, as the host menu took it, yet its release still arrives. The
  // unbound control has no parameter to show a menu for and gets both.
  EXPECT_EQ(f.log, Calls({"release 10,12", "press 60,12", "release 60,12"}));
}

TEST(InputTest, OneStepChangesAreWrappedInAGestureOfTheirOwn)
{
  EditorFixture f;
  RecControl* c = f.Add(IRECT(0, 0, 50, 50), 4);
  f.g->DispatchDoubleClick(10, 10, &kLeft);
  EXPECT_TRUE(f.plug.HostCalls().empty()) << "no default yet: nothing changes";

  // The value that comes from the plug-in becomes the default a double click returns to; the
  // user's 0.8 does not replace it.
  c->ApplyPlugValue(0.3);
  c->ApplyUserValue(0.8);
  f.plug.mCalls.clear();
  EXPECT_FALSE(f.g->DispatchDoubleClick(10, 10, &kLeft));
  f.g->DispatchWheel(10, 10, &kLeft, 2);
  // The double click goes back to 0.3, then the wheel adds 2 * 0.1 for 0.5. Each has no release to
  // close it, so each brings its own begin and end.
  EXPECT_EQ(f.plug.HostCalls(), Calls({"begin 4", "inform 4 0.3", "end 4", "begin 4", "inform 4 0.5", "end 4"}));
  EXPECT_EQ(f.log.back(), "wheel 2");
}

TEST(InputTest, DoubleClickTakenAsPressOpensTheGestureItsReleaseEnds)
{
  EditorFixture f;
  RecControl* c = f.Add(IRECT(0, 0, 50, 50), 4);
  c->mDoubleAsSingle = true;
  // The answer is true when the double click is treated as a press, and false in the test above,
  // where it resets the value. The 10 pixel drag that follows gives 0.1.
  EXPECT_TRUE(f.g->DispatchDoubleClick(10, 10, &kLeft));
  f.g->DispatchDrag(20, 10, &kLeft);
  f.g->DispatchRelease(20, 10, &kLeft);
  EXPECT_EQ(f.plug.HostCalls(), Calls({"begin 4", "inform 4 0.1", "end 4"}));
}

TEST(InputTest, ParameterMenuTicksTheCurrentTextAndAppliesTheChoice)
{
  EditorFixture f;
  f.plug.GetParam(kTestChoiceParam)->Set(2);
  RecControl* c = f.Add(IRECT(0, 0, 50, 50), kTestChoiceParam);
  c->mNoPrompt = false;
  c->mPromptOnPress = true;
  // Queued before the press, because the menu opens and is answered within DispatchPress.
  f.g->QueueMenuChoice({3});
  f.g->DispatchPress(10, 10, &kLeft);
  f.g->DispatchDrag(20, 10, &kLeft);
  f.g->DispatchRelease(20, 10, &kLeft);

  ASSERT_EQ(f.g->mMenus.size(), 1u);
  EXPECT_EQ(f.g->mMenus[0].mItems, Calls({"Small", "Mid", "Large", "Custom"}));
  // The parameter stands at 2, so the tick is on the third item, \"Large\".
  EXPECT_EQ(f.g->mMenus[0].mFlags, std::vector<int>({0, 0, kItemTicked, 0}));
  EXPECT_EQ(f.g->mMenus[0].mWhere, IRECT(0, 0, 50, 50));
  // Choice 3 is the last of four, so the host is told 3 / 3 = 1. The drag after the menu adds no
  // inform.
  EXPECT_EQ(f.plug.GetParam(kTestChoiceParam)->Value(), 3);
  // The menu ended the press's gesture; the choice came in one of its own;
  // the release after the menu finds no capture and ends nothing.
  EXPECT_EQ(f.plug.HostCalls(), Calls({"begin 7", "end 7", "begin 7", "inform 7 1", "end 7"}));
  EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
}

TEST(InputTest, DismissedMenuChangesNothing)
{
  EditorFixture f;
  RecControl* c = f.Add(IRECT(0, 0, 50, 50), kTestChoiceParam);
  c->mNoPrompt = false;
  f.g->QueueMenuDismiss();
  c->AskUserForValue();
  // The menu was shown and recorded, so the empty host record comes from the dismissal and not
  // from a prompt that never opened.
  EXPECT_EQ(f.g->mMenus.size(), 1u);
  EXPECT_TRUE(f.plug.HostCalls().empty());
}

TEST(InputTest, CommittedTextSetsTheParameter)
{
  struct Case
  {
    const char* text;
    double expected;
  };
  // Texts that parse to no finite number keep the value (50).
  for (const Case& k : {Case{"25", 25}, Case{"abc", 0}, Case{"250", 100}, Case{"-7", 0}, Case{"1e999", 50},
                        Case{"-1e999", 50}})
  {
    EditorFixture f;
    RecControl* c = f.Add(IRECT(0, 0, 50, 50), 1);
    // Brings the control level with the parameter first; otherwise a text that leaves the
    // parameter at 50 would leave the control at its starting 0 and fail the comparison below.
    c->ApplyPlugValue(f.plug.GetParam(1)->NormalizedValue());
    f.g->CommitEnteredText(c, f.plug.GetParam(1), k.text);
    EXPECT_EQ(f.plug.GetParam(1)->Value(), k.expected) << k.text;
    EXPECT_EQ(c->GetValue(), f.plug.GetParam(1)->NormalizedValue()) << k.text;
    EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls())) << k.text;
  }
}

TEST(InputTest, ChoiceTextCommitsItsValueOrTheFirst)
{
  EditorFixture f;
  IParam* room = f.plug.GetParam(kTestChoiceParam);
  RecControl* c = f.Add(IRECT(0, 0, 50, 50), kTestChoiceParam);
  f.g->CommitEnteredText(c, room, "Large");
  EXPECT_EQ(room->Value(), 2);
  // A text that matches no choice selects index 0.
  f.g->CommitEnteredText(c, room, "Huge");
  EXPECT_EQ(room->Value(), 0);
  // Without a parameter the text must not reach the room: \"Mid\" would have made it 1.
  f.g->CommitEnteredText(c, nullptr, "Mid");
  EXPECT_EQ(room->Value(), 0);
}

TEST(InputTest, TextEntryOpenedDuringAPressCommitsInAGestureOfItsOwn)
{
  EditorFixture f;
  RecControl* c = f.Add(IRECT(0, 0, 50, 50), 2);
  c->mNoPrompt = false;
  c->mPromptOnPress = true;
  f.g->DispatchPress(10, 10, &kLeft);
  ASSERT_TRUE(f.g->HasOpenTextEntry());
  EXPECT_EQ(f.g->OpenTextEntry().mInitial, "50");
  f.g->DispatchRelease(10, 10, &kLeft);
  // The entry outlives the press that opened it, so that press's begin and end are complete before
  // the commit opens a second pair.
  f.g->CommitTextEntry("40");
  EXPECT_EQ(f.plug.HostCalls(), Calls({"begin 2", "end 2", "begin 2", "inform 2 0.4", "end 2"}));

  // A queued text answers the next prompt at once, with no CommitTextEntry. Here 1234567 remains
  // after the cut, and 100 is the top of the range.
  f.g->QueueTextEntry("12345678");
  c->AskUserForValue();
  EXPECT_EQ(f.plug.GetParam(2)->Value(), 100) << "cut to 7 characters, then limited to the range";
}

TEST(InputTest, EntryWithoutParameterGoesToTheControl)
{
  EditorFixture f;
  RecControl* c = f.Add(IRECT(0, 0, 50, 50), -1);
  f.g->QueueTextEntry("hello");
  f.g->BeginTextEntry(c, &c->mTextSpec, &c->mBounds, "", nullptr);
  EXPECT_EQ(f.log, Calls({"text hello"}));
}

TEST(InputTest, ResizeEndsAnOpenEntryBeforeItsControlGoes)
{
  // The entry names its control; a commit after the resize would reach a
  // deleted one (ASan sees it), with or without a parameter.
  for (int paramIdx : {-1, 2})
  {
    EditorFixture f;
    RecControl* c = f.Add(IRECT(0, 0, 50, 50), paramIdx);
    f.g->BeginTextEntry(c, &c->mTextSpec, &c->mBounds, "", paramIdx < 0 ? nullptr : f.plug.GetParam(paramIdx));
    ASSERT_TRUE(f.g->HasOpenTextEntry());
    const double before = f.plug.GetParam(2)->Value();
    // The resize deletes the controls, so c must not be used from here on.
    f.g->ResizeEditor(300, 200);
    EXPECT_FALSE(f.g->HasOpenTextEntry());
    f.g->CommitTextEntry("40");
    EXPECT_EQ(f.log, Calls()) << "param " << paramIdx;
    EXPECT_EQ(f.plug.GetParam(2)->Value(), before);
  }
}

TEST(InputTest, KeysGoToTheHitControlOrTheKeyTarget)
{
  EditorFixture f;
  f.Add(IRECT(0, 0, 100, 60), -1);
  f.Add(IRECT(10, 10, 20, 20), -1);
  // Control 0 counts as the background and is offered no keys, although it covers this point.
  EXPECT_FALSE(f.g->DispatchKey(50, 50, kKeyUp));
  EXPECT_FALSE(f.g->DispatchKey(500, 500, kKeyUp));
  EXPECT_TRUE(f.g->DispatchKey(15, 15, kKeyDown));
  auto* target = new RecControl(&f.plug, IRECT(), -1, kColourRed, &f.log);
  f.g->SetKeyTarget(target);
  // With a key target set, a key over the background is taken by the target.
  EXPECT_TRUE(f.g->DispatchKey(50, 50, kKeySpace));
  EXPECT_EQ(f.log, Calls({"key 2", "key 0"}));
}

TEST(InputTest, ParamUnderPointerSkipsTheBackground)
{
  EditorFixture f;
  f.Add(IRECT(0, 0, 100, 60), 3);
  f.Add(IRECT(10, 10, 20, 20), 5);
  f.Add(IRECT(30, 10, 40, 20), -1);
  // Control 0 is bound to parameter 3, yet as the background it reports none.
  EXPECT_EQ(f.g->ParamUnderPointer(50, 50), -1);
  EXPECT_EQ(f.g->ParamUnderPointer(35, 15), -1);
  EXPECT_EQ(f.g->ParamUnderPointer(15, 15), 5);
  EXPECT_EQ(f.g->TakeAutomationParam(), 5);
  // Taking the parameter clears it, so a second call gives -1.
  EXPECT_EQ(f.g->TakeAutomationParam(), -1);
}

TEST(InputTest, HoverIsOffUnlessTracked)
{
  EditorFixture f;
  f.Add(IRECT(0, 0, 50, 50), -1);
  EXPECT_FALSE(f.g->DispatchHover(10, 10, &kLeft));
  f.g->mTrackHover = true;
  EXPECT_TRUE(f.g->DispatchHover(10, 10, &kLeft));
  EXPECT_EQ(f.g->mHoverIndex, 0);
  f.g->DispatchHoverLeave();
  EXPECT_EQ(f.g->mHoverIndex, -1);
}

TEST(InputTest, ScriptedInteractionsNeverUnbalanceGestures)
{
  EditorFixture f;
  RecControl* a = f.Add(IRECT(0, 0, 50, 60), kTestChoiceParam);
  RecControl* b = f.Add(IRECT(50, 0, 100, 60), 3);
  a->mNoPrompt = b->mNoPrompt = false;
  a->mPromptOnPress = true;
  b->ApplyPlugValue(0.5);
  b->AddAuxParam(6);
  f.g->QueueMenuChoice({1});
  f.g->QueueMenuChoice({});
  const IMouseKeys* keys[] = {&kLeft, &kRight};
  // The sequence is fixed, so a failure repeats exactly. Step 1, for example, is a drag at (37,
  // 11). Presses fall on every seventh step, so step % 2 alternates the buttons between them.
  for (int step = 0; step < 60; ++step)
  {
    const int x = (step * 37) % 100, y = (step * 11) % 60;
    switch (step % 7)
    {
    case 0: f.g->DispatchPress(x, y, keys[step % 2]); break;
    case 1: f.g->DispatchDrag(x, y, &kLeft); break;
    case 2: f.g->DispatchRelease(x, y, &kLeft); break;
    case 3: f.g->DispatchDoubleClick(x, y, &kLeft); break;
    case 4: f.g->DispatchWheel(x, y, &kLeft, 1); break;
    case 5: b->SendAuxParamsToPlug(); break;
    default: f.g->CommitTextEntry("30"); break;
    }
  }
  // Closes any gesture the last steps left open, since GesturesBalanced also fails on a begin
  // without an end.
  f.g->DispatchRelease(0, 0, &kLeft);
  EXPECT_TRUE(GesturesBalanced(f.plug.HostCalls()));
}
