// The engine's speed, plain path against fast path in one run, its delay
// memory and the cost of a block after a minute of silence. Machines here
// are shared and noisy: each figure is the best of several repetitions, the
// two paths take turns, and the ratio is what counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "reverb/DWNReverb.h"
#include "reverb/WideSweep.h"
#include "tests/reverb/PianoRoom.h"
#include "tools/DefaultReverb.h"
#include "tools/TestSignal.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr int kRepetitions = 15;
// The speed table takes more and shorter turns: the best of them is the
// less likely to have shared its core with another job.
constexpr int kSpeedTurns = 60;

// The thread's own processor time where there is such a clock: time spent
// waiting for a shared core does not count.
double Now() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + 1e-9 * ts.tv_nsec;
#else
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
#endif
}

std::unique_ptr<DWNReverb> MakeReverb(int rate, const ReverbSettings& settings, bool fast, bool wide = true) {
  auto reverb = std::make_unique<DWNReverb>();
  SetUpReverb(*reverb, rate, kBlock, settings);
  reverb->SetFastPath(fast);
  reverb->SetWideLanes(wide);
  return reverb;
}

// Seconds of one core for `blocks` blocks (the copy of each is a small part) of the looping test signal.
double TimeBlocks(DWNReverb& reverb, const TestSignal& signal, int& at, int blocks) {
  std::vector<double> block(2 * kBlock);
  const double start = Now();
  for (int b = 0; b < blocks; ++b) {
    if (at + kBlock > signal.mFrames) at = 0;
    std::copy_n(signal.mSamples.begin() + 2 * at, 2 * kBlock, block.begin());
    at += kBlock;
    reverb.ProcessBlock(block.data(), kBlock);
    benchmark::DoNotOptimize(block.data());
  }
  return Now() - start;
}

// The fast path with the processor's widest sweep, and where that is the
// four-lane one, the two-lane sweep too (the one the 32-bit build has).
void SpeedTable(const TestSignal& signal) {
  const bool wide = HasWideLanes();
  std::printf("Real-time factor (seconds of audio per second of one core), stereo, %d Hz, blocks of %d,\n"
              "default room, best of %d turns of half a second each, in processor time; the fast path\n"
              "sweeps the lines %s:\n\n",
              kRate, kBlock, kSpeedTurns, wide ? "four lanes wide (AVX2 and FMA)" : "two lanes wide (SSE2)");
  std::printf(wide ? "| modes per group | plain | fast | fast / plain | two lanes | two lanes / plain |\n"
                     "|---|---|---|---|---|---|\n"
                   : "| modes per group | plain | fast | fast / plain |\n|---|---|---|---|\n");
  const int blocks = kRate / (2 * kBlock);
  const double audio = static_cast<double>(blocks) * kBlock / kRate;
  for (int modes : {1, 4, 10}) {
    ReverbSettings settings;
    settings.mModesPerGroup = modes;
    std::unique_ptr<DWNReverb> engines[3] = {MakeReverb(kRate, settings, false), MakeReverb(kRate, settings, true),
                                             wide ? MakeReverb(kRate, settings, true, false) : nullptr};
    int at[3] = {0, 0, 0};
    double best[3] = {1e30, 1e30, 1e30};
    for (int r = 0; r < kSpeedTurns; ++r)
      for (int e = 0; e < 3; ++e)
        if (engines[e]) best[e] = std::min(best[e], TimeBlocks(*engines[e], signal, at[e], blocks));
    std::printf("| %d | %.1f x | %.1f x | %.2f |", modes, audio / best[0], audio / best[1], best[0] / best[1]);
    if (wide) std::printf(" %.1f x | %.2f |", audio / best[2], best[0] / best[2]);
    std::printf("\n");
  }
}

void MemoryTable() {
  std::printf("\nDelay memory per instance (all 140 line buffers, and the fast path's junction history):\n\n"
              "| rate | lines (MB) | history (MB) |\n|---|---|---|\n");
  for (int rate : {44100, 48000, 96000, 192000, 768000}) {
    DWNReverb reverb;
    reverb.SetSampleRate(rate);
    reverb.SetOversampling(1);
    std::printf("| %d Hz | %.2f | %.2f |\n", rate, reverb.GetDelayMemoryBytes() / 1e6, reverb.GetJunctionHistoryBytes() / 1e6);
  }
}

// The "Organic Grand Piano" room, loud, then after a minute of silence.
void SilenceCost(const TestSignal& signal) {
  const ReverbSettings piano = PianoRoom();
  std::printf("\nA block after a minute of silence against a loud block (\"Organic Grand Piano\" room, 10 modes):\n\n"
              "| path | loud block (us) | silent block (us) | silent / loud |\n|---|---|---|---|\n");
  // Two engines take turns, so that both figures see the same load on a
  // shared machine: one keeps playing, the other has had a minute of silence
  // and stays silent.
  TestSignal silence;
  silence.mFrames = 2 * kBlock;
  silence.mSamples.assign(2 * silence.mFrames, 0.0);
  for (bool fast : {false, true}) {
    auto loud = MakeReverb(kRate, piano, fast);
    auto quiet = MakeReverb(kRate, piano, fast);
    int atLoud = 0, atQuiet = 0;
    TimeBlocks(*quiet, signal, atQuiet, kRate / kBlock);
    TimeBlocks(*quiet, silence, atQuiet, 60 * kRate / kBlock);
    const int blocks = kRate / (2 * kBlock);
    double bestLoud = 1e30, bestQuiet = 1e30;
    for (int r = 0; r < kRepetitions; ++r) {
      bestLoud = std::min(bestLoud, TimeBlocks(*loud, signal, atLoud, blocks));
      bestQuiet = std::min(bestQuiet, TimeBlocks(*quiet, silence, atQuiet, blocks));
    }
    std::printf("| %s | %.1f | %.1f | %.2f |\n", fast ? "fast" : "plain", 1e6 * bestLoud / blocks,
                1e6 * bestQuiet / blocks, bestQuiet / bestLoud);
  }
}

}  // namespace

int main() {
  const TestSignal signal = MakeTestSignal(kRate);
  SpeedTable(signal);
  MemoryTable();
  SilenceCost(signal);
  return 0;
}
