// The fast form of the network: a run of frames no longer than any active
// line's period goes line by line instead of frame by frame. Within such a
// run no line reads a value written in the same run, so one sweep over the
// lines filters each line's samples of the whole run (two pairs at a time,
// a pair's two lines in two lanes, two frames a step), sums the outputs
// frame by frame and leaves in each position what the new input knows
// without the junction, in - damped wave. The junction of every frame
// follows from the output sums and goes into one history shared by all
// lines, which each line adds back when it reads the position a period
// later; before anything else reads or moves the lines, the history is
// settled into them.
// The sums keep the per-sample path's order but for the junction's, and the
// low absorption section is taken in another form: the rounding differs.
#include <cstddef>

#include "reverb/DWNReverb.h"
#include "reverb/Lanes.h"
#include "reverb/RunSpan.h"
#include "reverb/WideSweep.h"

namespace {

// The shared coefficients in the registers of two pairs.
struct Sections {
  Lanes hb0, ha1, lb0, la1;
};

// Where a pair's samples of frame t sit, up to the next wrap of either line.
struct PairSource {
  RunSpan spanL, spanR;
  const double* pendingL;
  const double* pendingR;
  std::ptrdiff_t offL = 0;
  std::ptrdiff_t offR = 0;

  PairSource(SimpleDelay& l, SimpleDelay& r, int frames, const PendingJunction& pending)
      : spanL(SpanOf(l, frames)), spanR(SpanOf(r, frames)), pendingL(pending.For(l)), pendingR(pending.For(r)) {}

  int Aim(int t, int end) {
    offL = spanL.Offset(t);
    offR = spanR.Offset(t);
    if (t < spanL.n1 && spanL.n1 < end) end = spanL.n1;
    if (t < spanR.n1 && spanR.n1 < end) end = spanR.n1;
    return end;
  }
  double* ToL(int t) const { return spanL.buffer + (offL + t); }
  double* ToR(int t) const { return spanR.buffer + (offR + t); }
  // A sample is what its position holds and the junction of the frame that wrote it.
  Lanes At(int t) const { return Lanes::LoadPair(ToL(t), ToR(t)) + Lanes::LoadPair(pendingL + t, pendingR + t); }
  // Frames t and t + 1 (both before the span's end) as two full loads,
  // transposed: first the pair's samples of frame t, then of frame t + 1.
  void AtTwo(int t, Lanes& first, Lanes& second) const {
    const Lanes l = Lanes::LoadU(ToL(t)) + Lanes::LoadU(pendingL + t);
    const Lanes r = Lanes::LoadU(ToR(t)) + Lanes::LoadU(pendingR + t);
    first = Lanes::Lows(l, r);
    second = Lanes::Highs(l, r);
  }
  // The pair's values of frames t and t + 1, transposed back into two full stores.
  void StoreTwo(int t, Lanes first, Lanes second) const {
    Lanes::Lows(first, second).StoreU(ToL(t));
    Lanes::Highs(first, second).StoreU(ToR(t));
  }
  Lanes Raw(int t) const {
    return Lanes::Load(spanL.At(t), spanR.At(t)) + Lanes::LoadPair(pendingL + t, pendingR + t);
  }
};

// The running histories of one pair, lane 0 the left line.
struct PairHistory {
  Lanes hy1, ly1;

  void Load(const SimpleDelay& l, const SimpleDelay& r) {
    hy1 = Lanes::Load(l.mHighAbsorption.y1, r.mHighAbsorption.y1);
    ly1 = Lanes::Load(l.mLowAbsorption.y1, r.mLowAbsorption.y1);
  }
  // lastIn is the high section's last input, offset included; the low
  // section's is the high section's last output with the offset.
  void Save(SimpleDelay& l, SimpleDelay& r, Lanes lastIn) const {
    lastIn.StorePair(&l.mHighAbsorption.x1, &r.mHighAbsorption.x1);
    hy1.StorePair(&l.mHighAbsorption.y1, &r.mHighAbsorption.y1);
    (hy1 + Lanes::Splat(1e-23)).StorePair(&l.mLowAbsorption.x1, &r.mLowAbsorption.x1);
    ly1.StorePair(&l.mLowAbsorption.y1, &r.mLowAbsorption.y1);
  }
};

// OnePoleFilter::Process, the high section then the low one. The low
// section's b0 x + b1 x1 with b1 = -b0 is b0 (x - x1), and its input x is
// the high section's output plus an offset that x - x1 cancels: it is taken
// as b0 (y - y1) of the high section's outputs, which changes the rounding
// only.
inline Lanes Absorb(const Sections& c, PairHistory& h, Lanes xh) {
  const Lanes yh = c.hb0 * xh + c.ha1 * h.hy1;
  const Lanes yl = c.lb0 * (yh - h.hy1) + c.la1 * h.ly1;
  h.hy1 = yh;
  h.ly1 = yl;
  return yl;
}

// The waves of a pair: the one that arrived before the run, then each
// frame's output, which the next frame takes, damped, from its input.
struct PairWave {
  double* arrivedL;
  double* arrivedR;
  Lanes last;

