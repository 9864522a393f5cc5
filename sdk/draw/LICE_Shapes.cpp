/*
 * Draws points, lines, rectangles, arcs, circles, rounded rectangles and convex polygons by
 * blending into a LICE bitmap. The drawing functions set up a Painter, which copies the bitmap's
 * pixel pointer, size and row span and turns alpha into an integer weight, and then pick pixels by
 * integer stepping, by distance from a curve or by row spans. Painter::Put drops pixels outside
 * the bitmap, whereas Span trusts its caller to have clipped. The bitmap must not be resized while
 * a Painter is in use, since the pointer is not fetched again.
 */
#include "sdk/draw/LICE_Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;
// Polygon vertices beyond this are refused: their edge products would not
// fit in 64 bits.
constexpr long long kMaxVertex = 1LL << 29;
// Beyond this radius the outline is found pixel by pixel instead of stepping
// round a circle far larger than any bitmap.
constexpr double kMaxSteppedRadius = 65536.0;

// One shape's pixel writer: bounds-checked, blending each pixel once.
struct Painter
{
  Painter(LICE_IBitmap* bm, LICE_pixel colour, float alpha, int mode)
    : mBits(bm ? bm->GetBits() : nullptr), mWidth(bm ? bm->GetWidth() : 0), mHeight(bm ? bm->GetHeight() : 0),
      mSpan(bm ? bm->GetRowSpan() : 0), mColour(colour), mWeight(LICE_OpacityWeight(alpha)), mMode(mode)
  {
  }

  // A null bitmap ends up here too, as the constructor gives it null bits and zero sizes. Test
  // this before calling Span, which checks nothing.
  bool Idle() const { return !mBits || mWeight == 0 || mWidth <= 0 || mHeight <= 0; }

  void Put(long long x, long long y)
  {
    if (x >= 0 && y >= 0 && x < mWidth && y < mHeight) LICE_BlendPixel(mBits + y * mSpan + x, mColour, mWeight, mMode);
  }

