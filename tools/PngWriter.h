#pragma once

#include <string>

class LICE_IBitmap;

// Writes a bitmap as an 8-bit RGBA PNG; false when the file cannot be made.
bool WritePng(const std::string& path, LICE_IBitmap* bitmap);
