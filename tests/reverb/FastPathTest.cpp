/*
 * Checks that the fast path of the engine gives the same sound as its per-sample path, to within
 * 1e-12 of the loudest sample. Each case sets up two engines alike, applies the same changes to
 * both before a block, feeds them copies of one input and tracks the worst difference over the
 * whole run. The cases run once for each form of the filter loops, chosen by the global
 * CpuFeatureFlags.mSSE3, which is cleared at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "reverb/DWNReverb.h"
#include "tools/DefaultReverb.h"
#include "win/CpuFeatures.h"

namespace {

// The same engine twice, one on the per-sample path and one on the fast
// path, fed the same blocks and the same changes between blocks.
struct Twins {
  std::unique_ptr<DWNReverb> plain = std::make_unique<DWNReverb>();
  std::unique_ptr<DWNReverb> fast = std::make_unique<DWNReverb>();

  // The change runs twice, on the plain engine first, so it must not keep state of its own between
  // calls or the twins would drift apart.
  void Both(const std::function<void(DWNReverb&)>& change) {
    change(*plain);
    change(*fast);
  }
};

struct Case {
  const char* name;
  int rate;
  ReverbSettings settings;
  std::vector<int> blocks;  // frames of each block, in turn
  // Applied to both engines before block k (k = 0 .. blocks - 1).
  std::function<void(DWNReverb&, int k)> change;
  // The fast twin takes the plain path through the middle third of the blocks.
  bool pauseFast = false;
};

ReverbSettings Room(double h, double w, double l, int modes, double high = 20, double low = 20, double damping = 20,
                    double diffusion = 50, double width = 100, double mix = 50) {
  ReverbSettings s;
  s.mHeight = h;
  s.mWidth = w;
  s.mLength = l;
  s.mModesPerGroup = modes;
  s.mHighAbsorption = high;
  s.mLowAbsorption = low;
  s.mDamping = damping;
  s.mDiffusion = diffusion;
  s.mStereoWidth = width;
  s.mMix = mix;
  return s;
}

// The parentheses matter: they ask for count elements of value frames, where braces would give a
// vector of just two elements.
std::vector<int> Repeat(int frames, int count) { return std::vector<int>(count, frames); }

// Noise bursts with silent stretches, so that rings and decays both count.
double Input(uint32_t& seed, long frame) {
  // The seed moves on in silent stretches too, so it depends on the number of calls alone. Frames
  // 0 to 2999 are noise, 3000 to 8999 silent, and noise returns at 9000.
  seed = seed * 1664525u + 1013904223u;
  const double noise = (seed >> 8) / 16777216.0 - 0.5;
  return (frame / 3000) % 3 == 0 ? noise : 0.0;
}

TEST(FastPath, MatchesThePlainPathAcrossRatesBlocksRoomsAndChanges) {
  auto nothing = [](DWNReverb&, int) {};
  const Case cases[] = {
      {"default room, 48 kHz", 48000, Room(4, 4.56, 5.56, 4), Repeat(512, 60), nothing},
      {"1 m cube at 22.05 kHz, 10 modes", 22050, Room(1, 1, 1, 10), Repeat(256, 100), nothing},
      {"largest room at 192 kHz", 192000, Room(50, 150, 200, 10, 0, 0, 1, 100, 200, 100), Repeat(4096, 60), nothing},
      {"blocks of 1 to 4096 frames", 44100, Room(7, 9.5, 13, 7, 80, 60, 60, 30, 40, 100),
       {1, 2, 3, 17, 31, 32, 33, 64, 65, 100, 4096, 1, 999, 4096, 7, 2048, 4096}, nothing},
      {"extreme absorption, damping and diffusion", 96000, Room(2.5, 30, 60, 10, 100, 100, 100, 1, 0, 70),
       Repeat(1000, 60), nothing},
      {"one mode per group, full diffusion", 88200, Room(12, 3, 40, 1, 0, 100, 1, 100), Repeat(333, 150), nothing},
      {"768 kHz, a block of 1,048,576 frames", 768000, Room(4, 4.56, 5.56, 1), {1 << 20}, nothing},
      {"room, modes and absorption change between blocks", 48000, Room(4, 4.56, 5.56, 4), Repeat(480, 120),
       [](DWNReverb& r, int k) {
         // Blocks 10, 30, 50 and so on rebuild the room, with lengths from 12 m at block 10 up to
         // 102 m at block 110.
         if (k % 20 == 10) {
           r.mLength = 3 + k * 0.9;
           r.SetupRoomModes();
         }
         // The mode count changes without a rebuild, between 6 at block 5 and 1 at block 30, so
         // the paths must pick it up from the member.
         if (k % 25 == 5) r.mModesPerGroup = 1 + k % 10;
         if (k % 30 == 15) {
           r.SetHighAbsorption((k % 7) / 7.0);
           r.SetLowAbsorption((k % 5) / 5.0);
           r.mDampingGain = 0.5 + (k % 4) * 0.1;
           r.mDiffusionGain = (k % 3) * 0.4;
           r.mStereoWidth = (k % 5) * 0.5;
         }
       }},
      {"fast twin on the plain path for a while, modes changing meanwhile", 48000, Room(3, 7, 11, 10), Repeat(512, 90),
       [](DWNReverb& r, int k) {
         // Of the 90 blocks, 30 to 59 are paused, so this change falls while the fast twin runs
         // the plain path. It must be right again when it returns at block 60.
         if (k == 45) r.mModesPerGroup = 6;
       },
       true},
      {"set-up again mid-stream, then another rate", 44100, Room(6, 8, 10, 10), Repeat(700, 100),
       [](DWNReverb& r, int k) {
         if (k == 30) r.SetOversampling(1);  // lines restart at position 0 with their countdowns
         if (k == 60) {
           r.SetSampleRate(32000);
           r.SetOversampling(1);
           r.SetupRoomModes();
           r.SetHighAbsorption(0.3);
           r.SetLowAbsorption(0.3);
         }
       }},
  };
  // The filter loops' two forms, each with one of the line sweeps: two
  // lanes, and four where the processor has them.
  for (bool vectorLoops : {false, true}) {
    // This picks the filter loops of both twins, while SetWideLanes below concerns the line sweep
    // of the fast twin alone.
    CpuFeatureFlags.mSSE3 = vectorLoops;
    for (const Case& c : cases) {
      Twins twins;
      twins.Both([&](DWNReverb& r) { SetUpReverb(r, c.rate, 4096, c.settings); });
      // The fast twin is not switched on here, so the test relies on the fast path being the
      // engine's default.
      twins.plain->SetFastPath(false);
      twins.fast->SetWideLanes(vectorLoops);
      // Seed and frame count run on from block to block, so the input does not depend on how a
      // case is cut into blocks.
      uint32_t seed = 5;
      long frame = 0;
      double peak = 0, worst = 0;
      for (size_t k = 0; k < c.blocks.size(); ++k) {
        twins.Both([&](DWNReverb& r) { c.change(r, static_cast<int>(k)); });
        // The pause starts at one third of the blocks and ends at two thirds. The argument below
        // is false at the first of these and true at the second.
        if (c.pauseFast && (k == c.blocks.size() / 3 || k == 2 * c.blocks.size() / 3))
          twins.fast->SetFastPath(k != c.blocks.size() / 3);
        const int n = c.blocks[k];
        std::vector<double> a(2 * n);
        for (int i = 0; i < n; ++i, ++frame) a[2 * i] = a[2 * i + 1] = Input(seed, frame);
        std::vector<double> b = a;
        twins.plain->ProcessBlock(a.data(), n);
        twins.fast->ProcessBlock(b.data(), n);
        for (int i = 0; i < 2 * n; ++i) {
          peak = std::max(peak, std::abs(a[i]));
          // The difference is taken over the whole case, so an error that builds up slowly in the
          // lines counts as well.
          worst = std::max(worst, std::abs(a[i] - b[i]));
        }
      }
      // A silent pair would pass the comparison below with nothing compared.
      EXPECT_GT(peak, 0.01) << c.name;
      // The lane count is read back from the engine, because asking for four lanes does not mean
      // that the processor has them.
      EXPECT_LE(worst, 1e-12 * peak) << c.name
                                     << (vectorLoops ? ", vector loops" : ", generic loops")
                                     << (twins.fast->GetWideLanes() ? ", four lanes" : ", two lanes");
    }
  }
  CpuFeatureFlags.mSSE3 = false;
}

}  // namespace
