/*
 * Runs second-order sections over interleaved samples, in place. The block calls go through Run,
 * which sends two-channel filters on an SSE3 processor to a kernel that takes one stage across the
 * whole block, and the rest to RunGeneric, which takes each sample through all stages before the
 * next. Histories stay in the filter's states between blocks, in an order that depends on the
 * path. ProcessCascadeChainDF2 overlaps the filters of a suitable chain and otherwise calls
 * ProcessCascadeDF2 on each.
 */
#include "reverb/ProcessCascade.h"

#include "reverb/Lanes.h"
#include "win/CpuFeatures.h"

namespace {

using Dsp::BiquadCoefficients;
using Dsp::Cascade;
using Dsp::CascadeStage;
using Dsp::CascadeState;

// The answer also fixes the layout of the states, so it has to stay the same while a filter's
// histories run on. With three stages the right channel of stage 0 is states[3] in RunGeneric but
// states[1] in Run.
bool TakesStereoPath(const Cascade& filter) { return filter.GetNumChannels() == 2 && CpuFeatureFlags.mSSE3; }

// mX1 and mX2 hold the inner value w of the last two samples, not inputs. The feedback
// coefficients are stored negated, hence the additions.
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
      // The design applies at once, without a glide, and mCurrent is left alone. With no stages
      // the sample passes unchanged.
      for (int k = 0; k < stages; ++k) x = section(stage[k].mTarget, state[ch * stages + k], x);
      data[ch] = static_cast<Sample>(x);
    }
  }
}

void Split(Lanes v, double& left, double& right) {
  left = v.Left();
  right = v.Right();
}

template <typename Sample>
Lanes LoadFrame(const Sample* p) {
  if constexpr (sizeof(Sample) == sizeof(double)) return Lanes::LoadU(reinterpret_cast<const double*>(p));
  return Lanes::Load(p[0], p[1]);
}

