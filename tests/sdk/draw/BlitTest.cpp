/*
 * Checks plain, scaled and rotated copies between small bitmaps, comparing pixels with values
 * worked out independently of the drawing code. Sources carry a distinct colour per pixel or a
 * single marker, so a pixel's colour tells where it was read from. Most destinations are guarded
 * canvases filled with opaque black: what is still black was not drawn, and the guard check covers
 * writes beyond the edges. The blend modes are tested on single pixels, where geometry cannot
 * interfere.
 */
#include "DrawTestSupport.h"

#include "sdk/draw/LICE_Blit.h"
#include "sdk/draw/LICE_Shapes.h"

#include <cmath>

namespace
{
constexpr double kPi = 3.141592653589793;
const LICE_pixel kBack = LICE_RGBA(0, 0, 0, 255);

// Red equals the frame number, so frames 1 to 100 all differ, and green stays at 155 or more, so
// none matches the black background.
LICE_pixel FrameColour(int frame) { return LICE_RGBA(frame, 255 - frame, (frame * 7) & 0xff, 255); }

// Unique colour per source pixel.
LICE_pixel SourceColour(int x, int y) { return LICE_RGBA(10 + x, 100 + y, 200, 255); }

void PaintSource(LICE_IBitmap& bm)
{
  // Steps by row span because rows may be padded: a width of 5 can occupy 8 pixels.
  for (int y = 0; y < bm.GetHeight(); ++y)
    for (int x = 0; x < bm.GetWidth(); ++x) bm.GetBits()[y * bm.GetRowSpan() + x] = SourceColour(x, y);
}
} // namespace

TEST(Blit, ReadsTheRightFrameOfAStrip)
{
  struct Layout
  {
    bool sideBySide;
    int frames;
  };
  const int fw = 4, fh = 3;
  for (const Layout& l : {Layout{false, 100}, Layout{true, 5}})
  {
    // A stacked strip is 4 x 300 pixels and a side-by-side one 20 x 3. Frames count from 1, so
    // frame 50 of the stack starts at row 49 * 3 = 147.
    LICE_MemBitmap strip(l.sideBySide ? fw * l.frames : fw, l.sideBySide ? fh : fh * l.frames);
    for (int f = 1; f <= l.frames; ++f)
      LICE_FillRect(&strip, l.sideBySide ? (f - 1) * fw : 0, l.sideBySide ? 0 : (f - 1) * fh, fw, fh,
                    FrameColour(f), 1.0f, LICE_MODE_COPY);
    for (int frame : {1, 2, l.frames / 2, l.frames})
    {
      GuardedBitmap canvas(16, 16, kBack);
      const int sx = l.sideBySide ? (frame - 1) * fw : 0, sy = l.sideBySide ? 0 : (frame - 1) * fh;
      LICE_Blit(&canvas, &strip, 10, 10, sx, sy, fw, fh, 1.0f, LICE_MODE_SOURCE_ALPHA);
      EXPECT_PIXEL(canvas.At(11, 11), FrameColour(frame)) << "frame " << frame;
      // Exactly 12 changed pixels means the whole frame was drawn and nothing of its neighbours.
      EXPECT_EQ(canvas.CountNot(kBack), fw * fh);
      EXPECT_EQ(canvas.Trespass(), "");
    }
  }
}

