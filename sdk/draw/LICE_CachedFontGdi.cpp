/*
 * Lets GDI render text into an offscreen bitmap and blends the result onto the target pixel by
 * pixel. SetFromHFont prepares a memory DC with the font selected and notes its line height and
 * angle; without a successful call mImpl is null and drawing returns 0. DrawText measures, answers
 * pure measuring requests, then clears, draws and reads back the scratch bitmap, which is kept
 * between calls and only ever grows.
 */
#include "sdk/draw/LICE_CachedFont.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The font's own DrawText, not the Win32 macro.
#undef DrawText

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "sdk/draw/LICE_Blend.h"

// Text drawn by GDI, white on black, into a DIB section of our own; its grey
// levels are the coverage with which the colour is blended onto the bitmap.
// The font's escapement turns the text; the turned text is centred on the
// rectangle.
struct LICE_CachedFont::Impl
{
  HFONT mFont = nullptr;
  // When false, the caller has to keep the HFONT alive as long as this object uses it.
  bool mOwnsFont = false;
  HDC mDC = nullptr;
  HGDIOBJ mOldFont = nullptr;
  HBITMAP mScratch = nullptr;
  // The bitmap the DC was created with, kept so that the destructor can put it back.
  HGDIOBJ mOldScratch = nullptr;
  uint32_t* mScratchBits = nullptr;
  int mScratchW = 0;
  int mScratchH = 0;
  int mLineHeight = 0;
  double mAngle = 0.0; // radians, counter-clockwise on screen

  ~Impl()
  {
    if (mDC)
    {
      // GDI objects should not be deleted while selected into a DC, so the original ones return
      // first.
      if (mOldScratch) SelectObject(mDC, mOldScratch);
      if (mOldFont) SelectObject(mDC, mOldFont);
      DeleteDC(mDC);
    }
    if (mScratch) DeleteObject(mScratch);
    if (mFont && mOwnsFont) DeleteObject(mFont);
  }

  // Neither side ever shrinks: 200 x 20 followed by 100 x 50 gives 200 x 50, so alternating sizes
  // soon stop allocating. On failure the earlier scratch stays usable.
  bool EnsureScratch(int w, int h)
  {
    if (w <= mScratchW && h <= mScratchH) return true;
    w = std::max(w, mScratchW);
    h = std::max(h, mScratchH);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    // A negative height stores the rows top down, so row 0 of the bits is the top one.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(mDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section || !bits)
    {
      if (section) DeleteObject(section);
      return false;
    }
    HGDIOBJ old = SelectObject(mDC, section);
    // Only the first selection returns the DC's own bitmap. Later ones return the previous
    // scratch, which is then free to be deleted.
    if (mScratch)
      DeleteObject(mScratch);
    else
      mOldScratch = old;
    mScratch = section;
    mScratchBits = static_cast<uint32_t*>(bits);
    mScratchW = w;
    mScratchH = h;
    return true;
  }
};

namespace
{
std::vector<wchar_t> Widen(const char* str, int length)
{
  // The explicit length keeps a terminating NUL out of the count; the first call only asks for the
  // size.
  const int n = MultiByteToWideChar(CP_UTF8, 0, str, length, nullptr, 0);
  std::vector<wchar_t> wide(size_t(n > 0 ? n : 0));
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, str, length, wide.data(), n);
  return wide;
}
} // namespace

LICE_CachedFont::LICE_CachedFont() = default;
LICE_CachedFont::~LICE_CachedFont() = default;

bool LICE_CachedFont::SetFromDesc(const LICE_FontDesc&) { return false; }

