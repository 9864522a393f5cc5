#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "reverb/DWNReverb.h"
#include "tools/DefaultReverb.h"

// Every allocation of the process is counted here; the nothrow forms, which
// the engine uses for its sample memory, can be made to fail.
namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gRefuseNothrow{false};

void* Take(std::size_t size, std::size_t alignment) {
  ++gAllocations;
  if (size == 0) size = 1;
#if defined(_WIN32)
  return _aligned_malloc(size, alignment < alignof(std::max_align_t) ? alignof(std::max_align_t) : alignment);
#else
  void* p = nullptr;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  return posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
#endif
}

void Give(void* p) {
#if defined(_WIN32)
  _aligned_free(p);
#else
  std::free(p);
#endif
}

void* TakeOrThrow(std::size_t size, std::size_t alignment) {
  void* p = Take(size, alignment);
  if (!p) throw std::bad_alloc();
  return p;
}

void* TakeNothrow(std::size_t size, std::size_t alignment) {
  if (gRefuseNothrow) return nullptr;
  return Take(size, alignment);
}
}  // namespace

void* operator new(std::size_t n) { return TakeOrThrow(n, 0); }
void* operator new[](std::size_t n) { return TakeOrThrow(n, 0); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return TakeNothrow(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return TakeNothrow(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return TakeOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return TakeOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return TakeNothrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return TakeNothrow(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Give(p); }

namespace {

class Allocation : public testing::Test {
protected:
  void SetUp() override {
    reverb = std::make_unique<DWNReverb>();
  }
  void TearDown() override { gRefuseNothrow = false; }

  void Tune(int factor = 1) {
    SetUpReverb(*reverb, 48000, reverb->GetMaxBlockSize());
    if (factor != 1) reverb->SetOversampling(factor);
  }

  // Allocations made by one block of the given length.
  long Block(int frames) {
    std::vector<double> block(2 * frames);
    for (int i = 0; i < 2 * frames; ++i) block[i] = std::sin(0.01 * i);
    const long before = gAllocations;
    reverb->ProcessBlock(block.data(), frames);
    return gAllocations - before;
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
  EXPECT_GT(Block(256), 0);
  for (int frames : {256, 100, 256}) EXPECT_EQ(Block(frames), 0) << frames;
  EXPECT_GT(Block(1024), 0);
  for (int frames : {1024, 512}) EXPECT_EQ(Block(frames), 0) << frames;
}

TEST_F(Allocation, LinesWithoutMemoryAreSilentAndStayInside) {
  gRefuseNothrow = true;
  Tune();
  reverb->SetMaxBlockSize(256);  // refused as well: the block stays dry
  for (int i = 0; i < DWNReverb::kNumLines; ++i) ASSERT_FALSE(reverb->GetLine(i).IsAllocated());
  std::vector<double> block(2 * 256, 0.5);
  reverb->ProcessBlock(block.data(), 256);
  for (double v : block) ASSERT_EQ(v, 0.5);

  gRefuseNothrow = false;
  reverb->SetMaxBlockSize(256);
  gRefuseNothrow = true;
  for (int n = 0; n < 20; ++n) reverb->ProcessBlock(block.data(), 256);
  // Only the dry half and the filters' denormal offsets remain.
  for (size_t i = 0; i < block.size(); ++i) ASSERT_NEAR(block[i], 0.5 * std::pow(0.5, 20), 1e-20) << i;
  for (int i = 0; i < DWNReverb::kNumLines; ++i) EXPECT_EQ(reverb->GetLine(i).GetIndex(), 0);

  gRefuseNothrow = false;
  reverb->SetOversampling(1);
  for (int i = 0; i < DWNReverb::kNumLines; ++i) EXPECT_TRUE(reverb->GetLine(i).IsAllocated());
}

}  // namespace
