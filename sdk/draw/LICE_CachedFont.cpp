/*
 * Finds an outline face through fontconfig, rasterises its glyphs with FreeType and blends them
 * onto a bitmap. SetFromDesc builds a complete Impl on the side and installs it last, so a failed
 * call leaves the earlier font in place; while mImpl is null the drawing and query methods answer
 * 0 or an empty string. DrawText measures first and then walks the string again, and both walks
 * take their glyphs from the cache in Impl, so the second renders nothing new. Level text goes
 * straight to the bitmap, while text with an escapement is handed to DrawTurned, which draws it
 * through a coverage buffer.
 */
#include "sdk/draw/LICE_CachedFont.h"

#include "sdk/draw/LICE_Blend.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Used when the description asks for height 0.
constexpr int kDefaultCellHeight = 12;
constexpr const char* kLastResortFamily = "DejaVu Sans";
constexpr const char* kLastResortFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// left and top lead from the pen position on the baseline to the bitmap's top left corner, with
// top counted upwards. A default Glyph has no ink and no advance, and stands for a character that
// cannot be loaded.
struct Glyph
{
  int left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<unsigned char> coverage; // width x height, 0..255
};

// fontconfig's configuration is process-wide; font making is rare, so one
// lock keeps concurrent editors from racing its lazy set-up.
std::mutex gFontconfigLock;

// fontconfig answers with its nearest font, so success does not mean that the named family exists.
// file and index are written only when the result is true.
bool MatchFile(const char* family, bool bold, bool italic, std::string* file, int* index)
{
  std::lock_guard<std::mutex> lock(gFontconfigLock);
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to be done: the first applies the configured aliases,
  // the second fills in properties left unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  int faceIndex = 0;
  // path points into match, so it has to be copied before match is destroyed.
  const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (found)
  {
    *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
    *index = faceIndex;
  }
  FcPatternDestroy(match);
  return found;
}

// Decodes one UTF-8 code point; a byte that starts no valid sequence is
// taken as Latin-1, so no text is ever dropped.
char32_t NextCodePoint(const unsigned char*& p, const unsigned char* end)
{
  // The caller must ensure p < end. One byte is consumed whatever follows, so loops over a text
  // always advance.
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  // 0xc0 and 0xc1 could only begin overlong forms and get no tail. Bytes from 0xf5 up would pass
  // the 0xe0 test, which the next line undoes.
  int extra = c >= 0xf0 && c < 0xf5 ? 3 : c >= 0xe0 ? 2 : c >= 0xc2 && c < 0xe0 ? 1 : 0;
  if (c >= 0xf5) extra = 0;
  if (extra == 0 || end - p < extra) return c;
  // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 tail bytes. For 0xc3 0xa9
  // that is 3, then (3 << 6) | 0x29 = 0xe9.
  char32_t cp = c & (0x3f >> extra);
  for (int i = 0; i < extra; ++i)
  {
    // p still stands just behind the lead byte here, so the bytes after a broken sequence are
    // decoded on their own.
    if ((p[i] & 0xc0) != 0x80) return c;
    cp = (cp << 6) | (p[i] & 0x3f);
  }
  p += extra;
  return cp;
}
} // namespace

// Cached glyphs depend on the face size, mMono and the two synthetic styles, so these must be
// settled before the first GlyphFor. SetFromDesc therefore makes a new Impl instead of altering
// one.
struct LICE_CachedFont::Impl
{
  FT_Library mLibrary = nullptr;
  FT_Face mFace = nullptr;
  std::string mFile;
  int mCellHeight = 0;
  int mAscent = 0;
  bool mMono = false;
  bool mSynthBold = false;
  bool mSynthItalic = false;
  bool mUnderline = false;
  int mUnderlineOffset = 1;
  int mUnderlineThickness = 1;
  double mAngle = 0.0; // radians, counter-clockwise on screen; from the escapement
  std::unordered_map<char32_t, Glyph> mGlyphs;

  ~Impl()
  {
    // The face goes first, because closing the library destroys its remaining faces and would
    // leave mFace dangling.
    if (mFace) FT_Done_Face(mFace);
    if (mLibrary) FT_Done_FreeType(mLibrary);
  }

  bool LoadFace(const std::string& file, int index)
  {
    FT_Face face = nullptr;
    if (FT_New_Face(mLibrary, file.c_str(), index, &face) != 0) return false;
    // SetFromDesc divides by units_per_EM and asks for fractional sizes, so a face without
    // scalable outlines is refused.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0)
    {
      FT_Done_Face(face);
      return false;
    }
    mFace = face;
    mFile = file;
    return true;
  }

