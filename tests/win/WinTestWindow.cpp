#include "tests/win/WinTestWindow.h"

namespace wintest
{
namespace
{
std::function<bool()> gPending;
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

void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD)
{
  if (!gPending || gPending() || --gTriesLeft <= 0)
  {
    // Given up: whatever modal window is still up goes, so the suite fails
    // instead of hanging.
    if (gTriesLeft <= 0)
      for (const char* cls : {"#32770", "#32768"})
        if (HWND left = FindModalWindow(cls))
          PostMessageA(left, WM_CLOSE, 0, 0);
    KillTimer(nullptr, id);
    gPending = nullptr;
  }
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
  if (process == GetCurrentProcessId() && IsWindowVisible(hwnd) && std::string(name) == data->mClass)
  {
    data->mFound = hwnd;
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
  HostKeys().clear();
  HWND hwnd = CreateWindowExA(0, "HalvaneTestHost", "Test host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width,
                              height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetForegroundWindow(hwnd);
  Pump(20);
  return hwnd;
}

void Pump(int ms)
{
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
  gPending = std::move(action);
  gTriesLeft = 200;
  SetTimer(nullptr, 0, 50, RunPending);
}

HWND FindModalWindow(const char* className)
{
  FindData data{className, nullptr};
  EnumWindows(FindProc, reinterpret_cast<LPARAM>(&data));
  return data.mFound;
}

std::string WinePath(const std::string& path)
{
  if (path.empty() || path[0] != '/')
    return path;
  std::string out = "Z:" + path;
  for (char& c : out)
    if (c == '/')
      c = '\\';
  return out;
}
} // namespace wintest