// A float frame is rounded here after every stage, since the stereo kernels hand the block on
// through data; RunGeneric rounds once.
template <typename Sample>
void StoreFrame(Sample* p, Lanes y) {
  if constexpr (sizeof(Sample) == sizeof(double)) {
    y.StoreU(reinterpret_cast<double*>(p));
    return;
  }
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
  // Fixed before the loop, because c is the stage's own mCurrent and moves. Each increment comes
  // before its use: going from 1.0 to 2.0 in 4 frames, they get 1.25, 1.5, 1.75 and 2.0.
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
    // The feedback is summed before the input is added, unlike in DirectFormTwo, so the two paths
    // can differ in the last bits.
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
  // Takes the design directly, so this form has no glide and leaves mCurrent as it was.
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
  // Each stage finishes the block before the next starts, because the next reads its output from
  // data.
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

// Both forms share mX1 and mX2, for w in DF2 and for past inputs in DF1, so a filter can't switch
// between the two calls while its histories run on.
void ProcessCascadeDF1(Cascade& filter, uint64_t frames, double* data, int32_t extraStride) {
  Run(filter, frames, data, extraStride, DirectFormOne{}, ProcessCascadeDF1Stereo);
}

void ProcessCascadeDF1Float(Cascade& filter, uint64_t frames, float* data, int32_t extraStride) {
  Run(filter, frames, data, extraStride, DirectFormOne{}, ProcessCascadeDF1FloatStereo);
}

namespace {

// A chain of one-stage, two-channel filters run as a wavefront: in one step
// stage k works on frame s - k, so the chain's recursions overlap instead of
// waiting on each other. Each lane does the operations of its path in the
// same order as stage by stage, so the result is the same to the bit.
template <int Count, bool StereoForm>
void RunChain(Cascade* const* chain, uint64_t frames, double* data) {
  // Histories are worked on in local copies and written back at the end, so every entry of chain
  // has to be a different filter.
  Lanes a1[Count], a2[Count], b0[Count], b1[Count], b2[Count], w1[Count], w2[Count], out[Count];
  for (int k = 0; k < Count; ++k) {
    const CascadeStage& stage = chain[k]->GetStages()[0];
    // The stereo kernel would run on mCurrent, and the caller has made sure that no glide moves it
    // during the block.
    const BiquadCoefficients& c = StereoForm ? stage.mCurrent : stage.mTarget;
    a1[k] = Lanes::Splat(c.mNegA1);
    a2[k] = Lanes::Splat(c.mNegA2);
    b0[k] = Lanes::Splat(c.mB0);
    b1[k] = Lanes::Splat(c.mB1);
    b2[k] = Lanes::Splat(c.mB2);
    // With one stage the two state layouts agree: entry 0 is left, entry 1 right.
    const CascadeState* s = chain[k]->GetStates();
    w1[k] = Lanes::Load(s[0].mX1, s[1].mX1);
    w2[k] = Lanes::Load(s[0].mX2, s[1].mX2);
  }
  const Lanes input = Lanes::Splat(1e-18);
  const Lanes node = Lanes::Splat(1e-25);
  auto tick = [&](int k, Lanes x) {
    Lanes w, y;
    // The grouping repeats StereoDF2 in one branch and DirectFormTwo in the other; regrouping
    // either would break the bit-for-bit match.
    if constexpr (StereoForm) {
      w = ((a2[k] * w2[k] + a1[k] * w1[k]) + (x + input)) + node;
      y = (b2[k] * w2[k] + b1[k] * w1[k]) + b0[k] * w;
    } else {
      w = ((x + a1[k] * w1[k]) + a2[k] * w2[k]) + node;
      y = (b0[k] * w + b1[k] * w1[k]) + b2[k] * w2[k];
    }
    w2[k] = w1[k];
    w1[k] = w;
    return y;
  };
  // Stages from the last down, so that each takes what the one before it
  // gave in the previous step.
  auto step = [&](uint64_t s, bool filling) {
    for (int k = Count - 1; k >= 0; --k) {
      // Skips stages whose frame lies outside the block; s < k is tested first because the
      // unsigned s - k would wrap. With 3 frames and five stages, step 4 runs stages 4, 3 and 2 on
      // frames 0, 1 and 2.
      if (filling && (s < static_cast<uint64_t>(k) || s - k >= frames)) continue;
      const uint64_t f = s - k;
      // Working in place doesn't collide: at step 6 of five stages, stage 4 stores frame 2 while
      // stage 0 loads frame 6.
      out[k] = tick(k, k == 0 ? Lanes::LoadU(data + 2 * f) : out[k - 1]);
      if (k == Count - 1) out[k].StoreU(data + 2 * f);
    }
  };
  // The last frame enters at step frames - 1 and needs Count - 1 more to leave. In the middle loop
  // every stage has a frame, so the range test is dropped; blocks shorter than Count skip that
  // loop.
  const uint64_t steps = frames + Count - 1;
  uint64_t s = 0;
  for (; s < steps && s < Count - 1; ++s) step(s, true);
  for (; s < frames; ++s) step(s, false);
  for (; s < steps; ++s) step(s, true);
  for (int k = 0; k < Count; ++k) {
    CascadeState* st = chain[k]->GetStates();
    Split(w1[k], st[0].mX1, st[1].mX1);
    Split(w2[k], st[0].mX2, st[1].mX2);
  }
}

}  // namespace

void ProcessCascadeChainDF2(Cascade* const* chain, int count, uint64_t frames, double* data) {
  bool wavefront = count == kChainLength && frames > 0;
  // The first filter answers for all: the loop below demands two channels of each, and the
  // processor flag is shared.
  const bool stereo = wavefront && TakesStereoPath(*chain[0]);
  for (int k = 0; wavefront && k < count; ++k) {
    const Cascade& f = *chain[k];
    const CascadeStage& stage = f.GetStages()[0];
    // A glide changes the coefficients frame by frame: that block runs stage by stage.
    wavefront = f.GetNumChannels() == 2 && f.GetNumStages() == 1 &&
                (!stereo || stage.mTarget.mNegA1 == stage.mCurrent.mNegA1);
  }
  if (!wavefront) {
    for (int k = 0; k < count; ++k) ProcessCascadeDF2(*chain[k], frames, data, 0);
    return;
  }
  if (stereo) return RunChain<kChainLength, true>(chain, frames, data);
  RunChain<kChainLength, false>(chain, frames, data);
}
