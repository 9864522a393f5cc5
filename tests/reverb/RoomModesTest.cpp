/*
 * Checks how the room's height, width and length become delay times. Build sets the rate and the
 * dimensions, and SetupRoomModes then turns each mode frequency into a left and a right line,
 * whose delay is one period, stretched a little by a factor of its group. The tests compare
 * frequencies, milliseconds and whole samples with values worked out by hand, then check relations
 * between rooms, the extremes, and what a rebuild resets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "reverb/DWNReverb.h"

namespace {

class RoomModes : public testing::Test {
protected:
  // The dimensions take effect with SetupRoomModes, so it comes last. A test may call Build again
  // on the same engine to change the room.
  void Build(double h, double w, double l, int rate = 44100) {
    reverb.SetSampleRate(rate);
    reverb.SetOversampling(1);
    reverb.mHeight = h;
    reverb.mWidth = w;
    reverb.mLength = l;
    reverb.SetupRoomModes();
  }
  int Samples(int line) const { return reverb.GetLine(line).GetDelaySamples(); }

  DWNReverb reverb;
};

TEST_F(RoomModes, CubeOfFourMetresGivesTheReferenceDelays) {
  Build(4, 4, 4);
  // 171 / 4 = 42.75 Hz. The left line lasts 1008 / 42.75 = 23.579 ms, which at 44.1 kHz is 1039.8
  // and so 1040 samples.
  EXPECT_NEAR(reverb.GetModeFrequency(0, 1), 42.75, 1e-12);
  EXPECT_NEAR(reverb.GetModeFrequency(0, 10), 427.5, 1e-12);
  EXPECT_NEAR(reverb.GetModeFrequency(6, 1), 74.045, 5e-4);
  EXPECT_NEAR(reverb.GetLine(0).GetDelayMs(), 23.579, 5e-4);
  EXPECT_NEAR(reverb.GetLine(30).GetDelayMs(), 23.392, 5e-4);
  struct Case { int line; int samples; };
  for (const Case c : {Case{0, 1040}, Case{30, 1032}, Case{9, 104}, Case{39, 103}, Case{120, 596}, Case{130, 597}})
    EXPECT_EQ(Samples(c.line), c.samples) << "line " << c.line;
}

// A room of 3 x 5 x 8 m (height, width, length) worked out by hand, first
// and seventh order, with the delays in samples at 48 kHz:
//   axial 171 n / d: 57, 34.2, 21.375 Hz;
//   tangential 171 n sqrt(sum of 1 / d^2): length and width 171 sqrt(89) / 40
//   = 40.33027 Hz, length and height 171 sqrt(73) / 24 = 60.87603 Hz, height
//   and width 171 sqrt(34) / 15 = 66.47285 Hz;
//   oblique 171 sqrt(2401 / 14400) = 171 x 49 / 120 = 69.825 Hz.
// Samples: round(48000 x factor / f / 1000), factors of the group's sides.
TEST_F(RoomModes, EveryKindMatchesTheFormulasWorkedOutByHand) {
  Build(3, 5, 8, 48000);
  struct Case { int group; int n; double hz; int left; int right; };
  // For the first row, 48000 x 1.008 / 57 = 848.8 gives 849 on the left and 842.1 gives 842 on the
  // right. The first oblique right line is a close case: 689.495 rounds down to 689.
  const Case cases[] = {
      {0, 1, 57.0, 849, 842},          {0, 7, 399.0, 121, 120},
      {1, 1, 34.2, 1415, 1404},        {1, 7, 239.4, 202, 201},
      {2, 1, 21.375, 2264, 2246},      {2, 7, 149.625, 323, 321},
      {3, 1, 40.3302693395, 1190, 1200}, {3, 7, 282.311885377, 170, 171},
      {4, 1, 60.8760266854, 788, 795},   {4, 7, 426.132186798, 113, 114},
      {5, 1, 66.4728516012, 722, 728},   {5, 7, 465.309961209, 103, 104},
      {6, 1, 69.825, 688, 689},          {6, 7, 488.775, 98, 98},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(reverb.GetModeFrequency(c.group, c.n), c.hz, 1e-9 * c.hz) << "group " << c.group << " n " << c.n;
    // Modes count from 1 for the frequency but from 0 for the lines, hence n - 1.
    EXPECT_EQ(Samples(DWNReverb::GetLeftLine(c.group, c.n - 1)), c.left) << "group " << c.group << " n " << c.n;
    EXPECT_EQ(Samples(DWNReverb::GetRightLine(c.group, c.n - 1)), c.right) << "group " << c.group << " n " << c.n;
  }
}

TEST_F(RoomModes, EqualDimensionsGiveEqualGroups) {
  Build(7, 7, 7);
  for (int m = 0; m < 10; ++m) {
    // In a cube the three axial groups fall together, and so do the three tangential ones, while
    // the oblique group has no partner.
    for (int g : {1, 2}) {
      EXPECT_EQ(Samples(DWNReverb::GetLeftLine(g, m)), Samples(DWNReverb::GetLeftLine(0, m)));
      EXPECT_EQ(Samples(DWNReverb::GetRightLine(g, m)), Samples(DWNReverb::GetRightLine(0, m)));
    }
    for (int g : {4, 5}) {
      EXPECT_EQ(Samples(DWNReverb::GetLeftLine(g, m)), Samples(DWNReverb::GetLeftLine(3, m)));
      EXPECT_EQ(Samples(DWNReverb::GetRightLine(g, m)), Samples(DWNReverb::GetRightLine(3, m)));
    }
  }
}

TEST_F(RoomModes, DoublingTheRoomDoublesEveryDelay) {
  Build(3, 4.56, 5.56);
  std::vector<double> ms;
  // The delays are copied out because the second Build overwrites them.
  for (int i = 0; i < DWNReverb::kNumLines; ++i) ms.push_back(reverb.GetLine(i).GetDelayMs());
  Build(6, 9.12, 11.12);
  for (int i = 0; i < DWNReverb::kNumLines; ++i) {
    EXPECT_NEAR(reverb.GetLine(i).GetDelayMs(), 2 * ms[i], 1e-12 * ms[i]) << i;
    // Rounding before or after doubling may differ by one sample: 10.3 gives 2 x 10 = 20 one way
    // and 21 the other.
    EXPECT_NEAR(Samples(i), 2 * std::round(ms[i] * 44.1), 1.0) << i;
  }
}

TEST_F(RoomModes, EachGroupFallsFromFirstToTenthMode) {
  Build(4, 4.56, 5.56);
  for (int g = 0; g < DWNReverb::kNumGroups; ++g)
    for (int m = 1; m < 10; ++m) {
      // Strictly less even in whole samples, so no two neighbouring modes of a group may round to
      // the same delay.
      EXPECT_LT(Samples(DWNReverb::GetLeftLine(g, m)), Samples(DWNReverb::GetLeftLine(g, m - 1)));
      EXPECT_LT(Samples(DWNReverb::GetRightLine(g, m)), Samples(DWNReverb::GetRightLine(g, m - 1)));
    }
}

TEST_F(RoomModes, StretchesOneSideOfEachPair) {
  Build(4, 4.56, 5.56);
  struct Case { int group; double left; double right; };
  // The factors hold milliseconds and stretch in one: 1000 turns the period in seconds into ms,
  // and 1008 also lengthens it by 0.8 percent.
  const Case cases[] = {{0, 1008, 1000}, {1, 1008, 1000}, {2, 1008, 1000}, {3, 1000, 1008},
                        {4, 1000, 1008}, {5, 1000, 1008}, {6, 1001, 1003}};
  for (const Case& c : cases)
    for (int m = 0; m < 10; ++m) {
      const double period = 1 / reverb.GetModeFrequency(c.group, m + 1);
      // The comparison is exact, so the engine must form the reciprocal first and multiply after.
      // Dividing the factor by the frequency could differ in the last bit.
      EXPECT_EQ(reverb.GetLine(DWNReverb::GetLeftLine(c.group, m)).GetDelayMs(), period * c.left);
      EXPECT_EQ(reverb.GetLine(DWNReverb::GetRightLine(c.group, m)).GetDelayMs(), period * c.right);
    }
}

TEST_F(RoomModes, ExtremesOfTheRoomFitTheBuffers) {
  Build(1, 1, 200);
  // 171 / 200 = 0.855 Hz, and 1008 / 0.855 = 1178.9 ms.
  EXPECT_NEAR(reverb.GetLine(20).GetDelayMs(), 1178.9, 0.1);
  EXPECT_LT(Samples(20) + 1, reverb.GetLine(20).GetSize());
  Build(1, 1, 1);
  // The tenth oblique mode of a 1 m cube lies at 1710 x sqrt(3) = 2961.8 Hz, so 1001 / 2961.8 ms
  // is 14.9 samples.
  EXPECT_EQ(Samples(129), 15);
}

TEST_F(RoomModes, RebuildDropsWavesAndRestartsEveryLine) {
  Build(4, 4.56, 5.56);
  reverb.SetHighAbsorption(0.2);
  reverb.SetLowAbsorption(0.2);
  reverb.mDampingGain = 0.9;
  reverb.mDiffusionGain = 0.7;
  reverb.mModesPerGroup = 10;
  std::vector<double> block(2 * 300, 0.25);
  reverb.ProcessWet(block.data(), 300);
  ASSERT_NE(reverb.GetIncomingL(0), 0.0);
  // Only the length changes, yet lines that do not depend on it, such as those of group 0, must
  // restart as well.
  reverb.mLength = 9;
  reverb.SetupRoomModes();
  // The loop covers all waves, not just those of the active modes.
  for (int w = 0; w < DWNReverb::kNumWaves; ++w) {
    EXPECT_EQ(reverb.GetIncomingL(w), 0.0);
    EXPECT_EQ(reverb.GetIncomingR(w), 0.0);
  }
  EXPECT_EQ(reverb.GetOutL(), 0.0);
  EXPECT_EQ(reverb.GetOutR(), 0.0);
  for (int i = 0; i < DWNReverb::kNumLines; ++i) {
    EXPECT_EQ(reverb.GetLine(i).GetIndex(), 0);
    // A restarted line counts its full new delay again, so a countdown left from the old room
    // would show here.
    EXPECT_EQ(reverb.GetLine(i).GetCountdown(), reverb.GetLine(i).GetDelaySamples());
  }
}

}  // namespace
