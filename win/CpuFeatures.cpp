/*
 * Fills the global CpuFeatureFlags from CPUID leaf 1, through a query function the caller can
 * replace. The flags are all false until DetectCpuFeatures has run.
 */
#include "win/CpuFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

CpuFeatureRecord CpuFeatureFlags;

void QueryCpuid(uint32_t leaf, uint32_t registers[4]) {
#if defined(__i386__) || defined(__x86_64__)
  unsigned int a = 0, b = 0, c = 0, d = 0;
  __cpuid_count(leaf, 0, a, b, c, d);
  registers[0] = a;
  registers[1] = b;
  registers[2] = c;
  registers[3] = d;
#else
  (void)leaf;
  registers[0] = registers[1] = registers[2] = registers[3] = 0;
#endif
}

void DetectCpuFeatures(CpuidQuery query) {
  CpuFeatureFlags = CpuFeatureRecord{};
  uint32_t r[4] = {0, 0, 0, 0};
  query(0, r);
  // Leaf 0 returns the highest leaf in eax. Below 1 there is no leaf 1 to ask, as with
  // QueryCpuid's zeros, and the flags stay cleared.
  if (static_cast<int32_t>(r[0]) < 1) return;

  query(1, r);
  const uint32_t ecx = r[2];
  const uint32_t edx = r[3];
  auto bit = [](uint32_t word, int n) { return ((word >> n) & 1u) != 0; };
  CpuFeatureFlags.mMMX = bit(edx, 23);
  CpuFeatureFlags.mFXSR = bit(edx, 24);
  CpuFeatureFlags.mSSE = bit(edx, 25);
  CpuFeatureFlags.mSSE3 = bit(ecx, 0);
  CpuFeatureFlags.mSSSE3 = bit(ecx, 9);
  CpuFeatureFlags.mSSE41 = bit(ecx, 19);
  CpuFeatureFlags.mSSE42 = bit(ecx, 20);
}
