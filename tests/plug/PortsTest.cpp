/*
 * Checks how a plug's channels are connected, bound to host buffers and run, for double and float
 * hosts. The usual path is to set the block size, connect channels, bind inputs and outputs, then
 * run or bypass a block and compare the output buffers exactly. Several output buffers start at
 * nonzero values, so silence that was written can be told from memory that was never touched. Each
 * test builds its own plug, so state carries over only between the steps inside a test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/plug/TestPlug.h"

namespace
{
// Consecutive values make a shifted, repeated or dropped frame show up in a comparison: Ramp(3, 5)
// gives 5, 6, 7.
std::vector<double> Ramp(int n, double start)
{
  std::vector<double> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    v[static_cast<std::size_t>(i)] = start + i;
  return v;
}
} // namespace

TEST(Ports, UnconnectedInputReadsSilenceFromScratch)
{
  TestPlug plug;
  plug.ChangeBlockSize(512);
  // The ramp starts at 1, so no input frame can pass for the silence expected on the right.
  std::vector<double> left = Ramp(512, 1), outL(512, -1), outR(512, -1);
  double* in[] = {left.data()};
  double* out[] = {outL.data(), outR.data()};
  plug.ClearScratchBuffers();
  plug.ConnectInputs(0, 1, true);
  plug.ConnectInputs(1, 1, false);
  plug.BindInputs(0, 1, in, 1);
  plug.ConnectOutputs(0, 2, true);
  plug.BindOutputs(0, 2, out, 2);
  plug.RunBlock(512);
  EXPECT_EQ(left, outL);
  EXPECT_EQ(std::vector<double>(512, 0.0), outR);
}

TEST(Ports, ConnectedPortsTakeHostBuffersInOrder)
{
  TestPlug plug;
  plug.ChangeBlockSize(4);
  std::vector<double> a(4, 1.0);
  double* host[] = {a.data()};
  plug.ConnectInputs(0, 1, false);
  plug.ConnectInputs(1, 1, true);
  // Two channels are bound from an array of one pointer. Channel 0 is disconnected and takes no
  // entry, so host[0] must land on channel 1.
  plug.BindInputs(0, 2, host, 1);
  EXPECT_EQ(a.data(), plug.InputPointers()[1]);
  EXPECT_TRUE(plug.InputConnected(1));
  EXPECT_FALSE(plug.InputConnected(0));
  // Channel numbers outside the range, above or below, answer false.
  EXPECT_FALSE(plug.InputConnected(5));
  EXPECT_FALSE(plug.OutputConnected(-1));
}

TEST(Ports, BindNeverReadsPastTheHostArrayAndNullIsUnconnected)
{
  TestPlug plug;
  plug.ChangeBlockSize(8);
  std::vector<double> left = Ramp(8, 1), outL(8, -1), outR(8, -1);
  // One real pointer followed by a poison entry the host never offered.
  double* in[] = {left.data(), reinterpret_cast<double*>(0x10)};
  // The output count of 2 covers the null entry, so here the null itself, not the count, must
  // leave channel 1 unconnected.
  double* out[] = {outL.data(), nullptr};
  plug.BindInputs(0, 2, in, 1);
  plug.BindOutputs(0, 2, out, 2);
  EXPECT_FALSE(plug.InputConnected(1));
  EXPECT_FALSE(plug.OutputConnected(1));
  plug.RunBlock(8);
  EXPECT_EQ(left, outL);

  float fl[8] = {};
  float* fin[] = {fl, reinterpret_cast<float*>(0x10)};
  // The earlier bind left channel 1 unconnected. Connecting it again makes the check below depend
  // on the float bind alone.
  plug.ConnectInputs(0, 2, true);
  plug.BindInputsFromFloat(0, 2, fin, 1, 8);
  EXPECT_FALSE(plug.InputConnected(1));
}

// The console hears of a channel when it is attached to a host channel, not
// at every block: a host's standard output may be a pipe that nobody drains.
TEST(Ports, FloatBindingPrintsWhenAChannelIsAttached)
{
  TestPlug plug;
  plug.ChangeBlockSize(4);
  float a[4] = {1, 2, 3, 4};
  float b[4] = {5, 6, 7, 8};
  float* one[] = {a};
  float* two[] = {a, b};
  struct Step
  {
    bool mSecondConnected;
    float** mHost;
    int mCount;
    const char* mPrinted;
  };
  // One plug goes through all rows in order, so each expected text depends on the rows before it.
  // Channel 0 prints once and then stays quiet; channel 1 prints at row three, drops out silently
  // at row five and prints again at row six.
  const Step steps[] = {
      {false, one, 1, "attaching channel 0 ...done\n"},
      {false, one, 1, ""},
      {true, two, 2, "attaching channel 1 ...done\n"},
      {true, two, 2, ""},
      {false, one, 1, ""},
      {true, two, 2, "attaching channel 1 ...done\n"},
  };
  for (const Step& s : steps)
  {
    plug.ConnectInputs(0, 2, true);
    // Overrides channel 1 alone, after the line above has connected both.
    plug.ConnectInputs(1, 1, s.mSecondConnected);
    testing::internal::CaptureStdout();
    plug.BindInputsFromFloat(0, 2, s.mHost, s.mCount, 4);
    std::fflush(stdout);
    EXPECT_EQ(s.mPrinted, testing::internal::GetCapturedStdout());
  }
}

TEST(Ports, DefaultBlockCopiesInputsAndZeroFillsExtraOutputs)
{
  TestPlug plug(11, "1-2");
  plug.ChangeBlockSize(3);
  std::vector<double> in0 = Ramp(3, 5), o0(3, -1), o1(3, -1);
  double* in[] = {in0.data()};
  double* out[] = {o0.data(), o1.data()};
  plug.BindInputs(0, 1, in, 1);
  plug.BindOutputs(0, 2, out, 2);
  plug.RunBlock(3);
  EXPECT_EQ(in0, o0);
  EXPECT_EQ(std::vector<double>(3, 0.0), o1);

  // Refilled so that the bypass result can't be left over from the run before it.
  std::fill(o0.begin(), o0.end(), -1);
  plug.BypassBlock(3);
  EXPECT_EQ(in0, o0);
}

TEST(Ports, LongHostBlockRunsInSlicesOfTheBlockSize)
{
  struct Case
  {
    int blockSize, hostFrames;
    std::vector<int> slices;
  };
  // 200 frames at a block size of 64 give three full slices and a rest of 8; a block shorter than
  // the block size runs as one slice.
  for (const Case& c : {Case{64, 200, {64, 64, 64, 8}}, Case{64, 64, {64}}, Case{64, 10, {10}}, Case{1, 3, {1, 1, 1}}})
  {
    TestPlug plug;
    plug.mDoubling = true;
    plug.ChangeBlockSize(c.blockSize);
    // The right ramp starts at 1000, beyond the longest left ramp, so swapped channels would fail.
    std::vector<double> l = Ramp(c.hostFrames, 0), r = Ramp(c.hostFrames, 1000);
    std::vector<double> ol(static_cast<std::size_t>(c.hostFrames)), orr(static_cast<std::size_t>(c.hostFrames));
    double* in[] = {l.data(), r.data()};
    double* out[] = {ol.data(), orr.data()};
    plug.BindInputs(0, 2, in, 2);
    plug.BindOutputs(0, 2, out, 2);
    plug.RunBlock(c.hostFrames);
    EXPECT_EQ(c.slices, plug.mSlices);
    for (int i = 0; i < c.hostFrames; ++i)
    {
      ASSERT_EQ(2.0 * i, ol[static_cast<std::size_t>(i)]);
      ASSERT_EQ(2.0 * (1000 + i), orr[static_cast<std::size_t>(i)]);
    }
  }
}

TEST(Ports, LongFloatBlockConvertsPerSlice)
{
  TestPlug plug;
  plug.mDoubling = true;
  plug.ChangeBlockSize(16);
  const int n = 100;
  std::vector<float> l(n), r(n), ol(n, -1), orr(n, -1);
  for (int i = 0; i < n; ++i)
  {
    // Quarters and halves are exact in binary, so the doubled results can be compared without a
    // tolerance.
    l[static_cast<std::size_t>(i)] = 0.25f * i;
    r[static_cast<std::size_t>(i)] = -0.5f * i;
  }
  float* in[] = {l.data(), r.data()};
  float* out[] = {ol.data(), orr.data()};
  testing::internal::CaptureStdout();
  plug.BindInputsFromFloat(0, 2, in, 2, n);
  testing::internal::GetCapturedStdout();
  plug.BindOutputsToFloat(0, 2, out, 2);
  plug.RunBlockToFloat(n);
  EXPECT_EQ((std::vector<int>{16, 16, 16, 16, 16, 16, 4}), plug.mSlices);
  for (int i = 0; i < n; ++i)
  {
    ASSERT_EQ(0.5f * i, ol[static_cast<std::size_t>(i)]);
    ASSERT_EQ(-1.0f * i, orr[static_cast<std::size_t>(i)]);
  }

  // The outputs still hold the first run's values and only they are bound again. Adding the same
  // input once more turns the last left frame from 49.5 into 99, which is n - 1.
  plug.BindOutputsToFloat(0, 2, out, 2);
  plug.RunBlockAddingToFloat(n);
  EXPECT_EQ(1.0f * (n - 1), ol[n - 1]);
}

TEST(Ports, OutputsAreSilenceBeforeAnySetUp)
{
  // No block size is set here: the outputs must be zeroed and no slice recorded.
  TestPlug plug;
  std::vector<double> l(32, 1.0), ol(32, 7.0);
  std::vector<float> fo(32, 7.0f);
  double* in[] = {l.data(), l.data()};
  double* out[] = {ol.data(), ol.data()};
  plug.BindInputs(0, 2, in, 2);
  plug.BindOutputs(0, 2, out, 2);
  plug.RunBlock(32);
  EXPECT_EQ(std::vector<double>(32, 0.0), ol);
  float* fout[] = {fo.data(), fo.data()};
  plug.BindOutputsToFloat(0, 2, fout, 2);
  plug.BypassBlockToFloat(32);
  EXPECT_EQ(std::vector<float>(32, 0.0f), fo);
  EXPECT_TRUE(plug.mSlices.empty());
}

TEST(Ports, BypassDelaysThroughTheRingAcrossBlocks)
{
  // The last argument gives a delay of 3 frames, longer than a slice. The impulse at frame 0 comes
  // out at frame 3, the first frame of the second host block, so the ring has to keep its contents
  // between blocks.
  TestPlug plug(11, "2-2", 14, false, 3);
  plug.ChangeBlockSize(2);
  std::vector<double> impulse = {1, 0, 0, 0, 0, 0}, right(6, 0), ol(6, -1), orr(6, -1);
  double* in[] = {impulse.data(), right.data()};
  double* out[] = {ol.data(), orr.data()};
  plug.SetBypassed(true);
  // Two host blocks of 3 frames each, each split in slices of 2 and 1.
  for (int start : {0, 3})
  {
    double* inAt[] = {in[0] + start, in[1] + start};
    double* outAt[] = {out[0] + start, out[1] + start};
    plug.BindInputs(0, 2, inAt, 2);
    plug.BindOutputs(0, 2, outAt, 2);
    plug.BypassBlock(3);
  }
  EXPECT_EQ((std::vector<double>{0, 0, 0, 1, 0, 0}), ol);
  EXPECT_TRUE(plug.mSlices.empty());

  // With no latency the ring is emptied and bypass passes the impulse through undelayed.
  plug.ChangeLatency(0);
  EXPECT_TRUE(plug.LatencyRing()->mRing.empty());
  plug.BindInputs(0, 2, in, 2);
  plug.BindOutputs(0, 2, out, 2);
  plug.BypassBlock(6);
  EXPECT_EQ(impulse, ol);
}

TEST(Ports, BlockSizeChangeClearsScratchOnlyWhenItChanges)
{
  TestPlug plug;
  plug.ChangeBlockSize(4);
  // A disconnected input points at scratch memory, so the 9 written through its pointer lands
  // there and shows whether scratch was cleared.
  plug.ConnectInputs(0, 2, false);
  plug.InputPointers()[0][0] = 9.0;
  plug.ChangeBlockSize(4);
  EXPECT_EQ(9.0, plug.InputPointers()[0][0]);
  plug.ChangeBlockSize(8);
  plug.ConnectInputs(0, 2, false);
  EXPECT_EQ(0.0, plug.InputPointers()[0][0]);
}

TEST(Ports, NamesBusesAndChannels)
{
  TestPlug plug;
  plug.NameInputBus(2, "Nope");
  EXPECT_TRUE(plug.InputBusLabels().empty());
  plug.NameOutputBus(2, "Output");
  EXPECT_EQ(std::vector<std::string>{"Output"}, plug.OutputBusLabels());
  plug.NameInputBus(0, "Main Input");
  plug.NameInputBus(1, "Aux Input");
  // Naming a bus again replaces its label and adds no second entry.
  plug.NameInputBus(0, "Main");
  EXPECT_EQ((std::vector<std::string>{"Main", "Aux Input"}), plug.InputBusLabels());
  plug.NameInputChannel(1, "Right");
  plug.NameOutputChannel(0, nullptr);
  plug.NameOutputChannel(7, "ignored");
  EXPECT_EQ("Right", plug.InputChannelLabel(1));
  EXPECT_EQ("", plug.OutputChannelLabel(0));
}
