#pragma once
// The few CoreGraphics calls the macOS editor host makes, for a build on
// GNUstep, which has no CoreGraphics. Each does what the real call does for
// the arguments the editor passes; anything else is left out.
//  - colour spaces: device RGB and the main display's (both plain RGB here);
//  - a data provider over memory the caller keeps;
//  - an image over that provider, 8 bits per channel in 32-bit pixels, the
//    first byte skipped (bitmap info 6), drawn into the current Cocoa
//    graphics context;
//  - the user-to-device size conversion, whose scale a test sets (a real
//    Mac answers 2 on a high-resolution screen);
//  - the main display's id and height, hiding, showing and moving the pointer.
#include <cstddef>
#include <cstdint>
#include <vector>

typedef double CGFloat;
struct CGPoint
{
  CGFloat x;
  CGFloat y;
};
struct CGSize
{
  CGFloat width;
  CGFloat height;
};
struct CGRect
{
  CGPoint origin;
  CGSize size;
};
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return CGRect{{x, y}, {w, h}}; }
inline CGSize CGSizeMake(CGFloat w, CGFloat h) { return CGSize{w, h}; }
inline CGPoint CGPointMake(CGFloat x, CGFloat y) { return CGPoint{x, y}; }

typedef struct CGContext* CGContextRef;
typedef struct CGImage* CGImageRef;
typedef struct CGColorSpace* CGColorSpaceRef;
typedef struct CGDataProvider* CGDataProviderRef;
typedef uint32_t CGDirectDisplayID;
typedef uint32_t CGBitmapInfo;
typedef int32_t CGError;
typedef void (*CGDataProviderReleaseDataCallback)(void* info, const void* data, size_t size);

enum : CGError { kCGErrorSuccess = 0, kCGErrorFailure = 1000 };
enum : CGBitmapInfo { kCGImageAlphaNoneSkipFirst = 6 };
enum CGColorRenderingIntent { kCGRenderingIntentDefault = 0 };

CGColorSpaceRef CGColorSpaceCreateDeviceRGB();
CGColorSpaceRef CGDisplayCopyColorSpace(CGDirectDisplayID display);
void CGColorSpaceRelease(CGColorSpaceRef space);

CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                               CGDataProviderReleaseDataCallback release);
void CGDataProviderRelease(CGDataProviderRef provider);

// Null for a layout other than 8 bits per channel, 32 per pixel, skip-first.
CGImageRef CGImageCreate(size_t width, size_t height, size_t bitsPerComponent, size_t bitsPerPixel,
                         size_t bytesPerRow, CGColorSpaceRef space, CGBitmapInfo info, CGDataProviderRef provider,
                         const CGFloat* decode, bool shouldInterpolate, CGColorRenderingIntent intent);
void CGImageRelease(CGImageRef image);
size_t CGImageGetWidth(CGImageRef image);
size_t CGImageGetHeight(CGImageRef image);

// Draws into the current graphics context, the image's first row at the
// top of the rectangle, scaled to fill it without interpolation.
void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image);
CGSize CGContextConvertSizeToDeviceSpace(CGContextRef context, CGSize size);

CGDirectDisplayID CGMainDisplayID();
size_t CGDisplayPixelsHigh(CGDirectDisplayID display);
CGError CGDisplayHideCursor(CGDirectDisplayID display);
CGError CGDisplayShowCursor(CGDirectDisplayID display);
CGError CGDisplayMoveCursorToPoint(CGDirectDisplayID display, CGPoint point);

// Test hooks of the stand-in, not CoreGraphics: the device scale every
// context reports (1 by default), the last image drawn and where (kept only
// while recording is on, off by default: the copy would cost every paint),
// and how often the pointer was hidden, shown and moved, and where to.
void CGStandInSetDeviceScale(CGFloat scale);
void CGStandInRecordDrawnImages(bool record);
struct CGStandInDrawnImage
{
  size_t mWidth = 0;
  size_t mHeight = 0;
  CGRect mRect{{0, 0}, {0, 0}};
  std::vector<unsigned char> mRgba; // top row first, 4 bytes a pixel
};
const CGStandInDrawnImage& CGStandInLastDrawnImage();
struct CGStandInCursorLog
{
  int mHides = 0;
  int mShows = 0;
  int mMoves = 0;
  CGPoint mLastMove{0, 0};
};
CGStandInCursorLog& CGStandInCursor();
