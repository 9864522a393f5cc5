// halvane-render observed from outside: files in, files and exit codes out.
// The gain test module makes the expected output exact: input times gain.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/tools/RenderToolRunner.h"

namespace {

const std::string kGain = HALVANE_GAIN_MODULE;
constexpr int kRate = 48000;

// The test signal: a sine of amplitude 0.5 that advances 0.01 radians a frame on channel 0 and
// twice that on channel 1. The channels differ, so swapped or duplicated channels show up in a
// comparison.
double Ramp(long long i, int c) { return 0.5 * std::sin(0.01 * static_cast<double>(i) * (c + 1)); }

// Without --tail the output runs three seconds past the input; with it, the given seconds times
// the rate. At 48000 Hz a tail of 0.25 adds 12000 frames and 0.001 adds 48.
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
  // With --block 256 that is three full blocks and a last one of 232 frames, so a tool that
  // rounded to whole blocks would give a wrong length.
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
    // The gain holds no sound back, so the tail must be silent. The tolerance covers rounding to
    // 32-bit floats, which at values up to 0.5 is about 1.5e-8.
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
  // The same parameter set twice, under two spellings: the last one wins.
  const ToolRun r =
    RunRenderTool({"--plugin", kGain, in, out, "--tail", "0", "--set", "Gain=0.9", "--set", "gain = 0.25"});
  ASSERT_EQ(r.mExitCode, 0) << r.mErr;
  EXPECT_NE(r.mOut.find("Gain = 0.25"), std::string::npos) << r.mOut;
  // The overridden value must not be reported as if it had been applied.
  EXPECT_EQ(r.mOut.find("0.9"), std::string::npos) << r.mOut;
  const WavData w = ReadTestWav(out);
  ASSERT_EQ(w.mFrames, 2000);
  // The expected gain is 0.25; had the first --set won, the samples would be more than three times
  // as large.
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
  // A tail of 0.01 s at 44100 Hz is 441 frames.
  ASSERT_EQ(w.mFrames, 700 + 441);
  // The input file holds floats; doubled through the 64-bit path they stay exact.
  for (long long i = 0; i < 700; ++i)
    ASSERT_EQ(w.At(i, 0), 0.5 * static_cast<double>(static_cast<float>(Ramp(i, 0)))) << "frame " << i;
}

