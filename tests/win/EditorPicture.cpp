/*
 * Photographs the editor window and judges the picture by two stored PNG files.
 * ExpectTheHeadlessPicture captures the client area, counts the pixels that differ from the golden
 * picture outside the text areas, then looks inside those areas for pixels that stand out from the
 * bare background. Both steps share the list from EditorTextAreas, whose coordinates hold for a
 * 630 x 465 window.
 */
#include "tests/win/EditorPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sdk/draw/LICE_Png.h"
#include "tests/win/WinTestWindow.h"
#include "tools/PngWriter.h"

namespace wintest
{
namespace
{
// Where the editor draws text: the knobs' value rows, the captions, the
// preset field, the version caption and, last, the room-mode numbers.
std::vector<RECT> EditorTextAreas()
{
  std::vector<RECT> areas;
  // Each point gives a row of 57 x 17 pixels, 55 below it: (146, 383) becomes (146, 438)-(203,
  // 455).
  const POINT knobs[] = {{146, 383}, {237, 383}, {326, 383}, {414, 383}, {40, 97}, {40, 187}, {40, 281}};
  for (const POINT& k : knobs)
    areas.push_back({k.x, k.y + 85 - 30, k.x + 57, k.y + 85 - 30 + 13 + 4});
  for (int left : {501, 542, 584})
    areas.push_back({left, 342, left + 29, 353});
  areas.push_back({171, 102, 441, 128});
  areas.push_back({33, 420, 109, 453});
  // This has to stay last, as the ink check leaves out the final entry.
  areas.push_back({262, 161, 422, 269});
  return areas;
}

bool InAnyArea(const std::vector<RECT>& areas, int x, int y, int margin)
{
  for (const RECT& r : areas)
    if (x >= r.left - margin && x < r.right + margin && y >= r.top - margin && y < r.bottom + margin)
      return true;
  return false;
}

int DifferingOutsideText(const LICE_IBitmap& shown, const LICE_IBitmap& picture)
{
  const std::vector<RECT> areas = EditorTextAreas();
  const int width = std::min(shown.GetWidth(), picture.GetWidth());
  const int height = std::min(shown.GetHeight(), picture.GetHeight());
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (!InAnyArea(areas, x, y, 2) && ChannelDistance(PixelAt(shown, x, y), PixelAt(picture, x, y)) > 2)
        ++differing;
  return differing;
}

int InkIn(const LICE_IBitmap& shown, const LICE_IBitmap& background, const RECT& area)
{
  int ink = 0;
  // The area must lie within both bitmaps, as pixels are read without a bounds check.
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (ChannelDistance(PixelAt(shown, x, y), PixelAt(background, x, y)) > 60)
        ++ink;
  return ink;
}
} // namespace

std::unique_ptr<LICE_MemBitmap> Capture(HWND window)
{
  RECT r;
  GetClientRect(window, &r);
  auto out = std::make_unique<LICE_MemBitmap>(r.right, r.bottom, 1);
  HDC screen = GetDC(window);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = r.right;
  // A negative height makes the rows run top to bottom, so row y of the bitmap is row y of the
  // window.
  info.bmiHeader.biHeight = -r.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
  // GDI may still hold the copy in its batch; the bits can be read after the flush.
  GdiFlush();
  const auto* src = static_cast<const uint32_t*>(bits);
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x)
      out->GetBits()[y * out->GetRowSpan() + x] = src[y * r.right + x] | 0xff000000u;
  // A bitmap cannot be deleted while it is selected into a device context.
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(window, screen);
  return out;
}

LICE_pixel PixelAt(const LICE_IBitmap& b, int x, int y) { return b.GetBits()[y * b.GetRowSpan() + x]; }

int ChannelDistance(LICE_pixel a, LICE_pixel b)
{
  int d = 0;
  // Alpha is left out. 0x102030 against 0x112a30 differs by 1, 10 and 0, which gives 10.
  for (int shift : {0, 8, 16})
    d = std::max(d, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
  return d;
}

void ExpectTheHeadlessPicture(HWND editor, const char* shownFile)
{
  RECT r;
  GetClientRect(editor, &r);
  ASSERT_EQ(r.right, 630);
  ASSERT_EQ(r.bottom, 465);
  std::unique_ptr<LICE_MemBitmap> shown = Capture(editor);
  // Written before the pixel checks, so the picture is there to look at when one of them fails.
  WritePng(shownFile, shown.get());
  std::unique_ptr<LICE_IBitmap> golden(LICE_LoadPNG(WinePath(HALVANE_EDITOR_GOLDEN).c_str()));
  std::unique_ptr<LICE_IBitmap> background(LICE_LoadPNG(WinePath(HALVANE_EDITOR_BACKGROUND).c_str()));
  ASSERT_TRUE(golden && background);
  ASSERT_EQ(golden->GetWidth(), r.right);

  EXPECT_EQ(DifferingOutsideText(*shown, *golden), 0)
      << "pixels outside the text areas that differ from the headless picture";
  const std::vector<RECT> areas = EditorTextAreas();
  for (size_t i = 0; i + 1 < areas.size(); ++i)
    EXPECT_GT(InkIn(*shown, *background, areas[i]), 5)
        << "text area " << i << " at " << areas[i].left << "," << areas[i].top;
}
} // namespace wintest
