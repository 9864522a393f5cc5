/*
 * Measures heap use of the reverb by reading the global allocation count just before and just
 * after a block. The later test refuses nothrow allocations to see what the engine plays when its
 * buffers and delay lines get no memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "reverb/DWNReverb.h"
#include "tests/reverb/CountingAllocator.h"
#include "tools/DefaultReverb.h"

namespace {

class Allocation : public testing::Test {
protected:
  void SetUp() override {
    reverb = std::make_unique<DWNReverb>();
  }
  // The refusal applies to the whole process and an ASSERT can leave a test early, so it is lifted
  // here for the tests that follow.
  void TearDown() override { RefuseNothrowAllocations(false); }

  void Tune(int factor = 1) {
    SetUpReverb(*reverb, 48000, reverb->GetMaxBlockSize());
    if (factor != 1) reverb->SetOversampling(factor);
  }

  // Allocations made by one block of the given length.
  long Block(int frames) {
    std::vector<double> block(2 * frames);
    for (int i = 0; i < 2 * frames; ++i) block[i] = std::sin(0.01 * i);
    // Read after the test's own vector exists, so that vector is not counted.
    const long before = AllocationCount();
    reverb->ProcessBlock(block.data(), frames);
    return AllocationCount() - before;
  }

  std::unique_ptr<DWNReverb> reverb;
};

TEST_F(Allocation, ReservedEngineAllocatesInNoBlock) {
  for (int factor : {1, 2}) {
    reverb->SetMaxBlockSize(512);
    Tune(factor);
    for (int frames : {512, 512, 100, 1, 0, 512}) EXPECT_EQ(Block(frames), 0) << factor << " / " << frames;
  }
}

TEST_F(Allocation, BlockAfterTheFirstAllocatesNothingUntilALongerOneArrives) {
  Tune();
  // With no block size reserved, the first block has to make its buffers itself.
  EXPECT_GT(Block(256), 0);
  for (int frames : {256, 100, 256}) EXPECT_EQ(Block(frames), 0) << frames;
  EXPECT_GT(Block(1024), 0);
  for (int frames : {1024, 512}) EXPECT_EQ(Block(frames), 0) << frames;
}

TEST_F(Allocation, LinesWithoutMemoryAreSilentAndStayInside) {
  RefuseNothrowAllocations(true);
  Tune();
  reverb->SetMaxBlockSize(256);  // refused as well: the block stays dry
  for (int i = 0; i < DWNReverb::kNumLines; ++i) ASSERT_FALSE(reverb->GetLine(i).IsAllocated());
  std::vector<double> block(2 * 256, 0.5);
  reverb->ProcessBlock(block.data(), 256);
  for (double v : block) ASSERT_EQ(v, 0.5);

  RefuseNothrowAllocations(false);
  reverb->SetMaxBlockSize(256);
  // The block buffers now exist while the lines still have no memory, so the wet path runs on
  // silent lines.
  RefuseNothrowAllocations(true);
  for (int n = 0; n < 20; ++n) reverb->ProcessBlock(block.data(), 256);
  // Only the dry half and the filters' denormal offsets remain.
  for (size_t i = 0; i < block.size(); ++i) ASSERT_NEAR(block[i], 0.5 * std::pow(0.5, 20), 1e-20) << i;
  for (int i = 0; i < DWNReverb::kNumLines; ++i) EXPECT_EQ(reverb->GetLine(i).GetIndex(), 0);

  RefuseNothrowAllocations(false);
  // Setting the factor again, even unchanged, prepares the engine anew and gives the lines another
  // try at their memory.
  reverb->SetOversampling(1);
  for (int i = 0; i < DWNReverb::kNumLines; ++i) EXPECT_TRUE(reverb->GetLine(i).IsAllocated());
}

}  // namespace