// Renders once to a named file as the reference, then sends the same render to standard output in
// three ways and expects the same samples each time.
TEST(RenderTool, DashWritesTheWholeFileToStandardOutput)
{
  const std::string dir = TestFolder();
  const std::string in = dir + "/in.wav", out = dir + "/out.wav", caught = dir + "/stdout.wav";
  WriteTestWav(in, 2, kRate, 3000, Ramp);
  const std::vector<std::string> options = {"--plugin", kGain, "--tail", "0.1", "--set", "Gain=0.5"};
  // The options are shared and the file names come last, so the three command lines differ only in
  // where sound comes from and goes to.
  std::vector<std::string> toFile = options, toStdout = options, bothStandard = options;
  toFile.insert(toFile.end(), {in, out});
  toStdout.insert(toStdout.end(), {in, "-"});
  bothStandard.insert(bothStandard.end(), {"-", "-"});
  ASSERT_EQ(RunRenderTool(toFile).mExitCode, 0);
  const WavData expected = ReadTestWav(out);
  ASSERT_EQ(expected.mFrames, 3000 + kRate / 10);
  // args refers to the vectors above rather than copying them, so these must outlive the table.
  struct Case
  {
    const char* what;
    const std::vector<std::string>& args;
    std::string shellPrefix;
    bool pipe;
  };
  // In the last row exec redirects the shell's own standard input to the file, and the tool
  // inherits it. That input is a regular file; input through a real pipe is covered by the next
  // test.
  const Case cases[] = {
      {"into a file", toStdout, "", false},
      {"through a pipe", toStdout, "", true},
      {"from standard input, through a pipe", bothStandard, "exec <'" + in + "'", true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    const ToolRun r = RunRenderTool(c.args, c.shellPrefix, c.pipe);
    ASSERT_EQ(r.mExitCode, 0) << r.mErr;
    // Standard output carries the sound itself, so the message has to go to standard error or it
    // would corrupt the file.
    EXPECT_NE(r.mErr.find("wrote standard output"), std::string::npos) << r.mErr;
    // A finished header: the RIFF size counts every byte after its field.
    ASSERT_GT(r.mOut.size(), 8u);
    // The size field sits at byte 4, after the four letters of the chunk name. It is copied out
    // rather than read through a cast pointer, because the buffer promises no alignment for a
    // 32-bit integer.
    uint32_t riffSize = 0;
    std::memcpy(&riffSize, r.mOut.data() + 4, 4);
    EXPECT_EQ(riffSize, r.mOut.size() - 8);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // ReadTestWav opens it.
    std::ofstream(caught, std::ios::binary) << r.mOut;
    const WavData w = ReadTestWav(caught);
    EXPECT_EQ(w.mFrames, expected.mFrames);
    // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of samples.
    EXPECT_TRUE(w.mSamples == expected.mSamples);
  }
}

// Renders each format once by name and once through cat and a pipe. The named render is the
// reference, so what 16-bit or Vorbis coding does to the signal is the same on both sides and the
// samples can be compared exactly.
TEST(RenderTool, StandardInputTakesEveryFormatThroughAPipe)
{
  struct Case
  {
    const char* name;
    int format;
  };
  // Some readers (FLAC among them) seek back while they open a file; a pipe cannot.
  const Case cases[] = {
      {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
      {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
  };
  const std::string dir = TestFolder();
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::string in = dir + "/" + c.name, named = dir + "/named.wav", piped = dir + "/piped.wav";
    WriteTestSound(in, c.format, 2, kRate, 5000, Ramp);
    const std::vector<std::string> options = {"--plugin", kGain, "--tail", "0.01", "--set", "Gain=0.5"};
    std::vector<std::string> byName = options, fromPipe = options;
    byName.insert(byName.end(), {in, named});
    fromPipe.insert(fromPipe.end(), {"-", piped});
    ASSERT_EQ(RunRenderTool(byName).mExitCode, 0);
    const ToolRun r = RunRenderTool(fromPipe, "", false, in);
    ASSERT_EQ(r.mExitCode, 0) << r.mErr;
    const WavData expected = ReadTestWav(named), w = ReadTestWav(piped);
    // Guards the comparison: 5000 frames plus a hundredth of a second, 480 frames, so two empty
    // results cannot pass as equal.
    ASSERT_EQ(expected.mFrames, 5000 + kRate / 100);
    EXPECT_EQ(w.mFrames, expected.mFrames);
    EXPECT_TRUE(w.mSamples == expected.mSamples);
  }
  // An empty standard input must fail as an unreadable file does, with the dash as its name in the
  // message.
  const ToolRun empty = RunRenderTool({"--plugin", kGain, "-", dir + "/none.wav"}, "", false, "/dev/null");
  EXPECT_EQ(empty.mExitCode, 1);
  EXPECT_NE(empty.mErr.find("cannot read -"), std::string::npos) << empty.mErr;
}

// Renders three outputs twice, in different seconds of the clock, and compares them byte for byte,
// headers included.
TEST(RenderTool, SameInputGivesTheSameBytes)
{
  const std::string dir = TestFolder();
  const std::string in = dir + "/in.wav";
  WriteTestWav(in, 2, kRate, 3000, Ramp);
  struct Case
  {
    const char* what;
    std::vector<std::string> args;
  };
  // The second argument of each row is the output, which renderAll uses to tell where to pick up
  // the bytes.
  const Case cases[] = {
      {"32-bit file", {in, dir + "/float.wav"}},
      {"64-bit file", {in, dir + "/double.wav", "--double"}},
      {"standard output", {in, "-"}},
  };
  // Returns the bytes in the order of the table, so index k means the same case in both runs. The
  // second run writes over the files of the first, which is why the bytes are kept in memory.
  auto renderAll = [&] {
    std::vector<std::string> bytes;
    for (const Case& c : cases)
    {
      std::vector<std::string> args = {"--plugin", kGain, "--tail", "0.01"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const ToolRun r = RunRenderTool(args);
      EXPECT_EQ(r.mExitCode, 0) << c.what << ": " << r.mErr;
      bytes.push_back(c.args[1] == "-" ? r.mOut : FileBytes(c.args[1]));
    }
    return bytes;
  };
  const std::vector<std::string> first = renderAll();
  // A time stamp in the file would differ once the clock has passed a second.
  const std::time_t rendered = std::time(nullptr);
  // Waits for the next whole second, so at most about one second.
  while (std::time(nullptr) == rendered)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::vector<std::string> second = renderAll();
  for (size_t k = 0; k < std::size(cases); ++k)
  {
    SCOPED_TRACE(cases[k].what);
    // 3000 frames of two 4-byte samples are 24000 bytes, the least the smallest output can hold.
    // Without this check two empty outputs would count as equal.
    EXPECT_GT(first[k].size(), 3000u * 8);
    EXPECT_TRUE(first[k] == second[k]);
  }
}

// Makes the writes fail through a file-size limit, once with no output file before and once with
// one. The limit normally kills a process with SIGXFSZ; the empty trap makes the shell ignore that
// signal and the tool inherits this, so its write returns an error it has to handle.
TEST(RenderTool, FailedRenderRemovesItsOutput)
{
  const std::string dir = TestFolder();
  const std::string in = dir + "/in.wav", out = dir + "/out.wav";
  // Two seconds of stereo floats are 768000 bytes, far more than 64 blocks whether the shell
  // counts them as 512 or 1024 bytes.
  WriteTestWav(in, 2, kRate, 2 * kRate, Ramp);
  for (const std::string before : {"", "what was here before"})
  {
    SCOPED_TRACE(before.empty() ? "no file before" : "a file before");
    // The second pass needs a known start too, whatever the first one left.
    std::filesystem::remove(out);
    if (!before.empty())
      std::ofstream(out, std::ios::binary) << before;
    // A file-size limit makes the writes fail part of the way through.
    const ToolRun r = RunRenderTool({"--plugin", kGain, in, out, "--tail", "0"}, "trap '' XFSZ; ulimit -f 64");
    EXPECT_EQ(r.mExitCode, 1);
    EXPECT_NE(r.mErr.find("cannot write the output"), std::string::npos) << r.mErr;
    // The whole folder is listed rather than the output alone, so a temporary file left beside it
    // fails the test as well.
    if (before.empty())
      EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"in.wav"});
    else
    {
      // With a file there before, it must still be present with its old bytes: a failed render
      // neither truncates nor deletes it.
      EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"in.wav", "out.wav"}));
      EXPECT_TRUE(FileBytes(out) == before) << FileBytes(out).size() << " bytes";
    }
  }
}

