/*
 * Appends values to a byte vector and reads them back by position. Strings go in as a 32-bit
 * length and their bytes without a terminator, booleans as one byte. Appends answer the new size,
 * which is also where the next value will start.
 */
#include "plug/IStateBlob.h"

void IStateBlob::Reserve(std::size_t size)
{
  // Rounds up to whole kGrowth steps: 5000 bytes ask for 8192, so small appends seldom move the
  // storage.
  if (size > mBytes.capacity())
    mBytes.reserve((size + kGrowth - 1) / kGrowth * kGrowth);
}

int IStateBlob::AppendBytes(const void* data, int size)
{
  if (size > 0 && data)
  {
    Reserve(mBytes.size() + static_cast<std::size_t>(size));
    const unsigned char* p = static_cast<const unsigned char*>(data);
    mBytes.insert(mBytes.end(), p, p + size);
  }
  return Size();
}

int IStateBlob::AppendString(const char* s)
{
  if (!s)
    s = "";
  int32_t n = static_cast<int32_t>(std::strlen(s));
  Append(n);
  return AppendBytes(s, n);
}

int IStateBlob::ReadString(std::string* out, int pos) const
{
  int32_t n = 0;
  pos = Read(&n, pos);
  if (pos < 0)
    return -1;
  // A negative or oversized length is a damaged chunk, not a skip.
  if (!Holds(pos, n))
    return -1;
  if (n > 0)
  {
    const char* start = reinterpret_cast<const char*>(mBytes.data() + pos);
    // Text stops at the first zero, yet the position passes all n bytes: "abc" padded to 8 still
    // moves on by 8.
    const void* zero = std::memchr(start, 0, static_cast<std::size_t>(n));
    std::size_t len = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : static_cast<std::size_t>(n);
    out->assign(start, len);
  }
  return pos + n;
}

int IStateBlob::AppendBool(bool b)
{
  unsigned char byte = b ? 1 : 0;
  return AppendBytes(&byte, 1);
}

int IStateBlob::ReadBool(bool* b, int pos) const
{
  if (!Holds(pos, 1))
    return -1;
  *b = mBytes[static_cast<std::size_t>(pos)] != 0;
  return pos + 1;
}

int IStateBlob::AppendBlob(const IStateBlob& other)
{
  if (&other == this)
  {
    // Inserting a vector's own range into itself is undefined, as growth may move the source
    // bytes.
    std::vector<unsigned char> copy = mBytes;
    return AppendBytes(copy.data(), static_cast<int>(copy.size()));
  }
  return AppendBytes(other.Bytes(), other.Size());
}

void IStateBlob::Resize(int n)
{
  if (n < 0)
    n = 0;
  Reserve(static_cast<std::size_t>(n));
  mBytes.resize(static_cast<std::size_t>(n));
}
