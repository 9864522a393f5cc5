#pragma once
// What the host offers a running effect: the controller (sample rate, stem
// formats, latency), the automation delegate that takes parameter gestures
// and values, the transport, and the MIDI nodes of a render context. The
// host implements them; we cover the calls the reverb's wrapper makes.
#include "sdk/aax/AAX.h"

class AAX_IController
{
public:
  virtual ~AAX_IController() = default;
  virtual AAX_Result GetSampleRate(float* outSampleRate) const = 0;
  virtual AAX_Result GetInputStemFormat(int32_t* outStemFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(int32_t* outStemFormat) const = 0;
  virtual AAX_Result SetSignalLatency(int32_t inNumSamples) = 0;
};

// Gestures and value requests of the plug-in side, for the host's automation.
class AAX_IAutomationDelegate
{
public:
  virtual ~AAX_IAutomationDelegate() = default;
  virtual AAX_Result PostSetValueRequest(AAX_CParamID inParameterID, double inNormalizedValue) const = 0;
  virtual AAX_Result PostTouchRequest(AAX_CParamID inParameterID) = 0;
  virtual AAX_Result PostReleaseRequest(AAX_CParamID inParameterID) = 0;
};

class AAX_ITransport
{
public:
  virtual ~AAX_ITransport() = default;
  virtual AAX_Result GetCurrentTempo(double* outTempo) const = 0;
  virtual AAX_Result GetCurrentMeter(int32_t* outNumerator, int32_t* outDenominator) const = 0;
  virtual AAX_Result IsTransportPlaying(bool* outIsPlaying) const = 0;
  virtual AAX_Result GetCurrentTickPosition(int64_t* outTickPosition) const = 0;
  virtual AAX_Result GetCurrentLoopPosition(bool* outLooping, int64_t* outLoopStartTick,
                                            int64_t* outLoopEndTick) const = 0;
  virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* outSampleLocation) const = 0;
};

// Quarter notes are this many transport ticks.
constexpr int64_t AAX_kTicksPerQuarter = 960000;

struct AAX_CMidiPacket
{
  uint32_t mTimestamp = 0;
  uint32_t mLength = 0;
  unsigned char mData[4] = {};
  bool mIsImmediate = false;
};

struct AAX_CMidiStream
{
  uint32_t mBufferSize = 0;
  AAX_CMidiPacket* mBuffer = nullptr;
};

// A MIDI node of a render context; a transport node answers GetTransport.
class AAX_IMIDINode
{
public:
  virtual ~AAX_IMIDINode() = default;
  virtual AAX_CMidiStream* GetNodeBuffer() = 0;
  virtual AAX_Result PostMIDIPacket(AAX_CMidiPacket* packet) = 0;
  virtual AAX_ITransport* GetTransport() = 0;
};
