#pragma once

// The named factory rooms: each state is the eleven parameter values as
// little-endian doubles, 88 bytes, in Base64.
struct FactoryPreset
{
  const char* mName;
  const char* mState;
};

inline constexpr int kNamedPresetCount = 13;
inline constexpr int kNamedPresetStateSize = 120;
extern const FactoryPreset kNamedPresets[kNamedPresetCount];
