/*
 * Moves whole files between disk and memory through C stdio.
 */
#include "plug/PlugFiles.h"

#include <cstdio>

#include <sys/stat.h>

bool ReadWholeFile(const std::string& path, IStateBlob* out, long maxSize)
{
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(file) : -1;
  // The size is checked before Resize allocates for it; the rewind undoes the seek to the end.
  ok = ok && size >= 0 && size <= maxSize && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok)
  {
    out->Resize(static_cast<int>(size));
    // An empty file counts as read; Bytes() is null then.
    ok = size == 0 || std::fread(out->Bytes(), 1, static_cast<std::size_t>(size), file) == static_cast<std::size_t>(size);
  }
  std::fclose(file);
  if (!ok)
    out->Clear();
  return ok;
}

bool WriteWholeFile(const std::string& path, const void* data, std::size_t size, const char* mode)
{
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (!file)
    return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  // Closing flushes buffered bytes, so a failed close is a failed write; fclose stands first so
  // that it runs either way.
  ok = (std::fclose(file) == 0) && ok;
  // Only a regular file can be partial; a device or pipe the user named is
  // not ours to delete.
  struct stat info;
  if (!ok && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    std::remove(path.c_str());
  return ok;
}
