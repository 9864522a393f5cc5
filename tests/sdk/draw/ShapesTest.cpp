/*
 * Draws the LICE shapes in white on a black GuardedBitmap and judges the result by counting
 * changed pixels, reading chosen ones and looking for writes outside the image. The table kShapes
 * gives the drawing functions one common signature, so the clipping test can run them at the same
 * places with and without anti-aliasing. The later tests call the functions directly with
 * coordinates whose exact result can be worked out by hand. Half-strength ink is used where a
 * pixel drawn twice would otherwise go unnoticed.
 */
#include "DrawTestSupport.h"

#include "sdk/draw/LICE_Shapes.h"

#include <functional>

namespace
{
constexpr double kPi = 3.141592653589793;
const LICE_pixel kBack = LICE_RGBA(0, 0, 0, 255);
const LICE_pixel kInk = LICE_RGBA(255, 255, 255, 255);

struct Shape
{
  const char* name;
  // Draws the shape about (x, y), some 6 pixels across.
  std::function<void(LICE_IBitmap*, int x, int y, bool antiAlias)> draw;
};

const Shape kShapes[] = {
  {"pixel", [](LICE_IBitmap* b, int x, int y, bool) { LICE_PutPixel(b, x, y, kInk, 1.0f, LICE_MODE_COPY); }},
  {"line", [](LICE_IBitmap* b, int x, int y, bool aa) {
     LICE_Line(b, x - 7, y - 3, x + 7, y + 4, kInk, 1.0f, LICE_MODE_COPY, aa);
   }},
  {"vertical line", [](LICE_IBitmap* b, int x, int y, bool aa) {
     // This line is 19 pixels long against a bitmap 16 high, so it is clipped at both ends even
     // when placed in the middle.
     LICE_Line(b, x, y - 9, x, y + 9, kInk, 1.0f, LICE_MODE_COPY, aa);
   }},
  {"fill rect", [](LICE_IBitmap* b, int x, int y, bool) {
     LICE_FillRect(b, x - 3, y - 3, 7, 7, kInk, 1.0f, LICE_MODE_COPY);
   }},
  {"rect", [](LICE_IBitmap* b, int x, int y, bool) {
     LICE_DrawRect(b, x - 3, y - 3, 7, 7, kInk, 1.0f, LICE_MODE_COPY);
   }},
  {"arc", [](LICE_IBitmap* b, int x, int y, bool aa) {
     // Angle 0 points straight up, so -2.5 to 2.5 goes over the top and leaves a gap of about 1.28
     // radians at the bottom.
     LICE_Arc(b, float(x), float(y), 5.0f, -2.5f, 2.5f, kInk, 1.0f, LICE_MODE_COPY, aa);
   }},
  {"circle", [](LICE_IBitmap* b, int x, int y, bool aa) {
     LICE_Circle(b, float(x), float(y), 5.0f, kInk, 1.0f, LICE_MODE_COPY, aa);
   }},
  {"fill circle", [](LICE_IBitmap* b, int x, int y, bool aa) {
     LICE_FillCircle(b, float(x), float(y), 5.0f, kInk, 1.0f, LICE_MODE_COPY, aa);
   }},
  {"round rect", [](LICE_IBitmap* b, int x, int y, bool aa) {
     // A width of 11 from x - 5 and a height of 9 from y - 4 put the box evenly about (x, y).
     LICE_RoundRect(b, float(x - 5), float(y - 4), 11.0f, 9.0f, 3, kInk, 1.0f, LICE_MODE_COPY, aa);
   }},
  {"triangle", [](LICE_IBitmap* b, int x, int y, bool) {
     LICE_FillTriangle(b, x - 6, y + 5, x, y - 6, x + 6, y + 5, kInk, 1.0f, LICE_MODE_COPY);
   }},
  {"polygon", [](LICE_IBitmap* b, int x, int y, bool) {
     // The corners go round in order, from the left one over the top to the lower left, and form a
     // convex outline.
     const int xs[5] = {x - 5, x, x + 5, x + 3, x - 3}, ys[5] = {y - 1, y - 6, y - 1, y + 5, y + 5};
     LICE_FillConvexPolygon(b, xs, ys, 5, kInk, 1.0f, LICE_MODE_COPY);
   }},
};
} // namespace

