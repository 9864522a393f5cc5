#pragma once
#include "sdk/draw/LICE_Bitmap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// A bitmap whose row padding and whose memory before and after the pixels
// hold a pattern, so a write outside the width x height pixels shows up.
class GuardedBitmap final : public LICE_IBitmap
{
public:
  static constexpr LICE_pixel kGuard = 0xdeadbeefu;
  static constexpr int kGuardPixels = 64;
  static constexpr int kPadding = 3;

  GuardedBitmap(int width, int height, LICE_pixel fill = LICE_RGBA(0, 0, 0, 255))
    : mWidth(width), mHeight(height), mSpan(width + kPadding),
      mMemory(size_t(kGuardPixels) * 2 + size_t(mSpan) * height, kGuard)
  {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) GetBits()[y * mSpan + x] = fill;
  }

  LICE_pixel* GetBits() override { return mMemory.data() + kGuardPixels; }
  int GetWidth() const override { return mWidth; }
  int GetHeight() const override { return mHeight; }
  int GetRowSpan() const override { return mSpan; }
  bool Resize(int, int) override { return false; }

  // Positions written outside the pixels, as text for the failure message.
  std::string Trespass() const
  {
    std::string out;
    for (size_t i = 0; i < mMemory.size(); ++i)
    {
      const long long p = (long long)i - kGuardPixels;
      const bool inside = p >= 0 && p < (long long)mSpan * mHeight && p % mSpan < mWidth;
      if (!inside && mMemory[i] != kGuard) out += std::to_string(p) + " ";
    }
    return out;
  }

  LICE_pixel At(int x, int y) const { return mMemory[kGuardPixels + size_t(y) * mSpan + x]; }

  int CountNot(LICE_pixel background) const
  {
    int n = 0;
    for (int y = 0; y < mHeight; ++y)
      for (int x = 0; x < mWidth; ++x) n += At(x, y) != background;
    return n;
  }

private:
  int mWidth, mHeight, mSpan;
  std::vector<LICE_pixel> mMemory;
};

inline std::string PixelText(LICE_pixel p)
{
  char text[48];
  std::snprintf(text, sizeof text, "(a%d r%d g%d b%d)", LICE_GETA(p), LICE_GETR(p), LICE_GETG(p), LICE_GETB(p));
  return text;
}

#define EXPECT_PIXEL(actual, expected) EXPECT_EQ(PixelText(actual), PixelText(expected))