// A render stopped by a signal takes its temporary file with it, and the
// file it was to replace keeps its bytes; one that completes replaces it.
TEST(RenderTool, InterruptedRenderLeavesTheExistingFileAsItWas)
{
  const std::string dir = TestFolder();
  // Input and output get a folder of their own, so that err.txt, which lies one level up, does not
  // count as a new file when the test looks for the render's temporary one.
  const std::string work = dir + "/work", in = work + "/in.wav", out = work + "/out.wav";
  std::filesystem::create_directories(work);
  // Long but small: a frame a block at 4 kHz, for an hour of tail.
  WriteTestWav(in, 1, 4000, 100, Ramp);
  const std::string before = "what was here before";
  const std::vector<std::string> untouched = {"in.wav", "out.wav"};
  // Each signal gets a fresh render, and the old content is written again first, so one failing
  // round does not spoil the next.
  for (int sig : {SIGINT, SIGTERM, SIGHUP})
  {
    SCOPED_TRACE(strsignal(sig));
    std::ofstream(out, std::ios::binary | std::ios::trunc) << before;
    // An hour at 4000 Hz is 14.4 million blocks of one frame, long enough for the signal to arrive
    // while the render is still at work.
    const pid_t pid = StartTool(HALVANE_RENDER_TOOL,
                                {"--plugin", kGain, in, out, "--block", "1", "--tail", "3600", "--quiet"},
                                dir + "/err.txt");
    // A failed fork gives -1, and kill with -1 would signal every process the user is allowed to
    // signal, so the test must stop here.
    ASSERT_GT(pid, 0);
    // Under way once a file has appeared beside the output, or the output changed.
    EXPECT_TRUE(WaitUntil([&] { return FolderNames(work) != untouched || FileBytes(out) != before; }, 60));
    // Sent only after the wait above, since a signal that came before the temporary file existed
    // would prove nothing about its removal.
    kill(pid, sig);
    const int status = WaitForTool(pid, 120);
    // WaitForTool gives -1 after killing a tool that outlasted the limit; the macros below need a
    // genuine wait status.
    ASSERT_NE(status, -1) << "the render went on after the signal";
    // The tool has to die of the signal itself and not exit with a code, so that a shell or script
    // which started it can see that it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status << ": " << FileBytes(dir + "/err.txt");
    EXPECT_EQ(FolderNames(work), untouched);
    EXPECT_TRUE(FileBytes(out) == before) << FileBytes(out).size() << " bytes";
  }

  // Completed, the render takes the name, a link's too, and a replaced file keeps its permissions.
  const std::string elsewhere = dir + "/elsewhere.wav", link = work + "/link.wav";
  // The link points out of the work folder, so a tool that replaced the link instead of the file
  // behind it would leave this old content in place.
  std::ofstream(elsewhere, std::ios::binary) << before;
  std::filesystem::create_symlink(elsewhere, link);
  // Set to something other than the usual default for new files, so that permissions which were
  // kept can be told from ones newly given.
  std::filesystem::permissions(out, std::filesystem::perms(0640));
  for (const std::string& name : {out, link})
  {
    SCOPED_TRACE(name);
    const ToolRun r = RunRenderTool({"--plugin", kGain, in, name, "--tail", "0.5"});
    EXPECT_EQ(r.mExitCode, 0) << r.mErr;
    // Half a second at 4000 Hz is 2000 frames on top of the 100 of the input.
    EXPECT_EQ(ReadTestWav(name).mFrames, 100 + 2000);
  }
  // No temporary file remains after success, either in the work folder or, as the next check
  // shows, beside the file the link points to.
  EXPECT_EQ(FolderNames(work), (std::vector<std::string>{"in.wav", "link.wav", "out.wav"}));
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"elsewhere.wav", "err.txt", "work"}));
  EXPECT_EQ(std::filesystem::status(out).permissions(), std::filesystem::perms(0640));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // Both renders had the same input and options, so the file behind the link must hold the same
  // bytes as the plain output.
  EXPECT_TRUE(FileBytes(elsewhere) == FileBytes(out));
}

// --list needs only a module, no input or output, and prints to standard output.
TEST(RenderTool, ListPrintsParametersAndPresets)
{
  const ToolRun r = RunRenderTool({"--plugin", kGain, "--list"});
  ASSERT_EQ(r.mExitCode, 0) << r.mErr;
  EXPECT_NE(r.mOut.find("HalvaneGain"), std::string::npos) << r.mOut;
  EXPECT_NE(r.mOut.find("Gain"), std::string::npos);
  EXPECT_NE(r.mOut.find("0 .. 1"), std::string::npos) << r.mOut;
  EXPECT_NE(r.mOut.find("(none)"), std::string::npos) << r.mOut;
}

// Each row is one refusal with its exit code and a part of its message. In this table 2 stands for
// a command line that is wrong in itself, such as --block 0 or a missing output, and 1 for a
// request that fails against the files or the module, such as an unknown parameter.
TEST(RenderTool, RefusesWithAMessageAndNonZeroExit)
{
  const std::string dir = TestFolder();
  const std::string in = dir + "/in.wav", out = dir + "/out.wav", wide = dir + "/three.wav";
  WriteTestWav(in, 2, kRate, 100, Ramp);
  WriteTestWav(wide, 3, kRate, 100, Ramp);
  // 800000 Hz lies just above the 768000 Hz the message names as the highest rate.
  const std::string fast = dir + "/fast.wav";
  WriteTestWav(fast, 2, 800000, 100, Ramp);
  struct Case
  {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  // A value such as Gain=loud gives 1, not 2: it has the form TITLE=VALUE, and a value may also be
  // a text, as Room Type=Custom is for the reverb, so the parameter has to be known before it can
  // be refused. Gain without an equals sign fails on its form alone.
  const Case cases[] = {
    {{"--plugin", kGain, dir + "/missing.wav", out}, 1, "cannot read"},
    {{"--plugin", dir + "/none.vst3", in, out}, 1, "does not load"},
    {{"--plugin", in, in, out}, 1, "does not load"},
    {{"--plugin", kGain, in, out, "--set", "Volume=1"}, 1, "no parameter \"Volume\""},
    {{"--plugin", kGain, in, out, "--set", "Gain=2"}, 1, "outside the range 0 .. 1"},
    {{"--plugin", kGain, in, out, "--set", "Gain=loud"}, 1, "not a number"},
    {{"--plugin", kGain, in, out, "--preset", "Hall"}, 1, "no preset \"Hall\""},
    {{"--plugin", kGain, wide, out}, 1, "3 channels"},
    {{"--plugin", kGain, fast, out}, 1, "rates from 1 Hz to 768000 Hz"},
    {{"--plugin", kGain, dir, out}, 1, "is a directory"},
    {{"--plugin", kGain, in, out, "--preset", ""}, 2, "--preset needs a name"},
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
    // The arguments joined in one line name the failing row in the test's output.
    std::string line;
    for (const std::string& a : c.args)
      line += a + " ";
    SCOPED_TRACE(line);
    const ToolRun r = RunRenderTool(c.args);
    EXPECT_EQ(r.mExitCode, c.code);
    EXPECT_NE(r.mErr.find(c.message), std::string::npos) << r.mErr;
    if (c.code != 0)
    {
      // No row may create the output. The file is not removed between rows, so once one has made
      // it, the rows after it fail too.
      EXPECT_FALSE(std::filesystem::exists(out));
    }
  }
  // Asked for, the usage text is a result: it goes to standard output with exit code 0.
  const ToolRun help = RunRenderTool({"--help"});
  EXPECT_EQ(help.mExitCode, 0);
  EXPECT_NE(help.mOut.find("usage: halvane-render"), std::string::npos);
}

} // namespace

