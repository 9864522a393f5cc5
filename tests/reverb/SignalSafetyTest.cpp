#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "reverb/DWNReverb.h"
#include "tests/reverb/PianoRoom.h"
#include "tools/DefaultReverb.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

std::unique_ptr<DWNReverb> MakeReverb(const ReverbSettings& settings, bool fast = true) {
  auto reverb = std::make_unique<DWNReverb>();
  SetUpReverb(*reverb, kRate, kBlock, settings);
  reverb->SetFastPath(fast);
  return reverb;
}

std::vector<double> Tone(int frames) {
  std::vector<double> x(2 * frames);
  for (int i = 0; i < frames; ++i) {
    x[2 * i] = 0.5 * std::sin(0.031 * i) * ((i / 2000) % 2 ? 1.0 : 0.0);
    x[2 * i + 1] = 0.4 * std::sin(0.017 * i + 1) * ((i / 3000) % 2 ? 1.0 : 0.0);
  }
  return x;
}

// Blocks of kBlock frames through ProcessBlock; the last one may be shorter.
std::vector<double> Render(DWNReverb& reverb, std::vector<double> x) {
  const int frames = static_cast<int>(x.size() / 2);
  for (int at = 0; at < frames; at += kBlock) reverb.ProcessBlock(x.data() + 2 * at, std::min(kBlock, frames - at));
  return x;
}

bool Subnormal(double x) { return std::fpclassify(x) == FP_SUBNORMAL; }

TEST(SignalSafety, NoFilterStateIsSubnormalAfterAMinuteOfSilence) {
  {
    auto reverb = MakeReverb(PianoRoom());
    Render(*reverb, Tone(kRate));
    Render(*reverb, std::vector<double>(2 * 60 * kRate, 0.0));
    int subnormal = 0;
    for (int i = 0; i < DWNReverb::kNumLines; ++i) {
      const SimpleDelay& line = reverb->GetLine(i);
      for (double v : {line.mHighAbsorption.x1, line.mHighAbsorption.y1, line.mLowAbsorption.x1,
                       line.mLowAbsorption.y1})
        subnormal += Subnormal(v);
    }
    for (int s = 0; s < DWNReverb::kNumAllPass; ++s)
      for (int ch = 0; ch < 2; ++ch) {
        const Dsp::CascadeState& st = reverb->GetAllPass(s).GetStates()[ch];
        subnormal += Subnormal(st.mX1) + Subnormal(st.mX2);
      }
    for (int w = 0; w < DWNReverb::kNumWaves; ++w)
      subnormal += Subnormal(reverb->GetIncomingL(w)) + Subnormal(reverb->GetIncomingR(w));
    EXPECT_EQ(subnormal, 0);
  }
}

#if defined(__SSE__) || defined(__x86_64__)
TEST(SignalSafety, BlockRestoresTheCallersFloatingPointModes) {
  auto reverb = MakeReverb(PianoRoom());
  const unsigned saved = _mm_getcsr();
  for (unsigned modes : {saved & ~0x8040u, saved | 0x8040u}) {
    _mm_setcsr(modes);
    std::vector<double> x = Tone(kBlock);
    reverb->ProcessBlock(x.data(), kBlock);
    EXPECT_EQ(_mm_getcsr(), modes);
  }
  _mm_setcsr(saved);
  // Denormal numbers of the caller's own stay what they are.
  volatile double tiny = 1e-310;
  EXPECT_TRUE(Subnormal(tiny * 0.5));
}
#endif

struct BadCase {
  const char* name;
  int at;        // first bad frame
  int count;     // frames in a row
  double value;  // in both channels
};

// A non-finite input sample counts as silence in the dry path and in the
// network alike: the output is the clean render's with those samples at 0.
TEST(SignalSafety, NonFiniteInputPlaysAsSilence) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const BadCase cases[] = {
      {"one NaN", 7000, 1, nan},          {"one infinity", 7000, 1, inf},
      {"a burst of NaN", 6900, 700, nan}, {"a burst of minus infinity", 12001, 333, -inf},
  };
  for (double mix : {33.0, 0.0})
    for (bool fast : {false, true})
      for (const BadCase& c : cases) {
        ReverbSettings settings = PianoRoom();
        settings.mMix = mix;
        std::vector<double> bad = Tone(3 * kRate / 2);
        std::vector<double> clean = bad;
        for (int i = c.at; i < c.at + c.count; ++i) {
          bad[2 * i] = bad[2 * i + 1] = c.value;
          clean[2 * i] = clean[2 * i + 1] = 0.0;
        }
        const std::vector<double> got = Render(*MakeReverb(settings, fast), bad);
        const std::vector<double> want = Render(*MakeReverb(settings, fast), clean);
        for (size_t i = 0; i < got.size(); ++i)
          ASSERT_EQ(got[i], want[i]) << c.name << ", mix " << mix << (fast ? ", fast" : ", plain") << ", sample " << i;
      }
}

// Finite samples the network cannot hold: it clears itself, the block it
// happened in leaves as silence, and what follows is what a cleared network
// plays.
TEST(SignalSafety, OverflowingInputClearsTheNetwork) {
  const BadCase cases[] = {{"1e300", 7000, 1, 1e300}, {"1e308", 7000, 1, 1e308}, {"a burst of -1.7e308", 7000, 50, -1.7e308}};
  for (bool fast : {false, true})
    for (const BadCase& c : cases) {
      auto reverb = MakeReverb(PianoRoom(), fast);
      std::vector<double> x = Tone(4 * kRate);
      for (int i = c.at; i < c.at + c.count; ++i) x[2 * i] = x[2 * i + 1] = c.value;
      const std::vector<double> got = Render(*reverb, x);
      for (size_t i = 0; i < got.size(); ++i) ASSERT_TRUE(std::isfinite(got[i])) << c.name << ", sample " << i;

      // From the block after the last one that left as silence, a network
      // that went silent there (and got the same input since) plays alike.
      int lastSilent = -1;
      const int blocks = static_cast<int>(got.size() / (2 * kBlock));
      for (int b = 0; b < blocks; ++b) {
        bool silent = true;
        for (int i = 0; i < 2 * kBlock && silent; ++i) silent = got[2 * b * kBlock + i] == 0.0;
        if (silent) lastSilent = b;
      }
      if (c.value == 1e300) {
        // Loud, but it fits: the network plays it out like any click.
        EXPECT_EQ(lastSilent, -1) << c.name;
        continue;
      }
      ASSERT_GE(lastSilent, c.at / kBlock) << c.name;
      ASSERT_LT(lastSilent, blocks - 1) << c.name;
      std::vector<double> after(x.begin() + 2 * (lastSilent + 1) * kBlock, x.end());
      // The reference runs as long before the clearing, on silence, so that
      // its lines stand at the same positions.
      auto cleared = MakeReverb(PianoRoom(), fast);
      Render(*cleared, std::vector<double>(2 * (lastSilent + 1) * kBlock, 0.0));
      const std::vector<double> want = Render(*cleared, after);
      for (size_t i = 0; i < want.size(); ++i)
        ASSERT_NEAR(got[2 * (lastSilent + 1) * kBlock + i], want[i], 1e-12) << c.name << ", sample " << i;
    }
}

}  // namespace
