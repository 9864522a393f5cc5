/*
 * Renders text with real fonts into an in-memory canvas and judges it by its dark pixels on white,
 * since exact glyph shapes differ between platforms. Each test empties the process-wide font
 * cache, allocates the surfaces, clears the canvas and sets mClipRect before RenderText, because
 * drawing outside a redraw pass has no other source for the clip. The pixels are then compared
 * with the measured box, the clip or the angle.
 */
#include "graphics/IFontCache.h"
#include "sdk/draw/LICE_Blit.h"
#include "tests/graphics/GraphicsTestSupport.h"

// Real fonts: outline faces through FreeType, GDI fonts on Windows.

TEST(TextDrawTest, InkStaysInsideTheMeasuredBox)
{
  // Fixed-metric fonts of other suites must not answer for this style.
  IFontCache::Release();
  GraphicsPlug plug;
  IGraphicsHeadless g(&plug, 120, 40);
  g.AllocateSurfaces();
  LICE_Clear(g.Canvas(), LICE_RGBA(255, 255, 255, 255));
  IText t(kDefaultTextSize, kColourBlack);
  IRECT box(0, 0, 120, 40);
  // The box goes in as the whole canvas and comes back shrunk to the text.
  ASSERT_TRUE(g.MeasureTextBox(&t, "Room 42", &box));
  EXPECT_GT(box.W(), 20);
  EXPECT_GT(box.H(), 8);
  IRECT rect(0, 0, 120, 40);
  g.mClipRect = rect;
  ASSERT_TRUE(g.RenderText(&t, "Room 42", &rect));
  // Counts only pixels darker than mid-grey, so the faint fringe of smoothed glyphs is left out.
  // The loop holds them to the box's left and right edges, not to its top and bottom.
  int ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x)
      if (g.ReadPixel(x, y).mRed < 128)
      {
        ++ink;
        EXPECT_TRUE(x >= box.mLeft && x < box.mRight) << x;
      }
  EXPECT_GT(ink, 20);
}

TEST(TextDrawTest, TextIsClippedToTheRegionBeingRedrawn)
{
  IFontCache::Release();
  GraphicsPlug plug;
  IGraphicsHeadless g(&plug, 120, 40);
  g.AllocateSurfaces();
  IText t(kDefaultTextSize, kColourBlack);
  struct Case
  {
    IRECT clip;
    bool inks;
  };
  // The text spans most of the canvas; each clip keeps its ink to itself.
  for (const Case& c : {Case{IRECT(0, 0, 120, 40), true}, Case{IRECT(50, 0, 70, 40), true},
                        Case{IRECT(-10, 15, 40, 25), true}, Case{IRECT(), false}, Case{IRECT(200, 0, 220, 40), false}})
  {
    SCOPED_TRACE(testing::Message() << c.clip.mLeft << "," << c.clip.mTop << "," << c.clip.mRight << "," << c.clip.mBottom);
    LICE_Clear(g.Canvas(), LICE_RGBA(255, 255, 255, 255));
    // Besides the full canvas and a strip of it, the clips include one reaching past the left
    // edge, an empty one and one wholly outside the canvas.
    g.mClipRect = c.clip;
    IRECT rect(0, 0, 120, 40);
    // The draw reports success even when the clip leaves nothing to ink.
    ASSERT_TRUE(g.RenderText(&t, "Room 42 Room 42", &rect));
    int ink = 0;
    // The limit is 250 here, not 128, so that even a faint smoothed pixel outside the clip is
    // caught.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x)
        if (g.ReadPixel(x, y).mRed < 250)
        {
          ++ink;
          EXPECT_TRUE(c.clip.Contains(x, y)) << x << "," << y;
        }
    EXPECT_EQ(ink > 0, c.inks);
  }
}

TEST(TextDrawTest, TurnedTextRunsAlongItsAngle)
{
  IFontCache::Release();
  GraphicsPlug plug;
  IGraphicsHeadless g(&plug, 120, 120);
  g.AllocateSurfaces();
  struct Case
  {
    int mAngle;
    bool mUpright; // the ink is taller than wide
  };
  for (const Case& c : {Case{0, false}, Case{90, true}, Case{-90, true}, Case{180, false}})
  {
    LICE_Clear(g.Canvas(), LICE_RGBA(255, 255, 255, 255));
    IText t(14, kColourBlack, "Arial", kFontRegular, kJustifyCentre, c.mAngle);
    IRECT box(0, 0, 120, 120);
    ASSERT_TRUE(g.MeasureTextBox(&t, "Room 42", &box));
    // Measuring must take the angle into account: a quarter turn either way makes the box taller
    // than wide, a half turn does not.
    EXPECT_EQ(box.H() > box.W(), c.mUpright) << c.mAngle;
    IRECT rect(0, 0, 120, 120);
    g.mClipRect = rect;
    ASSERT_TRUE(g.RenderText(&t, "Room 42", &rect));
    // The extents start inside out, so the first dark pixel sets all four; right stays at -1 when
    // nothing was drawn.
    int left = 120, right = -1, top = 120, bottom = -1;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 120; ++x)
        if (g.ReadPixel(x, y).mRed < 128)
        {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, 0) << c.mAngle;
    EXPECT_EQ(bottom - top > right - left, c.mUpright) << c.mAngle;
    // Text turned about a corner or its start would be thrown well to one side. Eight pixels allow
    // for uneven side bearings.
    EXPECT_LE(std::abs((left + right) / 2 - 60), 8) << "turned about the centre, angle " << c.mAngle;
  }
  // Real fonts must not stay in the cache and answer for later suites that expect fixed metrics.
  IFontCache::Release();
}
