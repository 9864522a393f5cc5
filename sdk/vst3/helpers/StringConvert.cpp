/*
 * Converts text between UTF-8 and UTF-16, copies it into fixed-size fields, and prints and parses
 * numbers independently of the locale. Both converters decode one code point at a time, and
 * malformed input becomes U+FFFD instead of ending the conversion. Destination sizes include the
 * terminator; a null or zero-sized destination is left alone. Text that is too long is cut at a
 * character boundary, but a number that doesn't fit is refused whole.
 */
#include "sdk/vst3/helpers/StringConvert.h"

#include <charconv>
#include <cmath>

namespace vst3 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at src[0..]; returns its length (at least 1).
int DecodeUTF8(const unsigned char* s, char32_t& cp)
{
  unsigned char c = s[0];
  int len = 0;
  char32_t min = 0;
  if (c < 0x80)
  {
    cp = c;
    return 1;
  }
  if ((c & 0xE0) == 0xC0)
  {
    len = 2;
    cp = c & 0x1F;
    // min is the smallest code point that needs this length; anything below it is an overlong form
    // and is rejected at the end.
    min = 0x80;
  }
  else if ((c & 0xF0) == 0xE0)
  {
    len = 3;
    cp = c & 0x0F;
    min = 0x800;
  }
  else if ((c & 0xF8) == 0xF0)
  {
    len = 4;
    cp = c & 0x07;
    min = 0x10000;
  }
  else
  {
    cp = kReplacement;
    return 1;
  }
  for (int i = 1; i < len; ++i)
  {
    // The terminating zero fails this test too, so a sequence cut short never reads past the end.
    // Returning i leaves the offending byte to be decoded on its own next.
    if ((s[i] & 0xC0) != 0x80)
    {
      cp = kReplacement;
      return i;
    }
    // Each byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    cp = kReplacement;
  return len;
}

int UTF8Length(char32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// Reads one code point from UTF-16; returns the units consumed.
int DecodeUTF16(const char16* s, char32_t& cp)
{
  char32_t u = s[0];
  if (u >= 0xD800 && u <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF)
  {
    // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    cp = 0x10000 + ((u - 0xD800) << 10) + (char32_t(s[1]) - 0xDC00);
    return 2;
  }
  cp = (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : u;
  return 1;
}

bool WriteAscii16(const char* begin, const char* end, char16* dest, int32 destUnits)
{
  if (!dest || destUnits < 1)
    return false;
  int32 n = static_cast<int32>(end - begin);
  // A cut number would read as a different value, so the result is empty instead. Five characters
  // need six units.
  if (n > destUnits - 1)
  {
    dest[0] = 0;
    return false;
  }
  for (int32 i = 0; i < n; ++i)
    dest[i] = static_cast<char16>(begin[i]);
  dest[n] = 0;
  return true;
}

// Copies the leading number-like ASCII part of text, after blanks and '+'.
int ToAsciiNumber(const char16* text, char* buf, int size)
{
  if (!text)
    return 0;
  while (*text == u' ' || *text == u'\t')
    ++text;
  // std::from_chars does not accept a leading plus sign.
  if (*text == u'+')
    ++text;
  int n = 0;
  for (; text[n] && n < size - 1 && text[n] < 0x80; ++n)
    buf[n] = static_cast<char>(text[n]);
  buf[n] = 0;
  return n;
}

} // namespace

int32 StrLen16(const char16* text)
{
  int32 n = 0;
  if (text)
    while (text[n])
      ++n;
  return n;
}

// Orders by UTF-16 code unit, not by language rules; both pointers must be non-null.
int32 StrCmp16(const char16* a, const char16* b)
{
  for (;; ++a, ++b)
  {
    if (*a != *b)
      return *a < *b ? -1 : 1;
    if (!*a)
      return 0;
  }
}

void StrCopy16(char16* dest, const char16* src, int32 destUnits)
{
  if (!dest || destUnits < 1)
    return;
  int32 n = 0;
  if (src)
    for (; n < destUnits - 1 && src[n]; ++n)
      dest[n] = src[n];
  // A high surrogate whose partner did not fit would be a broken character.
  if (n > 0 && src[n] && dest[n - 1] >= 0xD800 && dest[n - 1] <= 0xDBFF)
    --n;
  dest[n] = 0;
}

void StrCopy8(char8* dest, const char8* src, int32 destSize)
{
  if (!dest || destSize < 1)
    return;
  // Clearing the whole field leaves no old bytes after the text.
  std::memset(dest, 0, static_cast<size_t>(destSize));
  if (!src)
    return;
  int32 n = 0;
  while (n < destSize - 1 && src[n])
    ++n;
  // When the first byte left out is a continuation byte, step back to its lead byte and drop that
  // character whole. With destSize 3, 61 C3 A9 stops at n = 2, steps to 1 and copies just 61.
  if (src[n])
    while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80)
      --n;
  std::memcpy(dest, src, static_cast<size_t>(n));
}

int32 ConvertToUTF16(const char8* src, char16* dest, int32 destUnits)
{
  if (!dest || destUnits < 1)
    return 0;
  int32 n = 0;
  auto s = reinterpret_cast<const unsigned char*>(src ? src : "");
  while (*s)
  {
    char32_t cp;
    s += DecodeUTF8(s, cp);
    int need = cp >= 0x10000 ? 2 : 1;
    // Checked before writing, so a surrogate pair is never split; one unit stays free for the
    // terminator.
    if (n + need > destUnits - 1)
      break;
    if (need == 2)
    {
      dest[n++] = static_cast<char16>(0xD800 + ((cp - 0x10000) >> 10));
      dest[n++] = static_cast<char16>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
    else
      dest[n++] = static_cast<char16>(cp);
  }
  dest[n] = 0;
  return n;
}

int32 ConvertToUTF8(const char16* src, char8* dest, int32 destSize)
{
  if (!dest || destSize < 1)
    return 0;
  int32 n = 0;
  static const char16 kEmpty[1] = {0};
  const char16* s = src ? src : kEmpty;
  while (*s)
  {
    char32_t cp;
    s += DecodeUTF16(s, cp);
    int len = UTF8Length(cp);
    if (n + len > destSize - 1)
      break;
    static const unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Fills from the last byte back, taking six bits each time; what remains belongs in the lead
    // byte. 0x20AC writes AC, then 82, then E2.
    for (int i = len - 1; i > 0; --i)
    {
      dest[n + i] = static_cast<char8>(0x80 | (cp & 0x3F));
      cp >>= 6;
    }
    dest[n] = static_cast<char8>(len == 1 ? cp : (kLead[len] | cp));
    n += len;
  }
  dest[n] = 0;
  return n;
}

bool PrintFloat16(double value, int32 precision, char16* dest, int32 destUnits)
{
  // Fits the longest result: a sign, 309 integer digits, the point and 16 decimals.
  char buf[400];
  if (precision < 0)
    precision = 0;
  if (precision > 16)
    precision = 16;
  if (!std::isfinite(value))
  {
    if (dest && destUnits > 0)
      dest[0] = 0;
    return false;
  }
  auto r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, precision);
  if (r.ec != std::errc())
    return false;
  return WriteAscii16(buf, r.ptr, dest, destUnits);
}

bool PrintInt16(int64 value, char16* dest, int32 destUnits)
{
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof(buf), value);
  return WriteAscii16(buf, r.ptr, dest, destUnits);
}

bool ScanFloat16(const char16* text, double& value)
{
  char buf[128];
  int n = ToAsciiNumber(text, buf, sizeof(buf));
  double v = 0;
  auto r = std::from_chars(buf, buf + n, v);
  // from_chars also reads "inf" and "nan", hence the finite test. Trailing text is ignored, so
  // "3.5 dB" gives 3.5, and value changes only on success.
  if (r.ec != std::errc() || r.ptr == buf || !std::isfinite(v))
    return false;
  value = v;
  return true;
}

bool ScanInt16(const char16* text, int64& value)
{
  char buf[64];
  int n = ToAsciiNumber(text, buf, sizeof(buf));
  int64 v = 0;
  auto r = std::from_chars(buf, buf + n, v);
  // Parsing stops at the first non-digit, so "12.7" gives 12; a number beyond int64 fails and
  // leaves value as it was.
  if (r.ec != std::errc() || r.ptr == buf)
    return false;
  value = v;
  return true;
}

} // namespace vst3
