#include "win/IGraphicsWin.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <wininet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr size_t kMaxTooltip = 80;
// The filter holds the pattern twice with three terminators in 256 bytes.
constexpr size_t kMaxPattern = 126;

// Cuts src to size - 1 characters and terminates it, so size must be at least 1.
void CopyBounded(char* dest, size_t size, const std::string& src)
{
  std::snprintf(dest, size, "%s", src.c_str());
}
} // namespace

// Each menu reserves a run of ids, one per item, before its submenus take theirs. A root of 5
// items owns 0 to 4, and a 3-item submenu under item 2 gets 5 to 7. Dividers and submenu entries
// use up their slot too, so id minus block start is the item index. FindMenuForCommand repeats
// this order; change both together.
HMENU IGraphicsWin::BuildNativeMenu(IPopupMenu* menu, int* nextId)
{
  HMENU native = CreatePopupMenu();
  if (!native)
    return nullptr;
  const int blockStart = *nextId;
  *nextId += menu->ItemCount();
  for (int j = 0; j < menu->ItemCount(); ++j)
  {
    const IPopupMenuItem* item = menu->ItemAt(j);
    if (item->mItemFlags & kItemDivider)
    {
      AppendMenuA(native, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::string label = item->mLabel;
    if (menu->mNumbering != kNumberNone)
    {
      static const char* const formats[] = {"%1d: %s", "%02d: %s", "%03d: %s"};
      // A numbering value outside the known range falls back to the first format, which keeps the
      // array index valid. The number is the position plus one and counts dividers: with the
      // two-digit format, index 4 reads "05: " before its label.
      const int style = menu->mNumbering >= kNumberPlain && menu->mNumbering <= kNumberThreeDigits ? menu->mNumbering : 1;
      std::vector<char> buffer(item->mLabel.size() + 50);
      std::snprintf(buffer.data(), buffer.size(), formats[style - 1], j + 1, item->mLabel.c_str());
      label = buffer.data();
    }
    if (item->mChildMenu)
    {
      if (HMENU sub = BuildNativeMenu(item->mChildMenu, nextId))
        AppendMenuA(native, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), label.c_str());
      continue;
    }
    UINT flags = MF_STRING;
    if (item->mItemFlags & kItemGrayed)
      flags |= MF_GRAYED;
    // Disabled without grey: a heading can't be chosen but keeps its normal look.
    if (item->mItemFlags & kItemHeading)
      flags |= MF_DISABLED;
    if (item->mItemFlags & kItemTicked)
      flags |= MF_CHECKED;
    AppendMenuA(native, flags, static_cast<UINT_PTR>(blockStart + j), label.c_str());
  }
  return native;
}

// Walks the menus in the order BuildNativeMenu numbered them; nextId must start at the same value.
// With a 5-item root and a 3-item submenu, id 6 is past the root's block (0 to 4) and lands in the
// submenu's (5 to 7), giving index 1. Null means no block holds the id, and index is then left
// alone.
IPopupMenu* IGraphicsWin::FindMenuForCommand(int id, int* index, int* nextId, IPopupMenu* menu)
{
  const int blockStart = *nextId;
  *nextId += menu->ItemCount();
  if (id < blockStart + menu->ItemCount())
  {
    *index = id - blockStart;
    return menu;
  }
  for (IPopupMenuItem* item : menu->mEntries)
    if (item->mChildMenu)
      if (IPopupMenu* found = FindMenuForCommand(id, index, nextId, item->mChildMenu))
        return found;
  return nullptr;
}

IPopupMenu* IGraphicsWin::ShowPopupMenu(IPopupMenu* menu, IRECT* area)
{
  // UI thread; modal
  ResetPointerTracking();
  mLastX = mLastY = -1;
  if (!menu || !mEditorWindow)
    return nullptr;
  int counter = 0;
  HMENU native = BuildNativeMenu(menu, &counter);
  if (!native)
    return nullptr;
  POINT p{area ? area->mLeft : 0, area ? area->mBottom : 0};
  ClientToScreen(mEditorWindow, &p);
  IPopupMenu* result = nullptr;
  const HWND owner = mEditorWindow;
  // The host may destroy the editor window while the menu is up: then no
  // command is ours, and a null window would mean every window to Windows.
  const bool tracked = TrackPopupMenu(native, 0, p.x, p.y, 0, owner, nullptr) && mEditorWindow == owner;
  if (tracked)
  {
    MSG msg;
    if (PeekMessageA(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE) && HIWORD(msg.wParam) == 0)
    {
      counter = 0;
      int index = -1;
      result = FindMenuForCommand(LOWORD(msg.wParam), &index, &counter, menu);
      if (result)
        result->mChosenIndex = index;
    }
  }
  DestroyMenu(native);
  if (mEditorWindow == owner)
  {
    RECT all{0, 0, mEditorWidth, mEditorHeight};
    InvalidateRect(owner, &all, FALSE);
  }
  return result;
}

// "wav aif" becomes "*.wav;*.aif", stored once as the visible name and once as the pattern, with
// "wav" as the default extension. Null, empty or blank input leaves both buffers empty.
void IGraphicsWin::BuildFileFilter(const char* extensions, char (&filter)[256], char (&defExt)[16])
{
  std::memset(filter, 0, sizeof filter);
  std::memset(defExt, 0, sizeof defExt);
  if (!extensions || !extensions[0])
    return;
  std::string pattern;
  const char* p = extensions;
  bool first = true;
  while (*p)
  {
    while (*p == ' ')
      ++p;
    const char* start = p;
    while (*p && *p != ' ')
      ++p;
    if (p == start)
      break;
    const std::string word(start, static_cast<size_t>(p - start));
    // Only the first word can be the default extension, and only up to 15 characters, leaving room
    // for the terminator.
    if (first && word.size() < sizeof defExt)
      std::memcpy(defExt, word.data(), word.size());
    std::string piece = (first ? "*." : ";*.") + word;
    // Whole words only: a word that does not fit ends the pattern.
    if (pattern.size() + piece.size() > kMaxPattern)
      break;
    pattern += piece;
    first = false;
  }
  if (pattern.empty())
    return;
  // The zeroed buffer supplies the terminators. An 11-character pattern is copied again at offset
  // 12, and the zeros from offset 23 end the list.
  std::memcpy(filter, pattern.data(), pattern.size());
  std::memcpy(filter + pattern.size() + 1, pattern.data(), pattern.size());
}

// On success file holds the full path and folder its directory; on cancel file is emptied. An
// empty folder is replaced by the desktop before the dialog opens, and stays so after a cancel.
void IGraphicsWin::ChooseFile(std::string* file, int action, std::string* folder, const char* extensions)
{
  // UI thread; modal
  if (!file)
    return;
  if (!mEditorWindow)
  {
    file->clear();
    return;
  }
  char fileName[256] = {};
  CopyBounded(fileName, sizeof fileName, *file);
  std::string desktop;
  if (folder && folder->empty())
  {
    GetDesktopFolder(&desktop);
    *folder = desktop;
  }
  char initialDir[256] = {};
  if (folder)
    CopyBounded(initialDir, sizeof initialDir, *folder);

  char filter[256];
  char defExt[16];
  BuildFileFilter(extensions, filter, defExt);

  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = mEditorWindow;
  ofn.lpstrFile = fileName;
  ofn.nMaxFile = sizeof fileName - 1;
  ofn.lpstrInitialDir = initialDir;
  if (filter[0])
  {
    ofn.lpstrFilter = filter;
    ofn.lpstrDefExt = defExt[0] ? defExt : nullptr;
  }
  BOOL chosen;
  if (action == 1)
  {
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;
    chosen = GetSaveFileNameA(&ofn);
  }
  else
  {
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    chosen = GetOpenFileNameA(&ofn);
  }
  if (!chosen)
  {
    file->clear();
    return;
  }
  char drive[_MAX_DRIVE] = {};
  char dir[_MAX_DIR] = {};
  // Drive and directory are joined, so "C:\Sounds\kick.wav" gives "C:\Sounds\". Each unwanted part
  // must be passed as a null pointer with size 0.
  if (folder && _splitpath_s(fileName, drive, sizeof drive, dir, sizeof dir, nullptr, 0, nullptr, 0) == 0)
  {
    char joined[256];
    std::snprintf(joined, sizeof joined, "%s%s", drive, dir);
    *folder = joined;
  }
  *file = fileName;
}

// The dialog has no caption field, so PickColor passes the prompt through lCustData and it is set
// as the title here. Returning 0 lets the dialog carry on with its own handling.
UINT_PTR CALLBACK IGraphicsWin::ColorDialogHook(HWND dialog, UINT msg, WPARAM, LPARAM lParam)
{
  if (msg == WM_INITDIALOG)
  {
    const auto* cc = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    const char* prompt = cc ? reinterpret_cast<const char*>(cc->lCustData) : nullptr;
    if (prompt && prompt[0])
      SetWindowTextA(dialog, prompt);
  }
  return 0;
}

bool IGraphicsWin::PickColor(IColor* colour, const char* prompt)
{
  // UI thread; modal
  if (!mEditorWindow || !colour)
    return false;
  // ChooseColor needs an array of exactly 16. It is made on first use, all black, and kept so that
  // the user's custom colours last from one call to the next.
  if (!mCustomColours)
    mCustomColours = new COLORREF[16]();
  CHOOSECOLORA cc = {};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = mEditorWindow;
  cc.rgbResult = RGB(colour->mRed, colour->mGreen, colour->mBlue);
  cc.lpCustColors = mCustomColours;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  cc.lCustData = reinterpret_cast<LPARAM>(prompt);
  cc.lpfnHook = ColorDialogHook;
  if (!ChooseColorA(&cc))
    return false;
  colour->mRed = GetRValue(cc.rgbResult);
  colour->mGreen = GetGValue(cc.rgbResult);
  colour->mBlue = GetBValue(cc.rgbResult);
  return true;
}

bool IGraphicsWin::OpenWebLink(const char* url, const char* title, const char* confirm, const char* error)
{
  // UI thread; modal
  if (confirm && MessageBoxA(mEditorWindow, confirm, title, MB_YESNO) != IDYES)
    return false;
  DWORD state = 0;
  // ShellExecute reports success with a value above 32. A null url or no connection goes to the
  // error message instead.
  if (url && InternetGetConnectedState(&state, 0) &&
      reinterpret_cast<INT_PTR>(ShellExecuteA(mEditorWindow, "open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32)
    return true;
  if (error)
    MessageBoxA(mEditorWindow, error, title, MB_OK);
  return false;
}

int IGraphicsWin::ShowAlert(const char* text, const char* caption, int buttons)
{
  return MessageBoxA(FindHostMainWindow(), text, caption, static_cast<UINT>(buttons));
}

void IGraphicsWin::CreateTooltips()
{
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
  if (!InitCommonControlsEx(&icc))
  {
    mTooltipsOn = false;
    return;
  }
  mTipWindow = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, mEditorWindow, nullptr, mModuleHandle,
                               nullptr);
  if (!mTipWindow)
  {
    mTooltipsOn = false;
    return;
  }
  SetWindowPos(mTipWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  TOOLINFOA ti = {};
  // The size without the newest field, which common controls older than version 6 accept as well.
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = mEditorWindow;
  ti.uId = reinterpret_cast<UINT_PTR>(mEditorWindow);
  if (!SendMessageA(mTipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)))
  {
    DestroyWindow(mTipWindow);
    mTipWindow = nullptr;
    mTooltipsOn = false;
  }
}

void IGraphicsWin::DestroyTooltips()
{
  // Destroying its owner first may have taken it already.
  if (mTipWindow && IsWindow(mTipWindow))
    DestroyWindow(mTipWindow);
  mTipWindow = nullptr;
  mTipShown = false;
  mTipControl = -1;
}

void IGraphicsWin::ForgetTooltips()
{
  HideTooltip();
  mTipControl = -1;
}

// Leave tracking ends once it has fired, so it is requested on every call. Hover is added only
// when the pointer has reached a different control; going from control 3 to 5 hides the old tip
// and asks for a hover, while going to -1 only hides.
void IGraphicsWin::ArmTooltip()
{
  TRACKMOUSEEVENT tme = {};
  tme.cbSize = sizeof tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = mEditorWindow;
  tme.dwHoverTime = HOVER_DEFAULT;
  if (mTooltipsOn && mHoverIndex != mTipControl)
  {
    mTipControl = mHoverIndex;
    if (mTipControl >= 0)
      tme.dwFlags |= TME_HOVER;
    HideTooltip();
  }
  TrackMouseEvent(&tme);
}

void IGraphicsWin::HideTooltip()
{
  if (!mTipShown)
    return;
  UpdateTooltipText(nullptr);
  mTipShown = false;
}

void IGraphicsWin::DisplayControlTooltip()
{
  IControl* control = GetControl(mTipControl);
  if (!control || !control->mHintText)
    return;
  // Longer texts are not shown: the tooltip's text buffer is this size.
  if (std::strlen(control->mHintText) >= kMaxTooltip)
    return;
  UpdateTooltipText(control->mHintText);
  mTipShown = true;
}

// The window and id pair must match the one registered in CreateTooltips, or the tool isn't found.
// Null text takes the tip away.
void IGraphicsWin::UpdateTooltipText(const char* text)
{
  if (!mTipWindow)
    return;
  TOOLINFOA ti = {};
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  ti.hwnd = mEditorWindow;
  ti.uId = reinterpret_cast<UINT_PTR>(mEditorWindow);
  ti.lpszText = const_cast<char*>(text);
  SendMessageA(mTipWindow, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
}