  // Renders a character on first use and keeps the outcome, even an empty one. The reference
  // outlives later insertions, since unordered_map does not move its elements.
  const Glyph& GlyphFor(char32_t cp)
  {
    auto it = mGlyphs.find(cp);
    if (it != mGlyphs.end()) return it->second;
    Glyph g;
    const FT_UInt index = FT_Get_Char_Index(mFace, cp);
    const FT_Int32 load = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | (mMono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    // Control characters stay empty and take no room. A character the face lacks has index 0,
    // which loads the face's own missing-glyph shape.
    if (cp >= 0x20 && FT_Load_Glyph(mFace, index, load) == 0)
    {
      FT_GlyphSlot slot = mFace->glyph;
      // Both styles reshape the outline and so must precede rendering; emboldening also changes
      // the advance read further down.
      if (mSynthBold) FT_GlyphSlot_Embolden(slot);
      if (mSynthItalic) FT_GlyphSlot_Oblique(slot);
      if (FT_Render_Glyph(slot, mMono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0)
      {
        const FT_Bitmap& b = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = int(b.width);
        g.height = int(b.rows);
        g.coverage.resize(size_t(g.width) * g.height);
        for (int y = 0; y < g.height; ++y)
        {
          // With a negative pitch the rows run upwards in memory: for 3 rows and pitch -4, row 0
          // is read at offset 8 and row 2 at offset 0.
          const unsigned char* row = b.buffer + (b.pitch >= 0 ? y : y - g.height + 1) * b.pitch;
          // Two-level bitmaps hold 8 pixels a byte, leftmost in the high bit, so x = 10 is bit 5
          // of byte 1. They are spread to 0 or 255 to share one scale with grey ones.
          for (int x = 0; x < g.width; ++x)
            g.coverage[size_t(y) * g.width + x] = b.pixel_mode == FT_PIXEL_MODE_MONO
                                                      ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                                                      : row[x];
        }
      }
      // The advance is in 64ths of a pixel and rounds to the nearest: 420 gives 7. It is kept even
      // if rendering failed, so the spacing holds.
      g.advance = int((slot->advance.x + 32) >> 6);
    }
    return mGlyphs.emplace(cp, std::move(g)).first->second;
  }

  // The line's width and how far its pen starts right of the box, so that
  // ink reaching left of the first pen position stays inside the box.
  struct Layout
  {
    int width = 0;
    int penStart = 0;
  };

  // A lone glyph with left -2, width 9 and advance 6 has ink from -2 to 7, giving penStart 2 and
  // width max(6, 7) + 2 = 9. Inkless glyphs such as spaces count by their advance alone.
  Layout Measure(const unsigned char* p, const unsigned char* end)
  {
    int pen = 0, inkLeft = 0, inkRight = 0;
    while (p < end)
    {
      const Glyph& g = GlyphFor(NextCodePoint(p, end));
      if (g.width > 0)
      {
        inkLeft = std::min(inkLeft, pen + g.left);
        inkRight = std::max(inkRight, pen + g.left + g.width);
      }
      pen += g.advance;
    }
    Layout l;
    l.penStart = -inkLeft;
    l.width = std::max(pen, inkRight) + l.penStart;
    return l;
  }
};

LICE_CachedFont::LICE_CachedFont() = default;
LICE_CachedFont::~LICE_CachedFont() = default;

bool LICE_CachedFont::SetFromDesc(const LICE_FontDesc& desc)
{
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->mLibrary) != 0) return false;
  const bool bold = desc.weight >= 600;
  // desc.face may fill its array without a NUL; the extra zero byte ends the string.
  char face[sizeof desc.face + 1] = {};
  std::memcpy(face, desc.face, sizeof desc.face);
  std::string file;
  int index = 0;
  bool loaded = false;
  for (const char* family : {static_cast<const char*>(face), kLastResortFamily})
    if (!loaded && *family && MatchFile(family, bold, desc.italic, &file, &index)) loaded = impl->LoadFace(file, index);
  // This path needs no answer from fontconfig.
  if (!loaded) loaded = impl->LoadFace(kLastResortFile, 0);
  if (!loaded) return false;

