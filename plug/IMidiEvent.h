/*
 * Value types for short and system exclusive MIDI events, with helpers that turn kinds and raw
 * bytes into text. A default or blanked event has status 0, which Kind reports as kMidiNone.
 */
#pragma once

#include <cstdint>

// The values equal the high four bits of the status byte, so Kind can cast them directly: 0x93
// gives 9, a note-on.
enum EMidiKind
{
  kMidiNone = 0,
  kMidiNoteOff = 8,
  kMidiNoteOn = 9,
  kMidiKeyPressure = 10,
  kMidiController = 11,
  kMidiProgram = 12,
  kMidiChannelPressure = 13,
  kMidiPitchBend = 14
};

// One short MIDI message at a sample offset within the current block.
struct IMidiEvent
{
  int32_t mOffset = 0;
  uint8_t mStatus = 0;
  uint8_t mData1 = 0;
  uint8_t mData2 = 0;

  void Blank();
  void SetNoteOn(int note, int velocity, int offset, int channel);
  void SetNoteOff(int note, int offset, int channel);
  void SetPitchBend(double value, int channel);
  void SetController(int controller, double value, int channel);

  int ChannelNumber() const { return mStatus & 0x0F; }
  EMidiKind Kind() const;
  int Key() const;
  int KeyVelocity() const;
  int KeyPressure() const;
  int ChannelPressure() const;
  int ProgramNumber() const;
  double PitchBendValue() const;
  // Does not test the kind, so call it only once Kind has returned kMidiController.
  int ControllerNumber() const { return mData1; }
  double ControllerValue(int controller) const;

  void TraceEvent() const {}
};

// Blank drops mData without freeing it, so the event does not own the bytes.
struct ISysExEvent
{
  uintptr_t mOffsetAndSize = 0;
  const void* mData = nullptr;

  void Blank();
  void TraceEvent() const {}
};

const char* MidiKindName(int kind);
const char* FormatHexBytes(char* out, int outSize, const unsigned char* data, int length);
