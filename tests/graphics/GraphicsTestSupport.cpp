/*
 * Draws text as solid cells of known size and builds strips whose frames have known colours, so
 * that pixel tests can work out what they should read.
 */
#include "tests/graphics/GraphicsTestSupport.h"

#include <cstring>

#include "sdk/draw/LICE_Shapes.h"

// A negative count measures up to the terminator. With LICE_DT_CALCRECT nothing is drawn and the
// rectangle is sized from its left and top: "AB" gives 20 by 14.
int FixedFont::DrawText(LICE_IBitmap* bm, const char* str, int strcnt, LICE_Rect* rect, unsigned flags)
{
  mLastFlags = flags;
  const int n = strcnt < 0 ? static_cast<int>(std::strlen(str)) : strcnt;
  if (!n)
    return 0;
  const int w = n * kCharWidth;
  if (flags & LICE_DT_CALCRECT)
  {
    rect->right = rect->left + w;
    rect->bottom = rect->top + kLineHeight;
    return kLineHeight;
  }
  int x = rect->left;
  if (flags & LICE_DT_RIGHT)
    x = rect->right - w;
  else if (flags & LICE_DT_CENTER)
    x = (rect->left + rect->right - w) / 2;
  const int y = (flags & LICE_DT_VCENTER) ? (rect->top + rect->bottom - kLineHeight) / 2 : rect->top;
  if (bm)
    LICE_FillRect(bm, x, y, w, kLineHeight, mColour, 1.0f, 0);
  return kLineHeight;
}

LICE_pixel FrameColour(int frame) { return LICE_RGBA(frame * 2, 255 - frame, (frame * 37) & 0xff, 255); }

std::unique_ptr<LICE_MemBitmap> MakeStrip(int frameWidth, int frameHeight, int frameCount, bool sideBySide)
{
  auto strip = std::make_unique<LICE_MemBitmap>(sideBySide ? frameWidth * frameCount : frameWidth,
                                                sideBySide ? frameHeight : frameHeight * frameCount);
  // FrameColour counts from 1 but offsets start at 0: frame 3 of a side-by-side strip 10 wide
  // starts at x 20.
  for (int f = 0; f < frameCount; ++f)
    LICE_FillRect(strip.get(), sideBySide ? f * frameWidth : 0, sideBySide ? 0 : f * frameHeight, frameWidth, frameHeight,
                  FrameColour(f + 1), 1.0f, 0);
  return strip;
}
