#pragma once
#include "sdk/draw/LICE_Font.h"

#include <memory>

inline constexpr int LICE_FONT_FLAG_OWNS_HFONT = 0x200;
inline constexpr int LICE_FONT_FLAG_FORCE_NATIVE = 0x400;

// A font drawn from an outline face with its rendered glyphs cached. Faces
// are found by name through fontconfig ("Arial" gives its metric twin,
// Liberation Sans; DejaVu Sans when nothing else is found) and drawn with
// FreeType. Builds without FreeType (mingw) have no such fonts: SetFromDesc
// answers false there, and the Windows back end brings native ones.
//
// Not thread-safe: one thread draws (the editor's).
class LICE_CachedFont final : public LICE_IFont
{
public:
  LICE_CachedFont();
  ~LICE_CachedFont() override;
  LICE_CachedFont(const LICE_CachedFont&) = delete;
  LICE_CachedFont& operator=(const LICE_CachedFont&) = delete;

  // Makes the font; false when no face can be loaded (the font then draws
  // nothing). Weight 600 and above is bold; a face without a bold or italic
  // style is emboldened or slanted; underline is drawn under the baseline.
  // The escapement turns the text counter-clockwise about its centre, which
  // sits on the rectangle's centre; measuring gives the turned box. Width,
  // orientation, strike-out, character set, precisions and pitch are taken
  // but not used. Quality NONANTIALIASED draws two-level glyphs, every other
  // quality greyscale ones.
  bool SetFromDesc(const LICE_FontDesc& desc);
#ifdef _WIN32
  // Windows: draws with the HFONT; LICE_FONT_FLAG_OWNS_HFONT hands it over.
  bool SetFromHFont(void* hfont, int flags);
#endif

  void SetTextColor(LICE_pixel colour) override { mColour = colour; }
  LICE_pixel GetTextColor() const override { return mColour; }
  int DrawText(LICE_IBitmap* bm, const char* str, int strcnt, LICE_Rect* rect, unsigned flags) override;
  int GetLineHeight() const override;

  // The font file the face came from, empty before SetFromDesc succeeded.
  const char* GetFontFile() const;

  struct Impl;

private:
  int DrawTurned(LICE_IBitmap* bm, const unsigned char* begin, const unsigned char* end, int w, int penStart,
                 LICE_Rect* rect, unsigned flags, double ca, double sa);

  std::unique_ptr<Impl> mImpl;
  LICE_pixel mColour = LICE_RGBA(0, 0, 0, 255);
};
