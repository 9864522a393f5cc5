/*
 * Copies, fills, stretches and turns pixel rectangles between bitmaps. Each blit first cuts its
 * rectangles to the bitmaps, so the loops can index the destination without further checks, and
 * blends with a weight of 0 to 256 made from the opacity. The scaled and rotated blits work
 * backwards: for each destination pixel centre they compute a source point and read it through
 * Sample, which turns down points outside the source area. Null or empty input draws nothing.
 */
#include "sdk/draw/LICE_Blit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
struct Area
{
  int x0, y0, x1, y1; // half-open
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

Area Intersect(Area a, Area b)
{
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A missing bitmap or one without pixels gives an empty area, which callers catch with Empty
// before they touch the bits.
Area Bounds(const LICE_IBitmap* bm)
{
  if (!bm || !bm->GetBits()) return {0, 0, 0, 0};
  return {0, 0, bm->GetWidth(), bm->GetHeight()};
}

// A rectangle given by a corner and a size, kept in int even for extreme
// arguments.
Area FromSize(long long x, long long y, long long w, long long h)
{
  auto c = [](long long v) { return int(std::clamp<long long>(v, -(1LL << 30), 1LL << 30)); };
  return {c(x), c(y), c(x + w), c(y + h)};
}

// Source area in float coordinates, cut to the bitmap.
Area SourceArea(const LICE_IBitmap* src, double x, double y, double w, double h)
{
  // Limited before the cast, since converting a double beyond the int range is undefined. Partly
  // covered pixels count as inside: x = 1.5 with w = 2 spans columns 1 to 4, end excluded.
  auto c = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
  return Intersect(Bounds(src), {c(std::floor(x)), c(std::floor(y)), c(std::ceil(x + w)), c(std::ceil(y + h))});
}

// Filtered read at (fx, fy), pixel i's centre being i + 0.5; neighbours are
// clamped to the area so no pixel outside it leaks in.
LICE_pixel SampleBilinear(const LICE_IBitmap* src, const Area& a, double fx, double fy)
{
  // Weights round to 1/256, and a point that rounds onto a pixel centre
  // takes that pixel alone: a turn by a float angle then copies exactly.
  const double u = fx - 0.5, v = fy - 0.5;
  // For fx = 3.75, u is 3.25, so iu = 3 and tx = 64: three parts of pixel 3 to one part of pixel
  // 4.
  int iu = int(std::floor(u)), iv = int(std::floor(v));
  int tx = int(std::lround((u - iu) * 256.0)), ty = int(std::lround((v - iv) * 256.0));
  // A fraction such as 0.999 rounds to 256, which means the next pixel with weight 0.
  if (tx == 256) ++iu, tx = 0;
  if (ty == 256) ++iv, ty = 0;
  // Near an edge both neighbours fall on the same pixel: fx = 0.2 gives iu = -1, and with a.x0 = 0
  // both reads take column 0. The area must not be empty, or the clamp limits would cross.
  const int x0 = std::clamp(iu, a.x0, a.x1 - 1), x1 = std::clamp(iu + 1, a.x0, a.x1 - 1);
  const int y0 = std::clamp(iv, a.y0, a.y1 - 1), y1 = std::clamp(iv + 1, a.y0, a.y1 - 1);
  const LICE_pixel* bits = src->GetBits();
  const int span = src->GetRowSpan();
  const LICE_pixel p00 = bits[y0 * span + x0], p10 = bits[y0 * span + x1];
  const LICE_pixel p01 = bits[y1 * span + x0], p11 = bits[y1 * span + x1];
  auto mix = [&](int shift) {
    const int c00 = (p00 >> shift) & 0xff, c10 = (p10 >> shift) & 0xff;
    const int c01 = (p01 >> shift) & 0xff, c11 = (p11 >> shift) & 0xff;
    const int top = c00 * (256 - tx) + c10 * tx, bottom = c01 * (256 - tx) + c11 * tx;
    // Both weight pairs add up to 256, so the sum is scaled by 65536; adding 1 << 15 rounds it to
    // nearest. The largest sum, 255 * 65536 plus that half, still fits an int.
    return LICE_pixel(((top * (256 - ty) + bottom * ty + (1 << 15)) >> 16) & 0xff) << shift;
  };
  return mix(0) | mix(8) | mix(16) | mix(24);
}

// Reads the pixel for source point (fx, fy), false when it lies outside a.
bool Sample(const LICE_IBitmap* src, const Area& a, double fx, double fy, bool bilinear, LICE_pixel* out)
{
  // Written as a negated "inside" test so that NaN also fails. Accepted points are not negative,
  // so the int casts below round down.
  if (!(fx >= a.x0 && fx < a.x1 && fy >= a.y0 && fy < a.y1)) return false;
  if (bilinear)
    *out = SampleBilinear(src, a, fx, fy);
  else
    *out = src->GetBits()[int(fy) * src->GetRowSpan() + int(fx)];
  return true;
}
} // namespace

void LICE_Blit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int srcx, int srcy, int srcw,
               int srch, float alpha, int mode)
{
  const int w = LICE_OpacityWeight(alpha);
  if (!dest || !src || w == 0 || srcw <= 0 || srch <= 0) return;
  Area s = Intersect(FromSize(srcx, srcy, srcw, srch), Bounds(src));
  if (s.Empty()) return;
  // Destination of the surviving source area, cut to dest, and back again.
  const long long ox = (long long)dstx - srcx, oy = (long long)dsty - srcy;
  // The offset is taken from the uncut corners, so clipping shifts nothing: srcx = -3, srcw = 8
  // and dstx = 10 leave source columns 0 to 5, and ox = 13 puts them at 13 to 18.
  Area d = Intersect(FromSize(s.x0 + ox, s.y0 + oy, s.x1 - s.x0, s.y1 - s.y0), Bounds(dest));
  if (d.Empty()) return;
  s = {int(d.x0 - ox), int(d.y0 - oy), int(d.x1 - ox), int(d.y1 - oy)};
  const int cw = d.x1 - d.x0, ch = d.y1 - d.y0;

  const LICE_pixel* sbits = src->GetBits();
  int sspan = src->GetRowSpan();
  std::vector<LICE_pixel> copy;
  // Blitting a bitmap onto itself may overlap, and rows would be read after they were overwritten,
  // so the source area is copied out first.
  if (static_cast<const LICE_IBitmap*>(dest) == src)
  {
    copy.resize(size_t(cw) * ch);
    for (int y = 0; y < ch; ++y)
      std::copy_n(sbits + (s.y0 + y) * sspan + s.x0, cw, copy.begin() + size_t(y) * cw);
    sbits = copy.data();
    sspan = cw;
    // The copy starts at the area's own corner, so the source offsets drop to zero.
    s.x0 = s.y0 = 0;
  }
  LICE_pixel* dbits = dest->GetBits();
  const int dspan = dest->GetRowSpan();
  for (int y = 0; y < ch; ++y)
  {
    const LICE_pixel* in = sbits + (s.y0 + y) * sspan + s.x0;
    LICE_pixel* out = dbits + (d.y0 + y) * dspan + d.x0;
    // Needs the bare copy mode: a flag such as source alpha sends the row through the per-pixel
    // blend.
    if (w == 256 && mode == LICE_MODE_COPY)
      std::copy_n(in, cw, out);
    else
      for (int x = 0; x < cw; ++x) LICE_BlendPixel(out + x, in[x], w, mode);
  }
}

