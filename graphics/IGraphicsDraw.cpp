/*
 * Draws images, strip text and shapes into the editor's canvas, and makes the bitmaps the images
 * come from. LoadFrameImage and the two Make methods register their bitmaps with IImageCache and
 * hand out IFrameImage values, which add a frame count and layout to a bitmap pointer.
 * DrawCharStripText draws through BlitImageFrame, which works out a frame's offset and passes it
 * to BlitImage, which clips to mClipRect. The optional IChannelBlend becomes an opacity and a mode
 * word; null means full opacity with source alpha. The shape methods draw straight into mCanvas
 * and return true even when there is none.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/IGraphics.h"
#include "graphics/IImageCache.h"
#include "sdk/draw/LICE_Blit.h"
#include "sdk/draw/LICE_Shapes.h"

// Every operation draws into the canvas through one call of the drawing
// layer, which clips to its bitmaps; with no canvas (surfaces not yet made)
// or no image bitmap nothing is drawn.

namespace
{
// The mode word is combined by OR, so callers can add flags such as LICE_MODE_BILINEAR to the
// result.
int ModeWord(const IChannelBlend* blend)
{
  if (!blend)
    return LICE_MODE_SOURCE_ALPHA;
  switch (blend->mMode)
  {
  // Replace leaves out the source alpha flag, so transparent source pixels overwrite the canvas
  // too instead of letting it show through.
  case kBlendReplace: return LICE_MODE_COPY;
  case kBlendAdditive: return LICE_MODE_SOURCE_ALPHA | LICE_MODE_ADD;
  case kBlendDodge: return LICE_MODE_SOURCE_ALPHA | LICE_MODE_DODGE;
  // A mode without a case of its own is drawn as a plain alpha blend.
  default: return LICE_MODE_SOURCE_ALPHA;
  }
}

float Opacity(const IChannelBlend* blend) { return blend ? blend->mOpacity : 1.0f; }

// Width and height are those of the whole strip, not of one frame; a null bitmap gives an image of
// size 0 by 0 that the blit methods skip.
IFrameImage ImageOf(LICE_IBitmap* bitmap, int frameCount, bool sideBySide)
{
  IFrameImage image;
  image.mBitmap = bitmap;
  image.mWidth = bitmap ? bitmap->GetWidth() : 0;
  image.mHeight = bitmap ? bitmap->GetHeight() : 0;
  image.mFrameCount = frameCount;
  image.mSideBySide = sideBySide;
  return image;
}
} // namespace

// The cache is asked by id first, and the file name matters only on a miss. Frame count and layout
// are not cached: they come from this call, so two callers may divide the same bitmap differently.
IFrameImage IGraphics::LoadFrameImage(int id, const char* fileName, int frameCount, bool sideBySide)
{
  LICE_IBitmap* bitmap = IImageCache::Lookup(id);
  if (!bitmap)
  {
    bitmap = LoadPlatformImage(id, fileName);
    // A missing image is not cached, so a later call may still find it;
    // drawing skips the null bitmap.
    if (bitmap)
    {
      IImageCache::Add(id, bitmap);
      // Another editor may have entered the id meanwhile; the first entry wins.
      LICE_IBitmap* first = IImageCache::Lookup(id);
      if (first != bitmap)
      {
        IImageCache::Remove(bitmap);
        bitmap = first;
      }
    }
  }
  return ImageOf(bitmap, frameCount, sideBySide);
}

// The size asked for covers the whole strip, since the frame count is carried over unchanged: four
// stacked frames of 32 by 32 need width 32 and height 128. With no source bitmap nothing is copied
// in, but a bitmap of that size is still made and cached.
IFrameImage IGraphics::MakeScaledImage(IFrameImage* source, int width, int height)
{
  // Negative sizes become 0 here, so the bitmap is never asked for a negative dimension.
  auto* bitmap = new LICE_MemBitmap(std::max(width, 0), std::max(height, 0), 4);
  if (source && source->mBitmap)
    LICE_ScaledBlit(bitmap, source->mBitmap, 0, 0, width, height, 0.0f, 0.0f,
                    static_cast<float>(source->mBitmap->GetWidth()), static_cast<float>(source->mBitmap->GetHeight()),
                    1.0f, LICE_MODE_COPY | LICE_MODE_BILINEAR);
  IFrameImage image = ImageOf(bitmap, source ? source->mFrameCount : 1, false);
  CacheUnnamedImage(&image);
  return image;
}

// The area is in source pixels and must not be null. Its top left corner lands at 0, 0 of the new
// bitmap, with no scaling. The frame count is copied from the source, so the area should span the
// same number of frames as the source does.
IFrameImage IGraphics::MakeCroppedImage(IFrameImage* source, IRECT* area)
{
  auto* bitmap = new LICE_MemBitmap(std::max(area->W(), 0), std::max(area->H(), 0), 4);
  if (source && source->mBitmap)
    LICE_Blit(bitmap, source->mBitmap, 0, 0, area->mLeft, area->mTop, area->W(), area->H(), 1.0f, LICE_MODE_COPY);
  IFrameImage image = ImageOf(bitmap, source ? source->mFrameCount : 1, false);
  CacheUnnamedImage(&image);
  return image;
}

// These bitmaps have no resource id, so they share the key -1. They are told apart by pointer,
// which is how EvictImage removes them.
void IGraphics::CacheUnnamedImage(IFrameImage* image)
{
  if (image)
    IImageCache::Add(-1, image->mBitmap);
}

void IGraphics::EvictImage(IFrameImage* image)
{
  if (image && image->mBitmap)
    IImageCache::Remove(image->mBitmap);
}

// The source offset names the image pixel that belongs at the top left corner of dest. Nothing is
// scaled: dest sets how many pixels are copied, and so the size of the frame shown.
bool IGraphics::BlitImage(IFrameImage* image, IRECT* dest, int srcX, int srcY, IChannelBlend* blend)
{
  if (!mCanvas || !image || !image->mBitmap || !dest->Meets(mClipRect))
    return true;
  const IRECT r = dest->Intersect(mClipRect);
  // When clipping cuts off the left or top, the source start moves by the same amount, or the
  // picture would slide. With dest starting at x 10, the clip at x 25 and srcX 0, copying starts
  // at source column 15.
  LICE_Blit(mCanvas, image->mBitmap, r.mLeft, r.mTop, srcX + r.mLeft - dest->mLeft, srcY + r.mTop - dest->mTop, r.W(),
            r.H(), Opacity(blend), ModeWord(blend));
  return true;
}

// Frames count from 1, and anything below 2 shows the first one. Only the offset is worked out
// here; the size comes from dest.
bool IGraphics::BlitImageFrame(IFrameImage* image, IRECT* dest, int frame, IChannelBlend* blend)
{
  if (!image)
    return true;
  const int n = image->mFrameCount;
  int srcX = 0, srcY = 0;
  if (frame >= 2 && n >= 2)
  {
    // Past the last frame would read beyond the strip: show the last one.
    const double f = std::min(frame, n) - 1;
    // The product is divided last, in floating point, and rounded, so strips whose length is not a
    // multiple of n do not drift. A stacked strip 10 high with 3 frames puts frame 3 at 2 * 10 / 3
    // + 0.5 = 7.17, so at row 7.
    if (image->mSideBySide)
      srcX = static_cast<int>(f * image->mWidth / n + 0.5);
    else
      srcY = static_cast<int>(f * image->mHeight / n + 0.5);
  }
  return BlitImage(image, dest, srcX, srcY, blend);
}

bool IGraphics::BlitImageRotated(IFrameImage* image, int centreX, int centreY, double angle, int yOffset,
                                 IChannelBlend* blend)
{
  if (!mCanvas || !image || !image->mBitmap)
    return true;
  // The unrotated image is centred on the given point with whole pixel halves: a width of 33 puts
  // the left edge at centreX - 16. The angle is passed on as given, whereas BlitRotatedMask
  // converts from degrees.
  LICE_RotatedBlit(mCanvas, image->mBitmap, centreX - image->mWidth / 2, centreY - image->mHeight / 2, image->mWidth,
                   image->mHeight, 0.0f, 0.0f, static_cast<float>(image->mWidth), static_cast<float>(image->mHeight),
                   static_cast<float>(angle), false, Opacity(blend), ModeWord(blend) | LICE_MODE_BILINEAR, 0.0f,
                   static_cast<float>(yOffset));
  return true;
}

// Builds the picture in mScratch before it touches the canvas: a copy of base, then mask added,
// then top over it, both turned by the same angle. The blend is applied once, to the finished
// picture, so a partial opacity does not let the layers show through each other.
bool IGraphics::BlitRotatedMask(IFrameImage* base, IFrameImage* mask, IFrameImage* top, int x, int y, double angle,
                                IChannelBlend* blend)
{
  if (!mCanvas || !base || !base->mBitmap)
    return true;
  // The scratch bitmap is made on first use and kept for later calls. It can start empty because
  // LICE_Copy gives it the size of base, and that copy also wipes the previous picture.
  if (!mScratch)
    mScratch = new LICE_MemBitmap(0, 0, 4);
  LICE_Copy(mScratch, base->mBitmap);
  const float radians = static_cast<float>(angle * 3.141592653589793 / 180.0);
  const int w = base->mWidth, h = base->mHeight;
  // An odd width has its middle on a pixel rather than between two, so the centre of rotation
  // moves by half a pixel.
  const float xCentre = (w % 2) ? -0.5f : 0.0f;
  // The order matters: mask adds its light to the base, and top must come after it to stay
  // unaffected. Either one may be missing.
  for (IFrameImage* layer : {mask, top})
  {
    if (!layer || !layer->mBitmap)
      continue;
    const int mode = LICE_MODE_SOURCE_ALPHA | LICE_MODE_BILINEAR | (layer == mask ? LICE_MODE_ADD : LICE_MODE_COPY);
    LICE_RotatedBlit(mScratch, layer->mBitmap, 0, 0, w, h, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h),
                     radians, true, 1.0f, mode, xCentre, 0.0f);
  }
  const IRECT area(x, y, x + w, y + h);
  if (!area.Meets(mClipRect))
    return true;
  const IRECT r = area.Intersect(mClipRect);
  LICE_Blit(mCanvas, mScratch, r.mLeft, r.mTop, r.mLeft - x, r.mTop - y, r.W(), r.H(), Opacity(blend),
            ModeWord(blend));
  return true;
}

// The image is a strip with one frame per character, starting at the space. Each character becomes
// a cell of charWidth by charHeight drawn through BlitImageFrame, which also does the clipping.
bool IGraphics::DrawCharStripText(IFrameImage* image, IRECT* rect, IText* text, IChannelBlend* blend, const char* str,
                                  bool vCentre, bool multiLine, int charWidth, int charHeight, int charGap)
{
  if (!str || !str[0] || charWidth <= 0)
    return true;
  const int n = static_cast<int>(std::strlen(str));
  const int width = rect->W();
  // Centring looks at one line's height only: top 10, bottom 30 and charHeight 10 give 10 + (30 -
  // 20) / 2 = 15. Further lines are added below that.
  const int y0 = vCentre ? rect->mTop + (rect->mBottom - (rect->mTop + charHeight)) / 2 : rect->mTop;
  // Without a text spec the string is left justified. The total width used for the other cases is
  // n * charWidth and does not count charGap.
  const int justify = text ? text->mJustify : kJustifyLeft;
  int x0 = rect->mLeft;
  if (justify == kJustifyRight)
    x0 = rect->mRight - n * charWidth;
  else if (justify == kJustifyCentre)
    x0 = rect->mLeft + (rect->mRight - (rect->mLeft + n * charWidth)) / 2;
  int perLine = n, lines = 1;
  // A single line holds as many characters as fit and drops the rest. In multi-line mode, 10
  // characters of width 8 in a width of 50 give 6 per line and 80 / 50 + 1 = 2 lines, so 6 and
  // then 4.
  if (!multiLine)
    perLine = width / charWidth;
  else if (n * charWidth > width && width > 0)
  {
    perLine = width / charWidth;
    lines = n * charWidth / width + 1;
  }
  // A rectangle narrower than one character has no room for any cell.
  if (perLine <= 0)
    return true;
  int k = 0;
  for (int line = 0; line < lines && k < n; ++line)
  {
    int x = x0;
    const int y = y0 + line * charHeight;
    for (int c = 0; c < perLine && k < n; ++c, ++k)
    {
      IRECT cell(x, y, x + charWidth, y + charHeight);
      // Subtracting 31 makes the space (32) frame 1 and 'A' (65) frame 34. Bytes above 127 turn
      // negative as signed char and so show the first frame.
      BlitImageFrame(image, &cell, static_cast<signed char>(str[k]) - 31, blend);
      x += charWidth + charGap;
    }
  }
  return true;
}

// Coordinates are cut to whole pixels toward zero, even with antiAlias set, so the ends cannot lie
// between pixels.
bool IGraphics::StrokeLine(const IColor* colour, float x1, float y1, float x2, float y2, IChannelBlend* blend,
                           bool antiAlias)
{
  if (mCanvas)
    LICE_Line(mCanvas, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2),
              PackColor(*colour), Opacity(blend), ModeWord(blend), antiAlias);
  return true;
}

bool IGraphics::StrokeArc(const IColor* colour, float cx, float cy, float r, float minAngle, float maxAngle,
                          IChannelBlend* blend, bool antiAlias)
{
  if (mCanvas)
    LICE_Arc(mCanvas, cx, cy, r, minAngle, maxAngle, PackColor(*colour), Opacity(blend), ModeWord(blend), antiAlias);
  return true;
}

bool IGraphics::StrokeCircle(const IColor* colour, float cx, float cy, float r, IChannelBlend* blend, bool antiAlias)
{
  if (mCanvas)
    LICE_Circle(mCanvas, cx, cy, r, PackColor(*colour), Opacity(blend), ModeWord(blend), antiAlias);
  return true;
}

bool IGraphics::StrokeRoundRect(const IColor* colour, IRECT* rect, IChannelBlend* blend, int cornerRadius,
                                bool antiAlias)
{
  if (mCanvas)
    LICE_RoundRect(mCanvas, static_cast<float>(rect->mLeft), static_cast<float>(rect->mTop),
                   static_cast<float>(rect->W()), static_cast<float>(rect->H()), cornerRadius, PackColor(*colour),
                   Opacity(blend), ModeWord(blend), antiAlias);
  return true;
}

// Made of three rectangles and four corner discs: a full-height middle, and two side strips that
// stop r short of top and bottom. For a 100 by 60 rectangle at the origin with r 10, the middle
// covers x 10 to 90 and the strips cover y 10 to 50.
bool IGraphics::PaintRoundRect(const IColor* colour, IRECT* rect, IChannelBlend* blend, int r, bool antiAlias)
{
  if (!mCanvas)
    return true;
  const LICE_pixel p = PackColor(*colour);
  const float a = Opacity(blend);
  const int mode = ModeWord(blend);
  const int w = rect->W(), h = rect->H();
  LICE_FillRect(mCanvas, rect->mLeft + r, rect->mTop, w - 2 * r, h, p, a, mode);
  LICE_FillRect(mCanvas, rect->mLeft, rect->mTop + r, r, h - 2 * r, p, a, mode);
  LICE_FillRect(mCanvas, rect->mRight - r, rect->mTop + r, r, h - 2 * r, p, a, mode);
  const float rf = static_cast<float>(r);
  const float l = static_cast<float>(rect->mLeft + r), t = static_cast<float>(rect->mTop + r);
  // The last column inside the rectangle is mRight - 1, hence the extra 1: with right edge 100 and
  // r 10 the centre is 89, and the disc reaches 99. The same holds for the bottom.
  const float rr = static_cast<float>(rect->mRight - r - 1), b = static_cast<float>(rect->mBottom - r - 1);
  LICE_FillCircle(mCanvas, l, t, rf, p, a, mode, antiAlias);
  LICE_FillCircle(mCanvas, rr, b, rf, p, a, mode, antiAlias);
  LICE_FillCircle(mCanvas, rr, t, rf, p, a, mode, antiAlias);
  LICE_FillCircle(mCanvas, l, b, rf, p, a, mode, antiAlias);
  return true;
}

bool IGraphics::PaintRect(const IColor* colour, IRECT* rect, IChannelBlend* blend)
{
  if (mCanvas)
    LICE_FillRect(mCanvas, rect->mLeft, rect->mTop, rect->W(), rect->H(), PackColor(*colour), Opacity(blend),
                  ModeWord(blend));
  return true;
}

bool IGraphics::PaintCircle(const IColor* colour, int cx, int cy, float r, IChannelBlend* blend, bool antiAlias)
{
  if (mCanvas)
    LICE_FillCircle(mCanvas, static_cast<float>(cx), static_cast<float>(cy), r, PackColor(*colour), Opacity(blend),
                    ModeWord(blend), antiAlias);
  return true;
}

bool IGraphics::PaintTriangle(const IColor* colour, int x1, int y1, int x2, int y2, int x3, int y3,
                              IChannelBlend* blend)
{
  if (mCanvas)
    LICE_FillTriangle(mCanvas, x1, y1, x2, y2, x3, y3, PackColor(*colour), Opacity(blend), ModeWord(blend));
  return true;
}

bool IGraphics::PaintConvexPolygon(const IColor* colour, int* xs, int* ys, int count, IChannelBlend* blend)
{
  if (mCanvas)
    LICE_FillConvexPolygon(mCanvas, xs, ys, count, PackColor(*colour), Opacity(blend), ModeWord(blend));
  return true;
}

// The right and bottom lines lie on mRight and mBottom themselves. The lines are opaque, as the
// two helpers take no blend.
bool IGraphics::StrokeRect(const IColor* colour, IRECT* rect)
{
  StrokeHorizontalLine(colour, rect->mTop, rect->mLeft, rect->mRight);
  StrokeHorizontalLine(colour, rect->mBottom, rect->mLeft, rect->mRight);
  StrokeVerticalLine(colour, rect->mLeft, rect->mTop, rect->mBottom);
  StrokeVerticalLine(colour, rect->mRight, rect->mTop, rect->mBottom);
  return true;
}

bool IGraphics::StrokeVerticalLine(const IColor* colour, int x, int y1, int y2)
{
  if (mCanvas)
    LICE_Line(mCanvas, x, y1, x, y2, PackColor(*colour), 1.0f, LICE_MODE_COPY, false);
  return true;
}

bool IGraphics::StrokeHorizontalLine(const IColor* colour, int y, int x1, int x2)
{
  if (mCanvas)
    LICE_Line(mCanvas, x1, y, x2, y, PackColor(*colour), 1.0f, LICE_MODE_COPY, false);
  return true;
}

// The fraction runs from the left edge and is clamped, so values outside 0 to 1 land on an edge.
bool IGraphics::StrokeVerticalAt(const IColor* colour, IRECT* rect, float fraction)
{
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  const int x = rect->mLeft + static_cast<int>(static_cast<float>(rect->W()) * f);
  return StrokeVerticalLine(colour, x, rect->mTop, rect->mBottom);
}

bool IGraphics::StrokeHorizontalAt(const IColor* colour, IRECT* rect, float fraction)
{
  const float f = std::clamp(fraction, 0.0f, 1.0f);
  const int y = rect->mBottom - static_cast<int>(static_cast<float>(rect->H()) * f);
  return StrokeHorizontalLine(colour, y, rect->mLeft, rect->mRight);
}

// The angle is in radians, with 0 pointing up and growing clockwise, because y grows downward: a
// quarter turn gives s = 1 and c = 0, a line to the right of the centre.
bool IGraphics::StrokeRadialLine(const IColor* colour, float cx, float cy, float angle, float rMin, float rMax,
                                 IChannelBlend* blend, bool antiAlias)
{
  const float s = std::sin(angle), c = std::cos(angle);
  return StrokeLine(colour, cx + s * rMin, cy - c * rMin, cx + s * rMax, cy - c * rMax, blend, antiAlias);
}

// Rounds to the nearest pixel for positive coordinates, so 3.6 becomes 4, unlike StrokeLine, which
// cuts off the fraction.
bool IGraphics::PaintPoint(const IColor* colour, float x, float y, IChannelBlend* blend)
{
  if (mCanvas)
    LICE_PutPixel(mCanvas, static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f), PackColor(*colour),
                  Opacity(blend), ModeWord(blend));
  return true;
}

// Stores the colour directly, with no blending. The drawing layer's clipping is bypassed, so the
// bounds test here is what keeps the write inside the bitmap.
bool IGraphics::WritePixel(const IColor* colour, int x, int y)
{
  if (!mCanvas || x < 0 || y < 0 || x >= mCanvas->GetWidth() || y >= mCanvas->GetHeight())
    return false;
  // Rows are GetRowSpan pixels apart, which may be more than the width, so the span must be used
  // to find a row.
  mCanvas->GetBits()[static_cast<long long>(y) * mCanvas->GetRowSpan() + x] = PackColor(*colour);
  return true;
}

IColor IGraphics::ReadPixel(int x, int y)
{
  return mCanvas ? UnpackColor(LICE_GetPixel(mCanvas, x, y)) : kColourTransparent;
}

// The pointer belongs to the canvas. Step between rows by its row span, and check for null first.
LICE_pixel* IGraphics::CanvasPixels()
{
  return mCanvas ? mCanvas->GetBits() : nullptr;
}
