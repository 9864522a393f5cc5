/*
 * Declares the binary contract between a VST3 host and a plug-in's audio side: plain structs for
 * set-up, buffers and transport, and the interfaces that exchange them. ProcessSetup describes the
 * stream in advance; each block then brings a ProcessData, which points at buffers, parameter
 * changes, events and context rather than holding them. The structs sit between the packing
 * includes, and the assertions pin their sizes and offsets, so field order and widths must not
 * change.
 */
#pragma once
// The audio processor: arrangement negotiation, set-up and the per-block call.
#include "sdk/vst3/Component.h"
#include "sdk/vst3/Events.h"
#include "sdk/vst3/ParameterChanges.h"

namespace vst3 {

#include "sdk/vst3/PackPush.h"

struct ProcessSetup
{
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  SampleRate sampleRate;
};

struct AudioBusBuffers
{
  int32 numChannels;
  // One bit per channel, lowest bit first: 3 marks the first two channels as silent.
  uint64 silenceFlags;
  // Both members share one pointer; symbolicSampleSize tells which sample type it leads to.
  union
  {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

struct Chord
{
  uint8 keyNote;
  uint8 rootNote;
  int16 chordMask;
};

struct FrameRate
{
  enum FrameRateFlags { kPullDownRate = 1 << 0, kDropRate = 1 << 1 };
  uint32 framesPerSecond;
  uint32 flags;
};

struct ProcessContext
{
  // The Valid bits tell which fields below hold data, so test them before reading. A state of 1026
  // is kPlaying plus kTempoValid (2 + 1024): tempo may be used, while the bar position may not.
  enum StatesAndFlags
  {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kContTimeValid = 1 << 17,
    kProjectTimeMusicValid = 1 << 9,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTempoValid = 1 << 10,
    kTimeSigValid = 1 << 13,
    kChordValid = 1 << 18,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15
  };

  uint32 state;
  double sampleRate;
  TSamples projectTimeSamples;
  int64 systemTime;
  TSamples continousTimeSamples;
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};

struct ProcessData
{
  int32 processMode;
  int32 symbolicSampleSize;
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  // Points at numInputs bus records, not channels; each record carries its own channel count.
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  // The standard lets a host leave this null, so check it before reading transport data.
  ProcessContext* processContext;
};

#include "sdk/vst3/PackPop.h"

inline constexpr bool kIs64BitPointers = sizeof(void*) == 8;

// Three int32 fields take 12 bytes, and 4 bytes of padding bring the double to offset 16.
static_assert(sizeof(ProcessSetup) == 24);
static_assert(offsetof(ProcessSetup, sampleRate) == 16);
// Holds for 32-bit pointers too, where padding after the 4-byte pointer fills the struct up to 24.
static_assert(sizeof(AudioBusBuffers) == 24);
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8);
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16);
static_assert(sizeof(ProcessContext) == 112);
static_assert(offsetof(ProcessContext, sampleRate) == 8);
static_assert(offsetof(ProcessContext, projectTimeSamples) == 16);
static_assert(offsetof(ProcessContext, projectTimeMusic) == 40);
static_assert(offsetof(ProcessContext, barPositionMusic) == 48);
static_assert(offsetof(ProcessContext, cycleStartMusic) == 56);
static_assert(offsetof(ProcessContext, cycleEndMusic) == 64);
static_assert(offsetof(ProcessContext, tempo) == 72);
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80);
static_assert(offsetof(ProcessContext, chord) == 88);
static_assert(offsetof(ProcessContext, frameRate) == 96);
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104);
// Five int32 fields take 20 bytes. With 64-bit pointers, padding to 24 and seven pointers make 80;
// with 32-bit ones, 20 + 28 makes 48.
static_assert(sizeof(ProcessData) == (kIs64BitPointers ? 80 : 48));
static_assert(offsetof(ProcessData, inputs) == (kIs64BitPointers ? 24 : 20));
static_assert(offsetof(ProcessData, inputParameterChanges) == (kIs64BitPointers ? 40 : 28));
static_assert(offsetof(ProcessData, inputEvents) == (kIs64BitPointers ? 56 : 36));
static_assert(offsetof(ProcessData, processContext) == (kIs64BitPointers ? 72 : 44));

// The declaration order of these virtual functions is their order in the table that hosts call
// through, so do not reorder or insert any.
class IAudioProcessor : public FUnknown
{
public:
  virtual tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                               int32 numOuts) = 0;
  virtual tresult VST3_CALL getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) = 0;
  virtual tresult VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 VST3_CALL getLatencySamples() = 0;
  virtual tresult VST3_CALL setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult VST3_CALL setProcessing(TBool state) = 0;
  virtual tresult VST3_CALL process(ProcessData& data) = 0;
  virtual uint32 VST3_CALL getTailSamples() = 0;
  VST3_DECLARE_IID(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
};

// Hosts ask which transport fields a plug-in reads, to skip filling the rest.
class IProcessContextRequirements : public FUnknown
{
public:
  // Numbered separately from the ProcessContext state bits: kNeedTempo is bit 6, whereas
  // kTempoValid is bit 10. The two sets cannot be mixed.
  enum Flags
  {
    kNeedSystemTime = 1 << 0,
    kNeedContinousTimeSamples = 1 << 1,
    kNeedProjectTimeMusic = 1 << 2,
    kNeedBarPositionMusic = 1 << 3,
    kNeedCycleMusic = 1 << 4,
    kNeedSamplesToNextClock = 1 << 5,
    kNeedTempo = 1 << 6,
    kNeedTimeSignature = 1 << 7,
    kNeedChord = 1 << 8,
    kNeedFrameRate = 1 << 9,
    kNeedTransportState = 1 << 10
  };
  virtual uint32 VST3_CALL getProcessContextRequirements() = 0;
  VST3_DECLARE_IID(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);
};

} // namespace vst3