TEST(Shapes, ClipAtEveryEdgeAndNeverWriteOutside)
{
  const int w = 20, h = 16;
  struct Place
  {
    const char* where;
    int x, y;
    // False means that nothing is claimed, not that the bitmap must stay empty: at "left outside"
    // the line still reaches from x = -9 to x = 5.
    bool drawsSomething;
  };
  // The last two places test the arithmetic. 100000 squared does not fit in 32 bits, and neither
  // does 1 << 30 doubled, while the small offsets the shapes add to it still fit.
  const Place places[] = {
    {"inside", 10, 8, true},          {"left edge", 0, 8, true},      {"right edge", w - 1, 8, true},
    {"top edge", 10, 0, true},        {"bottom edge", 10, h - 1, true}, {"top left", 1, 1, true},
    {"bottom right", w - 2, h - 2, true}, {"left outside", -2, 8, false}, {"below", 10, h + 1, false},
    {"far away", 100000, -100000, false}, {"extreme", 1 << 30, 1 << 30, false},
  };
  for (const Shape& s : kShapes)
    for (bool aa : {false, true})
      for (const Place& p : places)
      {
        // A fresh bitmap for each combination ties a stray write or an empty result to a single
        // draw.
        GuardedBitmap bm(w, h, kBack);
        s.draw(&bm, p.x, p.y, aa);
        EXPECT_EQ(bm.Trespass(), "") << s.name << " at " << p.where << (aa ? " anti-aliased" : "");
        if (p.drawsSomething && std::string(s.name) != "pixel")
        {
          EXPECT_GT(bm.CountNot(kBack), 0) << s.name << " at " << p.where;
        }
      }
}

TEST(Shapes, LongLinesThroughTheBitmapKeepTheirCourse)
{
  GuardedBitmap bm(16, 16, kBack);
  // Clipping has to keep the row and cover x = 0 to 15, though the ends lie a million pixels away.
  // The count of 16 rules out extra pixels elsewhere.
  LICE_Line(&bm, -1000000, 5, 1000000, 5, kInk, 1.0f, LICE_MODE_COPY, false);
  for (int x = 0; x < 16; ++x) EXPECT_PIXEL(bm.At(x, 5), kInk) << x;
  EXPECT_EQ(bm.CountNot(kBack), 16);
  GuardedBitmap diagonal(16, 16, kBack);
  // The ideal line passes through (i, i), so a clip that restarts the stepping off course would
  // shift pixels from the diagonal.
  LICE_Line(&diagonal, -100, -100, 100, 100, kInk, 1.0f, LICE_MODE_COPY, false);
  for (int i = 0; i < 16; ++i) EXPECT_PIXEL(diagonal.At(i, i), kInk) << i;
  EXPECT_EQ(diagonal.CountNot(kBack), 16);
  EXPECT_EQ(diagonal.Trespass(), "");
}

TEST(Shapes, LinesIncludeBothEndsAndBlendEachPixelOnce)
{
  GuardedBitmap bm(10, 10, kBack);
  LICE_Line(&bm, 2, 7, 8, 7, kInk, 0.5f, LICE_MODE_COPY, false);
  // From 2 to 8 with both ends included is 7 pixels.
  EXPECT_EQ(bm.CountNot(kBack), 7);
  // Half of 255 rounds to 128. A pixel blended twice would come to about 191.
  for (int x = 2; x <= 8; ++x) EXPECT_EQ(LICE_GETR(bm.At(x, 7)), 128) << x;

  GuardedBitmap aa(10, 10, kBack);
  // The line rises one row in three columns. At x = 1, 2, 4, 5, 7 and 8 it runs between two rows,
  // where coverage is shared, hence the demand for more than 4 partly lit pixels.
  LICE_Line(&aa, 0, 0, 9, 3, kInk, 1.0f, LICE_MODE_COPY, true);
  EXPECT_PIXEL(aa.At(0, 0), kInk);
  EXPECT_PIXEL(aa.At(9, 3), kInk);
  int partial = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) partial += LICE_GETR(aa.At(x, y)) > 0 && LICE_GETR(aa.At(x, y)) < 255;
  EXPECT_GT(partial, 4);
}

