/*
 * Replaces the global operator new and delete so that tests can count allocations and make them
 * fail. The throwing and nothrow forms meet in Take, which counts the request and can fail a
 * chosen one; the delete forms end in Give. The switches are shared by the whole process, so a
 * test that sets one has to put it back.
 */
#include "tests/reverb/CountingAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gRefuseNothrow{false};
// Requests that may still succeed before one fails; a negative value means that none is armed.
std::atomic<long> gFailCountdown{-1};
std::atomic<bool> gArmedFailed{false};

void* Take(std::size_t size, std::size_t alignment) {
  ++gAllocations;
  // fetch_sub returns the old value. Armed with 2, two requests succeed while the counter goes to
  // 0, the third finds 0 and fails, and the counter is left at -1, which disarms it.
  if (gFailCountdown.load(std::memory_order_relaxed) >= 0 && gFailCountdown.fetch_sub(1) == 0) {
    gArmedFailed = true;
    return nullptr;
  }
  // malloc may return null for zero bytes, which would look like a failure, while operator new
  // must return a usable pointer.
  if (size == 0) size = 1;
#if defined(_WIN32)
  // Used for ordinary alignments too, because Give cannot tell how a block was made and
  // _aligned_free must not get memory from malloc.
  return _aligned_malloc(size, alignment < alignof(std::max_align_t) ? alignof(std::max_align_t) : alignment);
#else
  void* p = nullptr;
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
  // Memory from posix_memalign is released with free, just like that from malloc, so Give needs no
  // distinction.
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
  // Refused before Take, so these requests are neither counted nor taken off the countdown.
  if (gRefuseNothrow) return nullptr;
  return Take(size, alignment);
}
}  // namespace

// Alignment 0 asks for the default one; Take raises it or goes straight to malloc.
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

long AllocationCount() { return gAllocations; }

void RefuseNothrowAllocations(bool refuse) { gRefuseNothrow = refuse; }

void FailOneAllocationAfter(long n) {
  // Cleared before arming, so a failure from an earlier run is not reported for this one.
  gArmedFailed = false;
  gFailCountdown = n < 0 ? -1 : n;
}

bool ArmedAllocationFailed() { return gArmedFailed; }
