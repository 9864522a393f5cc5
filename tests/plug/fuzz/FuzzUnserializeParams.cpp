#include <cstring>

#include "tests/plug/fuzz/FuzzPlug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size == 0 || size > 4096)
    return 0;
  // The first byte picks a start, so reads from inside the blob are tried too.
  int start = static_cast<int>(data[0] % 24) - 4;
  IStateBlob blob = BlobOfInput(data + 1, size - 1);
  FuzzPlug plug;
  int end = plug.UnserializeParams(&blob, start);
  if (end > blob.Size())
    std::abort();
  plug.CheckValues();
  plug.StateEquals(blob.Bytes(), blob.Size(), start);
  return 0;
}