namespace {

// The reverb module of this build, through the program list and the state.
const std::string kReverb = HALVANE_REVERB_MODULE;

// One sample of 0.8 per channel and silence elsewhere: frame 100 on the first channel, frame 150
// on the second. Whatever else appears in an output comes from the effect.
double Click(long long i, int c) { return i == 100 + 50 * c ? 0.8 : 0.0; }

// The sum of squares over all channels from a frame to the end, a measure of how much is still
// ringing. It is 0 when the sound ends before that frame.
double TailEnergy(const WavData& w, long long from)
{
  double e = 0;
  for (long long i = from; i < w.mFrames; ++i)
    for (int c = 0; c < w.mChannels; ++c)
      e += w.At(i, c) * w.At(i, c);
  return e;
}

// Gives each test a folder of its own and the same quarter second of stereo clicks as input.
class RenderToolReverb : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mDir = TestFolder();
    mIn = mDir + "/clicks.wav";
    WriteTestWav(mIn, 2, kRate, kFrames, Click);
  }

  // Renders the clicks with the given options and reads the result back. A half-second tail is
  // added each time, so a good render has 12000 + 24000 = 36000 frames. The name becomes the
  // output file, so two renders of one test need different names unless the first may be
  // overwritten. When run is given it receives the exit code and both output streams.
  WavData Render(const std::string& name, std::vector<std::string> options, ToolRun* run = nullptr)
  {
    const std::string out = mDir + "/" + name + ".wav";
    std::vector<std::string> args = {"--plugin", kReverb, mIn, out, "--tail", "0.5"};
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun r = RunRenderTool(args);
    // Not fatal, since the function returns a value; a failed render shows up again when the
    // missing file is read.
    EXPECT_EQ(r.mExitCode, 0) << r.mErr;
    if (run)
      *run = r;
    return ReadTestWav(out);
  }

  static constexpr long long kFrames = kRate / 4;
  std::string mDir, mIn;
};

// Preset names must select different sounds, and the starting state must be the same as the preset
// called Default.
TEST_F(RenderToolReverb, NamedPresetsRenderTheirRooms)
{
  const WavData initial = Render("initial", {});
  const WavData byDefault = Render("default", {"--preset", "Default"});
  const WavData cathedral = Render("cathedral", {"--preset", "Dark Cathedral"});
  ToolRun run;
  // The name is given in lower case but reported in the module's own spelling, so matching ignores
  // case while the summary does not repeat what was typed.
  const WavData air = Render("air", {"--preset", "some air"}, &run);
  EXPECT_NE(run.mOut.find("preset \"Some Air\""), std::string::npos) << run.mOut;
  // 12000 frames of input and 24000 of tail; the energy comparison below covers the last 12000.
  ASSERT_EQ(cathedral.mFrames, kFrames + kRate / 2);
  // Preset 0 is what the effect initialises with.
  EXPECT_EQ(initial.mSamples, byDefault.mSamples);
  EXPECT_NE(cathedral.mSamples, byDefault.mSamples);
  EXPECT_NE(air.mSamples, cathedral.mSamples);
  // Half a second after the clicks the cathedral still rings; the default's small room has died away.
  EXPECT_GT(TailEnergy(cathedral, kRate / 2), 100 * TailEnergy(byDefault, kRate / 2));
}

// The preset is given first and the mix set to 0 after it. Only if the --set lands on top of the
// preset do the bare clicks come out, followed by a silent tail; otherwise the cathedral's reverb
// would be heard.
TEST_F(RenderToolReverb, SetAppliesOnTopOfAPreset)
{
  const WavData dry = Render("dry", {"--preset", "Dark Cathedral", "--set", "Dry / Wet=0"});
  ASSERT_EQ(dry.mFrames, kFrames + kRate / 2);
  for (long long i = 0; i < dry.mFrames; ++i)
    for (int c = 0; c < 2; ++c)
      ASSERT_NEAR(dry.At(i, c), i < kFrames ? Click(i, c) : 0.0, 1e-6) << "frame " << i;
}

TEST_F(RenderToolReverb, SetTakesEffectAsARestoredState)
{
  // No options at all, so this is the starting state, in which about half of the dry click
  // remains.
  const WavData half = Render("half", {});
  const WavData wet = Render("wet", {"--set", "Dry / Wet=100"});
  // Fully wet: the dry click is gone from its frame.
  EXPECT_NEAR(half.At(100, 0), 0.4, 0.1);
  // The first click is 0.8 at frame 100, so a half mix leaves about 0.4 there, and a full wet mix
  // nearly nothing.
  EXPECT_LT(std::fabs(wet.At(100, 0)), 0.1);

  // A dimension the room type dictates is replaced by the restore, and the tool says so.
  ToolRun run;
  Render("width", {"--set", "Room Width=10"}, &run);
  // The width was asked to be 10 but reads back as 4.56, and the note goes to standard error
  // because the render still succeeds.
  EXPECT_NE(run.mErr.find("\"Room Width\" reads 4.56"), std::string::npos) << run.mErr;
  // With the Custom type set as well, the width is free and stays at 10, so no note is expected.
  // Render writes the whole result over run, so nothing from the previous call is left in it.
  const WavData custom = Render("custom", {"--set", "Room Type=Custom", "--set", "Room Width=10"}, &run);
  EXPECT_EQ(run.mErr.find("reads"), std::string::npos) << run.mErr;
  EXPECT_NE(custom.mSamples, half.mSamples);
}

