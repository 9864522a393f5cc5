#pragma once
// A growable in-memory IBStream, the form in which hosts hand state to a
// plug-in. Short reads answer kResultOk by default, as hosts' memory streams
// do; tests can make them fail, or make writes fail past a limit.
//
// The last release deletes the stream. A host that keeps one on its stack
// holds the creator's reference to the end, so a plug-in's balanced
// addRef/release never reaches zero.
#include <utility>
#include <vector>

#include "sdk/vst3/Stream.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3 {

class MemoryStream : public IBStream
{
public:
  MemoryStream() = default;
  MemoryStream(const void* data, int32 size);
  explicit MemoryStream(std::vector<uint8> bytes) : mBytes(std::move(bytes)) {}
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
  // What a plug-in left counted: a stream it did not keep is back at one.
  uint32 refCount() const { return mRefCount.Count(); }
  // What a read answers when it delivers fewer bytes than asked.
  void setShortReadResult(tresult r) { mShortReadResult = r; }
  // Writes that would take the stream past this many bytes write nothing and
  // fail; at 0 no byte can be written.
  void setSizeLimit(int64 bytes) { mSizeLimit = bytes; }

private:
  std::vector<uint8> mBytes;
  int64 mPos = 0;
  tresult mShortReadResult = kResultOk;
  int64 mSizeLimit = 0x7FFFFFFF;
  RefCount mRefCount;
};

} // namespace vst3
