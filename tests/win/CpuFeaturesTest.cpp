/*
 * Runs DetectCpuFeatures against a fake processor, so the decoding is checked for answers this
 * machine may not give. A test sets the globals behind FakeCpuid, calls the detector and looks at
 * the global CpuFeatureFlags, which the fixture clears afterwards. On x86-64 one further test asks
 * the real processor.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "win/CpuFeatures.h"

namespace {

// What the fake processor answers for leaves 0 and 1.
uint32_t gHighestLeaf;
uint32_t gEcx;
uint32_t gEdx;

// The array holds EAX, EBX, ECX and EDX in that order, so the feature bits of leaf 1 go to r[2]
// and r[3].
void FakeCpuid(uint32_t leaf, uint32_t r[4]) {
  r[0] = r[1] = r[2] = r[3] = 0;
  if (leaf == 0) r[0] = gHighestLeaf;
  if (leaf == 1) {
    r[2] = gEcx;
    r[3] = gEdx;
  }
}

class CpuFeatures : public testing::Test {
protected:
  void TearDown() override { CpuFeatureFlags = CpuFeatureRecord{}; }
};

TEST_F(CpuFeatures, EachFlagFollowsItsOwnBit) {
  struct Case { const char* name; bool CpuFeatureRecord::*flag; bool ecx; int bit; };
  const Case cases[] = {
      {"MMX", &CpuFeatureRecord::mMMX, false, 23},     {"FXSR", &CpuFeatureRecord::mFXSR, false, 24},
      {"SSE", &CpuFeatureRecord::mSSE, false, 25},     {"SSE3", &CpuFeatureRecord::mSSE3, true, 0},
      {"SSSE3", &CpuFeatureRecord::mSSSE3, true, 9},   {"SSE4.1", &CpuFeatureRecord::mSSE41, true, 19},
      {"SSE4.2", &CpuFeatureRecord::mSSE42, true, 20},
  };
  for (const Case& c : cases) {
    gHighestLeaf = 1;
    gEcx = c.ecx ? (1u << c.bit) : 0;
    // The bit goes into one register while the other stays zero: for SSE3, gEcx is 1 and gEdx is
    // 0.
    gEdx = c.ecx ? 0 : (1u << c.bit);
    CpuFeatureFlags = CpuFeatureRecord{true, true, true, true, true, true, true};  // stale flags must go
    DetectCpuFeatures(FakeCpuid);
    for (const Case& other : cases) EXPECT_EQ(CpuFeatureFlags.*other.flag, &other == &c) << c.name << " / " << other.name;
  }
}

TEST_F(CpuFeatures, StayClearWithoutLeafOne) {
  // 0 as highest leaf, and a value negative as a signed number.
  for (uint32_t highest : {0u, 0x80000000u}) {
    gHighestLeaf = highest;
    // With all feature bits on, reading leaf 1 despite the highest leaf would show as set flags.
    gEcx = gEdx = 0xffffffffu;
    CpuFeatureFlags.mSSE3 = true;
    DetectCpuFeatures(FakeCpuid);
    const CpuFeatureRecord clear{};
    EXPECT_EQ(std::memcmp(&CpuFeatureFlags, &clear, sizeof clear), 0) << highest;
  }
}

TEST_F(CpuFeatures, RecordLaysOutSevenFlagBytesInOrder) {
  gHighestLeaf = 1;
  gEcx = 1u | (1u << 20);
  gEdx = 1u << 23;
  DetectCpuFeatures(FakeCpuid);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&CpuFeatureFlags);
  // EDX bit 23 is MMX in byte 0, ECX bit 0 is SSE3 in byte 3, ECX bit 20 is SSE4.2 in byte 6.
  const unsigned char expected[7] = {1, 0, 0, 1, 0, 0, 1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
}

#if defined(__x86_64__)
TEST_F(CpuFeatures, FindsTheBaselineOfEveryX86_64Processor) {
  DetectCpuFeatures();
  EXPECT_TRUE(CpuFeatureFlags.mMMX);
  EXPECT_TRUE(CpuFeatureFlags.mFXSR);
  EXPECT_TRUE(CpuFeatureFlags.mSSE);
}
#endif

}  // namespace