// The summary must show the values in force after the state was restored, not those typed. Each
// value appears as a number and, in quotes, as the parameter's own text.
TEST_F(RenderToolReverb, SummaryShowsWhatPlays)
{
  struct Case
  {
    std::vector<std::string> options;
    std::string shown;
  };
  // The default's Small room derives its width from its height; Dark Cathedral is a Custom room.
  const Case cases[] = {
      {{"--set", "Room Width=10"}, "; initial state, Room Width = 4.56 (\"5\"))"},
      {{"--set", "Room Type=2.6"}, "; initial state, Room Type = 2 (\"Large\"))"},
      {{"--set", "Room Type=Custom"}, "; initial state, Room Type = 3 (\"Custom\"))"},
      {{"--set", "Room Type=Custom", "--set", "Room Width=10"},
       "; initial state, Room Type = 3 (\"Custom\"), Room Width = 10 (\"10\"))"},
      {{"--preset", "Dark Cathedral", "--set", "Room Width=10"},
       "; preset \"Dark Cathedral\", Room Width = 10 (\"10\"))"},
  };
  // Numbers the output files, so each case keeps its own for inspection.
  int k = 0;
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.shown);
    ToolRun run;
    Render("case" + std::to_string(k++), c.options, &run);
    EXPECT_NE(run.mOut.find(c.shown), std::string::npos) << run.mOut;
  }
  // What the summary names is what is heard.
  EXPECT_EQ(Render("between", {"--set", "Room Type=2.6"}).mSamples, Render("large", {"--set", "Room Type=Large"}).mSamples);
}

// The same preset through the 32-bit and the 64-bit path may differ by rounding only.
TEST_F(RenderToolReverb, DoubleAndSingleSamplesAgree)
{
  const WavData single = Render("single", {"--preset", "Distant Bathroom"});
  const WavData wide = Render("double", {"--preset", "Distant Bathroom", "--double"});
  EXPECT_EQ(wide.mSubtype, SF_FORMAT_DOUBLE);
  // Fatal, because the loop indexes both vectors with the length of the first.
  ASSERT_EQ(single.mSamples.size(), wide.mSamples.size());
  for (size_t i = 0; i < single.mSamples.size(); ++i)
    ASSERT_NEAR(single.mSamples[i], wide.mSamples[i], 1e-6) << "sample " << i;
}

TEST_F(RenderToolReverb, MonoFilesUseTheMonoArrangement)
{
  // Uses its own input and command line, since the fixture's Render works on the stereo clicks.
  const std::string in = mDir + "/mono.wav", out = mDir + "/mono-out.wav";
  WriteTestWav(in, 1, 44100, 3000, Click);
  const ToolRun r = RunRenderTool({"--plugin", kReverb, in, out, "--tail", "0.1", "--preset", "Some Air"});
  ASSERT_EQ(r.mExitCode, 0) << r.mErr;
  const WavData w = ReadTestWav(out);
  EXPECT_EQ(w.mChannels, 1);
  // A tail of 0.1 s at 44100 Hz is 4410 frames.
  ASSERT_EQ(w.mFrames, 3000 + 4410);
  // The only click lies at frame 100, so sound after frame 3000 can only be reverb. Silence here
  // would mean the mono path passes the input on without the effect.
  EXPECT_GT(TailEnergy(w, 3000), 0.0);
}

