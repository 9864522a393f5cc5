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
  ASSERT_TRUE(g.MeasureTextBox(&t, "Room 42", &box));
  EXPECT_GT(box.W(), 20);
  EXPECT_GT(box.H(), 8);
  IRECT rect(0, 0, 120, 40);
  ASSERT_TRUE(g.RenderText(&t, "Room 42", &rect));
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
