// halvane-render observed from outside: files in, files and exit codes out.
// The gain test module makes the expected output exact: input times gain.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

#include "tests/tools/RenderToolRunner.h"

namespace {

const std::string kGain = HALVANE_GAIN_MODULE;
constexpr int kRate = 48000;

double Ramp(long long i, int c) { return 0.5 * std::sin(0.01 * static_cast<double>(i) * (c + 1)); }

TEST(RenderTool, OutputLengthIsInputPlusTail)
{
  struct Case
  {
    int channels;
    std::vector<std::string> tail;
    long long extraFrames;
  };
  const Case cases[] = {
    {1, {}, 3 * kRate},
    {2, {}, 3 * kRate},
    {2, {"--tail", "0"}, 0},
    {1, {"--tail", "0.25"}, kRate / 4},
    {2, {"--tail", "0.001"}, 48},
  };
  const std::string dir = TestFolder();
  const long long frames = 1000;  // not a whole number of blocks
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::to_string(c.channels) + " channels, tail frames " + std::to_string(c.extraFrames));
    const std::string in = dir + "/in.wav", out = dir + "/out.wav";
    WriteTestWav(in, c.channels, kRate, frames, Ramp);
    std::vector<std::string> args = {"--plugin", kGain, in, out, "--block", "256"};
    args.insert(args.end(), c.tail.begin(), c.tail.end());
    const ToolRun r = RunRenderTool(args);
    ASSERT_EQ(r.mExitCode, 0) << r.mErr;
    const WavData w = ReadTestWav(out);
    EXPECT_EQ(w.mChannels, c.channels);
    EXPECT_EQ(w.mRate, kRate);
    ASSERT_EQ(w.mFrames, frames + c.extraFrames);
    EXPECT_EQ(w.mSubtype, SF_FORMAT_FLOAT);
    for (long long i = 0; i < w.mFrames; ++i)
      for (int ch = 0; ch < c.channels; ++ch)
        ASSERT_NEAR(w.At(i, ch), i < frames ? Ramp(i, ch) : 0.0, 1e-7) << "frame " << i;
  }
}

TEST(RenderTool, SetTakesEffectThroughTheState)
{
  const std::string dir = TestFolder();
  const std::string in = dir + "/in.wav", out = dir + "/out.wav";
  WriteTestWav(in, 2, kRate, 2000, Ramp);
  const ToolRun r = RunRenderTool({"--plugin", kGain, in, out, "--tail", "0", "--set", "Gain = 0.25"});
  ASSERT_EQ(r.mExitCode, 0) << r.mErr;
  EXPECT_NE(r.mOut.find("Gain = 0.25"), std::string::npos) << r.mOut;
  const WavData w = ReadTestWav(out);
  ASSERT_EQ(w.mFrames, 2000);
  for (long long i = 0; i < w.mFrames; ++i)
    ASSERT_NEAR(w.At(i, 1), 0.25 * Ramp(i, 1), 1e-7) << "frame " << i;
}

TEST(RenderTool, DoubleRendersSixtyFourBitSamples)
{
  const std::string dir = TestFolder();
  const std::string in = dir + "/in.wav", out = dir + "/out.wav";
  WriteTestWav(in, 1, 44100, 700, Ramp);
  const ToolRun r = RunRenderTool({"--plugin", kGain, in, out, "--double", "--tail", "0.01", "--set", "Gain=0.5"});
  ASSERT_EQ(r.mExitCode, 0) << r.mErr;
  const WavData w = ReadTestWav(out);
  EXPECT_EQ(w.mSubtype, SF_FORMAT_DOUBLE);
  EXPECT_EQ(w.mRate, 44100);
  ASSERT_EQ(w.mFrames, 700 + 441);
  // The input file holds floats; doubled through the 64-bit path they stay exact.
  for (long long i = 0; i < 700; ++i)
    ASSERT_EQ(w.At(i, 0), 0.5 * static_cast<double>(static_cast<float>(Ramp(i, 0)))) << "frame " << i;
}

TEST(RenderTool, ListPrintsParametersAndPresets)
{
  const ToolRun r = RunRenderTool({"--plugin", kGain, "--list"});
  ASSERT_EQ(r.mExitCode, 0) << r.mErr;
  EXPECT_NE(r.mOut.find("HalvaneGain"), std::string::npos) << r.mOut;
  EXPECT_NE(r.mOut.find("Gain"), std::string::npos);
  EXPECT_NE(r.mOut.find("0 .. 1"), std::string::npos) << r.mOut;
  EXPECT_NE(r.mOut.find("(none)"), std::string::npos) << r.mOut;
}

TEST(RenderTool, RefusesWithAMessageAndNonZeroExit)
{
  const std::string dir = TestFolder();
  const std::string in = dir + "/in.wav", out = dir + "/out.wav", wide = dir + "/three.wav";
  WriteTestWav(in, 2, kRate, 100, Ramp);
  WriteTestWav(wide, 3, kRate, 100, Ramp);
  struct Case
  {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const Case cases[] = {
    {{"--plugin", kGain, dir + "/missing.wav", out}, 1, "cannot read"},
    {{"--plugin", dir + "/none.vst3", in, out}, 1, "does not load"},
    {{"--plugin", in, in, out}, 1, "does not load"},
    {{"--plugin", kGain, in, out, "--set", "Volume=1"}, 1, "no parameter \"Volume\""},
    {{"--plugin", kGain, in, out, "--set", "Gain=2"}, 1, "outside the range 0 .. 1"},
    {{"--plugin", kGain, in, out, "--set", "Gain=loud"}, 1, "not a number"},
    {{"--plugin", kGain, in, out, "--preset", "Hall"}, 1, "no preset \"Hall\""},
    {{"--plugin", kGain, wide, out}, 1, "3 channels"},
    {{"--plugin", kGain, in, in}, 1, "overwrite the input"},
    {{"--plugin", kGain, in, dir + "/no/such/dir/out.wav"}, 1, "cannot write"},
    {{"--plugin", kGain, in}, 2, "give an input and an output"},
    {{"--plugin", kGain, in, out, "--block", "0"}, 2, "--block 0"},
    {{"--plugin", kGain, in, out, "--tail", "-1"}, 2, "--tail -1"},
    {{"--plugin", kGain, in, out, "--set", "Gain"}, 2, "TITLE=VALUE"},
    {{"--plugin", kGain, in, out, "--loud"}, 2, "unknown option --loud"},
  };
  for (const Case& c : cases)
  {
    std::string line;
    for (const std::string& a : c.args)
      line += a + " ";
    SCOPED_TRACE(line);
    const ToolRun r = RunRenderTool(c.args);
    EXPECT_EQ(r.mExitCode, c.code);
    EXPECT_NE(r.mErr.find(c.message), std::string::npos) << r.mErr;
  }
}

} // namespace