// A copy of the tool outside the build, with a HOME of its own: the bundle
// beside it comes first, then the user's folder; the system's are only read.
TEST(RenderToolInstalled, FindsTheBundleBesideItselfThenInTheVst3Folders)
{
  namespace fs = std::filesystem;
  // Works up from no bundle to one in the user's folder and then one beside the tool, running the
  // copied tool after each step. The order matters: each new bundle must win over those already in
  // place.
  const std::string dir = TestFolder();
  const std::string bin = dir + "/bin", home = dir + "/home", tool = bin + "/halvane-render";
  fs::create_directories(bin);
  fs::create_directories(home);
  // The tool searches relative to where it lies, so a copy in an otherwise empty folder cannot
  // find the build's own bundle.
  fs::copy_file(HALVANE_RENDER_TOOL, tool);
  fs::permissions(tool, fs::perms::owner_all);
  // Exported by the shell just before the tool starts, so the search sees the test's home and the
  // test process keeps its own environment.
  const std::string env = "HOME='" + home + "'; export HOME";
  const std::string beside = bin + "/TarvikHalvane.vst3", user = home + "/.vst3/TarvikHalvane.vst3";
  const std::string module = "/Contents/x86_64-linux/TarvikHalvane.so";

  // The machine may have the bundle installed, which the test must not touch. The first one found,
  // in this order, is then the expected result of the next run.
  std::string system;
  for (const char* folder : {"/usr/lib/vst3/TarvikHalvane.vst3", "/usr/local/lib/vst3/TarvikHalvane.vst3"})
    if (system.empty() && fs::exists(folder))
      system = folder;
  const ToolRun nowhere = RunTool(tool, {"--list"}, env);
  if (system.empty())
  {
    EXPECT_EQ(nowhere.mExitCode, 1);
    // The message has to list each place searched and the option that avoids the search, so that a
    // user knows where to put the bundle.
    for (const std::string& place : {beside, user, std::string("/usr/lib/vst3/TarvikHalvane.vst3"),
                                     std::string("/usr/local/lib/vst3/TarvikHalvane.vst3"), std::string("--plugin")})
      EXPECT_NE(nowhere.mErr.find(place), std::string::npos) << place << " in\n" << nowhere.mErr;
  }
  else
  {
    EXPECT_EQ(nowhere.mExitCode, 0) << nowhere.mErr;
    EXPECT_NE(nowhere.mOut.find(system + module), std::string::npos) << nowhere.mOut;
  }

  fs::create_directories(home + "/.vst3");
  fs::copy(kReverb, user, fs::copy_options::recursive);
  const ToolRun inHome = RunTool(tool, {"--list"}, env);
  EXPECT_EQ(inHome.mExitCode, 0) << inHome.mErr;
  // The list names the path of the loaded module, which shows which of several bundles was chosen.
  EXPECT_NE(inHome.mOut.find("TarvikHalvane (" + user + module + ")"), std::string::npos) << inHome.mOut;
  WriteTestWav(dir + "/in.wav", 2, kRate, 1000, Click);
  // No --plugin here: a render has to find its module by the same search as --list.
  const ToolRun render = RunTool(tool, {dir + "/in.wav", dir + "/out.wav", "--tail", "0.1"}, env);
  EXPECT_EQ(render.mExitCode, 0) << render.mErr;
  // 1000 frames of input plus a tenth of a second, 4800 frames.
  EXPECT_EQ(ReadTestWav(dir + "/out.wav").mFrames, 1000 + kRate / 10);

  // The copy in the user's folder stays where it is, so this run shows the order of the two places
  // and not merely that the new one is found.
  fs::copy(kReverb, beside, fs::copy_options::recursive);
  const ToolRun besideIt = RunTool(tool, {"--list"}, env);
  EXPECT_EQ(besideIt.mExitCode, 0) << besideIt.mErr;
  EXPECT_NE(besideIt.mOut.find("TarvikHalvane (" + beside + module + ")"), std::string::npos) << besideIt.mOut;

  // The build's own tool takes the build's bundle before an installed one.
  const ToolRun built = RunRenderTool({"--list"}, env);
  EXPECT_EQ(built.mExitCode, 0) << built.mErr;
  EXPECT_NE(built.mOut.find("TarvikHalvane (" + fs::path(kReverb).lexically_normal().string() + module + ")"),
            std::string::npos)
      << built.mOut;
}

// The snapshot tool copied out of the build takes its images from the bundle
// halvane-render would load: beside it, in the folder above, then ~/.vst3.
// A bundle whose image is spoilt shows which one was taken.
TEST(SnapshotToolInstalled, FindsTheBundleAsTheRenderToolDoes)
{
  namespace fs = std::filesystem;
  const std::string dir = TestFolder();
  const std::string bin = dir + "/bin", home = dir + "/home", tool = bin + "/halvane-snapshot";
  fs::create_directories(bin);
  fs::create_directories(home + "/.vst3");
  fs::copy_file(HALVANE_SNAPSHOT_TOOL, tool);
  fs::permissions(tool, fs::perms::owner_all);
  const std::string env = "HOME='" + home + "'; export HOME";
  const std::string beside = bin + "/TarvikHalvane.vst3", above = dir + "/TarvikHalvane.vst3",
                    user = home + "/.vst3/TarvikHalvane.vst3";
  const std::string picture = dir + "/editor.png", expected = dir + "/expected.png";
  // The reference picture comes from the tool inside the build, with intact images, before any
  // bundle is installed.
  ASSERT_EQ(RunTool(HALVANE_SNAPSHOT_TOOL, {"--silent", expected}).mExitCode, 0);
  // Copies the module's bundle to a place and, if asked, writes text over its background image. A
  // tool that picks this bundle then fails with a message naming the path, which tells where it
  // looked.
  auto install = [&](const std::string& bundle, bool spoilt) {
    fs::copy(kReverb, bundle, fs::copy_options::recursive);
    if (spoilt)
      std::ofstream(bundle + "/Contents/Resources/bkg-vardole.png", std::ios::binary | std::ios::trunc) << "spoilt";
  };
  auto spoiltIn = [](const std::string& bundle) {
    return "cannot decode the image " + bundle + "/Contents/Resources/bkg-vardole.png";
  };

  bool system = false;
  for (const char* folder : {"/usr/lib/vst3/TarvikHalvane.vst3", "/usr/local/lib/vst3/TarvikHalvane.vst3"})
    system = system || fs::exists(folder);
  // With a bundle installed on the system the tool would succeed, so the failure can only be
  // checked on a machine without one.
  if (!system)
  {
    const ToolRun nowhere = RunTool(tool, {"--silent", picture}, env);
    EXPECT_EQ(nowhere.mExitCode, 1);
    // The first entry includes the start of the sentence, so the folder beside the tool must be
    // the first place named.
    for (const std::string& place : {"found no TarvikHalvane.vst3; looked for " + beside, above, user,
                                     std::string("/usr/lib/vst3/TarvikHalvane.vst3"),
                                     std::string("/usr/local/lib/vst3/TarvikHalvane.vst3"), std::string("--images")})
      EXPECT_NE(nowhere.mErr.find(place), std::string::npos) << place << " in\n" << nowhere.mErr;
    EXPECT_FALSE(fs::exists(picture));
  }

  struct Step
  {
    const char* what;
    std::string bundle;
    bool spoilt;
  };
  // Run in this order, each step adds a bundle at a place searched earlier than the last, and the
  // older ones stay. The spoilt bundle above must hide the one in the user's folder, and the
  // intact one beside the tool must hide both, or the last step would fail on a spoilt image.
  const Step steps[] = {
      {"in ~/.vst3", user, true},
      {"in the folder above, before ~/.vst3", above, true},
      {"beside the tool, before the folder above", beside, false},
  };
  for (const Step& step : steps)
  {
    SCOPED_TRACE(step.what);
    install(step.bundle, step.spoilt);
    // Makes sure that a picture found afterwards was written by this step.
    fs::remove(picture);
    const ToolRun r = RunTool(tool, {"--silent", picture}, env);
    if (step.spoilt)
    {
      EXPECT_EQ(r.mExitCode, 1);
      EXPECT_NE(r.mErr.find(spoiltIn(step.bundle)), std::string::npos) << r.mErr;
    }
    else
    {
      EXPECT_EQ(r.mExitCode, 0) << r.mErr;
      // Equal to the build's picture, so the images really came from the intact bundle.
      EXPECT_TRUE(FileBytes(picture) == FileBytes(expected));
    }
  }
}