// When Resize refuses, as a LICE_SubBitmap does, nothing is drawn and the destination keeps its
// pixels.
void LICE_Copy(LICE_IBitmap* dest, const LICE_IBitmap* src)
{
  if (!dest || !src || dest == src) return;
  if (!dest->Resize(src->GetWidth(), src->GetHeight())) return;
  LICE_Blit(dest, src, 0, 0, 0, 0, src->GetWidth(), src->GetHeight(), 1.0f, LICE_MODE_COPY);
}

// Filled row by row so that the padding, or the parent's pixels beside a window, stay untouched.
// The colour replaces the pixels, alpha included, without blending.
void LICE_Clear(LICE_IBitmap* bm, LICE_pixel colour)
{
  if (!bm || !bm->GetBits()) return;
  for (int y = 0; y < bm->GetHeight(); ++y)
    std::fill_n(bm->GetBits() + y * bm->GetRowSpan(), bm->GetWidth(), colour);
}

void LICE_ScaledBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int dstw, int dsth,
                     float srcx, float srcy, float srcw, float srch, float alpha, int mode)
{
  const int w = LICE_OpacityWeight(alpha);
  // The negated comparisons also reject NaN sizes. Unlike LICE_Blit there is no copy of the source
  // here, so drawing a bitmap onto itself is refused.
  if (!dest || !src || dest == src || w == 0 || dstw <= 0 || dsth <= 0 || !(srcw > 0) || !(srch > 0)) return;
  const Area s = SourceArea(src, srcx, srcy, srcw, srch);
  const Area d = Intersect(FromSize(dstx, dsty, dstw, dsth), Bounds(dest));
  if (s.Empty() || d.Empty()) return;
  // Source pixels per destination pixel, taken from the sizes before clipping so that a cut
  // destination keeps its scale.
  const double kx = double(srcw) / dstw, ky = double(srch) / dsth;
  const bool bilinear = (mode & LICE_MODE_BILINEAR) != 0;
  LICE_pixel* dbits = dest->GetBits();
  const int dspan = dest->GetRowSpan();
  for (int y = d.y0; y < d.y1; ++y)
  {
    // The 0.5 maps centre to centre: 4 source rows over 8 destination rows give ky = 0.5, so row 0
    // reads 0.25 and row 7 reads 3.75.
    const double fy = srcy + (y - (double)dsty + 0.5) * ky;
    for (int x = d.x0; x < d.x1; ++x)
    {
      const double fx = srcx + (x - (double)dstx + 0.5) * kx;
      LICE_pixel p;
      if (Sample(src, s, fx, fy, bilinear, &p)) LICE_BlendPixel(dbits + y * dspan + x, p, w, mode);
    }
  }
}