  PairWave(double& l, double& r) : arrivedL(&l), arrivedR(&r), last(Lanes::Load(l, r)) {}
  // in - damped wave of the frame, with the frame's output taking the wave's place.
  Lanes Pass(Lanes in, Lanes damping, Lanes output) {
    const Lanes x = in - last * damping;
    last = output;
    return x;
  }
  void Save() const { last.StorePair(arrivedL, arrivedR); }
};

// Two pairs side by side, so that their recursions overlap; out gathers
// the output sums of both channels frame by frame, pair after pair.
void FilterTwoPairs(const Sections& sections, const PendingJunction& pending, SimpleDelay* const* left,
                    SimpleDelay* const* right, PairWave* wave, const double* in, double damping, double* out,
                    int frames) {
  const Sections c = sections;
  const Lanes offset = Lanes::Splat(1e-23);
  const Lanes d = Lanes::Splat(damping);
  PairSource a(*left[0], *right[0], frames, pending), b(*left[1], *right[1], frames, pending);
  // The high sections' last inputs, before their positions take new ones.
  const Lanes lastA = a.Raw(frames - 1) + offset, lastB = b.Raw(frames - 1) + offset;
  PairHistory ha, hb;
  ha.Load(*left[0], *right[0]);
  hb.Load(*left[1], *right[1]);
  for (int t = 0; t < frames;) {
    const int end = b.Aim(t, a.Aim(t, frames));
    // Two frames a step, so that each line's samples move as full vectors;
    // the lanes run the same operations in the same order as one frame a step.
    for (; t + 1 < end; t += 2) {
      Lanes a0, a1, b0, b1;
      a.AtTwo(t, a0, a1);
      b.AtTwo(t, b0, b1);
      const Lanes x0 = Lanes::LoadU(in + 2 * t), x1 = Lanes::LoadU(in + 2 * t + 2);
      const Lanes va0 = Absorb(c, ha, a0 + offset);
      const Lanes vb0 = Absorb(c, hb, b0 + offset);
      const Lanes va1 = Absorb(c, ha, a1 + offset);
      const Lanes vb1 = Absorb(c, hb, b1 + offset);
      const Lanes wa0 = wave[0].Pass(x0, d, va0), wa1 = wave[0].Pass(x1, d, va1);
      const Lanes wb0 = wave[1].Pass(x0, d, vb0), wb1 = wave[1].Pass(x1, d, vb1);
      a.StoreTwo(t, wa0, wa1);
      b.StoreTwo(t, wb0, wb1);
      ((Lanes::LoadU(out + 2 * t) + va0) + vb0).StoreU(out + 2 * t);
      ((Lanes::LoadU(out + 2 * t + 2) + va1) + vb1).StoreU(out + 2 * t + 2);
    }
    for (; t < end; ++t) {
      const Lanes x = Lanes::LoadU(in + 2 * t);
      const Lanes va = Absorb(c, ha, a.At(t) + offset);
      const Lanes vb = Absorb(c, hb, b.At(t) + offset);
      wave[0].Pass(x, d, va).StorePair(a.ToL(t), a.ToR(t));
      wave[1].Pass(x, d, vb).StorePair(b.ToL(t), b.ToR(t));
      ((Lanes::LoadU(out + 2 * t) + va) + vb).StoreU(out + 2 * t);
    }
  }
  ha.Save(*left[0], *right[0], lastA);
  hb.Save(*left[1], *right[1], lastB);
  wave[0].Save();
  wave[1].Save();
}

void FilterOnePair(const Sections& sections, const PendingJunction& pending, SimpleDelay& left, SimpleDelay& right,
                   PairWave& wave, const double* in, double damping, double* out, int frames) {
  const Sections c = sections;
  const Lanes offset = Lanes::Splat(1e-23);
  const Lanes d = Lanes::Splat(damping);
  PairSource a(left, right, frames, pending);
  const Lanes lastA = a.Raw(frames - 1) + offset;
  PairHistory ha;
  ha.Load(left, right);
  for (int t = 0; t < frames;) {
    const int end = a.Aim(t, frames);
    for (; t + 1 < end; t += 2) {
      Lanes a0, a1;
      a.AtTwo(t, a0, a1);
      const Lanes va0 = Absorb(c, ha, a0 + offset);
      const Lanes va1 = Absorb(c, ha, a1 + offset);
      const Lanes wa0 = wave.Pass(Lanes::LoadU(in + 2 * t), d, va0);
      a.StoreTwo(t, wa0, wave.Pass(Lanes::LoadU(in + 2 * t + 2), d, va1));
      (Lanes::LoadU(out + 2 * t) + va0).StoreU(out + 2 * t);
      (Lanes::LoadU(out + 2 * t + 2) + va1).StoreU(out + 2 * t + 2);
    }
    for (; t < end; ++t) {
      const Lanes x = Lanes::LoadU(in + 2 * t);
      const Lanes va = Absorb(c, ha, a.At(t) + offset);
      wave.Pass(x, d, va).StorePair(a.ToL(t), a.ToR(t));
      (Lanes::LoadU(out + 2 * t) + va).StoreU(out + 2 * t);
    }
  }
  ha.Save(left, right, lastA);
  wave.Save();
}

}  // namespace