TEST(RenderToolReverbList, ListsParametersAndFactoryPresets)
{
  const ToolRun r = RunRenderTool({"--plugin", kReverb, "--list"});
  ASSERT_EQ(r.mExitCode, 0) << r.mErr;
  // A sample of what the list must show: ids, titles, a unit, a range, a value's text, and presets
  // with their numbers, where the single digit is padded to line up with 13.
  for (const char* text : {"0x70727374  Preset", "0x62706173  Bypass", "Room Height", " m ", "1 .. 50",
                           "Room Type", "(\"Small\")", "Dry / Wet", " 1  Dark Cathedral", "13  Some Air"})
    EXPECT_NE(r.mOut.find(text), std::string::npos) << text << " in\n" << r.mOut;
  // The effect's trace of buffer attachment stays off the tool's output.
  EXPECT_EQ(r.mOut.find("attaching"), std::string::npos);
}

} // namespace

namespace {

// What every tool of this build does with its command line.
TEST(ToolCommandLines, HelpExitsZeroAndUnknownOptionsAreRefused)
{
  // The artwork tool is not part of every build, so it joins the list only when its path is
  // defined.
  std::vector<std::string> tools = {HALVANE_RENDER_TOOL, HALVANE_SNAPSHOT_TOOL, HALVANE_DEMO_TOOL};
#ifdef HALVANE_ARTWORK_TOOL
  tools.push_back(HALVANE_ARTWORK_TOOL);
#endif
  for (const std::string& tool : tools)
  {
    SCOPED_TRACE(tool);
    // Help that was asked for goes to standard output with code 0; after an unknown option the
    // same usage goes to standard error with code 2, so it never mixes with a tool's output.
    const ToolRun help = RunTool(tool, {"--help"});
    EXPECT_EQ(help.mExitCode, 0);
    EXPECT_NE(help.mOut.find("usage: "), std::string::npos) << help.mOut;
    const ToolRun unknown = RunTool(tool, {"--loud", "x"});
    EXPECT_EQ(unknown.mExitCode, 2);
    EXPECT_NE(unknown.mErr.find("unknown option --loud"), std::string::npos) << unknown.mErr;
    EXPECT_NE(unknown.mErr.find("usage: "), std::string::npos) << unknown.mErr;
  }
}

// Both tools must match preset names without regard to case and answer an unknown name in the same
// words.
TEST(ToolCommandLines, SnapshotMatchesPresetNamesAsRenderDoes)
{
  const std::string dir = TestFolder();
  const std::string picture = dir + "/air.png";
  const ToolRun air = RunTool(HALVANE_SNAPSHOT_TOOL, {"--silent", "--preset", "some AIR", picture});
  EXPECT_EQ(air.mExitCode, 0) << air.mErr;
  EXPECT_NE(air.mOut.find("preset \"Some Air\""), std::string::npos) << air.mOut;
  EXPECT_TRUE(std::filesystem::exists(picture));

  WriteTestWav(dir + "/in.wav", 2, kRate, 100, Ramp);
  const ToolRun none = RunTool(HALVANE_SNAPSHOT_TOOL, {"--preset", "Hall", dir + "/hall.png"});
  EXPECT_EQ(none.mExitCode, 1);
  const ToolRun renderNone = RunRenderTool({"--plugin", kReverb, dir + "/in.wav", dir + "/out.wav", "--preset", "Hall"});
  EXPECT_EQ(renderNone.mExitCode, 1);
  // The same checks run on both results: the refused name, then the presets that do exist, so the
  // user can pick one.
  for (const ToolRun* r : {&none, &renderNone})
  {
    EXPECT_NE(r->mErr.find("no preset \"Hall\""), std::string::npos) << r->mErr;
    EXPECT_NE(r->mErr.find("\"Default\", \"Dark Cathedral\""), std::string::npos) << r->mErr;
    EXPECT_NE(r->mErr.find("\"Some Air\""), std::string::npos) << r->mErr;
  }
  // An empty name counts as a wrong command line, code 2, while an unknown one fails against the
  // module with code 1.
  const ToolRun empty = RunTool(HALVANE_SNAPSHOT_TOOL, {"--preset", "", dir + "/empty.png"});
  EXPECT_EQ(empty.mExitCode, 2);
  EXPECT_NE(empty.mErr.find("--preset needs a name"), std::string::npos) << empty.mErr;
  EXPECT_FALSE(std::filesystem::exists(dir + "/hall.png"));
}

TEST(ToolCommandLines, DemoMakesItsOutputFolder)
{
  const std::string dir = TestFolder();
  struct Case
  {
    const char* what;
    std::string shellPrefix;
    std::vector<std::string> args;
    std::string written;
  };
  // The rows build on each other: the second creates a and a/b, and the third then writes into a,
  // which already exists. The first gives no folder, so the tool uses out under its working
  // directory, which the prefix sets to the test's folder.
  const Case cases[] = {
      {"the default folder", "cd '" + dir + "'", {"--dry-only"}, dir + "/out/demo-dry.wav"},
      {"a folder two deep", "", {"--dry-only", dir + "/a/b"}, dir + "/a/b/demo-dry.wav"},
      {"an existing folder", "", {"--dry-only", dir + "/a"}, dir + "/a/demo-dry.wav"},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    const ToolRun r = RunTool(HALVANE_DEMO_TOOL, c.args, c.shellPrefix);
    EXPECT_EQ(r.mExitCode, 0) << r.mErr;
    // Reading the file back shows that it is a finished sound file and not merely a name in the
    // folder.
    EXPECT_EQ(ReadTestWav(c.written).mChannels, 2);
  }
  // A plain file where a parent folder is needed makes the creation fail whatever the user's
  // rights are.
  std::ofstream(dir + "/file") << "in the way";
  const ToolRun blocked = RunTool(HALVANE_DEMO_TOOL, {"--dry-only", dir + "/file/sub"});
  EXPECT_EQ(blocked.mExitCode, 1);
  EXPECT_NE(blocked.mErr.find("cannot make the folder " + dir + "/file/sub"), std::string::npos) << blocked.mErr;
}

#ifdef HALVANE_ARTWORK_TOOL
TEST(ToolCommandLines, ArtworkMakesItsOutputFolderAndDrawsOnlyPngPreviews)
{
  const std::string dir = TestFolder();
  const std::vector<std::string> images = {"bkg-vardole.png",        "black-knob-vardole.png",
                                           "fader-handle-vardole.png", "room-selector-vardole.png",
                                           "vumeter-vardole.png",    "yellow-knob-vardole.png"};
  // The deeper folder comes first, so the first run has to create both levels and the second finds
  // a already there.
  for (const std::string& folder : {dir + "/a/b", dir + "/a"})
  {
    SCOPED_TRACE(folder);
    const ToolRun r = RunTool(HALVANE_ARTWORK_TOOL, {folder});
    EXPECT_EQ(r.mExitCode, 0) << r.mErr;
    std::vector<std::string> names = FolderNames(folder);
    // In the second round a also contains the folder b from the first, which is not one of the
    // tool's images.
    names.erase(std::remove(names.begin(), names.end(), "b"), names.end());
    EXPECT_EQ(names, images);
  }
  std::ofstream(dir + "/file") << "in the way";
  const ToolRun blocked = RunTool(HALVANE_ARTWORK_TOOL, {dir + "/file/sub"});
  EXPECT_EQ(blocked.mExitCode, 1);
  EXPECT_NE(blocked.mErr.find("cannot make the folder " + dir + "/file/sub"), std::string::npos) << blocked.mErr;

  // A refused preview name draws nothing, and makes no folder.
  for (const char* name : {"view.jpg", "view", "view.png.txt", "png", ".png", "-"})
  {
    SCOPED_TRACE(name);
    // The dash is passed bare, since it is the name itself that is under test; the other names get
    // the test's folder in front.
    const std::string preview = std::string(name) == "-" ? name : dir + "/" + name;
    const ToolRun r = RunTool(HALVANE_ARTWORK_TOOL, {"--preview", preview, dir + "/refused"}, "cd '" + dir + "'");
    EXPECT_EQ(r.mExitCode, 2);
    // Names without a stem, such as .png, are refused like those with another ending; view.png.txt
    // shows that only the last extension counts.
    EXPECT_NE(r.mErr.find("the preview " + preview + " is not named .png"), std::string::npos) << r.mErr;
    EXPECT_FALSE(std::filesystem::exists(dir + "/refused"));
    // For the dash this looks for a file of that very name; the prefix made the test's folder the
    // working directory, so that is where it would be.
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + name));
  }
  const ToolRun upper = RunTool(HALVANE_ARTWORK_TOOL, {"--preview", dir + "/VIEW.PNG", dir + "/c"});
  EXPECT_EQ(upper.mExitCode, 0) << upper.mErr;
  // The first eight bytes of each PNG file are this fixed signature. It also shows that the ending
  // is accepted in capitals.
  EXPECT_EQ(FileBytes(dir + "/VIEW.PNG").compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
}
#endif

