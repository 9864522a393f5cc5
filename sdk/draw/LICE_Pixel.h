#pragma once
#include <cstdint>

// One 32-bit pixel. The channel layout is the build's one compile-time choice:
// the macOS build hands the canvas bytes to the screen as they are and wants
// alpha in the low byte; Linux and Windows put alpha in bits 24-31 and blue in
// 0-7, so that a Windows back end can BitBlt a DIB section without conversion.
using LICE_pixel = uint32_t;

#if defined(__APPLE__) || defined(HALVANE_MAC) || defined(HALVANE_PIXEL_ALPHA_LOW)
inline constexpr int LICE_SHIFT_A = 0;
inline constexpr int LICE_SHIFT_R = 8;
inline constexpr int LICE_SHIFT_G = 16;
inline constexpr int LICE_SHIFT_B = 24;
#else
inline constexpr int LICE_SHIFT_A = 24;
inline constexpr int LICE_SHIFT_R = 16;
inline constexpr int LICE_SHIFT_G = 8;
inline constexpr int LICE_SHIFT_B = 0;
#endif

constexpr LICE_pixel LICE_RGBA(int r, int g, int b, int a)
{
  return (LICE_pixel(r & 0xff) << LICE_SHIFT_R) | (LICE_pixel(g & 0xff) << LICE_SHIFT_G) |
         (LICE_pixel(b & 0xff) << LICE_SHIFT_B) | (LICE_pixel(a & 0xff) << LICE_SHIFT_A);
}

constexpr int LICE_GETR(LICE_pixel p) { return int((p >> LICE_SHIFT_R) & 0xff); }
constexpr int LICE_GETG(LICE_pixel p) { return int((p >> LICE_SHIFT_G) & 0xff); }
constexpr int LICE_GETB(LICE_pixel p) { return int((p >> LICE_SHIFT_B) & 0xff); }
constexpr int LICE_GETA(LICE_pixel p) { return int((p >> LICE_SHIFT_A) & 0xff); }