TEST(Shapes, FillsCoverTheirPixels)
{
  struct Case
  {
    const char* name;
    std::function<void(LICE_IBitmap*)> draw;
    int pixels;
  };
  // A box from (2, 3) to (8, 7). The "two points" case passes only its first two corners, which
  // enclose nothing.
  const int xs[4] = {2, 8, 8, 2}, ys[4] = {3, 3, 7, 7};
  // Edges count as covered. The outline has 2 * (5 + 4) - 4 = 14 pixels, the right triangle 11 +
  // 10 + ... + 1 = 66 in either corner order, and the polygon box 7 * 5 = 35. Shapes without area
  // give 0, yet a circle of radius 0 still marks its centre. Radius 2 gives 3 + 5 + 5 + 5 + 3 =
  // 21.
  const Case cases[] = {
    {"rect 4 x 3", [](LICE_IBitmap* b) { LICE_FillRect(b, 1, 1, 4, 3, kInk, 1.0f, LICE_MODE_COPY); }, 12},
    {"empty rect", [](LICE_IBitmap* b) { LICE_FillRect(b, 1, 1, 0, 3, kInk, 1.0f, LICE_MODE_COPY); }, 0},
    {"rect outline 5 x 4", [](LICE_IBitmap* b) { LICE_DrawRect(b, 1, 1, 5, 4, kInk, 1.0f, LICE_MODE_COPY); }, 14},
    {"right triangle", [](LICE_IBitmap* b) { LICE_FillTriangle(b, 0, 0, 10, 0, 0, 10, kInk, 1.0f, LICE_MODE_COPY); }, 66},
    {"same triangle turned", [](LICE_IBitmap* b) { LICE_FillTriangle(b, 0, 0, 0, 10, 10, 0, kInk, 1.0f, LICE_MODE_COPY); }, 66},
    {"flat triangle", [](LICE_IBitmap* b) { LICE_FillTriangle(b, 0, 0, 5, 5, 10, 10, kInk, 1.0f, LICE_MODE_COPY); }, 0},
    {"polygon box", [&](LICE_IBitmap* b) { LICE_FillConvexPolygon(b, xs, ys, 4, kInk, 1.0f, LICE_MODE_COPY); }, 35},
    {"two points", [&](LICE_IBitmap* b) { LICE_FillConvexPolygon(b, xs, ys, 2, kInk, 1.0f, LICE_MODE_COPY); }, 0},
    {"circle radius 0", [](LICE_IBitmap* b) { LICE_FillCircle(b, 5, 5, 0, kInk, 1.0f, LICE_MODE_COPY, false); }, 1},
    {"circle radius 2", [](LICE_IBitmap* b) { LICE_FillCircle(b, 5, 5, 2, kInk, 1.0f, LICE_MODE_COPY, false); }, 21},
  };
  for (const Case& c : cases)
  {
    GuardedBitmap bm(12, 12, kBack);
    c.draw(&bm);
    EXPECT_EQ(bm.CountNot(kBack), c.pixels) << c.name;
  }
}

