/*
 * Plays the host for the editor suites and answers modal windows from within their own loops. A
 * test queues its answers first and then makes the call that blocks; a thread timer runs
 * RunPending, which tries the front action until it succeeds or its tries run out, and stops once
 * gPending is empty. The actions find their window by class and post their final input, so the
 * timer callback returns before the window acts on it. Keys that reach the host window are
 * collected in HostKeys. The queue has no lock and belongs to one thread.
 */
#include "tests/win/WinTestWindow.h"

#include <deque>
#include <memory>

namespace wintest
{
namespace
{
// Actions wait in turn: a menu's keys first, then the dialog it opens.
std::deque<std::function<bool()>> gPending;
// Counts for the front action only and is refilled whenever the front one leaves the queue.
int gTriesLeft = 0;

LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  if (msg == WM_KEYDOWN || msg == WM_KEYUP)
  {
    HostKeys().push_back({msg, wParam});
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// 200 tries at 50 ms each give the ten seconds.
constexpr int kTries = 200;

void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD)
{
  if (gPending.empty())
  {
    // A thread timer has no window, so the id passed to the callback is what stops it.
    KillTimer(nullptr, id);
    return;
  }
  if (gPending.front()())
  {
    gPending.pop_front();
    gTriesLeft = kTries;
  }
  else if (--gTriesLeft <= 0)
  {
    // Given up. With nothing else waiting, whatever modal window is still up
    // goes, so the suite fails instead of hanging.
    gPending.pop_front();
    gTriesLeft = kTries;
    if (gPending.empty())
      for (const char* cls : {"#32770", "#32768"})
        if (HWND left = FindModalWindow(cls))
          PostMessageA(left, WM_CLOSE, 0, 0);
  }
  if (gPending.empty())
    KillTimer(nullptr, id);
}

struct FindData
{
  const char* mClass;
  HWND mFound;
};

BOOL CALLBACK FindProc(HWND hwnd, LPARAM lParam)
{
  auto* data = reinterpret_cast<FindData*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  char name[64] = {};
  GetClassNameA(hwnd, name, sizeof name);
  // The process check keeps the search away from menus and dialogs of other programs, which share
  // these system classes.
  if (process == GetCurrentProcessId() && IsWindowVisible(hwnd) && std::string(name) == data->mClass)
  {
    data->mFound = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The file dialog's name field: an edit, alone or inside the name combo box.
BOOL CALLBACK FindNameField(HWND child, LPARAM found)
{
  char cls[16] = {};
  GetClassNameA(child, cls, sizeof cls);
  const int id = GetDlgCtrlID(child);
  // Class names are compared without regard to case, as Windows itself does.
  if (lstrcmpiA(cls, "Edit") == 0 && IsWindowVisible(child) && (id == 0x480 || id == 0x47c))
  {
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
  }
  return TRUE;
}

// Each suite draws on a desktop of its own, which Wine puts on the display
// this process was started with; the prefix's default desktop may belong to
// a suite that runs without a display at the same time.
[[maybe_unused]] const bool gOwnDesktop = [] {
  char name[64];
  wsprintfA(name, "halvane-tests-%lu", GetCurrentProcessId());
  HDESK desk = CreateDesktopA(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  // A thread can change its desktop only while it has no windows, so this runs as a static
  // initialiser, before any test creates one.
  return desk && SetThreadDesktop(desk);
}();
} // namespace

std::vector<HostKey>& HostKeys()
{
  static std::vector<HostKey> keys;
  return keys;
}

HWND CreateHostWindow(int width, int height)
{
  static bool registered = false;
  if (!registered)
  {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "HalvaneTestHost";
    RegisterClassA(&wc);
    registered = true;
  }
  // Each new host starts with no keys recorded.
  HostKeys().clear();
  HWND hwnd = CreateWindowExA(0, "HalvaneTestHost", "Test host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                              height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(hwnd);
  Pump(20);
  return hwnd;
}

void Pump(int ms)
{
  // The signed difference below stays right when the tick count wraps to 0. With ms at 0 the queue
  // is still emptied once.
  const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do
  {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(1);
  } while (static_cast<int>(end - GetTickCount()) > 0);
}

void WhenReady(std::function<bool()> action)
{
  // A non-empty queue means the timer is already running; a second one would use up the tries
  // twice as fast.
  if (gPending.empty())
  {
    gTriesLeft = kTries;
    SetTimer(nullptr, 0, 50, RunPending);
  }
  gPending.push_back(std::move(action));
}

void AnswerDialog(int button, const std::string& typed, const char* title)
{
  // Copied, because the action runs after the caller's title may be gone.
  const std::string wanted = title ? title : "";
  WhenReady([button, typed, wanted] {
    HWND dialog = FindModalWindow("#32770");
    if (!dialog)
      return false;
    char shown[128] = {};
    GetWindowTextA(dialog, shown, sizeof shown);
    if (!wanted.empty() && wanted != shown)
      return false;
    if (!typed.empty())
    {
      HWND edit = nullptr;
      EnumChildWindows(dialog, FindNameField, reinterpret_cast<LPARAM>(&edit));
      if (!edit)
        return false;
      SetFocus(edit);
      // Empties the field first, so a suggested name does not mix with the typed one.
      SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
      for (char c : typed)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
    return true;
  });
}

void AnswerColourDialog(COLORREF colour, const char* title)
{
  // The dialog's red, green and blue fields.
  constexpr int kRedField = 706, kGreenField = 707, kBlueField = 708;
  const std::string wanted = title ? title : "";
  WhenReady([colour, wanted] {
    HWND dialog = FindModalWindow("#32770");
    // Message boxes and file dialogs share this class; the red field tells the colour dialog
    // apart.
    if (!dialog || !GetDlgItem(dialog, kRedField))
      return false;
    char shown[128] = {};
    GetWindowTextA(dialog, shown, sizeof shown);
    if (!wanted.empty() && wanted != shown)
      return false;
    SetDlgItemInt(dialog, kRedField, GetRValue(colour), FALSE);
    SetDlgItemInt(dialog, kGreenField, GetGValue(colour), FALSE);
    SetDlgItemInt(dialog, kBlueField, GetBValue(colour), FALSE);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    return true;
  });
}

void AnswerMenu(std::vector<WPARAM> keys)
{
  // Shared, since the position must last from one timer call to the next while the lambda's own
  // captures are constant.
  auto next = std::make_shared<size_t>(0);
  WhenReady([keys, next] {
    HWND shown = FindModalWindow("#32768");
    if (!shown)
      return false;
    // Needs at least one key in the list.
    const WPARAM key = keys[*next];
    PostMessageA(shown, WM_KEYDOWN, key, 0);
    // Menu mnemonics are matched on characters, so a letter also goes as its lower case: T, 84,
    // becomes t, 116.
    if (key >= 'A' && key <= 'Z')
      PostMessageA(shown, WM_CHAR, key + 32, 0);
    // One key for each tick gives a submenu time to open before the next key.
    return ++*next == keys.size();
  });
}

HWND FindModalWindow(const char* className)
{
  FindData data{className, nullptr};
  EnumWindows(FindProc, reinterpret_cast<LPARAM>(&data));
  return data.mFound;
}

std::string WinePath(const std::string& path)
{
  // "/tmp/a.fxp" becomes "Z:\tmp\a.fxp"; an empty path stays empty.
  if (path.empty() || path[0] != '/')
    return path;
  std::string out = "Z:" + path;
  for (char& c : out)
    if (c == '/')
      c = '\\';
  return out;
}
} // namespace wintest
