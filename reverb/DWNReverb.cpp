#include "reverb/DWNReverb.h"

#include <cmath>

#include "reverb/ProcessCascade.h"

namespace {

// Milliseconds per second, stretched so that the channels do not resonate on
// exactly the same lengths.
constexpr double kLeftFactor[DWNReverb::kNumGroups] = {1008, 1008, 1008, 1000, 1000, 1000, 1001};
constexpr double kRightFactor[DWNReverb::kNumGroups] = {1000, 1000, 1000, 1008, 1008, 1008, 1003};
constexpr double kAllPassHz[DWNReverb::kNumAllPass] = {2100, 3400, 5500, 8900, 14400,
                                                       2100, 3400, 5500, 8900, 14400};
constexpr double kHalfSpeedOfSound = 171;

double OnePolePole(float fc, int32_t sampleRate) {
  const float q = fc / static_cast<float>(sampleRate);
  return std::pow(2.718281828459045, q * -6.283185307179586);
}

}  // namespace

int DWNReverb::GetActiveModesPerGroup() const {
  return mModesPerGroup < 1 ? 1 : (mModesPerGroup > kMaxModesPerGroup ? kMaxModesPerGroup : mModesPerGroup);
}

double DWNReverb::GetModeFrequency(int group, int n) const {
  return GetModeFrequency(group, n, mHeight, mWidth, mLength);
}

double DWNReverb::GetModeFrequency(int group, int n, double height, double width, double length) {
  const double h = n / height, w = n / width, l = n / length;
  switch (group) {
    case 0: return h * kHalfSpeedOfSound;
    case 1: return w * kHalfSpeedOfSound;
    case 2: return l * kHalfSpeedOfSound;
    case 3: return std::sqrt(l * l + w * w) * kHalfSpeedOfSound;
    case 4: return std::sqrt(l * l + h * h) * kHalfSpeedOfSound;
    case 5: return std::sqrt(h * h + w * w) * kHalfSpeedOfSound;
    default: return std::sqrt(h * h + (w * w + l * l)) * kHalfSpeedOfSound;
  }
}

double DWNReverb::GetLongestDelayMs(int line) {
  const bool left = line < 30 || (line >= 60 && line < 90) || (line >= 120 && line < 130);
  const int group = line < 60 ? (line % 30) / 10 : (line < 120 ? 3 + (line % 30) / 10 : 6);
  const int m = line % 10;
  // Every mode frequency falls as any dimension grows, so the largest room
  // gives each line its longest delay.
  const double f = GetModeFrequency(group, m + 1, kMaxHeight, kMaxWidth, kMaxLength);
  return (1 / f) * (left ? kLeftFactor[group] : kRightFactor[group]);
}

std::size_t DWNReverb::GetDelayMemoryBytes() const {
  std::size_t bytes = 0;
  for (const SimpleDelay& line : mLines) bytes += static_cast<std::size_t>(line.GetSize()) * sizeof(double);
  return bytes;
}

void DWNReverb::Prepare() {
  // main thread
  // Each buffer holds its line's longest delay and two samples more, so a
  // rebuild inside the ranges never needs more; the samples come from
  // bufferMs rounded as the delays are.
  for (int i = 0; i < kNumLines; ++i) {
    const double spare = mSampleRate > 0 ? 2000.0 / mSampleRate : 0.0;
    mLines[i].Allocate(mSampleRate, GetLongestDelayMs(i) + spare);
  }
  int32_t longest = 0;
  for (const SimpleDelay& line : mLines) longest = line.GetSize() > longest ? line.GetSize() : longest;
  mPendingAt = 0;
  mPendingLength = 0;
  if (longest > 0 && mPendingJunction.Reserve(static_cast<std::size_t>(longest) + 2 * kMaxRun))
    mPendingLength = longest + kMaxRun;
  ClearPendingHistory();
  mWaveIndex = 0;
  for (int s = 0; s < kNumAllPass; ++s) mAllPass[s].Setup(kAllPassHz[s] / mSampleRate, 0.5);
}

