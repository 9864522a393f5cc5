#include "reverb/WideSweep.h"

#if HALVANE_WIDE_LANES

#include <immintrin.h>

// Only these functions use the wide instructions; everything they call is
// inlined into them, so no copy of a shared inline function is ever built
// with them (which could reach a processor without AVX).
#define WIDE __attribute__((target("avx2,fma")))

namespace {

constexpr double kOffset = 1e-23;

// The eight lines of four pairs in lane order: register 0 holds pairs 0 and
// 1 (left, right, left, right), register 1 pairs 2 and 3.
struct EightLines {
  SimpleDelay* line[8];
  RunSpan span[8];
  const double* pending[8];
  std::ptrdiff_t off[8] = {};

  EightLines(SimpleDelay* const* left, SimpleDelay* const* right, int frames, const PendingJunction& junction) {
    for (int k = 0; k < 8; ++k) {
      line[k] = k % 2 == 0 ? left[k / 2] : right[k / 2];
      span[k] = SpanOf(*line[k], frames);
      pending[k] = junction.For(*line[k]);
    }
  }
  // The end of the stretch from t on in which no line wraps.
  int Aim(int t, int end) {
    for (int k = 0; k < 8; ++k) {
      off[k] = span[k].Offset(t);
      if (t < span[k].n1 && span[k].n1 < end) end = span[k].n1;
    }
    return end;
  }
  double* To(int k, int t) const { return span[k].buffer + (off[k] + t); }
  // A sample is what its position holds and the junction of the frame that wrote it.
  double Raw(int k, int t) const { return span[k].At(t) + pending[k][t]; }
};

struct WideSections {
  __m256d hb0, hb0Offset, ha1, lb0, la1, damping;
};

// A register's running histories and its waves.
struct WideState {
  __m256d hy1, ly1, last;
};

WIDE inline __m256d Halves(const double* a, const double* b) {
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(a)), _mm_loadu_pd(b), 1);
}

WIDE inline __m256d Lanes4(const double* x) { return _mm256_set_pd(x[3], x[2], x[1], x[0]); }

// Frames t and t + 1 of register r's four lines, as two full loads per
// line and one transpose: f0 holds frame t, f1 frame t + 1.
WIDE inline void LoadTwo(const EightLines& s, int r, int t, __m256d& f0, __m256d& f1) {
  const int k = 4 * r;
  const __m256d l = _mm256_add_pd(Halves(s.To(k, t), s.To(k + 2, t)), Halves(s.pending[k] + t, s.pending[k + 2] + t));
  const __m256d rt =
      _mm256_add_pd(Halves(s.To(k + 1, t), s.To(k + 3, t)), Halves(s.pending[k + 1] + t, s.pending[k + 3] + t));
  f0 = _mm256_unpacklo_pd(l, rt);
  f1 = _mm256_unpackhi_pd(l, rt);
}

WIDE inline void StoreTwo(const EightLines& s, int r, int t, __m256d f0, __m256d f1) {
  const int k = 4 * r;
  const __m256d l = _mm256_unpacklo_pd(f0, f1), rt = _mm256_unpackhi_pd(f0, f1);
  _mm_storeu_pd(s.To(k, t), _mm256_castpd256_pd128(l));
  _mm_storeu_pd(s.To(k + 2, t), _mm256_extractf128_pd(l, 1));
  _mm_storeu_pd(s.To(k + 1, t), _mm256_castpd256_pd128(rt));
  _mm_storeu_pd(s.To(k + 3, t), _mm256_extractf128_pd(rt, 1));
}

WIDE inline __m256d LoadOne(const EightLines& s, int r, int t) {
  const int k = 4 * r;
  const double x[4] = {*s.To(k, t) + s.pending[k][t], *s.To(k + 1, t) + s.pending[k + 1][t],
                       *s.To(k + 2, t) + s.pending[k + 2][t], *s.To(k + 3, t) + s.pending[k + 3][t]};
  return Lanes4(x);
}

WIDE inline void StoreOne(const EightLines& s, int r, int t, __m256d v) {
  alignas(32) double x[4];
  _mm256_store_pd(x, v);
  for (int j = 0; j < 4; ++j) *s.To(4 * r + j, t) = x[j];
}

// The high section, then the low one as b0 (y - y1) of the high section's
// outputs (its b1 = -b0 cancels the offset), each recursion one fused step.
WIDE inline __m256d Absorb(const WideSections& c, WideState& h, __m256d sample) {
  const __m256d yh = _mm256_fmadd_pd(c.ha1, h.hy1, _mm256_fmadd_pd(c.hb0, sample, c.hb0Offset));
  const __m256d yl = _mm256_fmadd_pd(c.la1, h.ly1, _mm256_mul_pd(c.lb0, _mm256_sub_pd(yh, h.hy1)));
  h.hy1 = yh;
  h.ly1 = yl;
  return yl;
}

