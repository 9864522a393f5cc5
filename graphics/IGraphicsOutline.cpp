/*
 * Strokes a green frame around every control but the first in the list, then writes mLastX and
 * mLastY into the bottom right corner.
 */
#include <cstdio>

#include "graphics/IGraphics.h"

// A developer's aid of the Windows builds; nothing turns it on.
void IGraphics::DrawControlOutlines()
{
  static const IColor kOutline(255, 0, 255, 0);
  for (size_t i = 1; i < mControlList.size(); ++i)
  {
    IRECT r = mControlList[i]->mBounds;
    StrokeHorizontalLine(&kOutline, r.mTop, r.mLeft, r.mRight);
    StrokeHorizontalLine(&kOutline, r.mBottom, r.mLeft, r.mRight);
    StrokeVerticalLine(&kOutline, r.mLeft, r.mTop, r.mBottom);
    StrokeVerticalLine(&kOutline, r.mRight, r.mTop, r.mBottom);
  }
  char text[32];
  std::snprintf(text, sizeof text, "x: %i, y: %i", mLastX, mLastY);
  // Static, so the font that the first draw stores in mFontCache serves later draws.
  static IText style(20, kOutline);
  IRECT where(mEditorWidth - 150, mEditorHeight - 20, mEditorWidth, mEditorHeight);
  RenderText(&style, text, &where);
}
