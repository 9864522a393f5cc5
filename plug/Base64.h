#pragma once

#include <string>

// Standard alphabet with "=" padding, no line breaks.
std::string Base64Encode(const unsigned char* data, int size);

// Decodes into out, which holds outSize bytes, and stops at the first
// character outside the alphabet (padding included) or when out is full.
// Returns the number of bytes written.
int Base64Decode(const char* text, unsigned char* out, int outSize);
