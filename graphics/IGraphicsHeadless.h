#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "graphics/IGraphics.h"

// An editor without a window, for tests and tools: the timer is Tick(),
// paints are recorded, and menus, text entries, file and colour prompts and
// alerts are answered from scripts queued beforehand. Images come from
// registered bitmaps (by resource id) or PNG files (by name, under a
// resource folder).
class IGraphicsHeadless : public IGraphics
{
public:
  struct ShownMenu
  {
    std::vector<std::string> mItems;
    std::vector<int> mFlags;
    IRECT mWhere;
  };

  struct TextEntry
  {
    IControl* mControl = nullptr;
    IParam* mParam = nullptr;
    IRECT mWhere;
    std::string mInitial;
    IColor mBack;
    IColor mFore;
    int mMaxChars = 0;
  };

  struct FilePrompt
  {
    int mAction = 0;
    std::string mFolder;
    std::string mExtensions;
  };

  IGraphicsHeadless(IFxBase* plug, int width, int height, int fps = 0);
  ~IGraphicsHeadless() override;

  // Scripts. A menu answer is a path of item indices (submenus descended);
  // an empty path dismisses the menu. Unscripted menus are dismissed,
  // unscripted file prompts cancelled, unscripted alerts answered 1.
  void QueueMenuChoice(std::vector<int> path) { mMenuScript.push_back(std::move(path)); }
  void QueueMenuDismiss() { mMenuScript.push_back({}); }
  // Answers the next text entry as it opens (a modal entry).
  void QueueTextEntry(const std::string& text) { mTextScript.push_back(text); }
  void QueueFileChoice(const std::string& path) { mFileScript.push_back(path); }
  void QueueAlertAnswer(int answer) { mAlertScript.push_back(answer); }
  void QueueColour(const IColor& colour) { mColourScript.push_back(colour); }
  void SetClipboardText(const std::string& text) { mClipboard = text; }
  void SetFolder(const std::string& folder) { mFolder = folder; }

  // Images served to LoadPlatformImage: a copy of bitmap under id, or the
  // PNG file of the name's last component in the resource folder (none
  // when no folder is set).
  void AddImage(int id, const LICE_IBitmap& bitmap);
  void SetResourceFolder(const std::string& folder) { mResourceFolder = folder; }
  int ImageLoads() const { return mImageLoads; }

  // A non-modal entry stays open until committed, cancelled or dismissed.
  bool HasOpenTextEntry() const { return mEntryOpen; }
  const TextEntry& OpenTextEntry() const { return mEntry; }
  void CommitTextEntry(const std::string& text);
  void CancelTextEntry() { mEntryOpen = false; }

  // One timer tick: collects the dirty region and redraws it. True when
  // something was painted.
  bool Tick();

  std::vector<IRECT> mPainted;
  std::vector<ShownMenu> mMenus;
  std::vector<TextEntry> mTextEntries;
  std::vector<FilePrompt> mFilePrompts;
  std::vector<std::string> mAlerts;
  std::vector<std::string> mWebLinks;
  int mTooltipRebuilds = 0;

  bool PaintToScreen(IRECT* region) override;
  void DismissTextEntry() override { mEntryOpen = false; }
  const char* GetBackendName() override { return "Headless"; }
  int ShowAlert(const char* text, const char* caption, int buttons) override;
  IPopupMenu* ShowPopupMenu(IPopupMenu* menu, IRECT* where) override;
  void BeginTextEntry(IControl* control, IText* text, IRECT* where, const char* initial, IParam* param) override;
  void GetHostFolder(std::string* out) override { *out = mFolder; }
  void GetPluginFolder(std::string* out) override { *out = mFolder; }
  void GetDesktopFolder(std::string* out) override { *out = mFolder; }
  void GetAppDataFolder(std::string* out, bool) override { *out = mFolder; }
  void GetUserContentFolder(std::string* out) override { *out = mFolder; }
  void ChooseFile(std::string* file, int action, std::string* folder, const char* extensions) override;
  bool PickColor(IColor* colour, const char* prompt) override;
  bool OpenWebLink(const char* url, const char* title, const char* confirm, const char* error) override;
  void* OpenPlugWindow(void* parent) override;
  void ClosePlugWindow() override { mWindowOpen = false; }
  void* GetPlatformView() override { return mWindowOpen ? this : nullptr; }
  bool ReadClipboardText(std::string* out) override;
  void RebuildTooltips() override { ++mTooltipRebuilds; }
  LICE_IBitmap* LoadPlatformImage(int id, const char* fileName) override;

private:
  void Deliver(const TextEntry& entry, const std::string& text);

  std::deque<std::vector<int>> mMenuScript;
  std::deque<std::string> mTextScript;
  std::deque<std::string> mFileScript;
  std::deque<int> mAlertScript;
  std::deque<IColor> mColourScript;
  std::map<int, LICE_IBitmap*> mImages;
  std::string mResourceFolder;
  std::string mClipboard;
  std::string mFolder;
  TextEntry mEntry;
  bool mEntryOpen = false;
  bool mWindowOpen = false;
  int mImageLoads = 0;
};