// in - damped wave of the frame, with the frame's output taking the wave's place.
WIDE inline __m256d Pass(const WideSections& c, WideState& h, __m256d in, __m256d output) {
  const __m256d x = _mm256_fnmadd_pd(h.last, c.damping, in);
  h.last = output;
  return x;
}

WIDE inline WideState LoadState(const EightLines& s, int r, const double* arrivedL, const double* arrivedR) {
  double hy[4], ly[4], wave[4];
  for (int j = 0; j < 4; ++j) {
    const SimpleDelay& line = *s.line[4 * r + j];
    hy[j] = line.mHighAbsorption.y1;
    ly[j] = line.mLowAbsorption.y1;
    wave[j] = j % 2 == 0 ? arrivedL[2 * r + j / 2] : arrivedR[2 * r + j / 2];
  }
  return {Lanes4(hy), Lanes4(ly), Lanes4(wave)};
}

// lastIn holds the high sections' last inputs, offset included; the low
// sections' are the high sections' last outputs with the offset.
WIDE inline void SaveState(const EightLines& s, int r, const WideState& h, const double* lastIn, double* arrivedL,
                           double* arrivedR) {
  alignas(32) double hy[4], ly[4], wave[4];
  _mm256_store_pd(hy, h.hy1);
  _mm256_store_pd(ly, h.ly1);
  _mm256_store_pd(wave, h.last);
  for (int j = 0; j < 4; ++j) {
    SimpleDelay& line = *s.line[4 * r + j];
    line.mHighAbsorption.x1 = lastIn[4 * r + j];
    line.mHighAbsorption.y1 = hy[j];
    line.mLowAbsorption.x1 = hy[j] + kOffset;
    line.mLowAbsorption.y1 = ly[j];
    (j % 2 == 0 ? arrivedL : arrivedR)[2 * r + j / 2] = wave[j];
  }
}

}  // namespace

bool HasWideLanes() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  }();
  return has;
}

WIDE void FilterFourPairsWide(const SharedSections& sections, const PendingJunction& pending,
                              SimpleDelay* const* left, SimpleDelay* const* right, double* arrivedL,
                              double* arrivedR, const double* in, double damping, double* out, int frames) {
  // audio thread
  const WideSections c{_mm256_set1_pd(sections.highB0), _mm256_set1_pd(sections.highB0 * kOffset),
                       _mm256_set1_pd(sections.highA1), _mm256_set1_pd(sections.lowB0),
                       _mm256_set1_pd(sections.lowA1),  _mm256_set1_pd(damping)};
  EightLines s(left, right, frames, pending);
  // The high sections' last inputs, before their positions take new ones.
  double lastIn[8];
  for (int k = 0; k < 8; ++k) lastIn[k] = s.Raw(k, frames - 1) + kOffset;
  WideState p = LoadState(s, 0, arrivedL, arrivedR), q = LoadState(s, 1, arrivedL, arrivedR);
  for (int t = 0; t < frames;) {
    const int end = s.Aim(t, frames);
    for (; t + 1 < end; t += 2) {
      __m256d p0, p1, q0, q1;
      LoadTwo(s, 0, t, p0, p1);
      LoadTwo(s, 1, t, q0, q1);
      const __m256d x0 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(in + 2 * t));
      const __m256d x1 = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(in + 2 * t + 2));
      const __m256d vp0 = Absorb(c, p, p0), vq0 = Absorb(c, q, q0);
      const __m256d vp1 = Absorb(c, p, p1), vq1 = Absorb(c, q, q1);
      const __m256d wp0 = Pass(c, p, x0, vp0), wq0 = Pass(c, q, x0, vq0);
      StoreTwo(s, 0, t, wp0, Pass(c, p, x1, vp1));
      StoreTwo(s, 1, t, wq0, Pass(c, q, x1, vq1));
      double* const o = out + 4 * t;
      _mm256_storeu_pd(o, _mm256_add_pd(_mm256_loadu_pd(o), _mm256_add_pd(vp0, vq0)));
      _mm256_storeu_pd(o + 4, _mm256_add_pd(_mm256_loadu_pd(o + 4), _mm256_add_pd(vp1, vq1)));
    }
    for (; t < end; ++t) {
      const __m256d x = _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(in + 2 * t));
      const __m256d vp = Absorb(c, p, LoadOne(s, 0, t)), vq = Absorb(c, q, LoadOne(s, 1, t));
      StoreOne(s, 0, t, Pass(c, p, x, vp));
      StoreOne(s, 1, t, Pass(c, q, x, vq));
      double* const o = out + 4 * t;
      _mm256_storeu_pd(o, _mm256_add_pd(_mm256_loadu_pd(o), _mm256_add_pd(vp, vq)));
    }
  }
  SaveState(s, 0, p, lastIn, arrivedL, arrivedR);
  SaveState(s, 1, q, lastIn, arrivedL, arrivedR);
}

#else

bool HasWideLanes() { return false; }

void FilterFourPairsWide(const SharedSections&, const PendingJunction&, SimpleDelay* const*, SimpleDelay* const*,
                         double*, double*, const double*, double, double*, int) {}

#endif
