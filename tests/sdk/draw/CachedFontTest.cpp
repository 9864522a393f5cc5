/*
 * Checks text drawing by its visible result: which pixels differ from a black background, and how
 * they lie relative to the measured box. A font has to be made from a description before it can
 * measure or draw, and the text colour is set separately. Measure supplies box sizes, InkOf
 * supplies the bounds of what was really painted, and the tests compare the two. Checks on glyph
 * shapes are kept loose, while line heights, alignment boxes and empty text are exact.
 */
#include "DrawTestSupport.h"

#include "sdk/draw/LICE_CachedFont.h"
#include "sdk/draw/LICE_Shapes.h"

#include <climits>
#include <cstring>
#include <string>

namespace
{
const LICE_pixel kBack = LICE_RGBA(0, 0, 0, 255);

// A positive height asks for the full line cell, a negative one for the em size.
LICE_FontDesc Desc(int height, int weight = LICE_FONT_WEIGHT_NORMAL, int quality = LICE_FONT_QUALITY_ANTIALIASED,
                   const char* face = "Arial")
{
  LICE_FontDesc d;
  d.height = height;
  d.weight = weight;
  d.quality = quality;
  std::strncpy(d.face, face, sizeof d.face - 1);
  return d;
}

struct Ink
{
  // The reversed limits make the first pixel found set all four sides. With no ink they are
  // meaningless, so ask Any() first.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN; // inclusive
  int pixels = 0;
  bool Any() const { return pixels > 0; }
};

// Faint antialiased edges count as ink too, since any difference from the background is enough.
Ink InkOf(const GuardedBitmap& bm)
{
  Ink ink;
  for (int y = 0; y < bm.GetHeight(); ++y)
    for (int x = 0; x < bm.GetWidth(); ++x)
      if (bm.At(x, y) != kBack)
      {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
        ++ink.pixels;
      }
  return ink;
}

LICE_Rect Measure(LICE_CachedFont& font, const char* text)
{
  LICE_Rect r{0, 0, 0, 0};
  // With the measuring flag no bitmap is needed and the rectangle is rewritten to the text's size.
  // The length -1 means up to the terminator.
  font.DrawText(nullptr, text, -1, &r, LICE_DT_SINGLELINE | LICE_DT_VCENTER | LICE_DT_NOCLIP | LICE_DT_CALCRECT);
  return r;
}
} // namespace

TEST(CachedFont, ResolvesArialToItsMetricTwin)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromDesc(Desc(12)));
  EXPECT_NE(std::string(font.GetFontFile()).find("LiberationSans"), std::string::npos) << font.GetFontFile();
  LICE_CachedFont unknown;
  // An unknown face must fall back to some real font file instead of failing.
  ASSERT_TRUE(unknown.SetFromDesc(Desc(12, 400, 4, "No Such Face Anywhere")));
  EXPECT_STRNE(unknown.GetFontFile(), "");
}

TEST(CachedFont, PositiveHeightIsTheCellHeight)
{
  for (int height : {12, 13, 16, 18, 20})
  {
    LICE_CachedFont font;
    ASSERT_TRUE(font.SetFromDesc(Desc(height)));
    EXPECT_EQ(font.GetLineHeight(), height);
    const LICE_Rect r = Measure(font, "Hz 171.0");
    EXPECT_EQ(r.bottom - r.top, height);
    // Eight characters must be wider than one line is high, a coarse guard against a collapsed
    // width.
    EXPECT_GT(r.right - r.left, height);
  }
  LICE_CachedFont em;
  ASSERT_TRUE(em.SetFromDesc(Desc(-12)));
  EXPECT_GT(em.GetLineHeight(), 12); // an em of 12 needs a taller cell
}

