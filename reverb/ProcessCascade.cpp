#include "reverb/ProcessCascade.h"

#include "win/CpuFeatures.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Dsp::BiquadCoefficients;
using Dsp::Cascade;
using Dsp::CascadeStage;
using Dsp::CascadeState;

bool TakesStereoPath(const Cascade& filter) { return filter.GetNumChannels() == 2 && CpuFeatureFlags.mSSE3; }

struct DirectFormTwo {
  double operator()(const BiquadCoefficients& c, CascadeState& s, double x) const {
    const double w = ((x + c.mNegA1 * s.mX1) + c.mNegA2 * s.mX2) + 1e-25;
    const double y = (c.mB0 * w + c.mB1 * s.mX1) + c.mB2 * s.mX2;
    s.mX2 = s.mX1;
    s.mX1 = w;
    return y;
  }
};

struct DirectFormOne {
  double operator()(const BiquadCoefficients& c, CascadeState& s, double x) const {
    const double y = c.mNegA2 * s.mY2 + (c.mNegA1 * s.mY1 + (c.mB2 * s.mX2 + (c.mB1 * s.mX1 + c.mB0 * x)));
    s.mX2 = s.mX1;
    s.mX1 = x;
    s.mY2 = s.mY1;
    s.mY1 = y;
    return y;
  }
};

// Frame by frame, channel by channel; the value stays in double from stage
// to stage and is rounded to the sample type once.
template <typename Sample, typename Section>
void RunGeneric(Cascade& filter, uint64_t frames, Sample* data, int32_t extraStride, Section section) {
  const int nc = filter.GetNumChannels();
  const int stages = filter.GetNumStages();
  if (frames == 0 || nc == 0) return;
  const CascadeStage* stage = filter.GetStages();
  CascadeState* state = filter.GetStates();
  const int64_t step = nc + extraStride;
  for (uint64_t f = 0; f < frames; ++f, data += step) {
    for (int ch = 0; ch < nc; ++ch) {
      double x = data[ch];
      for (int k = 0; k < stages; ++k) x = section(stage[k].mTarget, state[ch * stages + k], x);
      data[ch] = static_cast<Sample>(x);
    }
  }
}

// Both channels of a frame as two lanes. Without SSE2 the same operations
// run lane by lane, in the same order.
struct Lanes {
#if defined(__SSE2__)
  __m128d v;
  static Lanes Load(double l, double r) { return {_mm_set_pd(r, l)}; }
  static Lanes Splat(double x) { return {_mm_set1_pd(x)}; }
  friend Lanes operator+(Lanes a, Lanes b) { return {_mm_add_pd(a.v, b.v)}; }
  friend Lanes operator*(Lanes a, Lanes b) { return {_mm_mul_pd(a.v, b.v)}; }
  double Left() const { return _mm_cvtsd_f64(v); }
  double Right() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
#else
  double l, r;
  static Lanes Load(double a, double b) { return {a, b}; }
  static Lanes Splat(double x) { return {x, x}; }
  friend Lanes operator+(Lanes a, Lanes b) { return {a.l + b.l, a.r + b.r}; }
  friend Lanes operator*(Lanes a, Lanes b) { return {a.l * b.l, a.r * b.r}; }
  double Left() const { return l; }
  double Right() const { return r; }
#endif
};

void Split(Lanes v, double& left, double& right) {
  left = v.Left();
  right = v.Right();
}

template <typename Sample>
Lanes LoadFrame(const Sample* p) {
#if defined(__SSE2__)
  if constexpr (sizeof(Sample) == sizeof(double)) return {_mm_loadu_pd(reinterpret_cast<const double*>(p))};
#endif
  return Lanes::Load(p[0], p[1]);
}

template <typename Sample>
void StoreFrame(Sample* p, Lanes y) {
#if defined(__SSE2__)
  if constexpr (sizeof(Sample) == sizeof(double)) {
    _mm_storeu_pd(reinterpret_cast<double*>(p), y.v);
    return;
  }
#endif
  p[0] = static_cast<Sample>(y.Left());
  p[1] = static_cast<Sample>(y.Right());
}

