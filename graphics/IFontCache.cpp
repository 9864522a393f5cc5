#include "graphics/IFontCache.h"

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/IGraphicsTypes.h"
#include "sdk/draw/LICE_Font.h"

namespace
{
struct Entry
{
  int mPointSize;
  int mAngle;
  int mStyle;
  int mQuality;
  std::string mFace;
  LICE_IFont* mFont;

  bool Matches(const IText* t) const
  {
    return mPointSize == t->mPointSize && mAngle == t->mAngle && mStyle == t->mFontStyle &&
           mQuality == t->mRenderQuality && std::strcmp(mFace.c_str(), t->mFace) == 0;
  }
};

struct Cache
{
  std::mutex mLock;
  std::vector<Entry> mEntries;

  ~Cache()
  {
    for (Entry& e : mEntries)
      delete e.mFont;
  }
};

Cache& TheCache()
{
  static Cache cache;
  return cache;
}
} // namespace

LICE_IFont* IFontCache::Lookup(const IText* text)
{
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mLock);
  for (const Entry& e : c.mEntries)
    if (e.Matches(text))
      return e.mFont;
  return nullptr;
}

void IFontCache::Add(LICE_IFont* font, const IText* text)
{
  if (!font)
    return;
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mLock);
  c.mEntries.push_back({text->mPointSize, text->mAngle, text->mFontStyle, text->mRenderQuality, text->mFace, font});
}

int IFontCache::Count()
{
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mLock);
  return static_cast<int>(c.mEntries.size());
}

void IFontCache::Release()
{
  Cache& c = TheCache();
  std::vector<Entry> entries;
  {
    std::lock_guard<std::mutex> lock(c.mLock);
    entries.swap(c.mEntries);
  }
  for (Entry& e : entries)
    delete e.mFont;
}
