/*
 * Keeps a byte vector and one position that reading, writing and seeking share. The position may
 * lie past the end: reads there deliver nothing, and a write first extends the vector to reach it.
 * The byte counts handed back are zeroed before the arguments are checked, so a refused call
 * reports zero.
 */
#include "sdk/vst3/helpers/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace vst3 {

MemoryStream::MemoryStream(const void* data, int32 size)
{
  if (data && size > 0)
    mBytes.assign(static_cast<const uint8*>(data), static_cast<const uint8*>(data) + size);
}

tresult VST3_CALL MemoryStream::queryInterface(const TUID iid, void** obj)
{
  const std::pair<const int8*, void*> table[] = {
      {FUnknown::iid, static_cast<FUnknown*>(this)},
      {IBStream::iid, static_cast<IBStream*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

uint32 VST3_CALL MemoryStream::addRef() { return mRefCount.Add(); }

uint32 VST3_CALL MemoryStream::release() { return mRefCount.ReleaseOwner(this); }

tresult VST3_CALL MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
  if (numBytesRead)
    *numBytesRead = 0;
  if (numBytes < 0 || (numBytes > 0 && !buffer))
    return kInvalidArgument;
  // Past the end the difference is negative, so it is raised to 0. With 10 bytes and position 8, a
  // read of 4 delivers 2, moves to 10 and answers with the short-read result.
  int64 available = std::max<int64>(0, static_cast<int64>(mBytes.size()) - mPos);
  auto n = static_cast<int32>(std::min<int64>(numBytes, available));
  if (n > 0)
    std::memcpy(buffer, mBytes.data() + mPos, static_cast<size_t>(n));
  mPos += n;
  if (numBytesRead)
    *numBytesRead = n;
  return n == numBytes ? kResultOk : mShortReadResult;
}

tresult VST3_CALL MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
  if (numBytesWritten)
    *numBytesWritten = 0;
  if (numBytes < 0 || (numBytes > 0 && !buffer))
    return kInvalidArgument;
  // Tested before anything changes, so a refused write leaves bytes and position as they were.
  if (mPos + numBytes > mSizeLimit)
    return kResultFalse;
  // resize fills any gap with zeros: with 4 bytes and position 6, writing 2 gives 8 bytes, of
  // which 4 and 5 are zero.
  if (mPos + numBytes > static_cast<int64>(mBytes.size()))
    mBytes.resize(static_cast<size_t>(mPos + numBytes));
  if (numBytes > 0)
    std::memcpy(mBytes.data() + mPos, buffer, static_cast<size_t>(numBytes));
  mPos += numBytes;
  if (numBytesWritten)
    *numBytesWritten = numBytes;
  return kResultOk;
}

tresult VST3_CALL MemoryStream::seek(int64 pos, int32 mode, int64* result)
{
  // An unknown mode yields -1, which the next test rejects together with targets before the start.
  // Seeking past the end is allowed and does not grow the stream.
  int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? mPos : mode == kIBSeekEnd ? int64(mBytes.size()) : -1;
  if (base < 0 || base + pos < 0)
    return kInvalidArgument;
  mPos = base + pos;
  if (result)
    *result = mPos;
  return kResultOk;
}

tresult VST3_CALL MemoryStream::tell(int64* pos)
{
  if (!pos)
    return kInvalidArgument;
  *pos = mPos;
  return kResultOk;
}

} // namespace vst3
