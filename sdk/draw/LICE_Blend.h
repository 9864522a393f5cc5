#pragma once
#include "sdk/draw/LICE_Pixel.h"

#include <cmath>

// Blend-mode words taken by every blit and shape. The low byte picks how a
// source channel s meets a destination channel d; the flags add to it.
// Colours are straight (not premultiplied): the source alpha is applied at
// blend time, only when LICE_MODE_SOURCE_ALPHA asks for it.
inline constexpr int LICE_MODE_COPY = 0;    // d + (s - d) * w
inline constexpr int LICE_MODE_ADD = 1;     // min(255, d + s * w)
inline constexpr int LICE_MODE_DODGE = 2;   // d + (dodge(d, s) - d) * w, dodge = d / (1 - s)
inline constexpr int LICE_MODE_MASK = 0xff;
inline constexpr int LICE_MODE_BILINEAR = 0x100;       // filter scaled and rotated blits
inline constexpr int LICE_MODE_SOURCE_ALPHA = 0x10000; // w also carries the source alpha

// The opacity as a weight of 0..256 (256 = fully on); NaN counts as 0.
inline int LICE_OpacityWeight(float opacity)
{
  if (!(opacity > 0.0f)) return 0;
  if (opacity >= 1.0f) return 256;
  return int(std::lround(opacity * 256.0f));
}

namespace lice_detail
{
inline int Lerp(int d, int s, int w) { return d + (((s - d) * w + 128) >> 8); }

inline int Dodge(int d, int s)
{
  if (d == 0) return 0;
  if (s >= 255) return 255;
  const int v = d * 255 / (255 - s);
  return v > 255 ? 255 : v;
}

inline int Channel(int d, int s, int w, int op)
{
  switch (op)
  {
  case LICE_MODE_ADD: {
    const int v = d + ((s * w + 128) >> 8);
    return v > 255 ? 255 : v;
  }
  case LICE_MODE_DODGE: return Lerp(d, Dodge(d, s), w);
  default: return Lerp(d, s, w);
  }
}
} // namespace lice_detail

// Blends src into *dest with the opacity weight (0..256) and a mode word.
// With source alpha the destination alpha only grows (d + (255 - d) * w), so
// an opaque canvas stays opaque; without it alpha is a fourth channel.
inline void LICE_BlendPixel(LICE_pixel* dest, LICE_pixel src, int opacityWeight, int mode)
{
  using namespace lice_detail;
  int w = opacityWeight;
  const int op = mode & LICE_MODE_MASK;
  const bool sourceAlpha = (mode & LICE_MODE_SOURCE_ALPHA) != 0;
  if (sourceAlpha)
  {
    const int sa = LICE_GETA(src);
    w = (w * (sa + (sa >> 7))) >> 8;
  }
  if (w <= 0) return;
  if (w >= 256 && op == LICE_MODE_COPY && !sourceAlpha)
  {
    *dest = src;
    return;
  }
  const LICE_pixel d = *dest;
  const int da = LICE_GETA(d);
  const int a = sourceAlpha ? da + (((255 - da) * w + 128) >> 8) : Channel(da, LICE_GETA(src), w, op);
  *dest = LICE_RGBA(Channel(LICE_GETR(d), LICE_GETR(src), w, op), Channel(LICE_GETG(d), LICE_GETG(src), w, op),
                    Channel(LICE_GETB(d), LICE_GETB(src), w, op), a);
}

// Text ink: the text colour made opaque, laid on by glyph coverage (0-255)
// times the colour's own alpha when useAlpha is set.
struct LICE_TextInk
{
  LICE_TextInk(LICE_pixel colour, bool useAlpha)
    : mInk(LICE_RGBA(LICE_GETR(colour), LICE_GETG(colour), LICE_GETB(colour), 255))
  {
    const int alpha = useAlpha ? LICE_GETA(colour) : 255;
    mAlphaWeight = alpha + (alpha >> 7);
  }
  void Put(LICE_pixel* dest, int coverage) const
  {
    LICE_BlendPixel(dest, mInk, ((coverage + (coverage >> 7)) * mAlphaWeight) >> 8, LICE_MODE_COPY);
  }

  LICE_pixel mInk;
  int mAlphaWeight;
};