void DWNReverb::SetupRoomModes() {
  // between blocks, under the owner's lock
  SettlePending();
  for (int g = 0; g < kNumGroups; ++g)
    for (int m = 0; m < kMaxModesPerGroup; ++m) {
      const double f = GetModeFrequency(g, m + 1);
      mLines[GetLeftLine(g, m)].SetDelayMs((1 / f) * kLeftFactor[g]);
      mLines[GetRightLine(g, m)].SetDelayMs((1 / f) * kRightFactor[g]);
    }
  mIncomingL.fill(0.0);
  mIncomingR.fill(0.0);
  mOutL = 0.0;
  mOutR = 0.0;
}

void DWNReverb::SetHighAbsorption(double x) {
  // between blocks, under the owner's lock
  const float fc = static_cast<float>(15000 - 14000 * x);
  for (SimpleDelay& line : mLines) {
    const double p = OnePolePole(fc, line.GetSampleRate());
    line.mHighAbsorption.b0 = 1 - p;
    line.mHighAbsorption.b1 = 0;
    line.mHighAbsorption.a1 = p;
  }
  UpdateSharedSections();
}

void DWNReverb::SetLowAbsorption(double x) {
  // between blocks, under the owner's lock
  const float fc = static_cast<float>(20 + 380 * x * x);
  for (SimpleDelay& line : mLines) {
    const double p = OnePolePole(fc, line.GetSampleRate());
    line.mLowAbsorption.b0 = 0.5 * (1 + p);
    line.mLowAbsorption.b1 = -0.5 * (1 + p);
    line.mLowAbsorption.a1 = p;
  }
  UpdateSharedSections();
}

void DWNReverb::ProcessWet(double* block, int frames) {
  // audio thread
  if (frames < 0) frames = 0;
  const uint64_t count = static_cast<uint64_t>(frames);
  Dsp::Cascade* pre[5] = {&mAllPass[5], &mAllPass[6], &mAllPass[7], &mAllPass[8], &mAllPass[9]};
  Dsp::Cascade* post[5] = {&mAllPass[0], &mAllPass[1], &mAllPass[2], &mAllPass[3], &mAllPass[4]};
  if (mFastPath) {
    ProcessCascadeChainDF2(pre, 5, count, block);
  } else {
    for (Dsp::Cascade* stage : pre) ProcessCascadeDF2(*stage, count, block, 0);
  }

  mOutL = 0;
  mOutR = 0;
  // Lines that join or leave the runs would read the history out of step.
  if (mPendingModes != 0 && (!mFastPath || mPendingModes != GetActiveModesPerGroup())) SettlePending();
  for (int i = 0; i < frames;) {
    const int left = frames - i;
    const int run = mFastPath ? GetRunLength(left) : 0;
    if (run > 0) {
      ProcessRun(block + 2 * i, run);
      i += run;
    } else {
      SettlePending();
      const int n = left < kMaxRun ? left : kMaxRun;
      ProcessFrames(block + 2 * i, n);
      i += n;
    }
  }

  if (mFastPath) {
    ProcessCascadeChainDF2(post, 5, count, block);
  } else {
    for (Dsp::Cascade* stage : post) ProcessCascadeDF2(*stage, count, block, 0);
  }
  ApplyStereoWidth(frames, block);

  // A state that overflowed (or took a non-finite value some other way)
  // would stay so for good: clear it and let the block pass as silence.
  if (!IsNetworkFinite(block, frames)) {
    ClearNetwork();
    for (int i = 0; i < 2 * frames; ++i) block[i] = 0.0;
    mSilenceBlock = true;
  }
}

