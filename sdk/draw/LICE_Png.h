#pragma once
#include "sdk/draw/LICE_Bitmap.h"

#include <cstddef>

// PNG decoding into the build's pixel layout, straight (not premultiplied)
// alpha as the blends expect. Palette, grey, grey + alpha, 16-bit, interlaced
// and alpha-less images are all expanded to 8-bit RGBA; an image without
// alpha (and without a transparency chunk) comes out opaque.
//
// With bmp null a new LICE_MemBitmap is returned (the caller owns it);
// otherwise bmp is resized and filled and returned. Null on any failure
// (missing file, damaged or truncated data, an image wider or taller than
// LICE_PNG_MAX_SIDE); a given bmp may then have been resized.
inline constexpr int LICE_PNG_MAX_SIDE = 32768;

LICE_IBitmap* LICE_LoadPNG(const char* fileName, LICE_IBitmap* bmp = nullptr);
LICE_IBitmap* LICE_LoadPNGFromMemory(const void* data, size_t size, LICE_IBitmap* bmp = nullptr);

#ifdef _WIN32
// A module resource of type "PNG" with the integer id; module is an HINSTANCE.
LICE_IBitmap* LICE_LoadPNGFromResource(void* module, int resourceId, LICE_IBitmap* bmp = nullptr);
#endif