DWNReverb::DWNReverb() : mWideLanes(HasWideLanes()) {}

void DWNReverb::SetWideLanes(bool on) {
  // main thread or between blocks; both sweeps leave the lines and the history alike
  mWideLanes = on && HasWideLanes();
}

int DWNReverb::GetRunLength(int frames) const {
  int run = frames < kMaxRun ? frames : kMaxRun;
  const int modes = GetActiveModesPerGroup();
  if (!mSharedSections || mPendingLength == 0) return 0;
  for (int g = 0; g < kNumGroups; ++g)
    for (int m = 0; m < modes; ++m)
      for (const SimpleDelay* line : {&mLines[GetLeftLine(g, m)], &mLines[GetRightLine(g, m)]}) {
        if (!line->IsPlainDelay()) return 0;
        if (line->GetPeriod() < run) run = line->GetPeriod();
      }
  return run;
}

void DWNReverb::UpdateSharedSections() {
  const OnePoleFilter& high = mLines[0].mHighAbsorption;
  const OnePoleFilter& low = mLines[0].mLowAbsorption;
  mSharedSections = true;
  for (const SimpleDelay& line : mLines) {
    const OnePoleFilter &h = line.mHighAbsorption, &l = line.mLowAbsorption;
    mSharedSections = mSharedSections && h.b0 == high.b0 && h.b1 == 0.0 && h.a1 == high.a1 && l.b0 == low.b0 &&
                      l.b1 == -l.b0 && l.a1 == low.a1;
  }
}

