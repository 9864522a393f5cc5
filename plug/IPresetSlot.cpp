/*
 * Names preset slots and scans the preset list in order, expecting no null entry in it.
 */
#include "plug/IPresetSlot.h"

#include <cstdio>
#include <cstring>

#include "plug/IParam.h"

void IPresetSlot::SetName(const char* name)
{
  CopyCut(mName, kNameSize, name);
}

int FirstFreePresetSlot(const IPresetList& presets)
{
  for (std::size_t i = 0; i < presets.size(); ++i)
    if (!presets[i]->mInitialised)
      return static_cast<int>(i);
  return -1;
}

void NextUserPresetName(const IPresetList& presets, char* out, int outSize)
{
  // Counts the text anywhere in a name: "user preset 1" and "my user preset" make the next one
  // "user preset 3".
  int count = 0;
  for (const auto& slot : presets)
    if (std::strstr(slot->mName, "user preset"))
      ++count;
  std::snprintf(out, static_cast<std::size_t>(outSize), "%s %d", "user preset", count + 1);
}