  // coverage 0..1 scales the weight.
  void Put(long long x, long long y, double coverage)
  {
    // The negated comparison drops NaN as well as zero and negative coverage, so callers may pass
    // 1 - distance without clamping it.
    if (!(coverage > 0.0) || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    // Rounds to the nearest weight: 100 at coverage 0.257 gives 26.
    const int w = coverage >= 1.0 ? mWeight : int(mWeight * coverage + 0.5);
    LICE_BlendPixel(mBits + y * mSpan + x, mColour, w, mMode);
  }

  void Span(int y, int x0, int x1) // x1 exclusive, already inside
  {
    LICE_pixel* row = mBits + y * mSpan;
    for (int x = x0; x < x1; ++x) LICE_BlendPixel(row + x, mColour, mWeight, mMode);
  }

  LICE_pixel* mBits;
  int mWidth, mHeight, mSpan;
  LICE_pixel mColour;
  int mWeight;
  int mMode;
};

// Liang-Barsky clip of a segment to [lo, hi] in x and y; false when nothing
// is left.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xlo, double ylo, double xhi, double yhi)
{
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  // One entry per edge: left, right, top, bottom. A negative p means the segment enters through
  // that edge and raises t0; a positive p means it leaves and lowers t1. From x = -5 to 5 with xlo
  // = -1, p is -10 and q is -4, so t0 = 0.4 and the start moves to x = -1.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xlo, xhi - x1, y1 - ylo, yhi - y1};
  for (int i = 0; i < 4; ++i)
  {
    // The segment runs parallel to this edge, so it lies wholly on one side and no crossing can be
    // computed.
    if (p[i] == 0.0)
    {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The new start waits in temporaries because the end point is still computed from the old x1 and
  // y1.
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

void Bresenham(Painter& p, long long x1, long long y1, long long x2, long long y2)
{
  const long long dx = std::llabs(x2 - x1), dy = -std::llabs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  // dy is stored negative, so err balances both axes. Both tests below use e2 from before either
  // update, which lets one step move diagonally. From (0, 0) to (3, 1) err starts at 2 and the
  // pixels are (0, 0), (1, 0), (2, 1), (3, 1).
  long long err = dx + dy;
  for (;;)
  {
    p.Put(x1, y1);
    if (x1 == x2 && y1 == y2) break;
    const long long e2 = 2 * err;
    if (e2 >= dy)
    {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx)
    {
      err += dx;
      y1 += sy;
    }
  }
}

// Two pixels across the line per step along its major axis, shared by
// distance; the end points fall on whole pixels.
void WuLine(Painter& p, double x1, double y1, double x2, double y2)
{
  // Swapping the axes of a steep line keeps the slope within -1..1, so the loop leaves no gaps;
  // the Put calls swap them back.
  const bool steep = std::fabs(y2 - y1) > std::fabs(x2 - x1);
  if (steep)
  {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x1 > x2)
  {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long long a = std::llround(x1), b = std::llround(x2);
  const double slope = x2 > x1 ? (y2 - y1) / (x2 - x1) : 0.0;
  for (long long i = a; i <= b; ++i)
  {
    // Computed afresh from the start point, so no error accumulates and a fractional start left by
    // clipping keeps the line's course. At f = 2.25 pixel 2 gets 0.75 and pixel 3 gets 0.25; floor
    // keeps the shares right for negative f too.
    const double f = y1 + slope * (double(i) - x1);
    const double base = std::floor(f), frac = f - base;
    const long long j = (long long)base;
    if (steep)
    {
      p.Put(j, i, 1.0 - frac);
      p.Put(j + 1, i, frac);
    }
    else
    {
      p.Put(i, j, 1.0 - frac);
      p.Put(i, j + 1, frac);
    }
  }
}

// Pixel bounds [x0, x1] x [y0, y1] of a box about (cx, cy), cut to the bitmap.
bool CutBox(const Painter& p, double cx, double cy, double reach, int& x0, int& y0, int& x1, int& y1)
{
  // Clamped while still double, so the conversions to int below stay in range even for a huge
  // reach.
  const double lx = std::max(0.0, std::floor(cx - reach)), hx = std::min(p.mWidth - 1.0, std::ceil(cx + reach));
  const double ly = std::max(0.0, std::floor(cy - reach)), hy = std::min(p.mHeight - 1.0, std::ceil(cy + reach));
  // False when the box misses the bitmap, and also when a bound is NaN.
  if (!(lx <= hx && ly <= hy)) return false;
  x0 = int(lx), x1 = int(hx), y0 = int(ly), y1 = int(hy);
  return true;
}

struct AngleRange
{
  AngleRange(double lo, double hi)
  {
    if (hi < lo) std::swap(lo, hi);
    // A full turn or more skips the angle test, so no pixel is lost where the range would meet
    // itself.
    mAll = hi - lo >= 2.0 * kPi;
    mStart = lo;
    mLength = hi - lo;
  }
  // Angle of the pixel offset, 0 up, clockwise.
  bool Holds(double dx, double dy) const
  {
    if (mAll) return true;
    // atan2 with the arguments swapped and dy negated gives 0 for up and pi / 2 for right, as y
    // grows downwards. fmod keeps the sign of its first argument, hence the added turn. For a
    // range from -pi / 2 to pi / 2, straight left gives t = 0 and is held; straight down gives 3
    // pi / 2, beyond the length pi.
    double t = std::fmod(std::atan2(dx, -dy) - mStart, 2.0 * kPi);
    if (t < 0.0) t += 2.0 * kPi;
    // The tolerance keeps end pixels that rounding pushes just outside; one slightly before the
    // start shows up as almost a full turn.
    return t <= mLength + 1e-9 || t >= 2.0 * kPi - 1e-9;
  }
  bool mAll;
  double mStart, mLength;
};

void RingByCoverage(Painter& p, double cx, double cy, double r, const AngleRange& range, bool antiAlias)
{
  int x0, y0, x1, y1;
  if (!CutBox(p, cx, cy, r + 1.0, x0, y0, x1, y1)) return;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
    {
      const double dx = x - cx, dy = y - cy;
      const double off = std::fabs(std::hypot(dx, dy) - r);
      // off is the distance from the ideal outline. Anti-aliased coverage falls to 0 one pixel
      // away on either side, which is why the box reaches r + 1; the plain ring keeps a band one
      // pixel wide.
      if (antiAlias ? off >= 1.0 : off >= 0.5) continue;
      if (!range.Holds(dx, dy)) continue;
      if (antiAlias)
        p.Put(x, y, 1.0 - off);
      else
        p.Put(x, y);
    }
}

// Midpoint circle: every outline point once, each of the eight octants
// stepped together.
template <class Visit> void MidpointCircle(long long r, Visit visit)
{
  // d is the midpoint test: negative means the point between the two candidate pixels lies inside
  // the circle, so y stays. For r = 3 one octant runs (0, 3), (1, 3), (2, 2), with d going -2, 1,
  // 2.
  long long x = 0, y = r, d = 1 - r;
  while (x <= y)
  {
    // With r above 0, points on an axis or a diagonal have only four distinct mirror images;
    // visiting eight would blend each twice.
    if (x == 0)
    {
      visit(0, y), visit(0, -y), visit(y, 0), visit(-y, 0);
    }
    else if (x == y)
    {
      visit(x, x), visit(-x, x), visit(x, -x), visit(-x, -x);
    }
    else
    {
      visit(x, y), visit(-x, y), visit(x, -y), visit(-x, -y);
      visit(y, x), visit(-y, x), visit(y, -x), visit(-y, -x);
    }
    ++x;
    if (d < 0)
      d += 2 * x + 1;
    else
    {
      --y;
      d += 2 * (x - y) + 1;
    }
  }
}

void Ring(Painter& p, double cx, double cy, double r, const AngleRange& range, bool antiAlias)
{
  if (p.Idle() || !(r >= 0.0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
  if (antiAlias || r > kMaxSteppedRadius)
  {
    RingByCoverage(p, cx, cy, r, range, antiAlias);
    return;
  }
  // The stepped outline snaps centre and radius to whole pixels; the coverage path keeps their
  // fractions.
  const long long icx = std::llround(cx), icy = std::llround(cy);
  MidpointCircle(std::llround(r), [&](long long dx, long long dy) {
    if (range.Holds(double(dx), double(dy))) p.Put(icx + dx, icy + dy);
  });
}

long long FloorDiv(long long a, long long b) // b > 0
{
  // Integer division truncates towards zero, so a negative inexact quotient needs one less: -7 / 2
  // gives -3, but the floor is -4.
  const long long q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

long long CeilDiv(long long a, long long b) // b > 0
{
  return -FloorDiv(-a, b);
}

void FillPolygon(Painter& p, const long long* xs, const long long* ys, int count)
{
  // Each row starts as the full bitmap width and is narrowed by every edge's half-plane. What
  // remains is a single span, which is why the polygon must be convex.
  if (p.Idle() || count < 3) return;
  long long area2 = 0, minY = ys[0], maxY = ys[0];
  for (int i = 0; i < count; ++i)
  {
    if (std::llabs(xs[i]) > kMaxVertex || std::llabs(ys[i]) > kMaxVertex) return;
    const int j = (i + 1) % count;
    area2 += xs[i] * ys[j] - xs[j] * ys[i];
    minY = std::min(minY, ys[i]);
    maxY = std::max(maxY, ys[i]);
  }
  // Twice the signed area: zero means the outline encloses nothing, and otherwise the sign gives
  // the winding, which s cancels out.
  if (area2 == 0) return;
  const long long s = area2 > 0 ? 1 : -1;
  const long long y0 = std::max(0LL, minY), y1 = std::min<long long>(p.mHeight - 1, maxY);
  for (long long y = y0; y <= y1; ++y)
  {
    long long lo = 0, hi = p.mWidth - 1;
    for (int i = 0; i < count && lo <= hi; ++i)
    {
      const int j = (i + 1) % count;
      // Inside is s * ((xj - xi)(y - yi) - (yj - yi)(x - xi)) >= 0, linear in x.
      const long long a = -s * (ys[j] - ys[i]);
      // The edge condition becomes a * x + k >= 0, so a positive a bounds x from below and a
      // negative one from above, rounded inwards. For (0, 0), (4, 0), (0, 4) at y = 1, the slanted
      // edge has a = -4 and k = 12, giving hi = 3, and the left edge gives lo = 0.
      const long long k = s * ((xs[j] - xs[i]) * (y - ys[i]) + (ys[j] - ys[i]) * xs[i]);
      if (a > 0)
        lo = std::max(lo, CeilDiv(-k, a));
      else if (a < 0)
        hi = std::min(hi, FloorDiv(k, -a));
      else if (k < 0)
        hi = -1;
    }
    if (lo <= hi) p.Span(int(y), int(lo), int(hi) + 1);
  }
}
} // namespace

void LICE_PutPixel(LICE_IBitmap* bm, int x, int y, LICE_pixel colour, float alpha, int mode)
{
  Painter p(bm, colour, alpha, mode);
  if (!p.Idle()) p.Put(x, y);
}

LICE_pixel LICE_GetPixel(const LICE_IBitmap* bm, int x, int y)
{
  if (!bm || !bm->GetBits() || x < 0 || y < 0 || x >= bm->GetWidth() || y >= bm->GetHeight()) return 0;
  return bm->GetBits()[y * bm->GetRowSpan() + x];
}

void LICE_Line(LICE_IBitmap* bm, int x1, int y1, int x2, int y2, LICE_pixel colour, float alpha, int mode,
               bool antiAlias)
{
  Painter p(bm, colour, alpha, mode);
  if (p.Idle()) return;
  const bool inside = x1 >= 0 && y1 >= 0 && x2 >= 0 && y2 >= 0 && x1 < p.mWidth && x2 < p.mWidth &&
                      y1 < p.mHeight && y2 < p.mHeight;
  double fx1 = x1, fy1 = y1, fx2 = x2, fy2 = y2;
  // A line leaving the bitmap is cut a pixel outside it, so the part inside
  // keeps its course and no time goes on pixels that cannot be drawn.
  if (!inside && !ClipSegment(fx1, fy1, fx2, fy2, -1.0, -1.0, double(p.mWidth), double(p.mHeight))) return;
  if (antiAlias)
    WuLine(p, fx1, fy1, fx2, fy2);
  else if (inside)
    Bresenham(p, x1, y1, x2, y2);
  else
    Bresenham(p, std::llround(fx1), std::llround(fy1), std::llround(fx2), std::llround(fy2));
}

void LICE_FillRect(LICE_IBitmap* bm, int x, int y, int w, int h, LICE_pixel colour, float alpha, int mode)
{
  Painter p(bm, colour, alpha, mode);
  if (p.Idle() || w <= 0 || h <= 0) return;
  // Widened before adding, so x + w cannot overflow int.
  const long long x0 = std::max<long long>(0, x), x1 = std::min<long long>(p.mWidth, (long long)x + w);
  const long long y0 = std::max<long long>(0, y), y1 = std::min<long long>(p.mHeight, (long long)y + h);
  for (long long row = y0; row < y1; ++row)
    if (x0 < x1) p.Span(int(row), int(x0), int(x1));
}

void LICE_DrawRect(LICE_IBitmap* bm, int x, int y, int w, int h, LICE_pixel colour, float alpha, int mode)
{
  if (w <= 0 || h <= 0) return;
  const long long r = (long long)x + w - 1, b = (long long)y + h - 1;
  // The far edges can exceed int. Clamping to the maximum is harmless, as a column or row with
  // that index lies outside any bitmap with int sizes.
  auto c = [](long long v) { return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
  LICE_FillRect(bm, x, y, w, 1, colour, alpha, mode);
  if (h > 1) LICE_FillRect(bm, x, c(b), w, 1, colour, alpha, mode);
  // The sides leave out the top and bottom rows so that corners blend once. A 4 by 3 border at (0,
  // 0) fills rows 0 and 2, then only row 1 of columns 0 and 3.
  if (h > 2)
  {
    LICE_FillRect(bm, x, c(y + 1LL), 1, h - 2, colour, alpha, mode);
    if (w > 1) LICE_FillRect(bm, c(r), c(y + 1LL), 1, h - 2, colour, alpha, mode);
  }
}

void LICE_Arc(LICE_IBitmap* bm, float cx, float cy, float r, float minAngle, float maxAngle, LICE_pixel colour,
              float alpha, int mode, bool antiAlias)
{
  if (!std::isfinite(minAngle) || !std::isfinite(maxAngle)) return;
  Painter p(bm, colour, alpha, mode);
  Ring(p, cx, cy, r, AngleRange(minAngle, maxAngle), antiAlias);
}

void LICE_Circle(LICE_IBitmap* bm, float cx, float cy, float r, LICE_pixel colour, float alpha, int mode,
                 bool antiAlias)
{
  Painter p(bm, colour, alpha, mode);
  Ring(p, cx, cy, r, AngleRange(0.0, 2.0 * kPi), antiAlias);
}

void LICE_FillCircle(LICE_IBitmap* bm, float cx, float cy, float r, LICE_pixel colour, float alpha, int mode,
                     bool antiAlias)
{
  Painter p(bm, colour, alpha, mode);
  if (p.Idle() || !(r >= 0.0f) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
  int x0, y0, x1, y1;
  if (!CutBox(p, cx, cy, r + 1.0, x0, y0, x1, y1)) return;
  // Coverage ramps from 1 at r - 0.5 to 0 at r + 0.5: for r = 3, a pixel at distance 3 gets 0.5
  // and one at distance 2 is full.
  const double reach = r + 0.5;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
    {
      const double d = std::hypot(x - double(cx), y - double(cy));
      if (antiAlias)
        p.Put(x, y, std::min(1.0, reach - d));
      else if (d < reach)
        p.Put(x, y);
    }
}

void LICE_RoundRect(LICE_IBitmap* bm, float x, float y, float w, float h, int cornerRadius, LICE_pixel colour,
                    float alpha, int mode, bool antiAlias)
{
  if (!std::isfinite(x) || !std::isfinite(y) || !(w >= 1.0f) || !(h >= 1.0f) || !std::isfinite(w) ||
      !std::isfinite(h))
    return;
  // The limit keeps the conversion within int; the edge sums below are widened to long long.
  auto c = [](double v) { return int(std::clamp<double>(std::round(v), -(1 << 30), 1 << 30)); };
  const int l = c(x), t = c(y), wi = std::max(1, c(w)), hi = std::max(1, c(h));
  // Two corners must not share a column or row, or those pixels would blend twice.
  const int r = std::clamp(cornerRadius, 0, std::max(0, (std::min(wi, hi) - 2) / 2));
  // A 10 by 6 box caps the radius at (6 - 2) / 2 = 2. At 0 the corners are square and the plain
  // border serves.
  if (r == 0)
  {
    LICE_DrawRect(bm, l, t, wi, hi, colour, alpha, mode);
    return;
  }
  Painter p(bm, colour, alpha, mode);
  if (p.Idle()) return;
  const long long rr = (long long)l + wi - 1, bb = (long long)t + hi - 1;
  // The straight edges start one pixel past the corner centres, because the arcs already draw the
  // pixels in line with those centres.
  for (long long i = (long long)l + r + 1; i <= rr - r - 1; ++i) p.Put(i, t), p.Put(i, bb);
  for (long long j = (long long)t + r + 1; j <= bb - r - 1; ++j) p.Put(l, j), p.Put(rr, j);
  struct Corner
  {
    long long cx, cy;
    int sx, sy; // the quadrant's direction from the centre
  };
  const Corner corners[4] = {{(long long)l + r, (long long)t + r, -1, -1}, {rr - r, (long long)t + r, 1, -1},
                             {(long long)l + r, bb - r, -1, 1}, {rr - r, bb - r, 1, 1}};
  for (const Corner& k : corners)
  {
    if (antiAlias)
    {
      // Covers one quadrant outwards from the centre, including its axes. Going to r + 1 takes in
      // the whole outer fade, which reaches 0 there.
      for (int a = 0; a <= r + 1; ++a)
        for (int b = 0; b <= r + 1; ++b)
          p.Put(k.cx + k.sx * a, k.cy + k.sy * b, 1.0 - std::fabs(std::hypot(a, b) - r));
    }
    else
    {
      MidpointCircle(r, [&](long long dx, long long dy) {
        // Keeps the circle points of this corner's quadrant; >= lets through the points on the
        // axes, where the arc meets the straight edges.
        if (dx * k.sx >= 0 && dy * k.sy >= 0) p.Put(k.cx + dx, k.cy + dy);
      });
    }
  }
}

void LICE_FillTriangle(LICE_IBitmap* bm, int x1, int y1, int x2, int y2, int x3, int y3, LICE_pixel colour,
                       float alpha, int mode)
{
  const long long xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
  Painter p(bm, colour, alpha, mode);
  FillPolygon(p, xs, ys, 3);
}

void LICE_FillConvexPolygon(LICE_IBitmap* bm, const int* xs, const int* ys, int count, LICE_pixel colour,
                            float alpha, int mode)
{
  if (!xs || !ys || count < 3) return;
  // FillPolygon forms its edge products in 64 bits, so the coordinates are copied into wider
  // arrays.
  std::vector<long long> lx(xs, xs + count), ly(ys, ys + count);
  Painter p(bm, colour, alpha, mode);
  FillPolygon(p, lx.data(), ly.data(), count);
}
