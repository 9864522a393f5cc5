#pragma once

#include "plug/BuildPlatform.h"
#include "sdk/draw/LICE_Pixel.h"

class LICE_IBitmap;
class LICE_IFont;

// Integer rectangle in editor pixels, y growing downwards. All four edges 0
// is the empty rectangle; any other one is non-empty, even at zero width.
struct IRECT
{
  int mLeft = 0;
  int mTop = 0;
  int mRight = 0;
  int mBottom = 0;

  IRECT() = default;
  IRECT(int l, int t, int r, int b) : mLeft(l), mTop(t), mRight(r), mBottom(b) {}

  int W() const { return mRight - mLeft; }
  int H() const { return mBottom - mTop; }
  bool Empty() const { return mLeft == 0 && mTop == 0 && mRight == 0 && mBottom == 0; }
  bool Contains(int x, int y) const { return !Empty() && x >= mLeft && x < mRight && y >= mTop && y < mBottom; }
  // Not symmetric: this rectangle's far edges compare inclusively.
  bool Meets(const IRECT& b) const
  {
    return !Empty() && !b.Empty() && mRight >= b.mLeft && mLeft < b.mRight && mBottom >= b.mTop && mTop < b.mBottom;
  }
  IRECT Union(const IRECT& b) const;
  IRECT Intersect(const IRECT& b) const;
  bool operator==(const IRECT& b) const
  {
    return mLeft == b.mLeft && mTop == b.mTop && mRight == b.mRight && mBottom == b.mBottom;
  }
};

struct IColor
{
  int mAlpha = 255;
  int mRed = 0;
  int mGreen = 0;
  int mBlue = 0;

  IColor() = default;
  IColor(int a, int r, int g, int b) : mAlpha(a), mRed(r), mGreen(g), mBlue(b) {}
  bool operator==(const IColor& o) const
  {
    return mAlpha == o.mAlpha && mRed == o.mRed && mGreen == o.mGreen && mBlue == o.mBlue;
  }
};

// The low 8 bits of each channel, in the build's pixel layout.
inline LICE_pixel PackColor(const IColor& c) { return LICE_RGBA(c.mRed, c.mGreen, c.mBlue, c.mAlpha); }
inline IColor UnpackColor(LICE_pixel p) { return IColor(LICE_GETA(p), LICE_GETR(p), LICE_GETG(p), LICE_GETB(p)); }

extern const IColor kColourTransparent;
extern const IColor kColourBlack;
extern const IColor kColourGrey;
extern const IColor kColourWhite;
extern const IColor kColourRed;
extern const IColor kColourGreen;
extern const IColor kColourBlue;
extern const IColor kColourYellow;
extern const IColor kColourOrange;

enum IFontStyle
{
  kFontRegular = 0,
  kFontBold = 1,
  kFontItalic = 2
};

enum IJustify
{
  kJustifyLeft = 0,
  kJustifyCentre = 1,
  kJustifyRight = 2
};

enum ITextQuality
{
  kRenderDefault = 0,
  kRenderAliased = 1,
  kRenderSmoothed = 2,
  kRenderSubpixel = 3
};

// The font height handed to the font maker; the macOS build's is smaller.
#if HALVANE_OS_MAC
inline constexpr int kDefaultTextSize = 11;
#else
inline constexpr int kDefaultTextSize = 12;
#endif

struct IText
{
  char mFace[32] = "Arial";
  int mPointSize = kDefaultTextSize;
  IColor mTextColor{255, 0, 0, 0};
  IColor mEntryBack{255, 255, 255, 255};
  IColor mEntryFore{255, 0, 0, 0};
  int mFontStyle = kFontRegular;
  int mJustify = kJustifyCentre;
  int mAngle = 0;
  int mRenderQuality = kRenderDefault;
  // Filled on first draw from the process-wide font cache, never owned.
  LICE_IFont* mFontCache = nullptr;

  IText() = default;
  IText(int size, const IColor& colour, const char* face = "Arial", int style = kFontRegular,
        int justify = kJustifyCentre, int angle = 0, int quality = kRenderDefault);
};

enum IBlendMode
{
  kBlendOver = 0,
  kBlendReplace = 1,
  kBlendAdditive = 2,
  kBlendDodge = 3
};

struct IChannelBlend
{
  int mMode = kBlendOver;
  float mOpacity = 1.0f;

  IChannelBlend() = default;
  IChannelBlend(int mode, float opacity = 1.0f) : mMode(mode), mOpacity(opacity) {}
};

// One loaded image strip; the bitmap belongs to the process-wide image cache.
struct IFrameImage
{
  LICE_IBitmap* mBitmap = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mFrameCount = 1;
  bool mSideBySide = false;

  int FrameWidth() const { return mSideBySide && mFrameCount > 0 ? mWidth / mFrameCount : mWidth; }
  int FrameHeight() const { return !mSideBySide && mFrameCount > 0 ? mHeight / mFrameCount : mHeight; }
};

struct IMouseKeys
{
  bool mLeftButton = false;
  bool mRightButton = false;
  bool mShift = false;
  bool mControl = false;
  bool mAlt = false;
};

enum IKeyCode
{
  kKeySpace = 0,
  kKeyUp = 1,
  kKeyDown = 2,
  kKeyLeft = 3,
  kKeyRight = 4,
  kKeyDigit0 = 5,
  kKeyDigit9 = 14,
  kKeyLetterA = 15,
  kKeyLetterZ = 40
};

enum IDirection
{
  kDirVertical = 0,
  kDirHorizontal = 1
};