void DWNReverb::ProcessRun(double* block, int frames) {
  // audio thread; frames is at most every active line's period and kMaxRun
  const auto [modes, waves, lines, junctionScale, damping, diffusion] = GetNetworkGains();
  double* const junction = mRunJunction.data();
  double* const out = mRunOut.data();

  // The junction of the run's first frame takes the arrived waves in the
  // per-sample path's order; every later frame takes the output sums of the
  // frame before, damped: the same sum in another order, which changes only
  // the rounding (a few units in the last place of the junction).
  double first = 0;
  for (int v = 0; v < waves; ++v) first = (mIncomingL[v] * damping + first) + mIncomingR[v] * damping;

  SimpleDelay* left[kNumWaves];
  SimpleDelay* right[kNumWaves];
  for (int w = 0; w < waves; ++w) {
    left[w] = &mLines[GetLeftLine(w / modes, w % modes)];
    right[w] = &mLines[GetRightLine(w / modes, w % modes)];
  }

  const OnePoleFilter& high = left[0]->mHighAbsorption;
  const OnePoleFilter& low = left[0]->mLowAbsorption;
  const SharedSections shared{high.b0, high.a1, low.b0, low.a1};
  const Sections sections{Lanes::Splat(high.b0), Lanes::Splat(high.a1), Lanes::Splat(low.b0), Lanes::Splat(low.a1)};
  double* const history = mPendingJunction.Require(PendingEntries());
  const PendingJunction pending{history, mPendingLength, mPendingAt};

  // Every line's outputs of the run; the waves end as the last of them.
  // The wide sweep sums into four lanes a frame, added in pairs once; there
  // are always at least seven pairs.
  int w = 0;
  if (mWideLanes) {
    double* const wide = mRunOutWide.data();
    for (int t = 0; t < 4 * frames; ++t) wide[t] = 0;
    for (; w + 3 < waves; w += 4)
      FilterFourPairsWide(shared, pending, left + w, right + w, &mIncomingL[w], &mIncomingR[w], block, damping, wide,
                          frames);
    for (int t = 0; t < frames; ++t) {
      out[2 * t] = wide[4 * t] + wide[4 * t + 2];
      out[2 * t + 1] = wide[4 * t + 1] + wide[4 * t + 3];
    }
  } else {
    for (int t = 0; t < 2 * frames; ++t) out[t] = 0;
  }
  for (; w + 1 < waves; w += 2) {
    PairWave wave[2] = {{mIncomingL[w], mIncomingR[w]}, {mIncomingL[w + 1], mIncomingR[w + 1]}};
    FilterTwoPairs(sections, pending, left + w, right + w, wave, block, damping, out, frames);
  }
  if (w < waves) {
    PairWave wave(mIncomingL[w], mIncomingR[w]);
    FilterOnePair(sections, pending, *left[w], *right[w], wave, block, damping, out, frames);
  }

  junction[0] = junctionScale * first * diffusion;
  for (int t = 1; t < frames; ++t)
    junction[t] = junctionScale * ((out[2 * t - 2] + out[2 * t - 1]) * damping) * diffusion;
  // The positions keep in - damped wave; the junction waits in the history
  // until the lines read it back.
  for (int t = 0; t < frames; ++t) {
    const int32_t at = mPendingAt + t < mPendingLength ? mPendingAt + t : mPendingAt + t - mPendingLength;
    history[at] = junction[t];
    if (at < kMaxRun) history[at + mPendingLength] = junction[t];
  }
  mPendingAt = mPendingAt + frames < mPendingLength ? mPendingAt + frames : mPendingAt + frames - mPendingLength;
  mPendingModes = modes;
  for (int v = 0; v < waves; ++v) {
    left[v]->SkipTicks(frames);
    right[v]->SkipTicks(frames);
  }

  const Lanes scale = Lanes::Splat(lines);
  for (int t = 0; t < frames; ++t) (Lanes::LoadU(out + 2 * t) / scale).StoreU(block + 2 * t);
  mOutL = block[2 * (frames - 1)];
  mOutR = block[2 * (frames - 1) + 1];
  mWaveIndex = 0;
}

void DWNReverb::SettlePending() {
  // audio thread between runs, or between blocks; no allocation
  if (mPendingModes == 0) return;
  double* const history = mPendingJunction.Require(PendingEntries());
  // Only lines that ran since the last settling hold positions without
  // their junctions; each is still the plain delay the runs left.
  for (int g = 0; g < kNumGroups; ++g)
    for (int m = 0; m < mPendingModes; ++m)
      for (SimpleDelay* line : {&mLines[GetLeftLine(g, m)], &mLines[GetRightLine(g, m)]}) {
        // The next tick reads position index + k, written k - period frames from now.
        const int32_t period = line->GetPeriod();
        double* const samples = line->GetSamples();
        int32_t from = mPendingAt - period;
        if (from < 0) from += mPendingLength;
        for (int32_t k = 0, p = line->GetIndex(); k < period; ++k) {
          samples[p] = samples[p] + history[from + k < mPendingLength ? from + k : from + k - mPendingLength];
          p = p + 1 < period ? p + 1 : 0;
        }
      }
  ClearPendingHistory();
}

void DWNReverb::ClearPendingHistory() {
  // set-up, or the audio thread: no allocation (the history is reserved or empty)
  if (mPendingLength > 0) {
    double* const history = mPendingJunction.Require(PendingEntries());
    for (int32_t i = 0; i < PendingEntries(); ++i) history[i] = 0.0;
  }
  mPendingModes = 0;
}
