/*
 * Draws and measures single lines of text. RenderText uses the font remembered in the IText; when
 * there is none, FindOrCreateFont looks in the process-wide cache and has CreatePlatformFont make
 * what is absent. Drawing goes into a clipped part of the canvas, while measuring draws nothing
 * and refits the caller's rectangle.
 */
#include <algorithm>
#include <cstring>

#include "graphics/IFontCache.h"
#include "graphics/IGraphics.h"
#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_CachedFont.h"

#ifdef _WIN32
// The Windows builds make GDI fonts, whose glyphs our cached font draws
// onto the canvas; elsewhere the cached font draws outline faces itself.
#include <windows.h>
#undef DrawText
#endif

namespace
{
// LICE need not clip, since RenderText draws into a sub-bitmap that ends where the visible area
// does. Unknown values align right, as they do in RenderText's measuring branch.
unsigned JustifyFlags(int justify)
{
  const unsigned common = LICE_DT_NOCLIP | LICE_DT_SINGLELINE | LICE_DT_VCENTER;
  switch (justify)
  {
  case kJustifyLeft: return common | LICE_DT_LEFT;
  case kJustifyCentre: return common | LICE_DT_CENTER;
  default: return common | LICE_DT_RIGHT;
  }
}

// An unknown quality is drawn without antialiasing, not with the default quality.
int FontQuality(int renderQuality)
{
  switch (renderQuality)
  {
  case kRenderDefault: return LICE_FONT_QUALITY_DEFAULT;
  case kRenderAliased: return LICE_FONT_QUALITY_NONANTIALIASED;
  case kRenderSmoothed: return LICE_FONT_QUALITY_ANTIALIASED;
  case kRenderSubpixel: return LICE_FONT_QUALITY_CLEARTYPE;
  default: return LICE_FONT_QUALITY_NONANTIALIASED;
  }
}
} // namespace

LICE_IFont* IGraphics::CreatePlatformFont(const LICE_FontDesc& desc)
{
#ifdef _WIN32
  HFONT native = CreateFontA(desc.height, desc.width, desc.escapement, desc.orientation, desc.weight, desc.italic,
                             desc.underline, desc.strikeOut, DWORD(desc.charSet), DWORD(desc.outPrecision),
                             DWORD(desc.clipPrecision), DWORD(desc.quality), DWORD(desc.pitchAndFamily), desc.face);
  if (!native)
    return nullptr;
  auto* font = new LICE_CachedFont();
  // The owning flag hands the GDI handle to the cached font, so success leaves nothing to delete
  // here.
  if (!font->SetFromHFont(native, LICE_FONT_FLAG_OWNS_HFONT | LICE_FONT_FLAG_FORCE_NATIVE))
  {
    delete font;
    return nullptr;
  }
  return font;
#else
  auto* font = new LICE_CachedFont();
  if (!font->SetFromDesc(desc))
  {
    delete font;
    return nullptr;
  }
  return font;
#endif
}

LICE_IFont* IGraphics::FindOrCreateFont(IText* text)
{
  if (LICE_IFont* cached = IFontCache::Lookup(text))
  {
    text->mFontCache = cached;
    return cached;
  }
  LICE_FontDesc desc;
  desc.height = text->mPointSize;
  // GDI counts angles in tenths of a degree: an mAngle of 45 becomes 450.
  desc.escapement = desc.orientation = text->mAngle * 10;
  // Styles are compared whole, not as bits, so a font is either bold or italic, never both.
  desc.weight = text->mFontStyle == kFontBold ? LICE_FONT_WEIGHT_BOLD : LICE_FONT_WEIGHT_NORMAL;
  desc.italic = text->mFontStyle == kFontItalic;
  desc.quality = FontQuality(text->mRenderQuality);
  std::memcpy(desc.face, text->mFace, sizeof desc.face);
  desc.face[sizeof desc.face - 1] = '\0';
  LICE_IFont* font = CreatePlatformFont(desc);
  if (!font)
    return nullptr;
  // The cache owns the font from here on; the IText keeps only a pointer.
  IFontCache::Add(font, text);
  text->mFontCache = font;
  return font;
}

// False means that no font could be made. An empty string or a fully clipped area counts as
// success, and an empty string leaves rect untouched even when measuring.
bool IGraphics::RenderText(IText* text, const char* str, IRECT* rect, bool measureOnly)
{
  if (!str || !str[0])
    return true;
  // A remembered font wins over the other fields: after changing face, size, style, angle or
  // quality, clear mFontCache or the old font stays in use.
  LICE_IFont* font = text->mFontCache ? text->mFontCache : FindOrCreateFont(text);
  if (!font)
    return false;
  // Set on each call because texts of different colours can share one cached font.
  font->SetTextColor(PackColor(text->mTextColor));
  unsigned flags = JustifyFlags(text->mJustify);
  if ((text->mTextColor.mAlpha & 0xff) != 255)
    flags |= LICE_DT_USEFGALPHA;
  if (!measureOnly)
  {
    // Clipped to the region being redrawn, as the image blits are, and to
    // the drawing control's area: a text wider than its control would
    // otherwise leave pieces beside it that only a larger redraw removes.
    IRECT area = mClipRect;
    if (mRendering && !mRendering->mBounds.Empty())
      area = area.Intersect(mRendering->mBounds);
    if (!mCanvas || area.W() <= 0 || area.H() <= 0)
      return true;
    LICE_SubBitmap clip(mCanvas, area.mLeft, area.mTop, area.W(), area.H());
    if (!clip.GetBits())
      return true;
    // The sub-bitmap has its own origin, so the text moves by the area's corner: with the area
    // starting at 100, a left edge of 120 becomes 20. A negative corner counts as 0, where the
    // canvas starts.
    const int dx = std::max(area.mLeft, 0), dy = std::max(area.mTop, 0);
    LICE_Rect r{rect->mLeft - dx, rect->mTop - dy, rect->mRight - dx, rect->mBottom - dy};
    font->DrawText(&clip, str, -1, &r, flags);
    return true;
  }
  LICE_Rect r{0, 0, 0, 0};
  font->DrawText(mCanvas, str, -1, &r, flags | LICE_DT_CALCRECT);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Justification decides which point stays fixed. Centred text 41 wide in 100 to 200 keeps the
  // middle 150 and becomes 130 to 171; otherwise the left or right edge stays.
  if (text->mJustify == kJustifyCentre)
  {
    rect->mLeft = static_cast<int>(static_cast<float>(rect->mLeft + rect->mRight) * 0.5f) - w / 2;
    rect->mRight = rect->mLeft + w;
  }
  else if (text->mJustify == kJustifyLeft)
    rect->mRight = rect->mLeft + w;
  else
    rect->mLeft = rect->mRight - w;
  rect->mBottom = rect->mTop + h;
  return true;
}

bool IGraphics::MeasureTextBox(IText* text, const char* str, IRECT* box)
{
  return RenderText(text, str, box, true);
}
