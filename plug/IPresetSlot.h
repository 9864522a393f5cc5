#pragma once

#include <memory>
#include <vector>

#include "plug/IStateBlob.h"

// One preset: a name and the state chunk that recreates it.
struct IPresetSlot
{
  static constexpr int kNameSize = 256;

  bool mInitialised = false;
  char mName[kNameSize] = "empty";
  IStateBlob mState;

  void SetName(const char* name);
};

using IPresetList = std::vector<std::unique_ptr<IPresetSlot>>;

// Index of the first slot that holds no preset, or -1.
int FirstFreePresetSlot(const IPresetList& presets);
// "user preset N", N one above the number of slots already named so.
void NextUserPresetName(const IPresetList& presets, char* out, int outSize);
