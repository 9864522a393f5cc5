#pragma once

#include <windows.h>
// Our fonts' DrawText, not the Win32 macro.
#undef DrawText

#include <string>

#include "graphics/IGraphics.h"

// Where the text entry stands; the editor's timer acts on it.
enum TextEntryStep
{
  kEntryIdle = 0,
  kEntryActive = 1,
  kEntryRepainted = 2,
  kEntryAbandon = 3,
  kEntryAccept = 4
};

// Process-wide: open editor windows of this module, and the frame rate of
// the one opened last (read by its WM_CREATE).
extern int gOpenWindowCount;
extern double gOpenWindowFps;

// The editor as a child window of the host's window: a window timer drives
// the redraw, WM_PAINT copies the canvas with BitBlt, window messages become
// the dispatch calls and images come from the module's PNG resources (text
// comes from IGraphics' GDI fonts). IGraphicsWin.cpp holds the window,
// IGraphicsWinText.cpp the text entry, IGraphicsWinMenus.cpp menus, dialogs,
// links and tooltips.
//
// Threads: the host's user-interface thread, which owns the window.
class IGraphicsWin : public IGraphics
{
public:
  IGraphicsWin(IFxBase* plug, int width, int height, int fps = 0);
  ~IGraphicsWin() override;

  // Null: the module this code is linked into.
  void SetModuleHandle(HINSTANCE module);
  HINSTANCE ModuleHandle() const { return mModuleHandle; }

  bool PaintToScreen(IRECT* region) override;
  void DismissTextEntry() override;
  void ResizeEditor(int width, int height) override;
  bool HasOpenWindow() override { return mEditorWindow != nullptr; }
  const char* GetBackendName() override { return "Windows GDI"; }
  int ShowAlert(const char* text, const char* caption, int buttons) override;
  IPopupMenu* ShowPopupMenu(IPopupMenu* menu, IRECT* where) override;
  void BeginTextEntry(IControl* control, IText* text, IRECT* where, const char* initial, IParam* param) override;
  void GetHostFolder(std::string* out) override;
  void GetPluginFolder(std::string* out) override;
  void GetDesktopFolder(std::string* out) override;
  void GetAppDataFolder(std::string* out, bool systemWide) override;
  void GetUserContentFolder(std::string* out) override;
  void ChooseFile(std::string* file, int action, std::string* folder, const char* extensions) override;
  bool PickColor(IColor* colour, const char* prompt) override;
  bool OpenWebLink(const char* url, const char* title, const char* confirm, const char* error) override;
  void* OpenPlugWindow(void* parent) override;
  void ClosePlugWindow() override;
  void* GetPlatformView() override { return mEditorWindow; }
  bool ReadClipboardText(std::string* out) override;
  void HidePointer() override;
  void RestorePointer() override;
  void RebuildTooltips() override {}
  void ForgetTooltips() override;
  LICE_IBitmap* LoadPlatformImage(int id, const char* fileName) override;

  HWND FindHostMainWindow();
  HWND EntryWindow() const { return mEntryWindow; }
  HWND TipWindow() const { return mTipWindow; }
  bool TipShown() const { return mTipShown; }
  TextEntryStep EntryStep() const { return mEntryStep; }

  static LRESULT CALLBACK PlugWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK TextEntryProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static UINT_PTR CALLBACK ColorDialogHook(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
  static BOOL CALLBACK MainWindowEnumProc(HWND hwnd, LPARAM lParam);
  static void ReadWindowClassName(HWND hwnd, std::string* out);
  static bool IsNonMdiChildWindow(HWND hwnd);
  static void ReadModuleFolder(HINSTANCE module, std::string* out);

  // The menu model's native form and its way back (IGraphicsWinMenus.cpp).
  static HMENU BuildNativeMenu(IPopupMenu* menu, int* nextId);
  static IPopupMenu* FindMenuForCommand(int id, int* index, int* nextId, IPopupMenu* menu);
  // The open-dialog filter and default extension for a blank-separated list
  // of extensions, cut at a whole word to the dialog's buffers.
  static void BuildFileFilter(const char* extensions, char (&filter)[256], char (&defExt)[16]);

private:
  LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void Tick();
  // Everything that goes with the editor window, the window itself aside.
  void ForgetWindow(HWND window);
  void UnregisterClassIfUnused();

  // Text entry (IGraphicsWinText.cpp).
  void CloseTextEntry(bool apply);
  LRESULT HandleEntryMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT EntryColours(HDC dc);

  // Tooltips (IGraphicsWinMenus.cpp).
  void CreateTooltips();
  void DestroyTooltips();
  void ArmTooltip();
  void HideTooltip();
  void DisplayControlTooltip();
  void UpdateTooltipText(const char* text);

  HINSTANCE mModuleHandle = nullptr;
  HWND mEditorWindow = nullptr;
  HWND mEntryWindow = nullptr;
  HWND mTipWindow = nullptr;
  IControl* mEntryControl = nullptr;
  IParam* mEntryParam = nullptr;
  WNDPROC mEntryBaseProc = nullptr;
  TextEntryStep mEntryStep = kEntryIdle;
  bool mTipShown = false;
  int mTipControl = -1;
  COLORREF* mCustomColours = nullptr;
  DWORD mProcessId = 0;
  HWND mHostParent = nullptr;
  HWND mHostMainWindow = nullptr;
  std::string mHostMainClass;
  HFONT mEntryFont = nullptr;
};
