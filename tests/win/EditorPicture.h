#pragma once
// The module editor's window as the screen shows it, compared with the
// headless picture of the same editor: the fonts differ, so only pixels
// outside the text areas must match.
#include <windows.h>

#include <memory>
#include <vector>

#include "sdk/draw/LICE_Bitmap.h"

namespace wintest
{
std::unique_ptr<LICE_MemBitmap> Capture(HWND window);

LICE_pixel PixelAt(const LICE_IBitmap& b, int x, int y);
// The largest difference of the red, green and blue channels.
int ChannelDistance(LICE_pixel a, LICE_pixel b);

// Checks the open editor window: its size of 630 x 465, its pixels against
// the headless picture outside the text areas, and ink in every text area
// but the silent room display's. The capture is written to shownFile.
void ExpectTheHeadlessPicture(HWND editor, const char* shownFile);
} // namespace wintest
