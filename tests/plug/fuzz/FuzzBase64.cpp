/*
 * Decodes arbitrary text into a destination of arbitrary size, then checks that bytes survive
 * encoding and decoding unchanged.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "plug/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0 || size > 4096)
    return 0;
  // The first byte sizes the destination; the rest is the text.
  int outSize = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // One extra byte of 0xA5 sits just past the declared size; if it changes, the decoder wrote
  // beyond outSize.
  std::vector<unsigned char> out(static_cast<size_t>(outSize) + 1, 0xA5);
  int written = Base64Decode(text.c_str(), out.data(), outSize);
  if (written < 0 || written > outSize || out[static_cast<size_t>(outSize)] != 0xA5)
    std::abort();

  std::string encoded = Base64Encode(data + 1, static_cast<int>(size - 1));
  std::vector<unsigned char> back(size);
  int n = Base64Decode(encoded.c_str(), back.data(), static_cast<int>(size - 1));
  if (n != static_cast<int>(size - 1) || std::memcmp(back.data(), data + 1, size - 1) != 0)
    std::abort();
  return 0;
}
