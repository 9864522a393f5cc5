/*
 * Builds and decodes short MIDI messages and formats them as text. The status byte holds the kind
 * in its high four bits and the channel in the low four, and the getters test Kind before they
 * trust a data byte. A getter asked about the wrong kind returns -1, except PitchBendValue, which
 * returns 0.
 */
#include "plug/IMidiEvent.h"

#include <cstdio>

void IMidiEvent::Blank()
{
  *this = IMidiEvent();
}

// The channel must be 0 to 15, since a higher bit would alter the kind: channel 32 turns 0x90 into
// 0xB0, a controller message.
void IMidiEvent::SetNoteOn(int note, int velocity, int offset, int channel)
{
  mStatus = static_cast<uint8_t>(0x90 | channel);
  mData1 = static_cast<uint8_t>(note);
  mData2 = static_cast<uint8_t>(velocity);
  mOffset = offset;
}

void IMidiEvent::SetNoteOff(int note, int offset, int channel)
{
  mStatus = static_cast<uint8_t>(0x80 | channel);
  mData1 = static_cast<uint8_t>(note);
  mData2 = 0;
  mOffset = offset;
}

// Maps -1 to 1 onto 14 bits centred on 8192, low seven bits first. For 0.5, i is 4096 and v is
// 12288, giving data bytes 0 and 96. The offset is reset to 0, so set another one afterwards.
void IMidiEvent::SetPitchBend(double value, int channel)
{
  mOffset = 0;
  mStatus = static_cast<uint8_t>(0xE0 | channel);
  double scaled = value * 8192.0;
  // Limited before the cast so that a huge value cannot overflow the int.
  int i = scaled < -16384.0 ? -16384 : scaled > 16384.0 ? 16384 : static_cast<int>(scaled);
  if (i < -8192)
  {
    mData1 = 0;
    mData2 = 0;
    return;
  }
  int v = i + 8192;
  // A value of 1.0 gives 16384, one more than 14 bits hold, so it reads back as 8191/8192.
  if (v > 0x3FFF)
    v = 0x3FFF;
  mData1 = static_cast<uint8_t>(v & 0x7F);
  mData2 = static_cast<uint8_t>(v >> 7);
}

void IMidiEvent::SetController(int controller, double value, int channel)
{
  mOffset = 0;
  mStatus = static_cast<uint8_t>(0xB0 | channel);
  mData1 = static_cast<uint8_t>(controller);
  // The cast truncates: 0.5 becomes 63 and reads back as about 0.496.
  mData2 = static_cast<uint8_t>(static_cast<int>(value * 127.0));
}

EMidiKind IMidiEvent::Kind() const
{
  // Below 0x80 is no status byte, and from 0xF0 up are system messages, which have no channel.
  if (mStatus < 0x80 || mStatus >= 0xF0)
    return kMidiNone;
  return static_cast<EMidiKind>(mStatus >> 4);
}

int IMidiEvent::Key() const
{
  EMidiKind k = Kind();
  return (k == kMidiNoteOff || k == kMidiNoteOn || k == kMidiKeyPressure) ? mData1 : -1;
}

int IMidiEvent::KeyVelocity() const
{
  EMidiKind k = Kind();
  return (k == kMidiNoteOff || k == kMidiNoteOn) ? mData2 : -1;
}

int IMidiEvent::KeyPressure() const
{
  return Kind() == kMidiKeyPressure ? mData2 : -1;
}

int IMidiEvent::ChannelPressure() const
{
  return Kind() == kMidiChannelPressure ? mData1 : -1;
}

int IMidiEvent::ProgramNumber() const
{
  return Kind() == kMidiProgram ? mData1 : -1;
}

// The 0.0 for other kinds looks like a centred wheel, so check Kind first.
double IMidiEvent::PitchBendValue() const
{
  if (Kind() != kMidiPitchBend)
    return 0.0;
  return static_cast<double>((mData2 << 7) + mData1 - 8192) / 8192.0;
}

double IMidiEvent::ControllerValue(int controller) const
{
  if (Kind() != kMidiController || mData1 != controller)
    return -1.0;
  return mData2 / 127.0;
}

void ISysExEvent::Blank()
{
  mOffsetAndSize = 0;
  mData = nullptr;
}

const char* MidiKindName(int kind)
{
  switch (kind)
  {
  case 0: return "none";
  case 8: return "noteoff";
  case 9: return "noteon";
  case 10: return "aftertouch";
  case 11: return "controlchange";
  case 12: return "programchange";
  case 13: return "channelaftertouch";
  case 14: return "pitchwheel";
  default: return "unknown";
  }
}

// Each byte takes three characters, two digits and a separator or the final terminator. With
// outSize 9, three bytes fit as 8 characters plus the terminator; further data is dropped.
const char* FormatHexBytes(char* out, int outSize, const unsigned char* data, int length)
{
  if (!out || outSize <= 0)
    return out;
  out[0] = '\0';
  int count = outSize / 3;
  if (!data || length <= 0 || count <= 0)
    return out;
  if (count > length)
    count = length;
  int pos = 0;
  for (int i = 0; i < count; ++i)
    pos += std::snprintf(out + pos, static_cast<std::size_t>(outSize - pos), i ? " %02X" : "%02X", data[i]);
  return out;
}
