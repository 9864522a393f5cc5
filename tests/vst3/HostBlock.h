#pragma once
// One 64-bit host block with a single stereo bus each way, as the tests of
// the plug-in's VST3 face hand it to process.
#include "sdk/vst3/AudioProcessor.h"

inline vst3::ProcessData StereoBlock64(vst3::AudioBusBuffers& in, vst3::AudioBusBuffers& out, int frames,
                                       vst3::IParameterChanges* changes)
{
  vst3::ProcessData data{};
  data.symbolicSampleSize = vst3::kSample64;
  data.numSamples = frames;
  data.numInputs = data.numOutputs = 1;
  data.inputs = &in;
  data.outputs = &out;
  data.inputParameterChanges = changes;
  return data;
}
