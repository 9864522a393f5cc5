/*
 * Draws a knob's value text into a headless editor and reads the pixels back. The parameter is set
 * up before the editor is bound, the control then takes the parameter's value, and ticks run until
 * nothing is dirty. The text rectangle held by the control then limits where ink may appear.
 */
#include "graphics/IFontCache.h"
#include "graphics/IKnobControls.h"
#include "sdk/draw/LICE_Shapes.h"
#include "tests/graphics/StockControlSupport.h"

// The bottom-row knob's value text in a real font (FreeType, or GDI on Windows).

TEST(KnobTextDrawTest, ValueTextInkLiesInTheFittedRowsUnderTheKnob)
{
  // Fixed-metric fonts of other suites must not answer for this style.
  IFontCache::Release();
  GraphicsPlug plug;
  MakeDimension(plug, 2, 4.0);
  auto* g = new IGraphicsHeadless(&plug, 630, 465);
  plug.BindEditor(g);
  // A hundred blank frames of 57 by 85 pixels fill the 8500 rows, so a dark pixel can only be
  // text.
  LICE_MemBitmap white(57, 8500);
  LICE_FillRect(&white, 0, 0, 57, 8500, LICE_RGBA(255, 255, 255, 255), 1.0f, 0);
  g->AddImage(6901, white);
  IText dark(11, IColor(255, 0, 0, 0));
  auto* knob = new IKnobMultiControlText(&plug, 146, 383, 2, g->LoadFrameImage(6901, "knob.png", 100), &dark, true,
                                         kTextBelow, -34);
  g->AddControl(knob);
  g->UpdateControlsForParam(2, plug.GetParam(2)->NormalizedValue(), true);
  while (g->Tick())
  {
  }
  EXPECT_EQ(knob->mDisplayText, "4.00 m");
  const IRECT text = knob->mTextBounds;
  EXPECT_EQ(text.mTop, 438);
  EXPECT_EQ(text.mBottom, 453);
  EXPECT_GT(text.W(), 15);
  // Comparing sums avoids halving: a difference of 2 is one pixel off centre.
  EXPECT_LE(std::abs((text.mLeft + text.mRight) - (146 + 203)), 2) << "centred on the knob";
  int ink = 0;
  for (int y = 383; y < 465; ++y)
    for (int x = 146; x < 203; ++x)
      if (g->ReadPixel(x, y).mRed < 128)
      {
        ++ink;
        EXPECT_TRUE(text.Contains(x, y)) << x << "," << y;
      }
  EXPECT_GT(ink, 20);
  IFontCache::Release();
}