TEST(Blit, BlendsEachModeByOpacity)
{
  // Red and blue are swapped between source and destination and green is equal, so one case shows
  // a channel rising, one falling and one that a plain blend must leave alone.
  const LICE_pixel src = LICE_RGBA(200, 100, 40, 255), dst = LICE_RGBA(40, 100, 200, 255);
  const LICE_pixel halfSrc = LICE_RGBA(200, 100, 40, 128);
  struct Case
  {
    const char* name;
    LICE_pixel source;
    int mode;
    float opacity;
    LICE_pixel expected;
  };
  // Opacity mixes the mode's full result with the destination. Copy at 0.25 gives red 40 + 160 / 4
  // = 80. Add gives 40 + 200 / 4 = 90. Dodge divides by the inverse of the source, 40 * 255 / (255
  // - 200) = 185, and at 0.25 moves a quarter of the way there, to 76. Scaling the source first
  // would give about 50 instead.
  const Case cases[] = {
    {"copy", src, LICE_MODE_COPY, 1.0f, src},
    {"copy", src, LICE_MODE_COPY, 0.25f, LICE_RGBA(80, 100, 160, 255)},
    {"copy", src, LICE_MODE_COPY, 0.0f, dst},
    {"copy ignores source alpha", halfSrc, LICE_MODE_COPY, 1.0f, halfSrc},
    {"over", src, LICE_MODE_SOURCE_ALPHA, 1.0f, src},
    {"over", src, LICE_MODE_SOURCE_ALPHA, 0.25f, LICE_RGBA(80, 100, 160, 255)},
    {"over", src, LICE_MODE_SOURCE_ALPHA, 0.0f, dst},
    {"over half alpha", halfSrc, LICE_MODE_SOURCE_ALPHA, 1.0f, LICE_RGBA(121, 100, 119, 255)},
    {"over half alpha", halfSrc, LICE_MODE_SOURCE_ALPHA, 0.25f, LICE_RGBA(60, 100, 180, 255)},
    {"over transparent", LICE_RGBA(200, 100, 40, 0), LICE_MODE_SOURCE_ALPHA, 1.0f, dst},
    {"add", src, LICE_MODE_ADD | LICE_MODE_SOURCE_ALPHA, 1.0f, LICE_RGBA(240, 200, 240, 255)},
    {"add", src, LICE_MODE_ADD | LICE_MODE_SOURCE_ALPHA, 0.25f, LICE_RGBA(90, 125, 210, 255)},
    {"add", src, LICE_MODE_ADD | LICE_MODE_SOURCE_ALPHA, 0.0f, dst},
    {"add saturates", LICE_RGBA(255, 255, 255, 255), LICE_MODE_ADD | LICE_MODE_SOURCE_ALPHA, 1.0f,
     LICE_RGBA(255, 255, 255, 255)},
    {"dodge", src, LICE_MODE_DODGE | LICE_MODE_SOURCE_ALPHA, 1.0f, LICE_RGBA(185, 164, 237, 255)},
    {"dodge", src, LICE_MODE_DODGE | LICE_MODE_SOURCE_ALPHA, 0.25f, LICE_RGBA(76, 116, 209, 255)},
    {"dodge", src, LICE_MODE_DODGE | LICE_MODE_SOURCE_ALPHA, 0.0f, dst},
  };
  for (const Case& c : cases)
  {
    LICE_MemBitmap from(1, 1), to(1, 1);
    from.GetBits()[0] = c.source;
    to.GetBits()[0] = dst;
    LICE_Blit(&to, &from, 0, 0, 0, 0, 1, 1, c.opacity, c.mode);
    EXPECT_PIXEL(to.GetBits()[0], c.expected) << c.name << " at " << c.opacity;
  }
}

TEST(Blit, ClipsToBothBitmapsAtEveryEdge)
{
  struct Case
  {
    const char* where;
    int dx, dy, sx, sy, sw, sh;
  };
  // In the last case source pixel 0 would land at column 2000000000, so nothing is visible, but
  // the clipping arithmetic has to survive coordinates close to the int limits.
  const Case cases[] = {
    {"inside", 5, 3, 0, 0, 6, 6},         {"left", -2, 3, 0, 0, 6, 6},
    {"right", 13, 3, 0, 0, 6, 6},         {"top", 5, -4, 0, 0, 6, 6},
    {"bottom", 5, 9, 0, 0, 6, 6},         {"top left", -3, -3, 0, 0, 6, 6},
    {"bottom right", 12, 8, 0, 0, 6, 6},  {"beyond", 40, 40, 0, 0, 6, 6},
    {"far negative", -1 << 30, 2, 0, 0, 6, 6},
    {"source left", 5, 3, -3, 0, 6, 6},   {"source bottom right", 5, 3, 2, 2, 9, 9},
    {"source outside", 5, 3, 7, 0, 6, 6}, {"huge source", 0, 0, -2000000000, -2000000000, 2100000000, 2100000000},
  };
  LICE_MemBitmap src(6, 6);
  PaintSource(src);
  for (const Case& c : cases)
  {
    GuardedBitmap dst(16, 12, kBack);
    LICE_Blit(&dst, &src, c.dx, c.dy, c.sx, c.sy, c.sw, c.sh, 1.0f, LICE_MODE_COPY);
    EXPECT_EQ(dst.Trespass(), "") << c.where;
    int mismatches = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x)
      {
        // Works backwards from each destination pixel to its source pixel, in 64 bits so that the
        // extreme cases cannot overflow here. With dx = -2 column 0 reads source column 2; with dx
        // = 5 and sx = -3 column 5 reads -3 and stays background.
        const long long ux = (long long)x - c.dx + c.sx, uy = (long long)y - c.dy + c.sy;
        const bool inRect = ux >= c.sx && ux < (long long)c.sx + c.sw && uy >= c.sy && uy < (long long)c.sy + c.sh;
        const bool inSrc = ux >= 0 && ux < 6 && uy >= 0 && uy < 6;
        const LICE_pixel want = inRect && inSrc ? SourceColour(int(ux), int(uy)) : kBack;
        mismatches += dst.At(x, y) != want;
      }
    EXPECT_EQ(mismatches, 0) << c.where;
  }
}

