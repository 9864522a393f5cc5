#pragma once

#include <cstdint>

#include "reverb/SampleMemory.h"
#include "sdk/dsp/ChebyIILowPass.h"

// Block processing on interleaved frames: keeps a dry copy, lets the derived
// effect turn the block into its wet signal, and mixes the two.
class AudioProcessor {
public:
  AudioProcessor() = default;
  AudioProcessor(const AudioProcessor&) = delete;
  AudioProcessor& operator=(const AudioProcessor&) = delete;

  // Main thread, set-up: may allocate. The only caller of Prepare.
  virtual void SetOversampling(int factor);
  virtual void SetMix(double mix);
  // Main thread: pass-through and then the design for the stored factor;
  // neither prepares the effect nor clears the filters' history.
  virtual void ResetFilters();
  // Takes effect in the effect at its next Prepare.
  virtual void SetSampleRate(int rate);
  virtual void SetChannels(int channels);
  virtual void ProcessWet(double* block, int frames) = 0;
  virtual void Prepare() = 0;

  // Main thread, set-up: reserves the scratch for blocks of up to frames
  // frames, so that ProcessBlock allocates only if a longer block arrives.
  void SetMaxBlockSize(int frames);

  // Audio thread: in place, frames frames of GetChannels() samples each.
  // Runs with denormal numbers flushed to zero; a non-finite input sample
  // counts as silence.
  void ProcessBlock(double* block, int frames);

  int GetSampleRate() const { return mSampleRate; }
  int GetOversampling() const { return mOversampling; }
  double GetChannels() const { return mChannels; }
  double GetMix() const { return mMix; }
  int GetMaxBlockSize() const { return mMaxBlockFrames; }

protected:
  ~AudioProcessor() = default;

  int32_t mSampleRate = 44100;
  int32_t mOversampling = 1;
  double mChannels = 2.0;
  double mMix = 1.0;
  Dsp::ChebyIILowPass<6, 2> mUpsampleFilter;
  Dsp::ChebyIILowPass<6, 2> mDownsampleFilter;
  // Set by the effect in ProcessWet when it had to clear a non-finite state:
  // the block then leaves as silence.
  bool mSilenceBlock = false;

private:
  void DesignAntiAlias();
  void ReserveScratch();
  void ProcessOversampled(double* block, int frames);

  int mMaxBlockFrames = 0;
  SampleArray mDry;
  SampleArray mUp;
};