TEST(Shapes, CirclesReachTheirRadiusAndArcsOnlyTheirAngles)
{
  for (bool aa : {false, true})
  {
    GuardedBitmap bm(21, 21, kBack);
    LICE_Circle(&bm, 10, 10, 6, kInk, 1.0f, LICE_MODE_COPY, aa);
    // The four points lie exactly 6 from the centre and must have full ink even when anti-aliased.
    for (auto [x, y] : {std::pair{10, 4}, {16, 10}, {10, 16}, {4, 10}}) EXPECT_PIXEL(bm.At(x, y), kInk) << x << "," << y;
    EXPECT_PIXEL(bm.At(10, 10), kBack);
    // One pixel beyond the radius, so the soft edge may not spill this far.
    EXPECT_PIXEL(bm.At(10, 3), kBack);

    // From straight up to 3 o'clock: the top-right quarter only.
    GuardedBitmap arc(21, 21, kBack);
    LICE_Arc(&arc, 10, 10, 6, 0.0f, float(kPi / 2), kInk, 1.0f, LICE_MODE_COPY, aa);
    EXPECT_PIXEL(arc.At(10, 4), kInk);
    EXPECT_PIXEL(arc.At(16, 10), kInk);
    EXPECT_PIXEL(arc.At(4, 10), kBack);
    EXPECT_PIXEL(arc.At(10, 16), kBack);
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x)
        if (arc.At(x, y) != kBack)
        {
          // Holds for the faint pixels of the anti-aliased arc too, so its ends may not bleed into
          // the neighbouring quarters.
          EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y << (aa ? " aa" : "");
        }
  }
}

TEST(Shapes, RoundRectOutlinesItsBoxWithRoundCorners)
{
  for (bool aa : {false, true})
  {
    GuardedBitmap bm(20, 20, kBack);
    // At half strength a pixel shared by a side and a corner arc shows up if it is drawn twice: it
    // would exceed 128.
    LICE_RoundRect(&bm, 2, 3, 12, 10, 3, kInk, 0.5f, LICE_MODE_COPY, aa);
    EXPECT_EQ(LICE_GETR(bm.At(8, 3)), 128);  // top edge
    EXPECT_EQ(LICE_GETR(bm.At(8, 12)), 128); // bottom edge, 3 + 10 - 1
    EXPECT_EQ(LICE_GETR(bm.At(2, 8)), 128);  // left edge
    EXPECT_EQ(LICE_GETR(bm.At(13, 8)), 128); // right edge, 2 + 12 - 1
    EXPECT_PIXEL(bm.At(2, 3), kBack);        // the corner itself is cut off
    EXPECT_PIXEL(bm.At(13, 12), kBack);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        if (bm.At(x, y) != kBack)
        {
          EXPECT_TRUE(x >= 2 && x <= 13 && y >= 3 && y <= 12) << x << "," << y;
          EXPECT_LE(LICE_GETR(bm.At(x, y)), 128) << "blended twice at " << x << "," << y;
        }
  }
}

TEST(Shapes, PixelsBlendAndReadBack)
{
  GuardedBitmap bm(4, 4, LICE_RGBA(0, 0, 0, 255));
  LICE_PutPixel(&bm, 1, 2, LICE_RGBA(200, 100, 40, 255), 1.0f, LICE_MODE_COPY);
  EXPECT_PIXEL(LICE_GetPixel(&bm, 1, 2), LICE_RGBA(200, 100, 40, 255));
  // A quarter of (200, 100, 40) added to black gives (50, 25, 10).
  LICE_PutPixel(&bm, 2, 2, LICE_RGBA(200, 100, 40, 255), 0.25f, LICE_MODE_ADD);
  EXPECT_PIXEL(LICE_GetPixel(&bm, 2, 2), LICE_RGBA(50, 25, 10, 255));
  // Reading outside yields 0, which cannot be confused with the background because that has alpha
  // 255.
  EXPECT_EQ(LICE_GetPixel(&bm, -1, 0), 0u);
  EXPECT_EQ(LICE_GetPixel(&bm, 0, 4), 0u);
  // Unclipped, this would land in the padding right after row 0, and the next one in the padding
  // that ends row 2, where Trespass finds them.
  LICE_PutPixel(&bm, 4, 0, kInk, 1.0f, LICE_MODE_COPY);
  LICE_PutPixel(&bm, -1, 3, kInk, 1.0f, LICE_MODE_COPY);
  EXPECT_EQ(bm.Trespass(), "");
}