TEST(Blit, CopiesWithinOneBitmapAcrossOverlap)
{
  LICE_MemBitmap bm(8, 1, 1);
  for (int x = 0; x < 8; ++x) bm.GetBits()[x] = LICE_RGBA(x + 1, 0, 0, 255);
  LICE_Blit(&bm, &bm, 2, 0, 0, 0, 6, 1, 1.0f, LICE_MODE_COPY);
  // A naive left-to-right copy would reread pixels it had just written and give 1, 2, 1, 2, 1, 2,
  // 1, 2.
  const int expected[8] = {1, 2, 1, 2, 3, 4, 5, 6};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(LICE_GETR(bm.GetBits()[x]), expected[x]) << x;
}

TEST(ScaledBlit, RepeatsPixelsWithoutFilterAndBlendsWithIt)
{
  LICE_MemBitmap src(2, 2);
  PaintSource(src);
  GuardedBitmap big(4, 4, kBack);
  LICE_ScaledBlit(&big, &src, 0, 0, 4, 4, 0, 0, 2, 2, 1.0f, LICE_MODE_COPY);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_PIXEL(big.At(x, y), SourceColour(x / 2, y / 2)) << x << "," << y;

  LICE_MemBitmap ramp(2, 1);
  ramp.GetBits()[0] = LICE_RGBA(0, 0, 0, 255);
  ramp.GetBits()[1] = LICE_RGBA(255, 255, 255, 255);
  GuardedBitmap wide(4, 1, kBack);
  LICE_ScaledBlit(&wide, &ramp, 0, 0, 4, 1, 0, 0, 2, 1, 1.0f, LICE_MODE_COPY | LICE_MODE_BILINEAR);
  // Pixel centres map to source positions -0.25, 0.25, 0.75 and 1.25. The outer two are held at
  // the edge pixels, the inner two give 255 / 4 = 64 and 191 after rounding.
  const int expected[4] = {0, 64, 191, 255};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(LICE_GETG(wide.At(x, 0)), expected[x]) << x;
}

TEST(ScaledBlit, ClipsAndHalvesAStrip)
{
  LICE_MemBitmap src(8, 8);
  PaintSource(src);
  GuardedBitmap dst(6, 6, kBack);
  LICE_ScaledBlit(&dst, &src, 2, 2, 4, 4, 0, 0, 8, 8, 1.0f, LICE_MODE_COPY);
  // Halving samples at the destination pixel's centre: offset 0 reads 0.5 * 2 = 1 and offset 3
  // reads 3.5 * 2 = 7, not 0 and 6.
  EXPECT_PIXEL(dst.At(2, 2), SourceColour(1, 1));
  EXPECT_PIXEL(dst.At(5, 5), SourceColour(7, 7));
  for (int edge : {-3, 4})
  {
    GuardedBitmap cut(6, 6, kBack);
    // Here the source rectangle also overhangs its bitmap by two pixels on each side, so both
    // clips act at once, with filtering on.
    LICE_ScaledBlit(&cut, &src, edge, edge, 5, 5, -2, -2, 12, 12, 1.0f, LICE_MODE_COPY | LICE_MODE_BILINEAR);
    EXPECT_EQ(cut.Trespass(), "");
  }
}

