#pragma once
// Fundamental types, result codes, interface ids and FUnknown of the VST3
// binary interface. Everything a host and a module exchange is declared under
// sdk/vst3/ as plain data and pure interfaces; helper classes live in helpers/.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(_WIN32) && !defined(_WIN64)
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif

// Windows modules export through a .def file, which fixes the ordinals and the
// undecorated names hosts look up; elsewhere the symbols are made visible here.
#if defined(_WIN32)
#define VST3_COM_COMPATIBLE 1
#define VST3_EXPORT extern "C"
#else
#define VST3_COM_COMPATIBLE 0
#define VST3_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace vst3 {

using int8 = char;
using uint8 = unsigned char;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using char8 = char;
using char16 = char16_t;
using TChar = char16;
using TBool = uint8;
using tresult = int32;
using TSize = int64;
using FIDString = const char8*;
using CString = const char8*;
using UCoord = int32;
using TUID = int8[16];

using String128 = TChar[128];
using Str128Buffer = TChar*;

#if VST3_COM_COMPATIBLE
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002L);
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057L);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001L);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005L);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFL);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000EL);
#else
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = kResultOk;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

// Sixteen id bytes built from the four words hosts and modules publish. COM
// hosts compare them as GUIDs, so Windows stores the first word and the two
// halves of the second little-endian; every other platform stores all four
// words big-endian.
struct FUIDBytes
{
  int8 data[16];
  constexpr operator const int8*() const { return data; }
};

constexpr FUIDBytes MakeUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
{
  FUIDBytes b{};
  auto put = [&b](int at, uint32 w) {
    for (int i = 0; i < 4; ++i)
      b.data[at + i] = static_cast<int8>((w >> (24 - 8 * i)) & 0xFF);
  };
#if VST3_COM_COMPATIBLE
  for (int i = 0; i < 4; ++i)
    b.data[i] = static_cast<int8>((l1 >> (8 * i)) & 0xFF);
  b.data[4] = static_cast<int8>((l2 >> 16) & 0xFF);
  b.data[5] = static_cast<int8>((l2 >> 24) & 0xFF);
  b.data[6] = static_cast<int8>(l2 & 0xFF);
  b.data[7] = static_cast<int8>((l2 >> 8) & 0xFF);
#else
  put(0, l1);
  put(4, l2);
#endif
  put(8, l3);
  put(12, l4);
  return b;
}

inline bool iidEqual(const void* a, const void* b) { return std::memcmp(a, b, 16) == 0; }

#define VST3_DECLARE_IID(l1, l2, l3, l4) static constexpr ::vst3::FUIDBytes iid = ::vst3::MakeUID(l1, l2, l3, l4)

class FUnknown
{
public:
  virtual tresult VST3_CALL queryInterface(const TUID iid, void** obj) = 0;
  virtual uint32 VST3_CALL addRef() = 0;
  virtual uint32 VST3_CALL release() = 0;
  VST3_DECLARE_IID(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
};

// A class id held by value, for registries and comparisons.
class FUID
{
public:
  constexpr FUID() = default;
  constexpr FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) : mBytes(MakeUID(l1, l2, l3, l4)) {}
  static FUID FromTUID(const TUID uid)
  {
    FUID f;
    std::memcpy(f.mBytes.data, uid, 16);
    return f;
  }
  void ToTUID(TUID out) const { std::memcpy(out, mBytes.data, 16); }
  const int8* Data() const { return mBytes.data; }
  bool operator==(const FUID& o) const { return iidEqual(mBytes.data, o.mBytes.data); }

private:
  FUIDBytes mBytes{};
};

} // namespace vst3
