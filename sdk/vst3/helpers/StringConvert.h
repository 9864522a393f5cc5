#pragma once
// UTF-8 <-> UTF-16 conversion and number texts for the fixed-width fields of
// the binary interface. Every writer takes the destination's size in units and
// always leaves room for the terminator; a cut never splits a character.
#include "sdk/vst3/Base.h"

namespace vst3 {

int32 StrLen16(const char16* text);
int32 StrCmp16(const char16* a, const char16* b);

// Copies at most destUnits - 1 units and terminates; nothing when destUnits < 1.
void StrCopy16(char16* dest, const char16* src, int32 destUnits);

// Zero-fills the whole field, then copies at most destSize - 1 bytes of src,
// cut at a character boundary.
void StrCopy8(char8* dest, const char8* src, int32 destSize);

// UTF-8 to UTF-16; malformed bytes become U+FFFD. Returns the units written.
int32 ConvertToUTF16(const char8* src, char16* dest, int32 destUnits);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD. Returns the bytes written.
int32 ConvertToUTF8(const char16* src, char8* dest, int32 destSize);

// Locale-independent number texts ("%.*f" and "%lld" forms).
bool PrintFloat16(double value, int32 precision, char16* dest, int32 destUnits);
bool PrintInt16(int64 value, char16* dest, int32 destUnits);

// Read a number at the start of the text (leading blanks and '+' allowed;
// trailing text such as a unit is ignored). False when no number is there.
bool ScanFloat16(const char16* text, double& value);
bool ScanInt16(const char16* text, int64& value);

} // namespace vst3
