/*
 * Maps text styles to the fonts made for them, through one owning cache that the functions here
 * share.
 */
#include "graphics/IFontCache.h"

#include <cstring>
#include <string>

#include "graphics/IGraphicsTypes.h"
#include "graphics/IOwningCache.h"
#include "sdk/draw/LICE_Font.h"

namespace
{
struct FontKey
{
  int mPointSize;
  int mAngle;
  int mStyle;
  int mQuality;
  // A copy of the face name, so the key does not depend on the caller's IText after Add.
  std::string mFace;

  bool Matches(const IText* t) const
  {
    return mPointSize == t->mPointSize && mAngle == t->mAngle && mStyle == t->mFontStyle &&
           mQuality == t->mRenderQuality && std::strcmp(mFace.c_str(), t->mFace) == 0;
  }
};

IOwningCache<FontKey, LICE_IFont>& TheCache()
{
  static IOwningCache<FontKey, LICE_IFont> cache;
  return cache;
}
} // namespace

LICE_IFont* IFontCache::Lookup(const IText* text)
{
  return TheCache().Lookup([text](const FontKey& key) { return key.Matches(text); });
}

void IFontCache::Add(LICE_IFont* font, const IText* text)
{
  if (!font)
    return;
  // The values fill FontKey by position; swapping two of the integers would still compile but
  // break Matches.
  TheCache().Add({text->mPointSize, text->mAngle, text->mFontStyle, text->mRenderQuality, text->mFace}, font);
}

int IFontCache::Count() { return TheCache().Count(); }

void IFontCache::Release() { TheCache().Release(); }
