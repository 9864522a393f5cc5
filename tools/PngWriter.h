#pragma once

#include <cstdio>
#include <string>

class LICE_IBitmap;

// Writes a bitmap as an 8-bit RGBA PNG; false when the file cannot be made.
bool WritePng(const std::string& path, LICE_IBitmap* bitmap);
// The same into an open stream (a pipe will do: nothing seeks), which stays
// open, flushed.
bool WritePng(std::FILE* file, LICE_IBitmap* bitmap);
