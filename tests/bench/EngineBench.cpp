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

std::unique_ptr<DWNReverb> MakeReverb(int rate, const ReverbSettings& settings, bool fast) {
  auto reverb = std::make_unique<DWNReverb>();
  SetUpReverb(*reverb, rate, kBlock, settings);
  reverb->SetFastPath(fast);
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

void SpeedTable(const TestSignal& signal) {
  std::printf("Real-time factor (seconds of audio per second of one core), stereo, %d Hz, blocks of %d,\n"
              "default room, best of %d turns of half a second each, in processor time:\n\n",
              kRate, kBlock, kSpeedTurns);
  std::printf("| modes per group | plain | fast | fast / plain |\n|---|---|---|---|\n");
  const int blocks = kRate / (2 * kBlock);
  for (int modes : {1, 4, 10}) {
    ReverbSettings settings;
    settings.mModesPerGroup = modes;
    auto plain = MakeReverb(kRate, settings, false);
    auto fast = MakeReverb(kRate, settings, true);
    int atPlain = 0, atFast = 0;
    double bestPlain = 1e30, bestFast = 1e30;
    for (int r = 0; r < kSpeedTurns; ++r) {
      bestPlain = std::min(bestPlain, TimeBlocks(*plain, signal, atPlain, blocks));
      bestFast = std::min(bestFast, TimeBlocks(*fast, signal, atFast, blocks));
    }
    const double audio = static_cast<double>(blocks) * kBlock / kRate;
    std::printf("| %d | %.1f x | %.1f x | %.2f |\n", modes, audio / bestPlain, audio / bestFast,
                bestPlain / bestFast);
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
