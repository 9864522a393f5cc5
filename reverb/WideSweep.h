#pragma once

// The fast path's line sweep four lanes wide: AVX2 with fused multiply-adds,
// built into the x86-64 modules beside the two-lane SSE2 sweep and taken only
// where the processor (and the system, for the wide registers) has both.
#include "reverb/RunSpan.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HALVANE_WIDE_LANES 1
#else
#define HALVANE_WIDE_LANES 0
#endif

// Whether this processor can take the wide sweep; false in builds without it.
bool HasWideLanes();

// Four pairs of lines (left[p], right[p]) through one run of frames: both
// absorption sections, the positions left holding in - damped wave, and the
// pairs' waves (arrivedL[p], arrivedR[p]) ending as the run's last outputs.
// out takes four sums per frame (left, right, left, right), pairs 0 and 2 in
// the first two, 1 and 3 in the others; the caller adds the halves. The
// fused operations round differently from the two-lane sweep, far below the
// junction's own differences.
void FilterFourPairsWide(const SharedSections& sections, const PendingJunction& pending, SimpleDelay* const* left,
                         SimpleDelay* const* right, double* arrivedL, double* arrivedR, const double* in,
                         double damping, double* out, int frames);
