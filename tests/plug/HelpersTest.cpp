/*
 * Pins down the free helper functions and the small MIDI record with literal inputs and results.
 * Many cases sit on a boundary: an output buffer too small for the text, an index without a name,
 * a value beyond its range or an input that ends early. The helpers that write text take the
 * buffer size, and the short arrays here show that the text is cut and still terminated. Apart
 * from the local time stamp, the results do not depend on the machine's clock.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plug/Base64.h"
#include "plug/HostId.h"
#include "plug/IMidiEvent.h"
#include "plug/OSVersion.h"
#include "plug/TimeStamps.h"
#include "plug/Version.h"

TEST(Helpers, IdentifiesHostsByFirstKeyFound)
{
  struct Case
  {
    const char* name;
    int id;
  };
  // Keys match anywhere in the name and the first match in search order wins. "Oliver" contains
  // "live" and so gets the id of Ableton Live, while "Nuendo Live" is caught by its own key before
  // "live" is tried.
  for (Case c : {Case{"Cubase Pro 12", 3}, Case{"REAPER", 1}, Case{"Nuendo Live", 4}, Case{"Ableton Live", 9},
                 Case{"Oliver", 9}, Case{"Pro Tools", 0}, Case{"Studio One", 0}, Case{"PreSonus Studio One", 26},
                 Case{"", 0}, Case{nullptr, 0}, Case{"VST3PluginTestHost", 27}})
    EXPECT_EQ(c.id, IdentifyHost(c.name)) << (c.name ? c.name : "null");

  // Only a limited stretch at the front of the name is searched, so a key after 300 other
  // characters is not found.
  std::string longName(300, 'x');
  longName += "reaper";
  EXPECT_EQ(kHostIdUnknown, IdentifyHost(longName.c_str()));
}

TEST(Helpers, NamesHostsAndBoundsTheText)
{
  char out[32];
  HostDisplayName(12, out, sizeof out);
  EXPECT_STREQ("Unknown", out);
  HostDisplayName(6, out, sizeof out);
  EXPECT_STREQ("Vegas", out);
  HostDisplayName(29, out, sizeof out);
  EXPECT_STREQ("Unknown", out);
  // Five bytes hold "VST3" and the terminator.
  char small[5];
  HostDisplayName(kHostIdVST3PluginTestHost, small, sizeof small);
  EXPECT_STREQ("VST3", small);
}

TEST(Helpers, LowerCasesBytesAboveAsciiSafely)
{
  // Where char is signed, 0xC4 is negative, and handing that to tolower is undefined. The copy
  // must leave such bytes as they are.
  const char in[] = {'A', static_cast<char>(0xC4), 'B', 0};
  char out[8];
  CopyLowerCase(out, sizeof out, in);
  EXPECT_EQ('a', out[0]);
  EXPECT_EQ(static_cast<char>(0xC4), out[1]);
  EXPECT_EQ('b', out[2]);
  char cut[3];
  CopyLowerCase(cut, sizeof cut, "ABCDEF");
  EXPECT_STREQ("ab", cut);
  EXPECT_TRUE(IsBlankChar(' ') && IsBlankChar('\t') && IsBlankChar('\r') && IsBlankChar('\n'));
  // isspace would accept a vertical tab, but IsBlankChar does not.
  EXPECT_FALSE(IsBlankChar('\v'));
}

TEST(Helpers, PacksAndPrintsVersions)
{
  // One byte each for minor and patch, with major above them. The decimal form is 2 * 10000 + 10 *
  // 100 + 3 = 21003.
  int packed = (2 << 16) | (10 << 8) | 3;
  EXPECT_EQ(21003, VersionAsDecimal(packed));
  EXPECT_EQ(10104, VersionAsDecimal(0x00010104));
  char out[16];
  FormatVersion(packed, out, sizeof out);
  EXPECT_STREQ("v2.10.3", out);
  char small[4];
  FormatVersion(0x00010104, small, sizeof small);
  EXPECT_STREQ("v1.", small);
}

TEST(Helpers, ReadsOSVersionCodes)
{
  // The decimal digits of the parts are set side by side as hex digits, with 0 for an absent
  // patch. 10.10.5 becomes 10, 10, 5 and thus 0x10105, one digit longer than 10.9.5.
  EXPECT_EQ(0x1090, OSVersionCodeFromText("10.9"));
  EXPECT_EQ(0x1095, OSVersionCodeFromText("10.9.5"));
  EXPECT_EQ(0x10105, OSVersionCodeFromText("10.10.5"));
  EXPECT_EQ(0x1123, OSVersionCodeFromText("11.2.3"));
  EXPECT_EQ(0, OSVersionCodeFromText(""));
}

TEST(Helpers, StampsTimesWithUtcOffset)
{
  // Local hour, minute and day of year come first, then the same for UTC.
  EXPECT_EQ(60, UtcOffsetMinutes(13, 22, 350, 12, 22, 350));
  // Local time is on the day before, so 18:30 counts as 1110 - 1440 = -330.
  EXPECT_EQ(-330, UtcOffsetMinutes(18, 30, 100, 0, 0, 101));
  // Across New Year, day 364 is the day before day 0 although its number is larger. A plain
  // comparison of day numbers would give the wrong sign; the right result is -120, and +120 in the
  // mirrored case.
  EXPECT_EQ(-1440 + 23 * 60 - 60, UtcOffsetMinutes(23, 0, 364, 1, 0, 0));
  EXPECT_EQ(1440 + 60 - 23 * 60, UtcOffsetMinutes(1, 0, 0, 23, 0, 364));
  std::string stamp = LocalTimeStamp();
  ASSERT_EQ(20u, stamp.size()) << stamp;
  EXPECT_TRUE(stamp[15] == '+' || stamp[15] == '-');
  EXPECT_STREQ("build [Dec17 13:22]", CompileTimeStamp("Dec 17 2026", "13:22:05", "build"));
}

TEST(Helpers, BuildsAndReadsMidiRecords)
{
  struct Bend
  {
    double value;
    int data1, data2;
  };
  IMidiEvent e;
  // The bend is a 14-bit number, (value + 1) * 8192, with its low 7 bits in mData1. 0.5 gives
  // 12288 = 96 * 128. 1.0 would give 16384 and is held at 16383, and 1e300 must be limited before
  // it is converted to an integer.
  for (Bend b : {Bend{0, 0, 64}, Bend{0.5, 0, 96}, Bend{1.0, 127, 127}, Bend{7.0, 127, 127}, Bend{-1.0, 0, 0},
                 Bend{-1.5, 0, 0}, Bend{1e300, 127, 127}})
  {
    e.SetPitchBend(b.value, 0);
    EXPECT_EQ(b.data1, e.mData1) << b.value;
    EXPECT_EQ(b.data2, e.mData2) << b.value;
  }
  e.mData1 = 127;
  e.mData2 = 127;
  // (16383 - 8192) / 8192, so full bend reads back slightly below 1.
  EXPECT_EQ(0.9998779296875, e.PitchBendValue());

  e.SetController(7, 0.5, 2);
  EXPECT_EQ(0xB2, e.mStatus);
  // 0.5 * 127 = 63.5 is cut to 63, so the value read back is 63/127 and not 0.5.
  EXPECT_EQ(63, e.mData2);
  EXPECT_DOUBLE_EQ(63.0 / 127.0, e.ControllerValue(7));
  // Asking a message for something it does not carry gives -1 for a controller or key and 0 for
  // pitch bend.
  EXPECT_EQ(-1.0, e.ControllerValue(8));
  EXPECT_EQ(-1, e.Key());
  EXPECT_EQ(0.0, e.PitchBendValue());

  e.SetNoteOn(60, 0, 5, 1);
  // Velocity 0 does not turn the record into a note-off; the kind follows the status byte alone.
  EXPECT_EQ(kMidiNoteOn, e.Kind());
  EXPECT_EQ(0, e.KeyVelocity());
  EXPECT_EQ(60, e.Key());
  EXPECT_EQ(1, e.ChannelNumber());
  e.mStatus = 0xF8;
  EXPECT_EQ(kMidiNone, e.Kind());

  EXPECT_STREQ("pitchwheel", MidiKindName(14));
  EXPECT_STREQ("unknown", MidiKindName(3));
  EXPECT_STREQ("unknown", MidiKindName(-1));

  const unsigned char bytes[] = {0x12, 0xAB, 0x00, 0xFF};
  char hex[10];
  // Three bytes need eight characters and a terminator, which fit in ten. A fourth would need
  // twelve, so it is left out whole.
  EXPECT_STREQ("12 AB 00", FormatHexBytes(hex, sizeof hex, bytes, 4));
  EXPECT_STREQ("", FormatHexBytes(hex, 2, bytes, 4));
  EXPECT_STREQ("", FormatHexBytes(hex, sizeof hex, nullptr, 4));
}

TEST(Helpers, Base64RoundTripsAndStopsAtPaddingOrFullBuffer)
{
  // The zero byte in the middle shows that the length comes from the argument and not from a
  // terminator.
  const std::vector<unsigned char> data = {'M', 'a', 'n', 'y', 0, 0xFF};
  std::string text = Base64Encode(data.data(), static_cast<int>(data.size()));
  EXPECT_EQ("TWFueQD/", text);
  EXPECT_EQ("TWE=", Base64Encode(data.data(), 2));
  unsigned char out[16] = {};
  EXPECT_EQ(6, Base64Decode(text.c_str(), out, sizeof out));
  EXPECT_EQ(0, std::memcmp(out, data.data(), 6));

  unsigned char two[2];
  EXPECT_EQ(2, Base64Decode("TWFu", two, sizeof two));
  EXPECT_EQ('M', two[0]);
  EXPECT_EQ('a', two[1]);
  // Decoding ends at the padding, so the second group is not read. A character outside the
  // alphabet ends it as well, here before the first byte.
  EXPECT_EQ(2, Base64Decode("TWE=TWFu", out, sizeof out));
  EXPECT_EQ(0, Base64Decode("*TWFu", out, sizeof out));
}