  FT_Face f = impl->mFace;
  int ascUnits = f->ascender, descUnits = -f->descender;
  // FreeType marks a missing OS/2 table with version 0xffff; the ascender and descender above then
  // stay in force.
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
      os2 && os2->version != 0xffff && os2->usWinAscent + os2->usWinDescent > 0)
  {
    ascUnits = os2->usWinAscent;
    descUnits = os2->usWinDescent;
  }
  const double cellUnits = std::max(1, ascUnits + descUnits);
  int cell = desc.height > 0 ? desc.height : kDefaultCellHeight;
  // With 2048 units per em, ascent 1900 and descent 500, a cell of 20 needs an em of 20 * 2048 /
  // 2400 = 17.07 pixels. Height -16 works the other way round and gives a cell of 19.
  double ppem = cell * f->units_per_EM / cellUnits;
  if (desc.height < 0)
  {
    ppem = -double(desc.height);
    cell = std::max(1, int(std::lround(cellUnits * ppem / f->units_per_EM)));
  }
  // A fractional em keeps the cell exactly as tall as asked; the baseline
  // rounds up into the descent, where descenders need the room.
  ppem = std::max(1.0, ppem);
  // The size is in 64ths of a point, and at 72 dpi a point is one pixel.
  if (FT_Set_Char_Size(f, 0, FT_F26Dot6(std::lround(ppem * 64.0)), 72, 72) != 0) return false;
  impl->mCellHeight = cell;
  impl->mAscent = int(std::floor(cell * ascUnits / cellUnits));
  impl->mMono = desc.quality == LICE_FONT_QUALITY_NONANTIALIASED;
  // Styles are synthesised only where the matched face lacks them, or they would be applied twice.
  impl->mSynthBold = bold && !(f->style_flags & FT_STYLE_FLAG_BOLD);
  impl->mSynthItalic = desc.italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC);
  impl->mUnderline = desc.underline;
  impl->mAngle = desc.escapement / 10.0 * 3.14159265358979323846 / 180.0;
  const double scale = ppem / f->units_per_EM;
  // The position is negative below the baseline, hence the sign change. Small sizes would round to
  // 0, so both values are held at 1 or more.
  impl->mUnderlineOffset = std::max(1, int(std::lround(-f->underline_position * scale)));
  impl->mUnderlineThickness = std::max(1, int(std::lround(f->underline_thickness * scale)));
  mImpl = std::move(impl);
  return true;
}

int LICE_CachedFont::GetLineHeight() const { return mImpl ? mImpl->mCellHeight : 0; }

// The pointer reaches into mImpl and lasts until the next successful SetFromDesc or the font's
// destruction.
const char* LICE_CachedFont::GetFontFile() const { return mImpl ? mImpl->mFile.c_str() : ""; }

int LICE_CachedFont::DrawText(LICE_IBitmap* bm, const char* str, int strcnt, LICE_Rect* rect, unsigned flags)
{
  if (!mImpl || !str || !rect) return 0;
  // A NUL ends the text even when strcnt is larger.
  const size_t length = strcnt < 0 ? std::strlen(str) : strnlen(str, size_t(strcnt));
  const auto* begin = reinterpret_cast<const unsigned char*>(str);
  const auto* end = begin + length;
  Impl& f = *mImpl;
  const Impl::Layout layout = length ? f.Measure(begin, end) : Impl::Layout{};
  const int h = length ? f.mCellHeight : 0;
  const double ca = std::cos(f.mAngle), sa = std::sin(f.mAngle);
  // The sine of 180 degrees is practically 0, so the negative cosine is what catches upside-down
  // text. Full turns count as level.
  if (length && (std::fabs(sa) > 1e-9 || ca < 0))
    return DrawTurned(bm, begin, end, layout.width, layout.penStart, rect, flags, ca, sa);
  if (flags & LICE_DT_CALCRECT)
  {
    rect->right = rect->left + layout.width;
    rect->bottom = rect->top + h;
    return h;
  }
  if (!length || !bm || !bm->GetBits()) return h;

  const long long boxW = (long long)rect->right - rect->left, boxH = (long long)rect->bottom - rect->top;
  long long x = rect->left, y = rect->top;
  // Centre wins when both flags are set. Text wider than the rectangle sticks out on both sides:
  // width 70 in a box of 50 starts 10 pixels to the left.
  if (flags & LICE_DT_CENTER)
    x += (boxW - layout.width) / 2;
  else if (flags & LICE_DT_RIGHT)
    x = (long long)rect->right - layout.width;
  if ((flags & LICE_DT_VCENTER) && (flags & LICE_DT_SINGLELINE)) y += (boxH - h) / 2;

  const LICE_TextInk ink(mColour, (flags & LICE_DT_USEFGALPHA) != 0);
  const int bw = bm->GetWidth(), bh = bm->GetHeight(), span = bm->GetRowSpan();
  LICE_pixel* bits = bm->GetBits();
  // Clips to the bitmap alone. Rows are span pixels apart, which need not equal the width.
  auto put = [&](long long px, long long py, int coverage) {
    if (px < 0 || py < 0 || px >= bw || py >= bh || coverage == 0) return;
    ink.Put(bits + py * span + px, coverage);
  };

  const long long baseline = y + f.mAscent;
  long long pen = x + layout.penStart;
  for (const unsigned char* p = begin; p < end;)
  {
    const Glyph& g = f.GlyphFor(NextCodePoint(p, end));
    for (int j = 0; j < g.height; ++j)
      for (int i = 0; i < g.width; ++i)
        put(pen + g.left + i, baseline - g.top + j, g.coverage[size_t(j) * g.width + i]);
    pen += g.advance;
  }
  if (f.mUnderline)
  {
    // The stroke is lifted if it would leave the cell: with cell 20, ascent 15, offset 4 and
    // thickness 2 it starts at row 18 instead of 19.
    const long long top = std::min(baseline + f.mUnderlineOffset, y + h - f.mUnderlineThickness);
    for (int j = 0; j < f.mUnderlineThickness; ++j)
      for (long long i = x; i < x + layout.width; ++i) put(i, top + j, 255);
  }
  return h;
}

