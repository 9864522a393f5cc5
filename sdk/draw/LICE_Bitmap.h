#pragma once
#include "sdk/draw/LICE_Pixel.h"

// A rectangle of 32-bit pixels, rows top to bottom. The row span (in pixels)
// may exceed the width; nothing may be written into that padding.
class LICE_IBitmap
{
public:
  virtual ~LICE_IBitmap() = default;
  virtual LICE_pixel* GetBits() = 0;
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual int GetRowSpan() const = 0;
  // Contents are undefined afterwards; false (size unchanged) when the pixels
  // cannot be had.
  virtual bool Resize(int width, int height) = 0;

  const LICE_pixel* GetBits() const { return const_cast<LICE_IBitmap*>(this)->GetBits(); }
};

// Pixels on the heap, each row padded to a multiple of lineAlign pixels.
class LICE_MemBitmap final : public LICE_IBitmap
{
public:
  explicit LICE_MemBitmap(int width = 0, int height = 0, int lineAlign = 4);
  ~LICE_MemBitmap() override;
  LICE_MemBitmap(const LICE_MemBitmap&) = delete;
  LICE_MemBitmap& operator=(const LICE_MemBitmap&) = delete;

  LICE_pixel* GetBits() override { return mBits; }
  int GetWidth() const override { return mWidth; }
  int GetHeight() const override { return mHeight; }
  int GetRowSpan() const override { return mRowSpan; }
  bool Resize(int width, int height) override;

private:
  LICE_pixel* mBits = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mRowSpan = 0;
  int mLineAlign = 1;
};

// The bitmap a back end puts on screen. On Windows it is a top-down 32-bit
// DIB section selected into its own memory device context, so the back end
// can BitBlt from GetDC(); elsewhere it is plain memory and GetDC() is null.
class LICE_SysBitmap final : public LICE_IBitmap
{
public:
  explicit LICE_SysBitmap(int width = 0, int height = 0);
  ~LICE_SysBitmap() override;
  LICE_SysBitmap(const LICE_SysBitmap&) = delete;
  LICE_SysBitmap& operator=(const LICE_SysBitmap&) = delete;

  LICE_pixel* GetBits() override { return mBits; }
  int GetWidth() const override { return mWidth; }
  int GetHeight() const override { return mHeight; }
  int GetRowSpan() const override { return mWidth; }
  bool Resize(int width, int height) override;
  // The HDC on Windows (kept out of this header so windows.h stays out).
  void* GetDC() const { return mDC; }

private:
  void Release();

  LICE_pixel* mBits = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  void* mDC = nullptr;
#ifdef _WIN32
  void* mSection = nullptr;
  void* mOldObject = nullptr;
#endif
};

// A window onto a rectangle of another bitmap (clipped to it), sharing its
// pixels: whatever draws into the window cannot reach outside it.
class LICE_SubBitmap final : public LICE_IBitmap
{
public:
  LICE_SubBitmap(LICE_IBitmap* parent, int x, int y, int width, int height);

  LICE_pixel* GetBits() override;
  int GetWidth() const override { return mWidth; }
  int GetHeight() const override { return mHeight; }
  int GetRowSpan() const override { return mParent ? mParent->GetRowSpan() : 0; }
  // The window is fixed by its parent.
  bool Resize(int, int) override { return false; }

private:
  LICE_IBitmap* mParent;
  int mX = 0;
  int mY = 0;
  int mWidth = 0;
  int mHeight = 0;
};

// Bytes a w x h bitmap of the given row span needs, 0 when the size is
// unusable (negative or too large to address).
long long LICE_BitmapBytes(int rowSpan, int height);
