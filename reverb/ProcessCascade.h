#pragma once

#include <cstdint>

#include "sdk/dsp/Cascade.h"

// Run interleaved samples in place through every channel and stage of a
// filter. Frame f of channel ch sits at f * (channels + extraStride) + ch.
// Two-channel filters take the vector path when the processor reports SSE3;
// that path glides the current coefficients to the design over each block.
// Audio thread: no allocation, no locks.
void ProcessCascadeDF2(Dsp::Cascade& filter, uint64_t frames, double* data, int32_t extraStride);
void ProcessCascadeDF2Float(Dsp::Cascade& filter, uint64_t frames, float* data, int32_t extraStride);
void ProcessCascadeDF1(Dsp::Cascade& filter, uint64_t frames, double* data, int32_t extraStride);
void ProcessCascadeDF1Float(Dsp::Cascade& filter, uint64_t frames, float* data, int32_t extraStride);

// The vector path of one stage over the whole block, both channels at once.
void ProcessCascadeDF2Stereo(Dsp::CascadeStage& stage, Dsp::CascadeState& left, Dsp::CascadeState& right,
                             double* data, uint64_t frames, int32_t extraStride);
void ProcessCascadeDF2FloatStereo(Dsp::CascadeStage& stage, Dsp::CascadeState& left, Dsp::CascadeState& right,
                                  float* data, uint64_t frames, int32_t extraStride);
void ProcessCascadeDF1Stereo(Dsp::CascadeStage& stage, Dsp::CascadeState& left, Dsp::CascadeState& right,
                             double* data, uint64_t frames, int32_t extraStride);
void ProcessCascadeDF1FloatStereo(Dsp::CascadeStage& stage, Dsp::CascadeState& left, Dsp::CascadeState& right,
                                  float* data, uint64_t frames, int32_t extraStride);

// Runs count filters one after the other over packed stereo frames, as
// ProcessCascadeDF2 on each in turn would, to the bit. A chain of
// kChainLength one-stage, two-channel filters runs as a wavefront unless a
// coefficient glide is under way. Audio thread.
constexpr int kChainLength = 5;
void ProcessCascadeChainDF2(Dsp::Cascade* const* chain, int count, uint64_t frames, double* data);