template <typename Sample>
void StereoDF2(CascadeStage& stage, CascadeState& left, CascadeState& right, Sample* data, uint64_t frames,
               int32_t extraStride) {
  if (frames == 0) return;
  const BiquadCoefficients& t = stage.mTarget;
  BiquadCoefficients& c = stage.mCurrent;
  const double step = 1.0 / static_cast<double>(frames);
  const BiquadCoefficients inc{(t.mNegA1 - c.mNegA1) * step, (t.mNegA2 - c.mNegA2) * step, (t.mB0 - c.mB0) * step,
                               (t.mB1 - c.mB1) * step, (t.mB2 - c.mB2) * step};
  Lanes w1 = Lanes::Load(left.mX1, right.mX1);
  Lanes w2 = Lanes::Load(left.mX2, right.mX2);
  const Lanes input = Lanes::Splat(1e-18);
  const Lanes node = Lanes::Splat(1e-25);
  const int64_t advance = 2 + extraStride;
  for (uint64_t f = 0; f < frames; ++f, data += advance) {
    // The glide follows the first coefficient alone; NaN keeps it going.
    if (!(t.mNegA1 == c.mNegA1)) {
      c.mNegA1 += inc.mNegA1;
      c.mNegA2 += inc.mNegA2;
      c.mB0 += inc.mB0;
      c.mB1 += inc.mB1;
      c.mB2 += inc.mB2;
    }
    const Lanes a1 = Lanes::Splat(c.mNegA1), a2 = Lanes::Splat(c.mNegA2);
    const Lanes b0 = Lanes::Splat(c.mB0), b1 = Lanes::Splat(c.mB1), b2 = Lanes::Splat(c.mB2);
    const Lanes x = LoadFrame(data);
    const Lanes w = ((a2 * w2 + a1 * w1) + (x + input)) + node;
    const Lanes y = (b2 * w2 + b1 * w1) + b0 * w;
    w2 = w1;
    w1 = w;
    StoreFrame(data, y);
  }
  Split(w1, left.mX1, right.mX1);
  Split(w2, left.mX2, right.mX2);
}

template <typename Sample>
void StereoDF1(CascadeStage& stage, CascadeState& left, CascadeState& right, Sample* data, uint64_t frames,
               int32_t extraStride) {
  if (frames == 0) return;
  const BiquadCoefficients& c = stage.mTarget;
  const Lanes a1 = Lanes::Splat(c.mNegA1), a2 = Lanes::Splat(c.mNegA2);
  const Lanes b0 = Lanes::Splat(c.mB0), b1 = Lanes::Splat(c.mB1), b2 = Lanes::Splat(c.mB2);
  const Lanes offset = Lanes::Splat(1e-25);
  Lanes x1 = Lanes::Load(left.mX1, right.mX1), x2 = Lanes::Load(left.mX2, right.mX2);
  Lanes y1 = Lanes::Load(left.mY1, right.mY1), y2 = Lanes::Load(left.mY2, right.mY2);
  const int64_t advance = 2 + extraStride;
  for (uint64_t f = 0; f < frames; ++f, data += advance) {
    const Lanes x = LoadFrame(data);
    const Lanes y = (a2 * y2 + (a1 * y1 + (b2 * x2 + (b1 * x1 + b0 * x)))) + offset;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    StoreFrame(data, y);
  }
  Split(x1, left.mX1, right.mX1);
  Split(x2, left.mX2, right.mX2);
  Split(y1, left.mY1, right.mY1);
  Split(y2, left.mY2, right.mY2);
}

}  // namespace

void ProcessCascadeDF2Stereo(CascadeStage& stage, CascadeState& left, CascadeState& right, double* data,
                             uint64_t frames, int32_t extraStride) {
  StereoDF2(stage, left, right, data, frames, extraStride);
}

void ProcessCascadeDF2FloatStereo(CascadeStage& stage, CascadeState& left, CascadeState& right, float* data,
                                  uint64_t frames, int32_t extraStride) {
  StereoDF2(stage, left, right, data, frames, extraStride);
}

void ProcessCascadeDF1Stereo(CascadeStage& stage, CascadeState& left, CascadeState& right, double* data,
                             uint64_t frames, int32_t extraStride) {
  StereoDF1(stage, left, right, data, frames, extraStride);
}

void ProcessCascadeDF1FloatStereo(CascadeStage& stage, CascadeState& left, CascadeState& right, float* data,
                                  uint64_t frames, int32_t extraStride) {
  StereoDF1(stage, left, right, data, frames, extraStride);
}

namespace {

// The vector path keeps the histories stage by stage, both channels together.
template <typename Sample, typename Section, typename StereoStage>
void Run(Cascade& filter, uint64_t frames, Sample* data, int32_t extraStride, Section section, StereoStage stereo) {
  if (!TakesStereoPath(filter)) return RunGeneric(filter, frames, data, extraStride, section);
  CascadeStage* stages = filter.GetStages();
  CascadeState* states = filter.GetStates();
  for (int k = 0; k < filter.GetNumStages(); ++k)
    stereo(stages[k], states[2 * k], states[2 * k + 1], data, frames, extraStride);
}

}  // namespace

void ProcessCascadeDF2(Cascade& filter, uint64_t frames, double* data, int32_t extraStride) {
  Run(filter, frames, data, extraStride, DirectFormTwo{}, ProcessCascadeDF2Stereo);
}

void ProcessCascadeDF2Float(Cascade& filter, uint64_t frames, float* data, int32_t extraStride) {
  Run(filter, frames, data, extraStride, DirectFormTwo{}, ProcessCascadeDF2FloatStereo);
}

void ProcessCascadeDF1(Cascade& filter, uint64_t frames, double* data, int32_t extraStride) {
  Run(filter, frames, data, extraStride, DirectFormOne{}, ProcessCascadeDF1Stereo);
}

void ProcessCascadeDF1Float(Cascade& filter, uint64_t frames, float* data, int32_t extraStride) {
  Run(filter, frames, data, extraStride, DirectFormOne{}, ProcessCascadeDF1FloatStereo);
}