TEST(CachedFont, InkStaysInsideTheMeasuredBoxForEveryAlignment)
{
  struct Case
  {
    const char* name;
    unsigned justify;
  };
  const char* texts[] = {"171.0 Hz", "Wj", "Dry / Wet", "gyp|]"};
  for (int quality : {LICE_FONT_QUALITY_ANTIALIASED, LICE_FONT_QUALITY_NONANTIALIASED})
    for (int weight : {LICE_FONT_WEIGHT_NORMAL, LICE_FONT_WEIGHT_BOLD})
    {
      LICE_CachedFont font;
      ASSERT_TRUE(font.SetFromDesc(Desc(13, weight, quality)));
      font.SetTextColor(LICE_RGBA(223, 229, 237, 255));
      for (const char* text : texts)
        for (const Case& c : {Case{"left", LICE_DT_LEFT}, Case{"centre", LICE_DT_CENTER}, Case{"right", LICE_DT_RIGHT}})
        {
          const LICE_Rect area{10, 10, 110, 40};
          const LICE_Rect m = Measure(font, text);
          const int w = m.right - m.left, h = m.bottom - m.top;
          // Where the box goes in the area, by the same alignment rules.
          int left = c.justify == LICE_DT_CENTER ? area.left + (100 - w) / 2
                     : c.justify == LICE_DT_RIGHT ? area.right - w
                                                  : area.left;
          // The area is 100 x 30, so a box 13 high starts 8 rows down, at row 18: the odd pixel
          // goes below.
          const int top = area.top + (30 - h) / 2;
          GuardedBitmap bm(130, 50, kBack);
          LICE_Rect r = area;
          font.DrawText(&bm, text, -1, &r, c.justify | LICE_DT_SINGLELINE | LICE_DT_VCENTER | LICE_DT_NOCLIP);
          const Ink ink = InkOf(bm);
          ASSERT_TRUE(ink.Any()) << text;
          const std::string what = std::string(text) + " " + c.name + (weight > 400 ? " bold" : "") +
                                   (quality == LICE_FONT_QUALITY_NONANTIALIASED ? " aliased" : "");
          EXPECT_GE(ink.left, left) << what;
          // Ink bounds are inclusive and the box's right and bottom are exclusive, hence the
          // strict comparison here and for the bottom.
          EXPECT_LT(ink.right, left + w) << what;
          EXPECT_GE(ink.top, top) << what;
          EXPECT_LT(ink.bottom, top + h) << what;
          EXPECT_EQ(bm.Trespass(), "");
        }
    }
}

TEST(CachedFont, CentresTextToAPixel)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromDesc(Desc(13)));
  font.SetTextColor(LICE_RGBA(255, 255, 255, 255));
  for (const char* text : {"HH", "H0H", "888", "IHI"})
    for (int areaWidth : {80, 81})
    {
      GuardedBitmap bm(areaWidth + 20, 40, kBack);
      LICE_Rect r{10, 5, 10 + areaWidth, 35};
      font.DrawText(&bm, text, -1, &r, LICE_DT_CENTER | LICE_DT_SINGLELINE | LICE_DT_VCENTER | LICE_DT_NOCLIP);
      const Ink ink = InkOf(bm);
      // Both gaps count empty columns. For a width of 80 the last column is 89, so ink ending at
      // 80 leaves 9. Shifting the ink by one pixel changes the difference by two, which is why the
      // limit below is 2.
      const int leftGap = ink.left - 10, rightGap = 10 + areaWidth - 1 - ink.right;
      const int topGap = ink.top - 5, bottomGap = 34 - ink.bottom;
      // The box is centred exactly; side bearings rounded by hinting may
      // move the ink's centre by at most one pixel from the area's.
      EXPECT_LE(std::abs(leftGap - rightGap), 2) << text << " in " << areaWidth;
      EXPECT_GE(topGap, 0);
      EXPECT_GE(bottomGap, 0);
    }
}

TEST(CachedFont, AliasedTextUsesOnlyTheTextColour)
{
  const LICE_pixel ink = LICE_RGBA(64, 255, 201, 255);
  // The smooth run is the control: it must produce in-between colours, or the count of zero for
  // aliased text would prove nothing.
  for (bool aliased : {true, false})
  {
    LICE_CachedFont font;
    ASSERT_TRUE(font.SetFromDesc(Desc(16, 400, aliased ? LICE_FONT_QUALITY_NONANTIALIASED : LICE_FONT_QUALITY_DEFAULT)));
    font.SetTextColor(ink);
    GuardedBitmap bm(120, 30, kBack);
    LICE_Rect r{0, 0, 120, 30};
    font.DrawText(&bm, "Dark Cathedral", -1, &r, LICE_DT_LEFT | LICE_DT_SINGLELINE | LICE_DT_VCENTER);
    int partial = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x) partial += bm.At(x, y) != kBack && bm.At(x, y) != ink;
    if (aliased)
    {
      EXPECT_EQ(partial, 0);
    }
    else
    {
      EXPECT_GT(partial, 0);
    }
  }
}

