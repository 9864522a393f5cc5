// The built module raced by a host's threads in orders that hosts use:
// factories asked for and released on several threads, and the buses
// changed while the audio thread runs blocks. Under ThreadSanitizer
// (make tsan) a field shared without the mutex shows; under AddressSanitizer
// (make test-asan) an object used after it was freed.
#include <gtest/gtest.h>

#include <atomic>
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

TEST(ModuleRace, BusesChangeOnlyBetweenBlocks)
{
  Vst3Module module;
  std::string error;
  ASSERT_TRUE(module.Load(HALVANE_VST3_MODULE_FILE, error)) << error;
  Instance instance(module.Factory());
  ASSERT_TRUE(instance.Valid());
  instance.Initialize();
  // A low rate keeps the delay lines small under the sanitizers.
  ASSERT_EQ(instance.Setup(kSample64, 8000.0), kResultOk);

  constexpr int kBlocks = 2000;
  constexpr int kMainRounds = 300;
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

  SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
  int refused = 0;
  mainRunning = true;
  for (int round = 0; round < kMainRounds || !audioDone; ++round)
  {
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
  }
  audio.join();
  EXPECT_GE(refused, kMainRounds);
}

TEST(ModuleRace, SetUpChangesOnlyWhileInactive)
{
  Vst3Module module;
  std::string error;
  ASSERT_TRUE(module.Load(HALVANE_VST3_MODULE_FILE, error)) << error;
  Instance instance(module.Factory());
  ASSERT_TRUE(instance.Valid());
  instance.Initialize();
  ASSERT_EQ(instance.Setup(kSample64, 8000.0), kResultOk);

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

  // Each set-up would reallocate the scratch buffers a running block writes.
  int refused = 0;
  mainRunning = true;
  for (int round = 0; round < 300 || !audioDone; ++round)
  {
    ProcessSetup setup{kRealtime, kSample64, round % 2 ? 16 : 4 * kMaxBlock, round % 2 ? 8000.0 : 11025.0};
    if (instance.mProcessor->setupProcessing(setup) == kResultFalse)
      ++refused;
  }
  audio.join();
  EXPECT_GE(refused, 300);
}

} // namespace
