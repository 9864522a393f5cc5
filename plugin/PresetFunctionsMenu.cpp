#include "plugin/PresetFunctionsMenu.h"

#include "graphics/IGraphics.h"
#include "graphics/IPopupMenu.h"
#include "plug/IFxBase.h"

namespace
{
constexpr int kOpenFile = 0;
constexpr int kSaveFile = 1;
} // namespace

PresetFunctionsMenu::PresetFunctionsMenu(IFxBase* plug, const IRECT& rect, IText* text)
  : ITextControl(plug, rect, text, "")
{
}

void PresetFunctionsMenu::OnPress(int, int, const IMouseKeys* mods)
{
  // main thread
  if (mods && mods->mLeftButton)
    ShowPresetMenu();
  mRedrawNext.store(true, std::memory_order_release);
  MarkChanged(true);
}

bool PresetFunctionsMenu::Render(IGraphics* g)
{
  // main thread; set directly, as a draw must not mark the control again.
  const char* name = mOwnerPlug ? mOwnerPlug->PresetSlotName(mShownPreset) : "";
  mText = name ? name : "";
  return ITextControl::Render(g);
}

std::string PresetFunctionsMenu::PresetNameFromPath(const std::string& path)
{
  std::string stem = path;
  for (size_t i = stem.size(); i-- > 0;)
  {
    if (stem[i] == '/' || stem[i] == '\\')
      break;
    if (stem[i] == '.')
    {
      stem.resize(i);
      break;
    }
  }
  const size_t slash = stem.find_last_of("/\\");
  return slash == std::string::npos ? stem : stem.substr(slash + 1);
}

void PresetFunctionsMenu::ShowPresetMenu()
{
  // main thread
  std::lock_guard<std::recursive_mutex> lock(mMenuMutex);
  IGraphics* g = GetGraphics();
  if (!g || !mOwnerPlug)
    return;
  const int n = mOwnerPlug->NPresets();
  IPopupMenu menu;
  for (int i = 0; i < n; ++i)
    menu.InsertItem(mOwnerPlug->PresetSlotName(i), -1, 0);
  menu.InsertSeparator();
  menu.InsertItem("Save Program...");
  menu.InsertItem("Load Program...");

  if (!g->ShowPopupMenu(&menu, &mBounds))
    return;
  const int k = menu.mChosenIndex;
  if (k >= 0 && k < n)
  {
    mShownPreset = k;
    if (mOwnerPlug->LoadPresetSlot(k))
      mOwnerPlug->InformHostOfParamValuesChanged();
    MarkChanged(true);
    return;
  }
  // The separator (a platform menu may hand it back) shows the field as it was.
  if (k != n + 1 && k != n + 2)
    return;

  std::string path;
  bool done;
  if (k == n + 1)
  {
    const char* current = mOwnerPlug->PresetSlotName(mOwnerPlug->CurrentPresetIdx());
    path = current ? current : "";
    g->ChooseFile(&path, kSaveFile, &mLastFolder, "fxp");
    done = !path.empty() && mOwnerPlug->SaveProgramFile(path);
  }
  else
  {
    g->ChooseFile(&path, kOpenFile, &mLastFolder, "fxp");
    done = !path.empty() && mOwnerPlug->LoadProgramFile(path);
  }
  // Only a program that reached or came from a file renames and overwrites
  // the current slot: a cancelled or failed dialog leaves the presets alone.
  if (done)
    mOwnerPlug->ModifyCurrentPreset(PresetNameFromPath(path).c_str());
  // Whatever the dialog gave, the field shows the slot now current (a host
  // may have changed the program since the last menu choice).
  mShownPreset = mOwnerPlug->CurrentPresetIdx();
  MarkChanged(true);
}
