/*
 * Checks how pixels are packed and how the two bitmap kinds manage their storage: row padding,
 * resizing, refusal of impossible sizes and the empty state. Pixels are addressed by row span
 * rather than width, so the span is tested apart from the width. On Windows the system bitmap is
 * also read back through GDI to prove that both views share one layout.
 */
#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_Shapes.h"

#include <gtest/gtest.h>

#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

TEST(PixelLayout, PacksTheBuildsChannelOrder)
{
  // The macOS build hands its pixels to the screen with alpha in the low byte.
#if defined(__APPLE__) || defined(HALVANE_MAC)
  EXPECT_EQ(LICE_RGBA(0x11, 0x22, 0x33, 0x44), 0x33221144u);
#else
  EXPECT_EQ(LICE_RGBA(0x11, 0x22, 0x33, 0x44), 0x44112233u);
#endif
  const LICE_pixel p = LICE_RGBA(1, 2, 3, 4);
  EXPECT_EQ(LICE_GETR(p), 1);
  EXPECT_EQ(LICE_GETG(p), 2);
  EXPECT_EQ(LICE_GETB(p), 3);
  EXPECT_EQ(LICE_GETA(p), 4);
  // Channels are cut to their low eight bits, not clamped: 263 becomes 7 and -1 becomes 255.
  EXPECT_EQ(LICE_RGBA(256 + 7, -1, 0, 255), LICE_RGBA(7, 255, 0, 255));
}

TEST(MemBitmap, PadsRowsToTheLineAlignment)
{
  struct Case
  {
    int width, align, span;
  };
  // Width 5 aligned to 4 rounds up to 8; an alignment of 0 acts like 1.
  for (const Case& c : {Case{1, 4, 4}, Case{4, 4, 4}, Case{5, 4, 8}, Case{5, 1, 5}, Case{7, 0, 7}})
  {
    LICE_MemBitmap bm(c.width, 3, c.align);
    EXPECT_EQ(bm.GetRowSpan(), c.span) << c.width << " aligned to " << c.align;
    EXPECT_EQ(bm.GetWidth(), c.width);
    EXPECT_EQ(bm.GetHeight(), 3);
    ASSERT_NE(bm.GetBits(), nullptr);
  }
}

TEST(MemBitmap, EmptyAndRefusedSizesKeepAUsableBitmap)
{
  LICE_MemBitmap empty;
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.GetBits(), nullptr);
  LICE_PutPixel(&empty, 0, 0, LICE_RGBA(1, 1, 1, 255), 1.0f, LICE_MODE_COPY); // must not crash
  EXPECT_EQ(LICE_GetPixel(&empty, 0, 0), 0u);

  LICE_MemBitmap bm(4, 4);
  EXPECT_FALSE(bm.Resize(-1, 4));
  // 2^40 pixels overflow an int, so the request must be refused and the 4-pixel width kept.
  EXPECT_FALSE(bm.Resize(1 << 20, 1 << 20));
  EXPECT_EQ(bm.GetWidth(), 4);
  // One zero side is a valid request for an empty bitmap, and the other side drops to 0 with it.
  EXPECT_TRUE(bm.Resize(0, 9));
  EXPECT_EQ(bm.GetWidth(), 0);
  EXPECT_EQ(bm.GetHeight(), 0);
  EXPECT_EQ(bm.GetBits(), nullptr);
}

TEST(SysBitmap, HasTightRowsAndResizes)
{
  LICE_SysBitmap bm(630, 465);
  ASSERT_NE(bm.GetBits(), nullptr);
  EXPECT_EQ(bm.GetRowSpan(), 630);
  std::memset(bm.GetBits(), 0, size_t(630) * 465 * 4);
  EXPECT_TRUE(bm.Resize(10, 2));
  EXPECT_EQ(bm.GetWidth(), 10);
  EXPECT_EQ(bm.GetRowSpan(), 10);
  EXPECT_TRUE(bm.Resize(0, 0));
  EXPECT_EQ(bm.GetBits(), nullptr);
}

#ifdef _WIN32
// The back end BitBlts from the device context: GDI must see the same
// pixels at the same places, so the section is top-down in the same layout.
TEST(SysBitmap, IsATopDownSectionGdiReads)
{
  LICE_SysBitmap bm(8, 4);
  ASSERT_NE(bm.GetDC(), nullptr);
  for (int i = 0; i < 8 * 4; ++i) bm.GetBits()[i] = LICE_RGBA(0, 0, 0, 255);
  LICE_PutPixel(&bm, 1, 0, LICE_RGBA(10, 20, 30, 255), 1.0f, LICE_MODE_COPY);
  LICE_PutPixel(&bm, 6, 3, LICE_RGBA(200, 100, 50, 255), 1.0f, LICE_MODE_COPY);
  HDC dc = static_cast<HDC>(bm.GetDC());
  // GDI may batch its work, so it is flushed before direct pixel writes and GDI reads are
  // compared.
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(10, 20, 30));
  EXPECT_EQ(GetPixel(dc, 6, 3), RGB(200, 100, 50));
  // Row 3 mirrors row 0, so a bottom-up section would show the first marker here.
  EXPECT_EQ(GetPixel(dc, 1, 3), RGB(0, 0, 0));
}
#endif
