#include "graphics/IImageCache.h"

#include <mutex>
#include <vector>

#include "sdk/draw/LICE_Bitmap.h"

namespace
{
struct Entry
{
  int mId;
  LICE_IBitmap* mBitmap;
};

struct Cache
{
  std::mutex mLock;
  std::vector<Entry> mEntries;

  ~Cache()
  {
    for (Entry& e : mEntries)
      delete e.mBitmap;
  }
};

Cache& TheCache()
{
  static Cache cache;
  return cache;
}
} // namespace

LICE_IBitmap* IImageCache::Lookup(int id)
{
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mLock);
  for (const Entry& e : c.mEntries)
    if (e.mId == id)
      return e.mBitmap;
  return nullptr;
}

void IImageCache::Add(int id, LICE_IBitmap* bitmap)
{
  if (!bitmap)
    return;
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mLock);
  c.mEntries.push_back({id, bitmap});
}

bool IImageCache::Remove(LICE_IBitmap* bitmap)
{
  Cache& c = TheCache();
  LICE_IBitmap* found = nullptr;
  {
    std::lock_guard<std::mutex> lock(c.mLock);
    for (auto it = c.mEntries.begin(); it != c.mEntries.end(); ++it)
    {
      if (it->mBitmap == bitmap)
      {
        found = it->mBitmap;
        c.mEntries.erase(it);
        break;
      }
    }
  }
  delete found;
  return found != nullptr;
}

int IImageCache::Count()
{
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mLock);
  return static_cast<int>(c.mEntries.size());
}

void IImageCache::Release()
{
  Cache& c = TheCache();
  std::vector<Entry> entries;
  {
    std::lock_guard<std::mutex> lock(c.mLock);
    entries.swap(c.mEntries);
  }
  for (Entry& e : entries)
    delete e.mBitmap;
}
