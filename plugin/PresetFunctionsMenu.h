#pragma once

#include <mutex>
#include <string>

#include "plugin/EditorControls.h"

// The editor's preset field: shows a preset's name and, on a left click,
// offers every preset slot and saving or loading the current program as a
// program file.
//
// Threads: main thread only. mMenuMutex is held from building the menu to
// the end of the dialogs; the plug-in mutex is taken inside it.
class PresetFunctionsMenu : public ITextControl
{
public:
  PresetFunctionsMenu(IFxBase* plug, const IRECT& rect, IText* text);

  void OnPress(int x, int y, const IMouseKeys* mods) override;
  bool Render(IGraphics* g) override;

  void ShowPresetMenu();
  int ShownPreset() const { return mShownPreset; }
  const std::string& LastFolder() const { return mLastFolder; }

  // The preset name a program file's path gives: the file name without its
  // extension; "" for an empty path.
  static std::string PresetNameFromPath(const std::string& path);

private:
  std::string mLastFolder;
  int mShownPreset = 0;
  std::recursive_mutex mMenuMutex;
};
