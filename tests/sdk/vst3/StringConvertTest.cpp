/*
 * Checks the UTF-8 and UTF-16 conversions, the fixed-field copies and the number texts of
 * StringConvert. Capacities are given in units of the destination and include the terminator. The
 * cases centre on cuts, which keep characters whole, and on malformed or unreadable input.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "sdk/vst3/helpers/StringConvert.h"

using namespace vst3;

namespace {

TEST(StringConvert, RoundTripsUnicodeText)
{
  const char* texts[] = {"", "Room Height", "Bühne", "録音室", "\xF0\x9F\x8E\xB5 reverb"};
  for (const char* t : texts)
  {
    char16 wide[128];
    char back[256];
    ConvertToUTF16(t, wide, 128);
    ConvertToUTF8(wide, back, sizeof(back));
    EXPECT_STREQ(back, t);
  }
  char16 wide[8];
  EXPECT_EQ(ConvertToUTF16("\xF0\x9F\x8E\xB5", wide, 8), 2) << "a code point above U+FFFF takes a surrogate pair";
  // U+1F3B5 less 0x10000 is 0xF3B5. Its upper ten bits, 0x3C, are added to 0xD800 and its lower
  // ten, 0x3B5, to 0xDC00.
  EXPECT_EQ(wide[0], 0xD83C);
  EXPECT_EQ(wide[1], 0xDFB5);
}

TEST(StringConvert, CutsLeaveRoomForTheTerminatorAndKeepCharactersWhole)
{
  struct Case
  {
    const char* in;
    int32 units;
    int32 written;
  };
  // The second number includes the terminator. The last case would need four units, one for the
  // letter, two for the pair and one for the end, so with three only the letter is kept.
  const Case cases[] = {
      {"abcdef", 4, 3}, {"abc", 4, 3}, {"abc", 1, 0}, {"\xF0\x9F\x8E\xB5", 2, 0}, {"a\xF0\x9F\x8E\xB5", 3, 1},
  };
  for (const auto& c : cases)
  {
    char16 out[8];
    // The filler makes sure that a zero found after the text was written by the call.
    std::fill(std::begin(out), std::end(out), u'#');
    EXPECT_EQ(ConvertToUTF16(c.in, out, c.units), c.written) << c.in << " into " << c.units;
    EXPECT_EQ(out[c.written], 0) << c.in;
  }
  char narrow[4];
  EXPECT_EQ(ConvertToUTF8(u"aé€", narrow, sizeof(narrow)), 3) << "the euro sign needs three more bytes";
  EXPECT_STREQ(narrow, "a\xC3\xA9");
  EXPECT_EQ(ConvertToUTF16("x", nullptr, 4), 0);
  EXPECT_EQ(ConvertToUTF8(u"x", narrow, 0), 0);
}

TEST(StringConvert, MalformedInputBecomesReplacementCharacters)
{
  char16 out[8];
  // The byte C3 opens a two-byte character, but the bracket cannot continue it. Only the broken
  // byte is replaced and the bracket survives.
  ConvertToUTF16("a\xC3(b", out, 8);
  EXPECT_EQ(std::u16string(out), u"a\uFFFD(b");
  ConvertToUTF16("\xC0\xAF", out, 8);
  EXPECT_EQ(out[0], 0xFFFD) << "an overlong form is no character";
  char narrow[16];
  const char16 lone[] = {u'a', 0xD800, u'b', 0};
  ConvertToUTF8(lone, narrow, sizeof(narrow));
  // The literal is split because a hex escape would otherwise take the letter b as another digit.
  EXPECT_STREQ(narrow, "a\xEF\xBF\xBD" "b");
}

TEST(StringConvert, FixedFieldCopiesAreCutAndZeroFilled)
{
  char field[8];
  std::memset(field, 'x', sizeof(field));
  StrCopy8(field, "Fx|Reverb", sizeof(field));
  EXPECT_STREQ(field, "Fx|Reve");
  StrCopy8(field, "ab", sizeof(field));
  for (int i = 2; i < 8; ++i)
    EXPECT_EQ(field[i], 0) << i;
  // Five letters and two bytes fill all seven places and leave none for the terminator.
  StrCopy8(field, "abcde\xC3\xA9", 7);
  EXPECT_STREQ(field, "abcde") << "a two-byte character that does not fit is left out whole";

  char16 wide[4];
  StrCopy16(wide, u"abcdef", 4);
  EXPECT_EQ(std::u16string(wide), u"abc");
  StrCopy16(wide, u"ab\U0001F3B5", 4);
  EXPECT_EQ(std::u16string(wide), u"ab") << "half a surrogate pair is not kept";
  StrCopy16(wide, nullptr, 4);
  EXPECT_EQ(wide[0], 0);
}

TEST(StringConvert, NumberTextsIgnoreTheLocaleAndReportFailure)
{
  char16 out[16];
  struct Case
  {
    double value;
    int32 precision;
    const char16* text;
  };
  const Case cases[] = {{3.14159, 2, u"3.14"}, {-0.5, 1, u"-0.5"}, {2.0, 0, u"2"}, {1234.5, 3, u"1234.500"}};
  for (const auto& c : cases)
  {
    ASSERT_TRUE(PrintFloat16(c.value, c.precision, out, 16)) << c.value;
    EXPECT_EQ(std::u16string(out), c.text) << c.value;
  }
  EXPECT_FALSE(PrintFloat16(1e20, 4, out, 8)) << "does not fit";
  EXPECT_EQ(out[0], 0);
  EXPECT_FALSE(PrintFloat16(std::numeric_limits<double>::quiet_NaN(), 2, out, 16));

  ASSERT_TRUE(PrintInt16(-42, out, 16));
  EXPECT_EQ(std::u16string(out), u"-42");

  double d = 0;
  // Leading spaces, a plus sign and a trailing unit are accepted; text without a leading number is
  // not.
  EXPECT_TRUE(ScanFloat16(u"  +2.5 dB", d));
  EXPECT_EQ(d, 2.5);
  EXPECT_FALSE(ScanFloat16(u"dB", d));
  EXPECT_FALSE(ScanFloat16(u"inf", d));
  EXPECT_FALSE(ScanFloat16(nullptr, d));
  int64 i = 0;
  EXPECT_TRUE(ScanInt16(u"12th", i));
  EXPECT_EQ(i, 12);
  EXPECT_FALSE(ScanInt16(u"x", i));
}

} // namespace
