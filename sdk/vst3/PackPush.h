// Opens the struct packing of the binary interface; PackPop.h closes it.
// No include guard: every header with interface structs includes both.
#if defined(_WIN64)
#pragma pack(push, 16)
#elif defined(_WIN32)
#pragma pack(push, 8)
#elif defined(__APPLE__) && defined(__LP64__)
#pragma pack(push, 16)
#endif