void LICE_RotatedBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int dstw, int dsth,
                      float srcx, float srcy, float srcw, float srch, float angle, bool clipToSourceRect,
                      float alpha, int mode, float rotxcent, float rotycent)
{
  const int w = LICE_OpacityWeight(alpha);
  if (!dest || !src || dest == src || w == 0 || dstw <= 0 || dsth <= 0 || !(srcw > 0) || !(srch > 0)) return;
  if (!std::isfinite(angle) || !std::isfinite(rotxcent) || !std::isfinite(rotycent)) return;
  // Without the clip, a turned corner may show pixels beyond the source rectangle, as far as the
  // bitmap reaches.
  const Area s = clipToSourceRect ? SourceArea(src, srcx, srcy, srcw, srch) : Bounds(src);
  const Area d = Intersect(FromSize(dstx, dsty, dstw, dsth), Bounds(dest));
  if (s.Empty() || d.Empty()) return;
  const double kx = double(srcw) / dstw, ky = double(srch) / dsth;
  const double c = std::cos(double(angle)), sn = std::sin(double(angle));
  const double cx = dstx + dstw * 0.5 + rotxcent, cy = dsty + dsth * 0.5 + rotycent;
  // The pivot offset is given in destination pixels; scaling it by kx and ky makes both pivots
  // mark the same spot of the picture.
  const double scx = srcx + srcw * 0.5 + rotxcent * kx, scy = srcy + srch * 0.5 + rotycent * ky;
  const bool bilinear = (mode & LICE_MODE_BILINEAR) != 0;
  LICE_pixel* dbits = dest->GetBits();
  const int dspan = dest->GetRowSpan();
  for (int y = d.y0; y < d.y1; ++y)
  {
    const double dy = y + 0.5 - cy;
    for (int x = d.x0; x < d.x1; ++x)
    {
      const double dx = x + 0.5 - cx;
      // Inverse rotation: the destination turned clockwise by angle.
      const double fx = scx + (c * dx + sn * dy) * kx;
      // At a quarter turn c is 0 and sn is 1, so dx = 10, dy = 0 reads the source 10 * ky above
      // its pivot: the top edge ends up on the right.
      const double fy = scy + (-sn * dx + c * dy) * ky;
      LICE_pixel p;
      if (Sample(src, s, fx, fy, bilinear, &p)) LICE_BlendPixel(dbits + y * dspan + x, p, w, mode);
    }
  }
}
