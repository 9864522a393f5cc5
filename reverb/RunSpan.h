#pragma once

// Where the fast path finds a line's samples of one run: the buffer's
// positions, and the junctions still waiting in the shared history.
#include <cstddef>
#include <cstdint>

#include "reverb/SimpleDelay.h"

// Positions of the next frames ticks of a plain delay: frame t sits at
// buffer[index + t] for t < n1 and at buffer[t - n1] from there on, past
// the period's end.
struct RunSpan {
  double* buffer;
  int32_t index;
  int n1;

  std::ptrdiff_t Offset(int t) const { return t < n1 ? index : -static_cast<std::ptrdiff_t>(n1); }
  double& At(int t) const { return buffer[Offset(t) + t]; }
};

inline RunSpan SpanOf(SimpleDelay& line, int frames) {
  const int32_t toEnd = line.GetCountdown() + 1;
  return {line.GetSamples(), line.GetIndex(), frames < toEnd ? frames : toEnd};
}

// The junctions of the last frames, one per frame, kept once for all lines
// instead of being added to every line's position: a line's sample of frame
// t is what its position holds plus the junction of frame t - period. The
// first kMaxRun entries repeat past the end, so a run's entries are
// contiguous.
struct PendingJunction {
  const double* data;
  int32_t length;
  int32_t at;  // entry of the run's first frame

  const double* For(const SimpleDelay& line) const {
    const int32_t from = at - line.GetPeriod();
    return data + (from < 0 ? from + length : from);
  }
};

// The coefficients every line holds as the absorption setters leave them:
// the same for all lines, b1 = 0 in the high section and b1 = -b0 in the
// low one.
struct SharedSections {
  double highB0, highA1, lowB0, lowA1;
};
