#pragma once
// A growable in-memory byte stream for state transfers between host and plug-in.
#include <vector>

#include "sdk/vst3/Stream.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3host {

class MemoryStream : public vst3::IBStream
{
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}

  vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
  // Counted for checks only: the stream lives on its creator's stack or heap,
  // and a plug-in must not keep it past the call it was passed to.
  vst3::uint32 VST3_CALL addRef() override { return mRefs.Add(); }
  vst3::uint32 VST3_CALL release() override { return mRefs.Release(); }

  vst3::tresult VST3_CALL read(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesRead) override;
  vst3::tresult VST3_CALL write(void* buffer, vst3::int32 numBytes, vst3::int32* numBytesWritten) override;
  vst3::tresult VST3_CALL seek(vst3::int64 pos, vst3::int32 mode, vst3::int64* result) override;
  vst3::tresult VST3_CALL tell(vst3::int64* pos) override;

  const std::vector<unsigned char>& Bytes() const { return mBytes; }
  std::vector<unsigned char>& Bytes() { return mBytes; }
  void Rewind() { mPos = 0; }
  vst3::uint32 RefCount() const { return mRefs.Count(); }

private:
  std::vector<unsigned char> mBytes;
  size_t mPos = 0;
  vst3::RefCount mRefs;
};

} // namespace vst3host
