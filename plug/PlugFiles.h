#pragma once

#include <string>

#include "plug/IStateBlob.h"

// Whole-file moves for program and bank files and preset sources.

// Reads the file into out; false when it cannot be opened, its size cannot
// be told, it is larger than maxSize or the read comes up short.
bool ReadWholeFile(const std::string& path, IStateBlob* out, long maxSize);
// Writes the bytes and closes the file; on any failure the partial file is
// removed and the result is false.
bool WriteWholeFile(const std::string& path, const void* data, std::size_t size, const char* mode);
