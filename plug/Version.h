#pragma once

// Versions travel packed as 0xVVVVMMmm: major, minor, revision.
void SplitVersion(int packed, int* major, int* minor, int* revision);
int VersionAsDecimal(int packed);
// Writes "v1.1.4" into out, which holds outSize bytes.
void FormatVersion(int packed, char* out, int outSize);
