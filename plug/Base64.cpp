/*
 * Converts between bytes and Base64 text by collecting bits in an integer and taking them out in
 * groups of six or eight.
 */
#include "plug/Base64.h"

namespace
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a character, or -1 for anything else, "=" included, which is what ends
// decoding.
int SextetOf(unsigned char c)
{
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
} // namespace

std::string Base64Encode(const unsigned char* data, int size)
{
  std::string text;
  if (!data || size <= 0)
    return text;
  // Every started group of 3 bytes takes 4 characters, so 4 bytes need 8.
  text.reserve(static_cast<std::size_t>((size + 2) / 3) * 4);
  for (int i = 0; i < size; i += 3)
  {
    // Bytes fill 24 bits from the top and missing ones count as zero: the single byte 0xFF gives
    // "/w==".
    unsigned bits = static_cast<unsigned>(data[i]) << 16;
    int n = size - i;
    if (n > 1) bits |= static_cast<unsigned>(data[i + 1]) << 8;
    if (n > 2) bits |= data[i + 2];
    text += kAlphabet[(bits >> 18) & 63];
    text += kAlphabet[(bits >> 12) & 63];
    text += n > 1 ? kAlphabet[(bits >> 6) & 63] : '=';
    text += n > 2 ? kAlphabet[bits & 63] : '=';
  }
  return text;
}

int Base64Decode(const char* text, unsigned char* out, int outSize)
{
  if (!text || !out || outSize <= 0)
    return 0;
  unsigned bits = 0;
  int nBits = 0;
  int written = 0;
  for (const char* p = text; *p && written < outSize; ++p)
  {
    int sextet = SextetOf(static_cast<unsigned char>(*p));
    if (sextet < 0)
      break;
    bits = (bits << 6) | static_cast<unsigned>(sextet);
    nBits += 6;
    if (nBits >= 8)
    {
      nBits -= 8;
      out[written++] = static_cast<unsigned char>((bits >> nBits) & 0xFF);
      // Keeps just the bits not yet written. For "/w==", 12 bits yield 0xFF and the 4 left over
      // are dropped at the "=".
      bits &= (1u << nBits) - 1u;
    }
  }
  return written;
}
