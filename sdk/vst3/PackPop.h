// Closes the packing opened by PackPush.h.
#if defined(_WIN32) || (defined(__APPLE__) && defined(__LP64__))
#pragma pack(pop)
#endif