TEST(ToolCommandLines, SnapshotWritesStandardOutputAndOnlyPngNames)
{
  const std::string dir = TestFolder();
  const std::string named = dir + "/editor.png";
  // The named file is the reference for the runs to standard output, and the signature check below
  // makes sure it is a picture at all.
  const ToolRun toFile = RunTool(HALVANE_SNAPSHOT_TOOL, {"--silent", named});
  ASSERT_EQ(toFile.mExitCode, 0) << toFile.mErr;
  const std::string picture = FileBytes(named);
  ASSERT_EQ(picture.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  for (bool pipe : {false, true})
  {
    SCOPED_TRACE(pipe ? "through a pipe" : "into a file");
    // In the test's folder: a tool that takes "-" for a name leaves its file there.
    const ToolRun r = RunTool(HALVANE_SNAPSHOT_TOOL, {"--silent", "-"}, "cd '" + dir + "'", pipe);
    EXPECT_EQ(r.mExitCode, 0) << r.mErr;
    // Byte for byte the same as the named file, so no message may have slipped into standard
    // output. On failure only the sizes are printed, not the binary data.
    EXPECT_TRUE(r.mOut == picture) << r.mOut.size() << " bytes against " << picture.size();
    EXPECT_NE(r.mErr.find("wrote standard output"), std::string::npos) << r.mErr;
  }
  for (const char* name : {"editor.jpg", "editor", "editor.png.txt", "png"})
  {
    SCOPED_TRACE(name);
    const std::string path = dir + "/" + name;
    const ToolRun r = RunTool(HALVANE_SNAPSHOT_TOOL, {"--silent", path});
    EXPECT_EQ(r.mExitCode, 2);
    EXPECT_NE(r.mErr.find("is not named .png"), std::string::npos) << r.mErr;
    // A refused name must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  const ToolRun upper = RunTool(HALVANE_SNAPSHOT_TOOL, {"--silent", dir + "/EDITOR.PNG"});
  EXPECT_EQ(upper.mExitCode, 0) << upper.mErr;
  // The case of the ending must change neither the outcome nor the bytes.
  EXPECT_TRUE(FileBytes(dir + "/EDITOR.PNG") == picture);
}

} // namespace