TEST(CachedFont, HonoursTheColourAlphaOnlyWhenAsked)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromDesc(Desc(20, 400, LICE_FONT_QUALITY_NONANTIALIASED)));
  font.SetTextColor(LICE_RGBA(255, 255, 255, 128));
  for (bool useAlpha : {false, true})
  {
    GuardedBitmap bm(60, 30, kBack);
    LICE_Rect r{0, 0, 60, 30};
    font.DrawText(&bm, "I", -1, &r, LICE_DT_CENTER | LICE_DT_SINGLELINE | LICE_DT_VCENTER | (useAlpha ? LICE_DT_USEFGALPHA : 0));
    const Ink ink = InkOf(bm);
    ASSERT_TRUE(ink.Any());
    // Aliased glyph pixels have full coverage, so over black the red value shows the colour's
    // alpha alone: 255 * 128 / 255 = 128 when asked for, 255 otherwise. Sampling at mid-height
    // hits the stem of the letter.
    EXPECT_EQ(LICE_GETR(bm.At(ink.left, (ink.top + ink.bottom) / 2)), useAlpha ? 128 : 255);
  }
}

TEST(CachedFont, BoldIsWiderAndEmptyTextIsNothing)
{
  LICE_CachedFont regular, bold;
  ASSERT_TRUE(regular.SetFromDesc(Desc(16)));
  ASSERT_TRUE(bold.SetFromDesc(Desc(16, LICE_FONT_WEIGHT_BOLD)));
  const LICE_Rect a = Measure(regular, "Room Height"), b = Measure(bold, "Room Height");
  EXPECT_GT(b.right - b.left, a.right - a.left);

  GuardedBitmap bm(20, 20, kBack);
  LICE_Rect r{2, 3, 18, 17};
  EXPECT_EQ(regular.DrawText(&bm, "", -1, &r, LICE_DT_CENTER), 0);
  // An explicit length of 0 wins over the characters in the string.
  EXPECT_EQ(regular.DrawText(&bm, "abc", 0, &r, LICE_DT_CENTER), 0);
  EXPECT_EQ(bm.CountNot(kBack), 0);
  // Right and bottom start out smaller than left and top. Measuring empty text must pull them to 5
  // and 6, a box of zero size at the same corner.
  LICE_Rect m{5, 6, 0, 0};
  regular.DrawText(nullptr, "", -1, &m, LICE_DT_CALCRECT);
  EXPECT_EQ(m.right, 5);
  EXPECT_EQ(m.bottom, 6);
}

TEST(CachedFont, ClipsToTheBitmapAtEveryEdge)
{
  LICE_CachedFont font;
  ASSERT_TRUE(font.SetFromDesc(Desc(18)));
  font.SetTextColor(LICE_RGBA(255, 255, 255, 255));
  // The rectangles hang over the left, the top right and the bottom right, then enclose the whole
  // bitmap. The last lies about a billion pixels to the left, where position arithmetic comes near
  // the int range and nothing can be visible.
  for (LICE_Rect r : {LICE_Rect{-20, 0, 20, 20}, LICE_Rect{20, -8, 60, 12}, LICE_Rect{25, 12, 65, 32},
                      LICE_Rect{-5, -5, 45, 25}, LICE_Rect{INT_MIN / 2, 0, INT_MIN / 2 + 10, 20}})
  {
    GuardedBitmap bm(40, 20, kBack);
    font.DrawText(&bm, "Wide text gyp", -1, &r, LICE_DT_CENTER | LICE_DT_SINGLELINE | LICE_DT_VCENTER);
    EXPECT_EQ(bm.Trespass(), "") << r.left << "," << r.top;
  }
}

TEST(CachedFont, DrawsNothingBeforeItIsMade)
{
  LICE_CachedFont font;
  GuardedBitmap bm(10, 10, kBack);
  LICE_Rect r{0, 0, 10, 10};
  // Without a description there are no glyphs: drawing reports a height of 0 and leaves the bitmap
  // untouched.
  EXPECT_EQ(font.DrawText(&bm, "x", -1, &r, 0), 0);
  EXPECT_EQ(font.GetLineHeight(), 0);
  EXPECT_EQ(bm.CountNot(kBack), 0);
}
