/*
 * Exercises the plug-in base class through TestPlug, whose mCalls list records in order what
 * reaches the host and the parameter handler, and through SilentPlug for a bare construction.
 * Editor edits, host reports, MIDI and editor binding are judged by comparing that list, or the
 * editor's own log, with exact strings. The remaining checks read back state after construction,
 * SetHost or a tempo change. Each test builds its own plug-in, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/plug/SilentPlug.h"
#include "tests/plug/TestPlug.h"

using Calls = std::vector<std::string>;

TEST(FxBase, NewObjectHoldsItsConfiguration)
{
  TestPlug plug;
  EXPECT_EQ(2, plug.NInChannels());
  EXPECT_EQ(2, plug.NOutChannels());
  EXPECT_EQ(44100.0, plug.SampleRate());
  EXPECT_EQ(0, plug.BlockSize());
  EXPECT_EQ(0, plug.CurrentPresetIdx());
  EXPECT_FALSE(plug.IsBypassed());
  EXPECT_EQ(kHostIdNotSet, plug.GetHostId());
  EXPECT_EQ(0, plug.HostVersion(false));
  for (int i = 0; i < plug.NPresets(); ++i)
  {
    EXPECT_FALSE(plug.PresetSlot(i)->mInitialised);
    EXPECT_STREQ("empty", plug.PresetSlotName(i));
  }
  // The default plug-in has 14 slots, so -1 and 14 lie just outside. A name asked for there is an
  // empty string, not the "empty" of a free slot.
  EXPECT_STREQ("", plug.PresetSlotName(-1));
  EXPECT_STREQ("", plug.PresetSlotName(14));
  EXPECT_STREQ("VST3", plug.WrapperKindName());
  EXPECT_EQ(10104, plug.PluginVersion(true));
  char version[16];
  plug.FormatPluginVersion(version, sizeof version);
  EXPECT_STREQ("v1.1.4", version);
}

TEST(FxBase, CutsLongNamesToTheirFields)
{
  std::string longName(200, 'e');
  const char* n = longName.c_str();
  SilentPlug direct(0, nullptr, 0, n, n, n, 0, 0, 0, 0, false, false, false, kWrapperAAX);
  // Of the 200 characters given, the field keeps 127.
  EXPECT_EQ(127u, std::string(direct.EffectName()).size());
  EXPECT_EQ(127u, std::string(direct.MakerName()).size());
  EXPECT_STREQ("AAX", direct.WrapperKindName());
  EXPECT_FALSE(direct.LegalIO(-1, -1));
  EXPECT_EQ(0, direct.NInChannels());
  EXPECT_EQ(0.0, direct.BeatLengthInSamples());
}

TEST(FxBase, AnswersChannelConfigurationQuestions)
{
  struct Case
  {
    int in, out;
    bool legal;
  };
  TestPlug plug;
  // A -1 matches any count on its side, but the other side must still occur in a configuration: 2
  // with -1 passes, 3 with -1 fails. 1-2 fails although both counts occur, because they belong to
  // different pairs.
  for (Case c : {Case{1, 1, true}, Case{2, 2, true}, Case{-1, 2, true}, Case{2, -1, true}, Case{-1, -1, true},
                 Case{1, 2, false}, Case{2, 1, false}, Case{3, -1, false}, Case{-1, 3, false}})
    EXPECT_EQ(c.legal, plug.LegalIO(c.in, c.out)) << c.in << "-" << c.out;

  // With no configuration listed there is nothing for even -1/-1 to match.
  TestPlug empty(11, "");
  EXPECT_FALSE(empty.LegalIO(-1, -1));
  EXPECT_EQ(0, empty.NInChannels());

#if defined(_WIN32)
  // The Windows VST3 builds stop on the plug-in class's mistake.
  EXPECT_DEATH(TestPlug(11, "2-x 1-1"), "channelIOStrValid");
#else
  // The bad pair still counts as 2 in and 0 out, and reading goes on to "1-1". The channel counts
  // are the largest on each side: 2 in, 1 out.
  TestPlug broken(11, "2-x 1-1");
  EXPECT_FALSE(broken.ChannelIOValid());
  EXPECT_TRUE(broken.LegalIO(2, 0));
  EXPECT_EQ(2, broken.NInChannels());
  EXPECT_EQ(1, broken.NOutChannels());
#endif
}

TEST(FxBase, RecognisesHostAndBeatLength)
{
  TestPlug plug;
  plug.SetHost("Some Unknown Host", 0x00020A03);
  EXPECT_EQ(kHostIdUnknown, plug.GetHostId());
  EXPECT_EQ(21003, plug.HostVersion(true));
  char text[16];
  plug.FormatHostVersion(text, sizeof text);
  EXPECT_STREQ("v2.10.3", text);
  plug.SetHost("REAPER64", 0);
  EXPECT_EQ(kHostIdReaper, plug.GetHostId());

  plug.StoreSampleRate(48000);
  // 24000 samples at 48000 per second is half a second, one beat at 120 per minute. A tempo of 0
  // must give 0 rather than a division by zero.
  EXPECT_EQ(24000.0, plug.BeatLengthInSamples());
  plug.mTempo = 0;
  EXPECT_EQ(0.0, plug.BeatLengthInSamples());
}

TEST(FxBase, EditorChangeSnapsValueTellsHostThenHandler)
{
  TestPlug plug;
  plug.GetParam(0)->SetupContinuous("Room Height", 4, 1, 50, 1, "m");
  plug.SetParameterFromGUI(0, 0.37);
  // 1 + 0.37 * 49 = 19.13, which snaps to 19 with a step of 1.
  EXPECT_EQ(19.0, plug.GetParam(0)->Value());
  // The host hears of the edit before the handler runs. The 3 is the source passed to the handler.
  EXPECT_EQ((Calls{"inform 0 0.37", "handle 0 3"}), plug.mCalls);

  plug.mCalls.clear();
  plug.SetParameterFromGUI(11, 0.5);
  plug.SetParameterFromGUI(-1, 0.5);
  EXPECT_TRUE(plug.mCalls.empty());
}

TEST(FxBase, HandlerMayReenterTheMutexFromAnotherFlow)
{
  // The handler edits parameter 1 while the edit of parameter 0 is still running, so one thread
  // enters SetParameterFromGUI twice. A lock held across the handler must therefore be one its
  // owner can take again. The paramIdx test ends the nesting after one level.
  struct Reentrant : TestPlug
  {
    void HandleParamChange(int paramIdx, EParamSource source) override
    {
      TestPlug::HandleParamChange(paramIdx, source);
      if (paramIdx == 0 && source == kParamFromEditor)
        SetParameterFromGUI(1, 1.0);
    }
  } plug;
  plug.SetParameterFromGUI(0, 0.0);
  EXPECT_EQ(100.0, plug.GetParam(1)->Value());
  EXPECT_EQ(2, plug.CountCalls("handle"));
}

TEST(FxBase, BindsEditorOnceAndRefreshesWithPlainValues)
{
  // Declared outside the inner scope because the editor still writes to it when the plug-in's
  // destructor deletes it.
  Calls log;
  {
    TestPlug plug(2);
    plug.BindEditor(nullptr);
    EXPECT_EQ(nullptr, plug.GetEditor());
    plug.RefreshParamControls();

    plug.GetParam(0)->Set(100);
    plug.BindEditor(new RecordingEditor(&log));
    // Binding sends normalized values, so 100 of 100 arrives as 1 and 50 as 0.5. The later refresh
    // sends the plain numbers instead.
    EXPECT_EQ((Calls{"controls 0 1 norm", "controls 1 0.5 norm", "surfaces"}), log);
    log.clear();
    plug.RefreshParamControls();
    EXPECT_EQ((Calls{"controls 0 100 plain", "controls 1 50 plain"}), log);
    log.clear();
  }
  EXPECT_EQ(Calls{"editor deleted"}, log);
}

TEST(FxBase, ReportsAllParamsToHostAndReapplies)
{
  TestPlug plug(3);
  plug.ReportAllParamsToHost();
  plug.ReapplyAllParams(kParamFromHost);
  EXPECT_EQ((Calls{"inform 0 0.5", "inform 1 0.5", "inform 2 0.5", "handle 0 1", "handle 1 1", "handle 2 1"}),
            plug.mCalls);
}

TEST(FxBase, HandsMidiBackToTheHost)
{
  TestPlug plug;
  IMidiEvent e;
  e.SetNoteOn(60, 100, 0, 0);
  plug.HandleMidiEvent(&e);
  EXPECT_EQ(Calls{"midi 144"}, plug.mCalls);
  EXPECT_TRUE(plug.EmitMidiEvents({}));
  plug.mEmitResult = false;
  // A failed event does not stop the next one: the single event from before plus these two make
  // the three counted below.
  EXPECT_FALSE(plug.EmitMidiEvents({e, e}));
  EXPECT_EQ(3, plug.CountCalls("midi"));
}
