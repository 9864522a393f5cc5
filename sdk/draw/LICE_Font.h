#pragma once
#include "sdk/draw/LICE_Bitmap.h"

// Text-format flags (the Windows values, which every build takes).
inline constexpr unsigned LICE_DT_LEFT = 0x0;
inline constexpr unsigned LICE_DT_CENTER = 0x1;
inline constexpr unsigned LICE_DT_RIGHT = 0x2;
inline constexpr unsigned LICE_DT_VCENTER = 0x4;
inline constexpr unsigned LICE_DT_SINGLELINE = 0x20;
inline constexpr unsigned LICE_DT_NOCLIP = 0x100;
inline constexpr unsigned LICE_DT_CALCRECT = 0x400;
// Blend the text with the alpha of the text colour (otherwise it is opaque).
inline constexpr unsigned LICE_DT_USEFGALPHA = 0x40000000;

// Font quality, as the Windows font maker takes it.
inline constexpr int LICE_FONT_QUALITY_DEFAULT = 0;
inline constexpr int LICE_FONT_QUALITY_NONANTIALIASED = 3;
inline constexpr int LICE_FONT_QUALITY_ANTIALIASED = 4;
inline constexpr int LICE_FONT_QUALITY_CLEARTYPE = 5;

inline constexpr int LICE_FONT_WEIGHT_NORMAL = 400;
inline constexpr int LICE_FONT_WEIGHT_BOLD = 700;

struct LICE_Rect
{
  int left, top, right, bottom;
};

// What a font is made from: the font maker's arguments in their usual order.
// height > 0 is the cell height in pixels (ascent + descent), height < 0 the
// character height (the em size), 0 a default size.
struct LICE_FontDesc
{
  int height = 0;
  int width = 0;
  int escapement = 0;  // tenths of a degree
  int orientation = 0; // tenths of a degree
  int weight = LICE_FONT_WEIGHT_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 0;
  int outPrecision = 0;
  int clipPrecision = 0;
  int quality = LICE_FONT_QUALITY_DEFAULT;
  int pitchAndFamily = 0;
  char face[32] = "Arial";
};

// A font that draws single lines of UTF-8 text onto bitmaps. The editor keeps
// one per text style; a back end may supply its own kind (native fonts).
class LICE_IFont
{
public:
  virtual ~LICE_IFont() = default;
  virtual void SetTextColor(LICE_pixel colour) = 0;
  virtual LICE_pixel GetTextColor() const = 0;
  // Draws str (strcnt bytes, or up to its NUL when negative) into rect with
  // the LICE_DT_* flags: one line, vertically centred with LICE_DT_VCENTER,
  // aligned left, centre or right, never clipped to rect (only to the
  // bitmap). With LICE_DT_CALCRECT nothing is drawn and rect becomes
  // {left, top, left + w, top + h}, the box the text occupies. Returns the
  // text's height, 0 for empty text.
  virtual int DrawText(LICE_IBitmap* bm, const char* str, int strcnt, LICE_Rect* rect, unsigned flags) = 0;
  // Height of one line of text (the box height of every non-empty text).
  virtual int GetLineHeight() const = 0;
};
