/*
 * Defines the shared colours, the rectangle arithmetic and the IText constructor.
 */
#include "graphics/IGraphicsTypes.h"

#include <algorithm>
#include <cstring>

const IColor kColourTransparent{0, 0, 0, 0};
const IColor kColourBlack{255, 0, 0, 0};
const IColor kColourGrey{255, 127, 127, 127};
const IColor kColourWhite{255, 255, 255, 255};
const IColor kColourRed{255, 255, 0, 0};
const IColor kColourGreen{255, 0, 255, 0};
const IColor kColourBlue{255, 0, 0, 255};
const IColor kColourYellow{255, 255, 255, 0};
const IColor kColourOrange{255, 255, 127, 0};

// An empty rectangle is not skipped: joined with 10, 10, 20, 20 it gives 0, 0, 20, 20.
IRECT IRECT::Union(const IRECT& b) const
{
  return IRECT(std::min(mLeft, b.mLeft), std::min(mTop, b.mTop), std::max(mRight, b.mRight),
               std::max(mBottom, b.mBottom));
}

// Rectangles apart give a negative size, not an empty result: 0 to 10 with 20 to 30 has width -10.
// Test W() and H().
IRECT IRECT::Intersect(const IRECT& b) const
{
  return IRECT(std::max(mLeft, b.mLeft), std::max(mTop, b.mTop), std::min(mRight, b.mRight),
               std::min(mBottom, b.mBottom));
}

IText::IText(int size, const IColor& colour, const char* face, int style, int justify, int angle, int quality)
  : mPointSize(size), mTextColor(colour), mFontStyle(style), mJustify(justify), mAngle(angle),
    mRenderQuality(quality)
{
  // Null gives an empty name; longer names are cut to 31 characters.
  std::strncpy(mFace, face ? face : "", sizeof mFace - 1);
  mFace[sizeof mFace - 1] = '\0';
}
