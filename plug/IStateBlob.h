#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Growable byte buffer for state chunks. Values are stored as they lie in
// memory (little-endian on every target). Reads take a position and return
// the position after the value, or -1 when the bytes are not all there; a
// position of -1 fails again, so a chain of reads stops at the first shortage.
class IStateBlob
{
public:
  static constexpr int kGrowth = 4096;

  template <typename T>
  int Append(const T& value)
  {
    static_assert(std::is_trivially_copyable_v<T>);
    return AppendBytes(&value, static_cast<int>(sizeof(T)));
  }

  template <typename T>
  int Read(T* value, int pos) const
  {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!Holds(pos, static_cast<int64_t>(sizeof(T))))
      return -1;
    std::memcpy(value, &mBytes[static_cast<std::size_t>(pos)], sizeof(T));
    return pos + static_cast<int>(sizeof(T));
  }

  int AppendBytes(const void* data, int size);
  int AppendString(const char* s);
  int ReadString(std::string* out, int pos) const;
  int AppendBool(bool b);
  int ReadBool(bool* b, int pos) const;
  int AppendBlob(const IStateBlob& other);

  void Clear() { mBytes.clear(); }
  void Resize(int n);
  int Size() const { return static_cast<int>(mBytes.size()); }
  // Bytes the storage holds before it must grow again.
  int Capacity() const { return static_cast<int>(mBytes.capacity()); }
  unsigned char* Bytes() { return mBytes.empty() ? nullptr : mBytes.data(); }
  const unsigned char* Bytes() const { return mBytes.empty() ? nullptr : mBytes.data(); }

  // Whether count bytes lie at pos, in 64-bit arithmetic so that no sum of
  // outside numbers can wrap.
  bool Holds(int64_t pos, int64_t count) const
  {
    return pos >= 0 && count >= 0 && pos + count <= static_cast<int64_t>(mBytes.size());
  }

private:
  void Reserve(std::size_t size);

  std::vector<unsigned char> mBytes;
};
