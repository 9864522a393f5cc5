#pragma once

// Two doubles handled as one value: an SSE2 vector where the build has SSE2
// (every x86 build here, the 32-bit Windows one included), otherwise two
// plain doubles running the same operations in the same order, so both forms
// round alike.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct Lanes {
#if defined(__SSE2__)
  __m128d v;
  static Lanes Load(double l, double r) { return {_mm_set_pd(r, l)}; }
  static Lanes Splat(double x) { return {_mm_set1_pd(x)}; }
  static Lanes LoadU(const double* p) { return {_mm_loadu_pd(p)}; }
  static Lanes LoadPair(const double* l, const double* r) { return {_mm_loadh_pd(_mm_load_sd(l), r)}; }
  void StoreU(double* p) const { _mm_storeu_pd(p, v); }
  void StorePair(double* l, double* r) const {
    _mm_storel_pd(l, v);
    _mm_storeh_pd(r, v);
  }
  // (a.l, b.l) and (a.r, b.r): the 2 x 2 transpose.
  static Lanes Lows(Lanes a, Lanes b) { return {_mm_unpacklo_pd(a.v, b.v)}; }
  static Lanes Highs(Lanes a, Lanes b) { return {_mm_unpackhi_pd(a.v, b.v)}; }
  friend Lanes operator+(Lanes a, Lanes b) { return {_mm_add_pd(a.v, b.v)}; }
  friend Lanes operator-(Lanes a, Lanes b) { return {_mm_sub_pd(a.v, b.v)}; }
  friend Lanes operator*(Lanes a, Lanes b) { return {_mm_mul_pd(a.v, b.v)}; }
  friend Lanes operator/(Lanes a, Lanes b) { return {_mm_div_pd(a.v, b.v)}; }
  double Left() const { return _mm_cvtsd_f64(v); }
  double Right() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
#else
  double l, r;
  static Lanes Load(double a, double b) { return {a, b}; }
  static Lanes Splat(double x) { return {x, x}; }
  static Lanes LoadU(const double* p) { return {p[0], p[1]}; }
  static Lanes LoadPair(const double* a, const double* b) { return {*a, *b}; }
  void StoreU(double* p) const {
    p[0] = l;
    p[1] = r;
  }
  void StorePair(double* a, double* b) const {
    *a = l;
    *b = r;
  }
  static Lanes Lows(Lanes a, Lanes b) { return {a.l, b.l}; }
  static Lanes Highs(Lanes a, Lanes b) { return {a.r, b.r}; }
  friend Lanes operator+(Lanes a, Lanes b) { return {a.l + b.l, a.r + b.r}; }
  friend Lanes operator-(Lanes a, Lanes b) { return {a.l - b.l, a.r - b.r}; }
  friend Lanes operator*(Lanes a, Lanes b) { return {a.l * b.l, a.r * b.r}; }
  friend Lanes operator/(Lanes a, Lanes b) { return {a.l / b.l, a.r / b.r}; }
  double Left() const { return l; }
  double Right() const { return r; }
#endif
};
