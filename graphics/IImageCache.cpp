/*
 * Forwards each call to one IOwningCache keyed by integer id, which does the locking and deleting.
 */
#include "graphics/IImageCache.h"

#include "graphics/IOwningCache.h"
#include "sdk/draw/LICE_Bitmap.h"

namespace
{
IOwningCache<int, LICE_IBitmap>& TheCache()
{
  // Built on first use, whatever the order of static initialisation; its destructor deletes the
  // bitmaps still held.
  static IOwningCache<int, LICE_IBitmap> cache;
  return cache;
}
} // namespace

LICE_IBitmap* IImageCache::Lookup(int id)
{
  return TheCache().Lookup([id](int key) { return key == id; });
}

void IImageCache::Add(int id, LICE_IBitmap* bitmap) { TheCache().Add(id, bitmap); }

bool IImageCache::Remove(LICE_IBitmap* bitmap) { return TheCache().Remove(bitmap); }

int IImageCache::Count() { return TheCache().Count(); }

void IImageCache::Release() { TheCache().Release(); }