TEST(RotatedBlit, TurnsClockwiseAboutTheCentre)
{
  LICE_MemBitmap src(5, 5);
  LICE_Clear(&src, LICE_RGBA(0, 0, 255, 255));
  const LICE_pixel marker = LICE_RGBA(255, 0, 0, 255);
  LICE_PutPixel(&src, 2, 0, marker, 1.0f, LICE_MODE_COPY); // top centre
  struct Case
  {
    double angle;
    int x, y;
  };
  // An odd size puts the centre on pixel 2,2, so quarter turns carry pixels onto pixels. A
  // positive angle takes the top marker to the right edge.
  for (const Case& c : {Case{0.0, 2, 0}, Case{kPi / 2, 4, 2}, Case{kPi, 2, 4}, Case{-kPi / 2, 0, 2}})
    for (int mode : {LICE_MODE_COPY, LICE_MODE_COPY | LICE_MODE_BILINEAR})
    {
      GuardedBitmap dst(5, 5, kBack);
      LICE_RotatedBlit(&dst, &src, 0, 0, 5, 5, 0, 0, 5, 5, float(c.angle), false, 1.0f, mode, 0, 0);
      EXPECT_PIXEL(dst.At(c.x, c.y), marker) << c.angle;
      if (!(mode & LICE_MODE_BILINEAR))
      {
        // Also proves that no corner stayed black. Only checked without filtering, since rounding
        // in the angle can bleed a little of the marker into its neighbours.
        EXPECT_EQ(dst.CountNot(LICE_RGBA(0, 0, 255, 255)), 1) << c.angle;
      }
    }
}

TEST(RotatedBlit, MovesTheRotationCentreByTheOffset)
{
  LICE_MemBitmap src(5, 5);
  LICE_Clear(&src, LICE_RGBA(0, 0, 255, 255));
  const LICE_pixel marker = LICE_RGBA(255, 0, 0, 255);
  LICE_PutPixel(&src, 2, 4, marker, 1.0f, LICE_MODE_COPY); // bottom centre
  GuardedBitmap dst(5, 5, kBack);
  // The offset lowers the centre to 2,3, so a half turn brings the marker from row 4 to row 2;
  // about the unmoved centre it would land in row 0.
  LICE_RotatedBlit(&dst, &src, 0, 0, 5, 5, 0, 0, 5, 5, float(kPi), false, 1.0f, LICE_MODE_COPY, 0, 1);
  EXPECT_PIXEL(dst.At(2, 2), marker);
}

TEST(RotatedBlit, LeavesPixelsFromOutsideTheSourceRectWhenClipped)
{
  LICE_MemBitmap src(10, 5);
  LICE_Clear(&src, LICE_RGBA(0, 255, 0, 255));
  LICE_FillRect(&src, 0, 0, 5, 5, LICE_RGBA(0, 0, 255, 255), 1.0f, LICE_MODE_COPY);
  const LICE_pixel green = LICE_RGBA(0, 255, 0, 255);
  auto greenCount = [&](bool clip) {
    GuardedBitmap dst(5, 5, kBack);
    // At 45 degrees the corners of the destination reach past the 5 x 5 source rectangle. One of
    // them falls on column 5, the green half, which is inside the bitmap but outside the
    // rectangle.
    LICE_RotatedBlit(&dst, &src, 0, 0, 5, 5, 0, 0, 5, 5, float(kPi / 4), clip, 1.0f, LICE_MODE_COPY, 0, 0);
    EXPECT_EQ(dst.Trespass(), "");
    int n = 0;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) n += dst.At(x, y) == green;
    return n;
  };
  EXPECT_EQ(greenCount(true), 0);
  // The unclipped run is the control: it shows that this angle does reach green, so the zero above
  // means something.
  EXPECT_GT(greenCount(false), 0);
}

TEST(RotatedBlit, StaysInsideTheDestinationAtEveryEdge)
{
  LICE_MemBitmap src(9, 9);
  PaintSource(src);
  for (int dx : {-6, 0, 5})
    for (int dy : {-6, 0, 5})
      for (float angle : {0.3f, 2.0f, -4.0f})
      {
        GuardedBitmap dst(8, 8, kBack);
        LICE_RotatedBlit(&dst, &src, dx, dy, 9, 9, 0, 0, 9, 9, angle, false, 0.5f,
                         LICE_MODE_SOURCE_ALPHA | LICE_MODE_BILINEAR, -0.5f, 3.0f);
        EXPECT_EQ(dst.Trespass(), "") << dx << "," << dy << " " << angle;
      }
}
