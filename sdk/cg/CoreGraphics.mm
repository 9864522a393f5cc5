#include "sdk/cg/CoreGraphics.h"

#import <AppKit/AppKit.h>

#include <vector>

struct CGColorSpace
{
  int mRefs = 1;
};

struct CGDataProvider
{
  const unsigned char* mData;
  size_t mSize;
  void* mInfo;
  CGDataProviderReleaseDataCallback mRelease;
};

struct CGImage
{
  size_t mWidth;
  size_t mHeight;
  // Converted to the RGBA order NSBitmapImageRep takes.
  std::vector<unsigned char> mRgba;
};

namespace
{
CGFloat gDeviceScale = 1.0;
CGStandInCursorLog gCursor;
CGStandInDrawnImage gLastDrawn;
bool gRecordDrawn = false;
}

CGColorSpaceRef CGColorSpaceCreateDeviceRGB() { return new CGColorSpace; }
CGColorSpaceRef CGDisplayCopyColorSpace(CGDirectDisplayID) { return new CGColorSpace; }

void CGColorSpaceRelease(CGColorSpaceRef space)
{
  if (space && --space->mRefs == 0)
    delete space;
}

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback release)
{
  if (!data)
    return nullptr;
  return new CGDataProvider{static_cast<const unsigned char*>(data), size, info, release};
}

void CGDataProviderRelease(CGDataProviderRef provider)
{
  if (!provider)
    return;
  if (provider->mRelease)
    provider->mRelease(provider->mInfo, provider->mData, provider->mSize);
  delete provider;
}

CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo info, CGDataProviderRef provider,
                         const CGFloat*, bool, CGColorRenderingIntent)
{
  if (!space || !provider || width == 0 || height == 0 || bitsPerComponent != 8 || bitsPerPixel != 32 ||
      info != kCGImageAlphaNoneSkipFirst || bytesPerRow < width * 4 || provider->mSize < bytesPerRow * height)
    return nullptr;
  auto* image = new CGImage{width, height, std::vector<unsigned char>(width * height * 4)};
  unsigned char* out = image->mRgba.data();
  for (size_t y = 0; y < height; ++y)
  {
    const unsigned char* in = provider->mData + y * bytesPerRow;
    for (size_t x = 0; x < width; ++x, in += 4, out += 4)
    {
      out[0] = in[1];
      out[1] = in[2];
      out[2] = in[3];
      out[3] = 255;
    }
  }
  return image;
}

void CGImageRelease(CGImageRef image) { delete image; }
size_t CGImageGetWidth(CGImageRef image) { return image ? image->mWidth : 0; }
size_t CGImageGetHeight(CGImageRef image) { return image ? image->mHeight : 0; }

void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image)
{
  if (!context || !image)
    return;
  if (gRecordDrawn)
  {
    gLastDrawn.mWidth = image->mWidth;
    gLastDrawn.mHeight = image->mHeight;
    gLastDrawn.mRect = rect;
    gLastDrawn.mRgba = image->mRgba;
  }
  unsigned char* planes[1] = {image->mRgba.data()};
  NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:planes
                                                                   pixelsWide:(NSInteger)image->mWidth
                                                                   pixelsHigh:(NSInteger)image->mHeight
                                                                bitsPerSample:8
                                                              samplesPerPixel:4
                                                                     hasAlpha:YES
                                                                     isPlanar:NO
                                                               colorSpaceName:NSDeviceRGBColorSpace
                                                                  bytesPerRow:(NSInteger)image->mWidth * 4
                                                                 bitsPerPixel:32];
  [[NSGraphicsContext currentContext] setImageInterpolation:NSImageInterpolationNone];
  [rep drawInRect:NSMakeRect(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height)];
  [rep release];
}

CGSize CGContextConvertSizeToDeviceSpace(CGContextRef, CGSize size)
{
  return CGSize{size.width * gDeviceScale, size.height * gDeviceScale};
}

CGDirectDisplayID CGMainDisplayID() { return 1; }

size_t CGDisplayPixelsHigh(CGDirectDisplayID)
{
  NSScreen* screen = [NSScreen mainScreen];
  return screen ? (size_t)[screen frame].size.height : 0;
}

CGError CGDisplayHideCursor(CGDirectDisplayID)
{
  [NSCursor hide];
  ++gCursor.mHides;
  return kCGErrorSuccess;
}

CGError CGDisplayShowCursor(CGDirectDisplayID)
{
  [NSCursor unhide];
  ++gCursor.mShows;
  return kCGErrorSuccess;
}

CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID, CGPoint point)
{
  ++gCursor.mMoves;
  gCursor.mLastMove = point;
  return kCGErrorSuccess;
}

void CGStandInSetDeviceScale(CGFloat scale) { gDeviceScale = scale; }
void CGStandInRecordDrawnImages(bool record) { gRecordDrawn = record; }
const CGStandInDrawnImage& CGStandInLastDrawnImage() { return gLastDrawn; }
CGStandInCursorLog& CGStandInCursor() { return gCursor; }
