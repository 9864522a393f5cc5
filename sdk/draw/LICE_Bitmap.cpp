/*
 * Allocates and resizes the pixel stores that drawing works on, and maps a window onto part of
 * another bitmap. Both owning classes get their new pixels before they free the old ones, so a
 * failed Resize leaves pixels and size as they were. Their constructors go through Resize too, so
 * a failure there leaves an empty bitmap with null bits.
 */
#include "sdk/draw/LICE_Bitmap.h"

#include <cstddef>
#include <new>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace
{
// Far beyond any editor; keeps every pixel index inside a 32-bit int.
constexpr long long kMaxPixels = 1LL << 28;
}

// Zero is also the answer for an empty bitmap, so callers sort out zero sizes first. A span of 640
// and height 480 give 307200 pixels, 1228800 bytes.
long long LICE_BitmapBytes(int rowSpan, int height)
{
  if (rowSpan < 0 || height < 0) return 0;
  const long long pixels = (long long)rowSpan * height;
  if (pixels > kMaxPixels) return 0;
  return pixels * (long long)sizeof(LICE_pixel);
}

LICE_MemBitmap::LICE_MemBitmap(int width, int height, int lineAlign)
  : mLineAlign(lineAlign > 0 ? lineAlign : 1)
{
  Resize(width, height);
}

LICE_MemBitmap::~LICE_MemBitmap() { delete[] mBits; }

bool LICE_MemBitmap::Resize(int width, int height)
{
  if (width < 0 || height < 0) return false;
  if (width == mWidth && height == mHeight) return true;
  // Rounds the width up to the alignment: with 4, a width of 13 gives (13 + 3) / 4 * 4 = 16.
  const long long span = ((long long)width + mLineAlign - 1) / mLineAlign * mLineAlign;
  if (span > kMaxPixels) return false;
  LICE_pixel* bits = nullptr;
  if (width > 0 && height > 0)
  {
    const long long bytes = LICE_BitmapBytes(int(span), height);
    if (bytes == 0) return false;
    bits = new (std::nothrow) LICE_pixel[size_t(bytes / sizeof(LICE_pixel))];
    if (!bits) return false;
  }
  delete[] mBits;
  mBits = bits;
  // One zero side empties both: 5 by 0 is stored as 0 by 0.
  mWidth = bits ? width : 0;
  mHeight = bits ? height : 0;
  mRowSpan = bits ? int(span) : 0;
  return true;
}

LICE_SubBitmap::LICE_SubBitmap(LICE_IBitmap* parent, int x, int y, int width, int height) : mParent(parent)
{
  if (!parent || !parent->GetBits()) return;
  const long long left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
  // Summed in 64 bits, as two large ints would overflow. The cut keeps the far edge in place: x =
  // -5 with width 20 leaves columns 0 to 15.
  long long right = (long long)x + (width < 0 ? 0 : width), bottom = (long long)y + (height < 0 ? 0 : height);
  if (right > parent->GetWidth()) right = parent->GetWidth();
  if (bottom > parent->GetHeight()) bottom = parent->GetHeight();
  if (right <= left || bottom <= top) return;
  mX = int(left);
  mY = int(top);
  mWidth = int(right - left);
  mHeight = int(bottom - top);
}

LICE_pixel* LICE_SubBitmap::GetBits()
{
  if (!mWidth || !mHeight) return nullptr;
  // Asked of the parent on each call, so pixels it has reallocated are followed. The rectangle is
  // not cut again: the parent must outlive the window and not shrink below it.
  return mParent->GetBits() + (long long)mY * mParent->GetRowSpan() + mX;
}

LICE_SysBitmap::LICE_SysBitmap(int width, int height)
{
#ifdef _WIN32
  mDC = CreateCompatibleDC(nullptr);
#endif
  Resize(width, height);
}

LICE_SysBitmap::~LICE_SysBitmap()
{
  Release();
#ifdef _WIN32
  if (mDC) DeleteDC(static_cast<HDC>(mDC));
#endif
}

void LICE_SysBitmap::Release()
{
#ifdef _WIN32
  if (mSection)
  {
    // GDI cannot delete a bitmap that is still selected into a device context, so the first object
    // goes back in before the section is deleted.
    SelectObject(static_cast<HDC>(mDC), static_cast<HGDIOBJ>(mOldObject));
    DeleteObject(static_cast<HGDIOBJ>(mSection));
  }
  mSection = mOldObject = nullptr;
#else
  delete[] mBits;
#endif
  mBits = nullptr;
  mWidth = mHeight = 0;
}

bool LICE_SysBitmap::Resize(int width, int height)
{
  if (width < 0 || height < 0) return false;
  if (width == mWidth && height == mHeight) return true;
  if (width == 0 || height == 0)
  {
    Release();
    return true;
  }
  if (LICE_BitmapBytes(width, height) == 0) return false;
#ifdef _WIN32
  if (!mDC) return false;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height; // negative: rows run top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(static_cast<HDC>(mDC), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits)
  {
    if (section) DeleteObject(section);
    return false;
  }
  // Must come before SelectObject below, which then returns the context's first object and not the
  // old section.
  Release();
  mSection = section;
  mOldObject = SelectObject(static_cast<HDC>(mDC), section);
  mBits = static_cast<LICE_pixel*>(bits);
#else
  LICE_pixel* bits = new (std::nothrow) LICE_pixel[size_t(width) * size_t(height)];
  if (!bits) return false;
  Release();
  mBits = bits;
#endif
  mWidth = width;
  mHeight = height;
  return true;
}
