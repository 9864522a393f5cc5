#pragma once
// A growable in-memory IBStream, the form in which hosts hand state to a
// plug-in. Short reads answer kResultOk by default, as hosts' memory streams
// do; tests can make them fail, or make writes fail past a limit.
#include <vector>

#include "sdk/vst3/Stream.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3 {

class MemoryStream : public IBStream
{
public:
  MemoryStream() = default;
  MemoryStream(const void* data, int32 size);
  virtual ~MemoryStream() = default;

  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;

  tresult VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult VST3_CALL write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
  tresult VST3_CALL seek(int64 pos, int32 mode, int64* result) override;
  tresult VST3_CALL tell(int64* pos) override;

  const std::vector<uint8>& bytes() const { return mBytes; }
  int64 position() const { return mPos; }
  void rewind() { mPos = 0; }
  // What a read answers when it delivers fewer bytes than asked.
  void setShortReadResult(tresult r) { mShortReadResult = r; }
  // Writes that would take the stream past this many bytes write nothing and fail.
  void setSizeLimit(int64 bytes) { mSizeLimit = bytes; }

private:
  std::vector<uint8> mBytes;
  int64 mPos = 0;
  tresult mShortReadResult = kResultOk;
  int64 mSizeLimit = 0x7FFFFFFF;
  RefCount mRefCount;
};

} // namespace vst3
