#pragma once

#include <cstdint>

// Processor features reported by CPUID leaf 1, one byte each. Written once
// while a Windows module loads, read afterwards from the audio thread.
struct CpuFeatureRecord {
  bool mMMX = false;    // EDX bit 23
  bool mFXSR = false;   // EDX bit 24
  bool mSSE = false;    // EDX bit 25
  bool mSSE3 = false;   // ECX bit 0
  bool mSSSE3 = false;  // ECX bit 9
  bool mSSE41 = false;  // ECX bit 19
  bool mSSE42 = false;  // ECX bit 20
};
static_assert(sizeof(CpuFeatureRecord) == 7);

extern CpuFeatureRecord CpuFeatureFlags;

// Registers of one CPUID call: eax, ebx, ecx, edx.
using CpuidQuery = void (*)(uint32_t leaf, uint32_t registers[4]);

// The processor's own CPUID; all registers 0 where there is none.
void QueryCpuid(uint32_t leaf, uint32_t registers[4]);

// Load time, before any plug-in object exists.
void DetectCpuFeatures(CpuidQuery query = QueryCpuid);
