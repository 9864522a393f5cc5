#pragma once

class LICE_IBitmap;

// The process-wide store of decoded editor images, shared by every editor
// of the module. It owns its bitmaps until EvictImage or module unload.
// Every operation takes the cache's own lock; decoding happens outside it.
namespace IImageCache
{
// The first bitmap entered under id, or null. Run-time images use id -1.
LICE_IBitmap* Lookup(int id);
void Add(int id, LICE_IBitmap* bitmap);
// Removes and deletes the first entry holding bitmap; false when none does.
bool Remove(LICE_IBitmap* bitmap);
int Count();
// Deletes every bitmap; editors must not draw their images afterwards.
// Module unload does this; tests call it to start from an empty cache.
void Release();
} // namespace IImageCache