// Turned text: the level line is drawn into a coverage buffer, which is
// sampled turned about its centre onto the bitmap, centred on rect.
int LICE_CachedFont::DrawTurned(LICE_IBitmap* bm, const unsigned char* begin, const unsigned char* end, int w,
                                int penStart, LICE_Rect* rect, unsigned flags, double ca, double sa)
{
  Impl& f = *mImpl;
  const int h = f.mCellHeight;
  // The upright box around the turned line: 100 x 20 at 30 degrees needs 97 x 68.
  const int boxW = int(std::ceil(std::fabs(w * ca) + std::fabs(h * sa)));
  const int boxH = int(std::ceil(std::fabs(w * sa) + std::fabs(h * ca)));
  if (flags & LICE_DT_CALCRECT)
  {
    rect->right = rect->left + boxW;
    rect->bottom = rect->top + boxH;
    return boxH;
  }
  if (!bm || !bm->GetBits() || w <= 0 || h <= 0) return boxH;
  std::vector<unsigned char> cov(size_t(w) * size_t(h), 0);
  long long pen = penStart;
  for (const unsigned char* p = begin; p < end;)
  {
    const Glyph& g = f.GlyphFor(NextCodePoint(p, end));
    for (int j = 0; j < g.height; ++j)
      for (int i = 0; i < g.width; ++i)
      {
        // Ink outside the level cell is dropped, since the buffer is exactly w x h.
        const long long cx = pen + g.left + i, cy = f.mAscent - g.top + j;
        if (cx < 0 || cy < 0 || cx >= w || cy >= h) continue;
        unsigned char& c = cov[size_t(cy) * size_t(w) + size_t(cx)];
        // Where neighbouring glyphs overlap the stronger coverage stays, so no pixel is blended
        // twice.
        c = std::max(c, g.coverage[size_t(j) * g.width + i]);
      }
    pen += g.advance;
  }
  const LICE_TextInk ink(mColour, (flags & LICE_DT_USEFGALPHA) != 0);
  const int bw = bm->GetWidth(), bh = bm->GetHeight(), span = bm->GetRowSpan();
  LICE_pixel* bits = bm->GetBits();
  // The alignment flags play no part for turned text.
  const long long x0 = rect->left + ((long long)rect->right - rect->left - boxW) / 2;
  const long long y0 = rect->top + ((long long)rect->bottom - rect->top - boxH) / 2;
  // Walking the target pixels and looking up their source leaves no holes in the turned text.
  for (int v = 0; v < boxH; ++v)
    for (int u = 0; u < boxW; ++u)
    {
      const long long px = x0 + u, py = y0 + v;
      if (px < 0 || py < 0 || px >= bw || py >= bh) continue;
      // Back from the screen to the level line: turn by minus the angle.
      const double X = u + 0.5 - boxW / 2.0, Y = v + 0.5 - boxH / 2.0;
      const double sx = X * ca - Y * sa + w / 2.0, sy = X * sa + Y * ca + h / 2.0;
      // Tested before the conversion to an index, which would truncate -0.5 to 0 and smear the
      // line's edge. The box's corners fall out here.
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      const int coverage = cov[size_t(sy) * size_t(w) + size_t(sx)];
      if (coverage == 0) continue;
      ink.Put(bits + py * span + px, coverage);
    }
  return boxH;
}