DWNReverb::NetworkGains DWNReverb::GetNetworkGains() const {
  const int modes = GetActiveModesPerGroup();
  const double lines = modes * 7.0;
  return {modes, kNumGroups * modes, lines, 2 / (lines * 2), mDampingGain, mDiffusionGain};
}

void DWNReverb::ProcessFrames(double* block, int frames) {
  // audio thread
  const auto [modes, waves, lines, junctionScale, damping, diffusion] = GetNetworkGains();

  // Each frame's samples are read before they are overwritten, so the
  // network runs on the interleaved block itself.
  for (int i = 0; i < frames; ++i) {
    double* frame = block + 2 * i;
    double sum = 0;
    for (int j = 0; j < waves; ++j) {
      mIncomingL[j] = mIncomingL[j] * damping;
      mIncomingR[j] = mIncomingR[j] * damping;
      sum = (mIncomingL[j] + sum) + mIncomingR[j];
    }
    // The junction sees only the waves of the frame's start.
    const double junction = junctionScale * sum * diffusion;
    const double inL = frame[0];
    const double inR = frame[1];
    double outL = 0;
    double outR = 0;
    int w = 0;
    for (int g = 0; g < kNumGroups; ++g) {
      SimpleDelay* left = &mLines[kLeftBase[g]];
      SimpleDelay* right = &mLines[kRightBase[g]];
      for (int m = 0; m < modes; ++m, ++w) {
        const double vL = left[m].Tick(inL - mIncomingL[w] + junction);
        const double vR = right[m].Tick(inR - mIncomingR[w] + junction);
        mIncomingL[w] = vL;
        mIncomingR[w] = vR;
        outL += vL;
        outR += vR;
      }
    }
    mOutL = outL / lines;
    mOutR = outR / lines;
    frame[0] = mOutL;
    frame[1] = mOutR;
    mWaveIndex = 0;
  }
}

bool DWNReverb::IsNetworkFinite(const double* block, int frames) const {
  // One sum: any infinity or NaN among the terms makes it non-finite (and so
  // does an overflow of the sum itself, at values past all use).
  double sum = mOutL + mOutR;
  for (int i = 0; i < 2 * frames; ++i) sum += block[i];
  for (const SimpleDelay& line : mLines)
    sum += ((line.mHighAbsorption.x1 + line.mHighAbsorption.y1) + line.mLowAbsorption.x1) + line.mLowAbsorption.y1;
  for (int w = 0; w < kNumWaves; ++w) sum += mIncomingL[w] + mIncomingR[w];
  for (const auto& stage : mAllPass)
    for (int ch = 0; ch < 2; ++ch) sum += stage.GetStates()[ch].mX1 + stage.GetStates()[ch].mX2;
  return std::isfinite(sum);
}

void DWNReverb::ClearNetwork() {
  // audio thread, after a fault; the lines keep their positions and delays
  for (SimpleDelay& line : mLines) {
    line.Silence();
    line.mHighAbsorption.x1 = line.mHighAbsorption.y1 = 0.0;
    line.mLowAbsorption.x1 = line.mLowAbsorption.y1 = 0.0;
  }
  ClearPendingHistory();
  mIncomingL.fill(0.0);
  mIncomingR.fill(0.0);
  mOutL = 0.0;
  mOutR = 0.0;
  for (auto& stage : mAllPass)
    for (int ch = 0; ch < 2; ++ch) stage.GetStates()[ch] = Dsp::CascadeState{};
}

void DWNReverb::ApplyStereoWidth(int frames, double* block) {
  // audio thread
  const double g = mStereoWidth;
  for (int i = 0; i < frames; ++i) {
    double* frame = block + 2 * i;
    const double l = frame[0];
    const double r = frame[1];
    double mid = (l + r) * 0.5;
    double side = (l + (-r)) * 0.5;
    if (g > 1.0) {
      mid = mid * (1 / g);
      side = side * g;
    } else {
      side = side * g;
    }
    frame[0] = mid + side;
    frame[1] = mid + (-side);
  }
}
