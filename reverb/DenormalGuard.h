#pragma once

#include <cstdint>

// Flush-to-zero and denormals-are-zero for the length of one block, restored
// afterwards for the caller. Some sections keep their offsets against
// denormal numbers and still decay into them (a high-pass whose two
// coefficients cancel the offset), and denormal arithmetic costs many times
// the normal kind. On x86 the modes are two bits of the MXCSR; other
// processors here have no such bits and run the block as it is.
#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>

class ScopedFlushDenormals {
public:
  static constexpr uint32_t kFlushToZero = 0x8000;
  static constexpr uint32_t kDenormalsAreZero = 0x0040;

  ScopedFlushDenormals() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushToZero | kDenormalsAreZero); }
  ~ScopedFlushDenormals() { _mm_setcsr(mSaved); }
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
  uint32_t mSaved;
};
#else
class ScopedFlushDenormals {
public:
  ScopedFlushDenormals() = default;
  ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
  ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;
};
#endif
