/*
 * Keeps the bytes in a vector with one position that read, write, seek and tell share, so a reader
 * must seek or rewind after writing. The position may lie beyond the end, where reads deliver
 * nothing and writes extend the data.
 */
#include "tools/host/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace vst3host {

using namespace vst3;

tresult VST3_CALL MemoryStream::queryInterface(const TUID iid, void** obj)
{
  const std::pair<const int8*, void*> table[] = {
    {FUnknown::iid, static_cast<FUnknown*>(this)},
    {IBStream::iid, static_cast<IBStream*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

// A short read answers kResultFalse with the count it did deliver, so that a
// reader that checks either sees the end of the data.
tresult VST3_CALL MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
  // Zeroed first, so a rejected call also reports no bytes.
  if (numBytesRead)
    *numBytesRead = 0;
  if (numBytes < 0 || (numBytes > 0 && !buffer))
    return kInvalidArgument;
  // Capping the position at the size keeps the subtraction from wrapping when it lies past the
  // end. With 10 bytes and position 8, a request for 4 delivers 2 and answers kResultFalse.
  const size_t n = std::min<size_t>(static_cast<size_t>(numBytes), mBytes.size() - std::min(mPos, mBytes.size()));
  if (n)
    std::memcpy(buffer, mBytes.data() + mPos, n);
  mPos += n;
  if (numBytesRead)
    *numBytesRead = static_cast<int32>(n);
  return n == static_cast<size_t>(numBytes) ? kResultOk : kResultFalse;
}

tresult VST3_CALL MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
  if (numBytesWritten)
    *numBytesWritten = 0;
  if (numBytes < 0 || (numBytes > 0 && !buffer))
    return kInvalidArgument;
  // Writing overwrites in place and grows only for what runs over: 4 bytes at position 8 of 10
  // leave 12.
  const size_t end = mPos + static_cast<size_t>(numBytes);
  if (end > mBytes.size())
    mBytes.resize(end);
  if (numBytes)
    std::memcpy(mBytes.data() + mPos, buffer, static_cast<size_t>(numBytes));
  mPos = end;
  if (numBytesWritten)
    *numBytesWritten = numBytes;
  return kResultOk;
}

tresult VST3_CALL MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
  int64 base = 0;
  switch (mode)
  {
    case kIBSeekSet: base = 0; break;
    case kIBSeekCur: base = static_cast<int64>(mPos); break;
    case kIBSeekEnd: base = static_cast<int64>(mBytes.size()); break;
    default: return kInvalidArgument;
  }
  // Refuses a target before the first byte and leaves the position unchanged. From the end of 10
  // bytes, -10 is accepted and -11 is not.
  if (pos < -base)
    return kInvalidArgument;
  // Seeking past the end is allowed; a later write fills the gap with zeros.
  mPos = static_cast<size_t>(base + pos);
  if (result)
    *result = static_cast<int64>(mPos);
  return kResultOk;
}

tresult VST3_CALL MemoryStream::tell(int64* pos)
{
  if (!pos)
    return kInvalidArgument;
  *pos = static_cast<int64>(mPos);
  return kResultOk;
}

} // namespace vst3host
