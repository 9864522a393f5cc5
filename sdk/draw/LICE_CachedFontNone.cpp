#include "sdk/draw/LICE_CachedFont.h"

// Builds without FreeType have no outline fonts of their own; the platform
// back end draws text with native fonts through LICE_IFont instead.
struct LICE_CachedFont::Impl
{
};

LICE_CachedFont::LICE_CachedFont() = default;
LICE_CachedFont::~LICE_CachedFont() = default;
bool LICE_CachedFont::SetFromDesc(const LICE_FontDesc&) { return false; }
int LICE_CachedFont::DrawText(LICE_IBitmap*, const char*, int, LICE_Rect*, unsigned) { return 0; }
int LICE_CachedFont::GetLineHeight() const { return 0; }
const char* LICE_CachedFont::GetFontFile() const { return ""; }
