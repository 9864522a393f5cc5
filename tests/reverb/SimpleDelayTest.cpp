/*
 * Drives a single delay line tick by tick, then the one-pole filters that colour it and the reverb
 * that sets their coefficients. In the delay tests the order is allocate, set the delay, open the
 * filters, tick; the reallocation tests change that order on purpose. A line starts with zero
 * coefficients and is mute until the filters are opened, so MakeTransparent comes before any test
 * that expects sound. Exact comparisons with 1e-23 or 2e-23 tell a silent read that passed through
 * the filters from one that never reached them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "reverb/DWNReverb.h"
#include "reverb/SimpleDelay.h"

namespace {

// b0 = 1 alone: each section passes its input plus its own 1e-23.
void MakeTransparent(SimpleDelay& line) {
  // The fields are b0, b1, a1, x1, y1, so this also wipes the filter history.
  line.mHighAbsorption = OnePoleFilter{1.0, 0.0, 0.0, 0.0, 0.0};
  line.mLowAbsorption = OnePoleFilter{1.0, 0.0, 0.0, 0.0, 0.0};
}

TEST(SimpleDelay, ValueComesBackAfterDelayPlusOneTicks) {
  for (int d : {0, 1, 2, 7, 100, 1040}) {
    SimpleDelay line;
    line.Allocate(1000);  // 1 ms per sample
    line.SetDelayMs(d);
    ASSERT_EQ(line.GetDelaySamples(), d);
    MakeTransparent(line);
    int cameBackAt = -1;
    // A second pass would show up at tick 2d + 2, so running to 2d + 3 is just long enough to
    // catch an echo that was not overwritten.
    for (int t = 0; t < 2 * d + 4; ++t) {
      const double v = line.Tick(t == 0 ? 1.0 : 0.0);
      if (v > 0.5) {
        EXPECT_EQ(cameBackAt, -1) << "twice, d = " << d;
        if (cameBackAt == -1) cameBackAt = t;
      }
      // The position cycles through d + 1 places, 0 to d, which is where the extra tick comes
      // from.
      EXPECT_LE(line.GetIndex(), d);
    }
    EXPECT_EQ(cameBackAt, d + 1) << d;
  }
}

TEST(SimpleDelay, DelayBeyondInt32GivesNoDelay) {
  // At 1 kHz a millisecond is a sample: 3e9 ms is past int32 either way.
  for (double ms : {3e9, -3e9, 1e300, std::nan("")}) {
    SimpleDelay line;
    line.Allocate(1000);
    line.SetDelayMs(ms);
    EXPECT_EQ(line.GetDelaySamples(), 0) << ms;
    EXPECT_EQ(line.GetCountdown(), 0) << ms;
    MakeTransparent(line);
    line.Tick(1.0);
    EXPECT_GT(line.Tick(0.0), 0.5) << "comes back at the next tick, " << ms;
    EXPECT_EQ(line.GetIndex(), 0) << ms;
  }
  SimpleDelay line;
  line.Allocate(1000);
  line.SetDelayMs(2e9);  // still inside int32
  EXPECT_EQ(line.GetDelaySamples(), 2000000000);
}

TEST(SimpleDelay, AllocatesTwoSilentSecondsAtTheRate) {
  struct Case { int rate; int size; };
  for (const Case c : {Case{44100, 88200}, Case{48000, 96000}, Case{96000, 192000}, Case{22050, 44100}}) {
    SimpleDelay line;
    // Set before there is a buffer: the early delay must not disturb the size, which is two
    // seconds of samples, such as 2 * 22050 = 44100.
    line.SetDelayMs(5);
    line.Allocate(c.rate);
    EXPECT_EQ(line.GetSize(), c.size);
    EXPECT_EQ(line.GetBufferMs(), 2000.0);
    EXPECT_EQ(line.GetSampleRate(), c.rate);
    EXPECT_TRUE(line.IsAllocated());
    for (int i = 0; i < c.size; ++i) ASSERT_EQ(line.GetBuffer()[i], 0.0);
  }
}

TEST(SimpleDelay, ReallocationKeepsDelayAndCountdown) {
  SimpleDelay line;
  line.Allocate(44100);
  line.SetDelayMs(10);
  MakeTransparent(line);
  // Fifty ticks stay well inside the 441-sample delay, so the countdown is caught partway.
  for (int i = 0; i < 50; ++i) line.Tick(1.0);
  const int countdown = line.GetCountdown();
  line.Allocate(48000);
  // The delay is kept in samples, not milliseconds: 10 ms at 44100 Hz stays 441 and does not
  // become 480 at 48000 Hz.
  EXPECT_EQ(line.GetDelaySamples(), 441);
  EXPECT_EQ(line.GetCountdown(), countdown);
  EXPECT_EQ(line.GetIndex(), 0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(line.Tick(0.0), 2e-23);  // silent again but for the offsets
}

TEST(SimpleDelay, ZeroCoefficientsGiveSilenceWhateverTheLineHolds) {
  SimpleDelay line;
  line.Allocate(1000);
  line.SetDelayMs(3);
  // The filters are left at their initial zeros. Twenty ticks outlast the four-tick round trip, so
  // ones do come back from the line and are multiplied away.
  for (int t = 0; t < 20; ++t) EXPECT_EQ(line.Tick(1.0), 0.0);
}

TEST(SimpleDelay, FreshLineReadsOnlyTheFilterOffsets) {
  SimpleDelay line;
  line.Allocate(1000);
  line.SetDelayMs(10);
  MakeTransparent(line);
  // Two sections with b0 = 1 each add their 1e-23 to a silent read.
  for (int t = 0; t < 11; ++t) EXPECT_EQ(line.Tick(1.0), 2e-23) << t;
  // The twelfth tick reads the first 1.0. The offsets are far below double precision next to 1, so
  // this sum equals 1.0 exactly.
  EXPECT_EQ(line.Tick(0.0), 1.0 + 1e-23 + 1e-23);
}

TEST(SimpleDelay, BufferShorterThanTheCycleKeepsThePositionInside) {
  SimpleDelay line;
  line.Allocate(1000);
  line.SetDelayMs(1500);  // 1500 samples of cycle
  line.Allocate(500);     // 1000 samples of buffer
  for (int t = 0; t < 5000; ++t) {
    line.Tick(1.0);
    ASSERT_GE(line.GetIndex(), 0);
    ASSERT_LT(line.GetIndex(), line.GetSize());
  }
}

TEST(SimpleDelay, LineWithoutBufferIsSilentAndStaysPut) {
  // Never allocated, and a rate whose two seconds hold no sample.
  SimpleDelay never;
  never.SetDelayMs(3);
  SimpleDelay empty;
  empty.Allocate(0);
  empty.SetDelayMs(3);
  for (SimpleDelay* line : {&never, &empty}) {
    MakeTransparent(*line);
    EXPECT_FALSE(line->IsAllocated());
    // Open filters would turn a silent read into 2e-23, so an exact 0.0 shows that the tick
    // returns before reaching them.
    for (int t = 0; t < 10; ++t) EXPECT_EQ(line->Tick(1.0), 0.0);
    EXPECT_EQ(line->GetIndex(), 0);
  }
}

TEST(OnePoleFilter, SumsInputHistoryAndFeedbackWithItsOffset) {
  OnePoleFilter f{0.5, 0.25, 0.125, 0.0, 0.0};
  const double y0 = f.Process(1.0);
  EXPECT_EQ(y0, 0.5 * (1.0 + 1e-23));
  const double y1 = f.Process(0.0);
  EXPECT_EQ(y1, 0.5 * 1e-23 + 0.25 * (1.0 + 1e-23) + 0.125 * y0);
  // The history holds the input with the offset already added, not the raw sample.
  EXPECT_EQ(f.x1, 1e-23);
  EXPECT_EQ(f.y1, y1);
}

TEST(Absorption, PolesMatchTheirCornerFrequencies) {
  struct Case { bool high; double x; double pole; };
  // A pole is e^(-2 pi f / rate): 15000 Hz at 44100 Hz gives 0.11799. Raising the high setting
  // lowers its corner, while raising the low setting lifts its corner.
  const Case cases[] = {{true, 0.0, 0.11799}, {true, 1.0, 0.86721}, {false, 0.0, 0.99715}, {false, 1.0, 0.94460}};
  DWNReverb reverb;
  for (const Case& c : cases) {
    c.high ? reverb.SetHighAbsorption(c.x) : reverb.SetLowAbsorption(c.x);
    for (int i = 0; i < DWNReverb::kNumLines; ++i) {
      const OnePoleFilter& f = c.high ? reverb.GetLine(i).mHighAbsorption : reverb.GetLine(i).mLowAbsorption;
      ASSERT_NEAR(f.a1, c.pole, 5e-6) << i;
      if (c.high) {
        EXPECT_EQ(f.b0, 1 - f.a1);  // unity gain at 0 Hz
        EXPECT_EQ(f.b1, 0.0);
      } else {
        EXPECT_EQ(f.b0, 0.5 * (1 + f.a1));  // unity gain at Nyquist
        EXPECT_EQ(f.b1, -f.b0);
      }
    }
  }
}

TEST(Absorption, FollowsTheRateOfTheLastPrepare) {
  DWNReverb reverb;
  reverb.SetSampleRate(48000);
  reverb.SetOversampling(1);
  reverb.SetHighAbsorption(0.0);
  // 15000 Hz at 48000 Hz, the quotient taken in single precision.
  const double expected = std::pow(2.718281828459045, (15000.0f / 48000.0f) * -6.283185307179586);
  // The exponent is 0.3125 * -2 pi, a pole near 0.1404, and must match to the last bit.
  EXPECT_EQ(reverb.GetLine(77).mHighAbsorption.a1, expected);
}

}  // namespace
