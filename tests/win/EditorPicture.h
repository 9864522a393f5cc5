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

// Where the editor draws text: the knobs' value rows, the captions, the
// preset field, the version caption and, last, the room-mode numbers.
std::vector<RECT> EditorTextAreas();
bool InAnyArea(const std::vector<RECT>& areas, int x, int y, int margin);

// Pixels outside the text areas (and a margin of 2) further than 2 from the picture's.
int DifferingOutsideText(const LICE_IBitmap& shown, const LICE_IBitmap& picture);
// Pixels of the area further than 60 from the background's: the text's ink.
int InkIn(const LICE_IBitmap& shown, const LICE_IBitmap& background, const RECT& area);
} // namespace wintest
