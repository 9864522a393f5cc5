/*
 * Runs an interleaved block through a derived effect: the input is kept as a dry copy, ProcessWet
 * rewrites the block in place, and mMix blends the two. With two channels and a factor of two or
 * more, the same steps run at the higher rate between two low-pass filters. The main-thread
 * setters design the filters and reserve the scratch beforehand. Channels and sample rate only get
 * stored, so set them before SetOversampling and SetMaxBlockSize, which work from them.
 */
#include "reverb/AudioProcessor.h"

#include <cmath>

#include "reverb/DenormalGuard.h"
#include "reverb/ProcessCascade.h"

namespace {

// A NaN or an infinity would stay in every recursion it reached for good,
// and in the dry path too: such a sample enters as silence.
void SilenceNonFinite(double* samples, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isfinite(samples[i])) samples[i] = 0.0;
}

}  // namespace

void AudioProcessor::SetOversampling(int factor) {
  // main thread
  mOversampling = factor < 1 ? 1 : factor;
  DesignAntiAlias();
  // The factor is stored by now, so the effect can read it while preparing.
  Prepare();
  ReserveScratch();
}

void AudioProcessor::SetMix(double mix) { mMix = mix; }

void AudioProcessor::ResetFilters() {
  // main thread
  mUpsampleFilter.SetPassThrough();
  mDownsampleFilter.SetPassThrough();
  DesignAntiAlias();
}

void AudioProcessor::SetSampleRate(int rate) { mSampleRate = rate; }

void AudioProcessor::SetChannels(int channels) { mChannels = channels; }

void AudioProcessor::SetMaxBlockSize(int frames) {
  // main thread
  mMaxBlockFrames = frames < 0 ? 0 : frames;
  ReserveScratch();
}

// The sample rate cancels out, leaving 0.5 / factor: at 44100 Hz and factor 2, 22050 / 88200 =
// 0.25.
void AudioProcessor::DesignAntiAlias() {
  // The stop band starts at the original rate's Nyquist frequency.
  const double cutoff = (mSampleRate * 0.5) / (mOversampling * mSampleRate);
  mUpsampleFilter.Setup(6, 1.0, cutoff, 9.0);
  mDownsampleFilter.Setup(6, 1.0, cutoff, 9.0);
}

void AudioProcessor::ReserveScratch() {
  const int k = static_cast<int>(mChannels);
  if (mMaxBlockFrames == 0 || k < 1) return;
  const std::size_t samples = static_cast<std::size_t>(mMaxBlockFrames) * static_cast<std::size_t>(k);
  if (mOversampling < 2) {
    mDry.Reserve(samples);
  } else {
    // 512 stereo frames at factor 4 need 4096 samples in each buffer. Other channel counts take
    // the plain path and need less.
    mDry.Reserve(samples * static_cast<std::size_t>(mOversampling));
    mUp.Reserve(samples * static_cast<std::size_t>(mOversampling));
  }
}

void AudioProcessor::ProcessBlock(double* block, int frames) {
  // audio thread
  const ScopedFlushDenormals flush;
  if (frames < 0) frames = 0;
  // Cleared for each block, so one silenced block does not mute the next.
  mSilenceBlock = false;
  // The anti-alias filters are two-channel; other counts take the plain path.
  if (mOversampling >= 2 && static_cast<int>(mChannels) == 2) return ProcessOversampled(block, frames);

  const int k = static_cast<int>(mChannels);
  const std::size_t n = k > 0 ? static_cast<std::size_t>(frames) * static_cast<std::size_t>(k) : 0;
  SilenceNonFinite(block, n);
  double* dry = mDry.Require(n);
  if (!dry && n != 0) return;  // out of memory: the block passes dry
  for (std::size_t i = 0; i < n; ++i) dry[i] = block[i];

  ProcessWet(block, frames);
  if (mSilenceBlock) {
    for (std::size_t i = 0; i < n; ++i) block[i] = 0.0;
    return;
  }

  if (frames != 0) {
    const double wet = mMix;
    const double keep = 1.0 - mMix;
    for (std::size_t i = 0; i < n; ++i) block[i] = dry[i] * keep + block[i] * wet;
  }
}

void AudioProcessor::ProcessOversampled(double* block, int frames) {
  const int factor = mOversampling;
  const std::size_t m = static_cast<std::size_t>(frames) * static_cast<std::size_t>(factor);
  double* up = mUp.Require(m * 2);
  double* dry = mDry.Require(m * 2);
  if ((!up || !dry) && m != 0) return;
  SilenceNonFinite(block, static_cast<std::size_t>(frames) * 2);

  // Repeats each frame factor times, so at factor 2 frames A B become A A B B; the low-pass then
  // smooths the steps.
  for (std::size_t i = 0, j = 0; i < static_cast<std::size_t>(frames); ++i)
    for (int r = 0; r < factor; ++r, ++j) {
      up[2 * j] = block[2 * i];
      up[2 * j + 1] = block[2 * i + 1];
    }
  ProcessCascadeDF2(mUpsampleFilter, m, up, 0);
  // Copied after the filter, so dry and wet carry the same filter delay when they are mixed.
  for (std::size_t i = 0; i < m * 2; ++i) dry[i] = up[i];

  ProcessWet(up, static_cast<int>(m));
  if (mSilenceBlock) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * 2; ++i) block[i] = 0.0;
    return;
  }

  if (m != 0) {
    const double wet = mMix;
    const double keep = 1.0 - mMix;
    for (std::size_t i = 0; i < m * 2; ++i) up[i] = dry[i] * keep + up[i] * wet;
  }
  // Filtering must come before frames are dropped, or content above the original Nyquist frequency
  // would fold back.
  ProcessCascadeDF2(mDownsampleFilter, m, up, 0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(frames); ++i) {
    // Keeps the first of every factor frames: at factor 4, output frame 3 is frame 12 of up.
    block[2 * i] = up[2 * i * factor];
    block[2 * i + 1] = up[2 * i * factor + 1];
  }
}
