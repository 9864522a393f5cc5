#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "reverb/DWNReverb.h"
#include "tools/DefaultReverb.h"
#include "tools/TestSignal.h"
#include "win/CpuFeatures.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

// One stereo block of 512 frames at 48 kHz through AudioProcessor::ProcessBlock,
// default settings but for the modes per group; the signal loops so that the
// network keeps ringing. realtime is seconds of audio per second of one core.
void ProcessBlock(benchmark::State& state) {
  const int modes = static_cast<int>(state.range(0));
  CpuFeatureFlags.mSSE3 = state.range(1) != 0;
  auto reverb = std::make_unique<DWNReverb>();
  ReverbSettings settings;
  settings.mModesPerGroup = modes;
  SetUpReverb(*reverb, kRate, kBlock, settings);

  const TestSignal signal = MakeTestSignal(kRate);
  std::vector<double> block(2 * kBlock);
  int at = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (at + kBlock > signal.mFrames) at = 0;
    std::copy_n(signal.mSamples.begin() + 2 * at, 2 * kBlock, block.begin());
    at += kBlock;
    state.ResumeTiming();
    reverb->ProcessBlock(block.data(), kBlock);
    benchmark::DoNotOptimize(block.data());
  }
  CpuFeatureFlags.mSSE3 = false;
  state.counters["realtime"] =
      benchmark::Counter(static_cast<double>(kBlock) / kRate, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(state.range(1) ? "vector all-pass" : "generic all-pass");
}

}  // namespace

BENCHMARK(ProcessBlock)->ArgNames({"modes", "sse3"})->ArgsProduct({{1, 4, 10}, {0, 1}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