bool LICE_CachedFont::SetFromHFont(void* hfont, int flags)
{
  // The old font goes first, so a failed call leaves no font at all.
  mImpl.reset();
  if (!hfont) return false;
  auto impl = std::make_unique<Impl>();
  impl->mFont = static_cast<HFONT>(hfont);
  // From here on an owned HFONT is deleted along with impl, also when a later step fails.
  impl->mOwnsFont = (flags & LICE_FONT_FLAG_OWNS_HFONT) != 0;
  impl->mDC = CreateCompatibleDC(nullptr);
  if (!impl->mDC) return false;
  impl->mOldFont = SelectObject(impl->mDC, impl->mFont);
  // The background must stay untouched black, so that the grey level of the white text is its
  // coverage.
  SetBkMode(impl->mDC, TRANSPARENT);
  ::SetTextColor(impl->mDC, RGB(255, 255, 255));
  SetTextAlign(impl->mDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  TEXTMETRICA tm;
  if (!GetTextMetricsA(impl->mDC, &tm)) return false;
  impl->mLineHeight = tm.tmHeight;
  LOGFONTA lf;
  if (GetObjectA(impl->mFont, sizeof lf, &lf))
    impl->mAngle = lf.lfEscapement / 10.0 * 3.14159265358979323846 / 180.0;
  mImpl = std::move(impl);
  return true;
}

int LICE_CachedFont::GetLineHeight() const { return mImpl ? mImpl->mLineHeight : 0; }

const char* LICE_CachedFont::GetFontFile() const { return ""; }

int LICE_CachedFont::DrawText(LICE_IBitmap* bm, const char* str, int strcnt, LICE_Rect* rect, unsigned flags)
{
  if (!mImpl || !str || !rect) return 0;
  const size_t length = strcnt < 0 ? std::strlen(str) : strnlen(str, size_t(strcnt));
  if (!length)
  {
    if (flags & LICE_DT_CALCRECT)
    {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return 0;
  }
  Impl& f = *mImpl;
  const std::vector<wchar_t> wide = Widen(str, int(length));
  SIZE extent{0, 0};
  GetTextExtentPoint32W(f.mDC, wide.data(), int(wide.size()), &extent);
  const int w = extent.cx, h = f.mLineHeight;
  const double c = std::cos(f.mAngle), s = std::sin(f.mAngle);
  // The sine is practically 0 at 180 degrees too, so the cosine's sign tells upside-down text from
  // level text.
  const bool turned = std::fabs(s) > 1e-9 || c < 0;
  const int boxW = turned ? int(std::ceil(std::fabs(w * c) + std::fabs(h * s))) : w;
  const int boxH = turned ? int(std::ceil(std::fabs(w * s) + std::fabs(h * c))) : h;
  if (flags & LICE_DT_CALCRECT)
  {
    rect->right = rect->left + boxW;
    rect->bottom = rect->top + boxH;
    return boxH;
  }
  if (!bm || !bm->GetBits()) return boxH;

  // Turned text gets spare pixels on each side for soft edges and for the rounding of the origin.
  const int margin = turned ? 2 : 0;
  const int sw = boxW + 2 * margin, sh = boxH + 2 * margin;
  if (!f.EnsureScratch(sw, sh)) return boxH;
  // Rows lie mScratchW apart, which can exceed sw; only the part in use is cleared.
  for (int j = 0; j < sh; ++j) std::memset(f.mScratchBits + size_t(j) * f.mScratchW, 0, size_t(sw) * 4);
  int originX = 0, originY = 0;
  if (turned)
  {
    // The reference point (the unturned cell's top left) sits so that the
    // cell's centre lands on the scratch's centre; GDI turns about it.
    const double cx = w / 2.0 * c + h / 2.0 * s, cy = -w / 2.0 * s + h / 2.0 * c;
    // For a 100 x 20 cell at 30 degrees the scratch is 101 x 72 and the centre's offset (48.3,
    // -16.3), so the origin becomes (2, 52).
    originX = int(std::lround(sw / 2.0 - cx));
    originY = int(std::lround(sh / 2.0 - cy));
  }
  TextOutW(f.mDC, originX, originY, wide.data(), int(wide.size()));
  // GDI may batch its calls; the drawing has to be finished before the bits are read directly.
  GdiFlush();

  long long x = rect->left, y = rect->top;
  const long long rectW = (long long)rect->right - rect->left, rectH = (long long)rect->bottom - rect->top;
  if (turned)
  {
    // sw and sh include the margin on both sides, so the text's centre still meets the
    // rectangle's. Alignment flags are not consulted.
    x += (rectW - sw) / 2;
    y += (rectH - sh) / 2;
  }
  else
  {
    if (flags & LICE_DT_CENTER)
      x += (rectW - w) / 2;
    else if (flags & LICE_DT_RIGHT)
      x = (long long)rect->right - w;
    if ((flags & LICE_DT_VCENTER) && (flags & LICE_DT_SINGLELINE)) y += (rectH - h) / 2;
  }

  const LICE_TextInk ink(mColour, (flags & LICE_DT_USEFGALPHA) != 0);
  const int bw = bm->GetWidth(), bh = bm->GetHeight(), span = bm->GetRowSpan();
  LICE_pixel* bits = bm->GetBits();
  for (int j = 0; j < sh; ++j)
  {
    const long long py = y + j;
    if (py < 0 || py >= bh) continue;
    const uint32_t* row = f.mScratchBits + size_t(j) * f.mScratchW;
    for (int i = 0; i < sw; ++i)
    {
      const long long px = x + i;
      if (px < 0 || px >= bw) continue;
      const uint32_t p = row[i];
      // Subpixel smoothing can give the channels different levels; the strongest counts, so
      // 0x204080 yields 128.
      const int coverage = std::max({int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff)});
      if (coverage == 0) continue;
      ink.Put(bits + py * span + px, coverage);
    }
  }
  return boxH;
}
