// The built module raced by a host's threads in orders that hosts use:
// factories asked for and released on several threads, and the buses
// changed while the audio thread runs blocks. Under ThreadSanitizer
// (make tsan) a field shared without the mutex shows; under AddressSanitizer
// (make test-asan) an object used after it was freed.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/vst3/ModuleInstance.h"
#include "tools/host/Vst3Module.h"

namespace {

using namespace moduletest;
using vst3host::Vst3Module;

TEST(ModuleRace, FactoryAskedForWhileItsLastReferenceGoes)
{
  Vst3Module module;
  std::string error;
  ASSERT_TRUE(module.Load(HALVANE_VST3_MODULE_FILE, error)) << error;
  GetFactoryProc get = module.FactoryProc();
  // Without the module's own reference every release may be the last.
  ASSERT_EQ(module.Factory()->release(), 0u);
  std::atomic<bool> go{false};
  std::atomic<int> broken{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&] {
      while (!go)
        std::this_thread::yield();
      for (int i = 0; i < 20000; ++i)
      {
        IPluginFactory* factory = get();
        if (!factory || factory->countClasses() != 1)
        {
          ++broken;
          continue;
        }
        factory->release();
      }
    });
  go = true;
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(broken.load(), 0);
  IPluginFactory* last = get();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->countClasses(), 1);
  module.AdoptFactory(last);
}

// Blocks raced by the host's main thread, on an instance running at a low
// rate that keeps the delay lines small under the sanitizers.
class ModuleRaceWithBlocks : public ModuleSuite
{
protected:
  std::unique_ptr<Instance> MakeRunning()
  {
    auto instance = MakeInitialized();
    EXPECT_EQ(instance->Setup(kSample64, 8000.0), kResultOk);
    return instance;
  }
};

// The audio thread runs blocks while the main thread runs mainRound (round)
// for at least `rounds` rounds and until the blocks are done.
void RaceBlocks(Instance& instance, int rounds, const std::function<void(int)>& mainRound)
{
  constexpr int kBlocks = 2000;
  std::atomic<bool> audioDone{false};
  std::atomic<bool> mainRunning{false};
  std::thread audio([&] {
    while (!mainRunning)
      std::this_thread::yield();
    const auto in = Sine<double>(kMaxBlock);
    for (int b = 0; b < kBlocks; ++b)
      instance.Run(in);
    audioDone = true;
  });
  mainRunning = true;
  for (int round = 0; round < rounds || !audioDone; ++round)
    mainRound(round);
  audio.join();
}

TEST_F(ModuleRaceWithBlocks, BusesChangeOnlyBetweenBlocks)
{
  auto running = MakeRunning();
  Instance& instance = *running;
  constexpr int kMainRounds = 300;
  SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
  int refused = 0;
  RaceBlocks(instance, kMainRounds, [&](int round) {
    // Active: the host's request is refused, whatever the blocks do.
    SpeakerArrangement* a = round % 2 ? &mono : &stereo;
    if (instance.mProcessor->setBusArrangements(a, 1, a, 1) == kResultFalse)
      ++refused;
    // A host that deactivates, or terminates, with a block still running
    // meets the blocks at the plug-in mutex.
    if (round % 10 == 5)
    {
      instance.mComponent->setActive(0);
      instance.mProcessor->setBusArrangements(&mono, 1, &mono, 1);
      instance.mProcessor->setBusArrangements(&stereo, 1, &stereo, 1);
      instance.mComponent->setActive(1);
    }
    if (round % 50 == 25)
    {
      instance.mComponent->setActive(0);
      instance.mComponent->terminate();
      instance.mComponent->initialize(&instance.mHost);
      instance.mComponent->setActive(1);
    }
  });
  EXPECT_GE(refused, kMainRounds);
}

TEST_F(ModuleRaceWithBlocks, SetUpChangesOnlyWhileInactive)
{
  auto running = MakeRunning();
  Instance& instance = *running;
  constexpr int kMainRounds = 300;
  // Each set-up would reallocate the scratch buffers a running block writes.
  int refused = 0;
  RaceBlocks(instance, kMainRounds, [&](int round) {
    ProcessSetup setup{kRealtime, kSample64, round % 2 ? 16 : 4 * kMaxBlock, round % 2 ? 8000.0 : 11025.0};
    if (instance.mProcessor->setupProcessing(setup) == kResultFalse)
      ++refused;
  });
  EXPECT_GE(refused, kMainRounds);
}

} // namespace
