#include "win/IGraphicsWin.h"

#include <shlobj.h>

#include <cstring>
#include <vector>

#include "plug/IFxBase.h"
#include "sdk/draw/LICE_Png.h"

// Shared by the editors of the whole module: the first to open registers the window class and the
// last to close unregisters it.
int gOpenWindowCount = 0;
double gOpenWindowFps = 0.0;

namespace
{
constexpr char kWindowClass[] = "IFxWndClass";
constexpr UINT_PTR kRedrawTimer = 2;
// The class can only go once its last window is gone; one that a host
// destroyed with the editor open still exists while it is told so.
bool gWindowClassRegistered = false;

// The module this code is in, whoever loaded it.
HINSTANCE CodeModule()
{
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     kWindowClass, &module);
  return module;
}

IRECT ToIRECT(const RECT& r) { return IRECT(r.left, r.top, r.right, r.bottom); }

IMouseKeys MouseKeys(WPARAM wParam, bool asyncAlt)
{
  IMouseKeys keys;
  keys.mLeftButton = (wParam & MK_LBUTTON) != 0;
  keys.mRightButton = (wParam & MK_RBUTTON) != 0;
  keys.mShift = (wParam & MK_SHIFT) != 0;
  keys.mControl = (wParam & MK_CONTROL) != 0;
  // The high bit means the key is down. GetAsyncKeyState reads the key as it is now, GetKeyState
  // as it was when the current message was queued.
  keys.mAlt = ((asyncAlt ? GetAsyncKeyState(VK_MENU) : GetKeyState(VK_MENU)) & 0x8000) != 0;
  return keys;
}

// -1: not an editor key.
int EditorKey(WPARAM vk)
{
  switch (vk)
  {
  case VK_SPACE: return kKeySpace;
  case VK_UP: return kKeyUp;
  case VK_DOWN: return kKeyDown;
  case VK_LEFT: return kKeyLeft;
  case VK_RIGHT: return kKeyRight;
  default: break;
  }
  // Virtual-key codes of digits and letters equal their ASCII capitals, so '7' gives kKeyDigit0 +
  // 7 and 'C' gives kKeyLetterA + 2.
  if (vk >= '0' && vk <= '9')
    return kKeyDigit0 + static_cast<int>(vk - '0');
  if (vk >= 'A' && vk <= 'Z')
    return kKeyLetterA + static_cast<int>(vk - 'A');
  return -1;
}

IGraphicsWin* EditorOf(HWND hwnd) { return reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }
} // namespace

IGraphicsWin::IGraphicsWin(IFxBase* plug, int width, int height, int fps)
  : IGraphics(plug, width, height, fps), mModuleHandle(CodeModule())
{
}

void IGraphicsWin::SetModuleHandle(HINSTANCE module)
{
  // A host that never called the module's InitDll leaves no handle to give:
  // the class and the PNG resources are still this module's own.
  mModuleHandle = module ? module : CodeModule();
}

IGraphicsWin::~IGraphicsWin()
{
  // The window must go before the object does, as its user data points here.
  ClosePlugWindow();
  delete[] mCustomColours;
}

void* IGraphicsWin::OpenPlugWindow(void* parentWindow)
{
  // UI thread
  HWND parent = static_cast<HWND>(parentWindow);
  mHostParent = parent;
  int x = 0, y = 0, w = mEditorWidth, h = mEditorHeight;
  if (mEditorWindow)
  {
    RECT parentRect{}, oldRect{};
    GetWindowRect(parent, &parentRect);
    GetWindowRect(mEditorWindow, &oldRect);
    ClosePlugWindow();
    x = oldRect.left - parentRect.left;
    y = oldRect.top - parentRect.top;
    w = oldRect.right - oldRect.left;
    h = oldRect.bottom - oldRect.top;
  }

  if (gOpenWindowCount++ == 0 && !gWindowClassRegistered)
  {
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = PlugWindowProc;
    wc.hInstance = mModuleHandle;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    gWindowClassRegistered = RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }
  gOpenWindowFps = mFrameRate;

  mEditorWindow = CreateWindowExA(0, kWindowClass, "IFx", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                                  mModuleHandle, this);
  if (!mEditorWindow)
  {
    --gOpenWindowCount;
    UnregisterClassIfUnused();
    return nullptr;
  }
  for (IControl* control : mControlList)
    control->MarkChanged(false);
  if (mTooltipsOn)
    CreateTooltips();
  return mEditorWindow;
}

void IGraphicsWin::UnregisterClassIfUnused()
{
  if (gOpenWindowCount == 0 && gWindowClassRegistered && UnregisterClassA(kWindowClass, mModuleHandle))
    gWindowClassRegistered = false;
}

void IGraphicsWin::ForgetWindow(HWND window)
{
  // The entry and the tooltip belong to the window; the tooltip is owned by
  // the host's top-level window, which would otherwise keep it.
  CloseTextEntry(false);
  DestroyTooltips();
  // Messages sent while the window goes away find no editor behind it.
  mEditorWindow = nullptr;
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  --gOpenWindowCount;
}

void IGraphicsWin::ClosePlugWindow()
{
  // UI thread
  if (!mEditorWindow)
  {
    // The host may have destroyed the last window while it was open.
    UnregisterClassIfUnused();
    return;
  }
  HWND window = mEditorWindow;
  ForgetWindow(window);
  DestroyWindow(window);
  UnregisterClassIfUnused();
}

LRESULT CALLBACK IGraphicsWin::PlugWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // UI thread
  if (msg == WM_CREATE)
  {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    // The period is cut to whole milliseconds: 30 frames per second give 33.
    SetTimer(hwnd, kRedrawTimer, static_cast<UINT>(1000.0 / gOpenWindowFps), nullptr);
    SetFocus(hwnd);
    return 0;
  }
  IGraphicsWin* g = EditorOf(hwnd);
  // While CreateWindowExA is still running the user data is already set but mEditorWindow is not,
  // so those early messages get default handling too.
  if (!g || g->mEditorWindow != hwnd)
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  return g->HandleMessage(hwnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  const bool asyncAlt = mOwnerPlug && mOwnerPlug->GetWrapperKind() == kWrapperAAX;
  switch (msg)
  {
  case WM_SETFOCUS:
  case WM_KILLFOCUS: return 0;

  case WM_PAINT:
  {
    RECT update;
    if (GetUpdateRect(hwnd, &update, FALSE))
    {
      IRECT region = ToIRECT(update);
      RedrawRegion(&region);
    }
    // Whatever the redraw did, the update region must be empty now, or
    // Windows sends WM_PAINT again at once, forever.
    ValidateRect(hwnd, nullptr);
    return 0;
  }

  case WM_CLOSE: ClosePlugWindow(); return 0;

  case WM_DESTROY:
    // The host destroyed its window, and ours with it, while the editor
    // was open: forget the window so nothing later touches its handle. The
    // class goes at the next close or with the editor.
    ForgetWindow(hwnd);
    return 0;

  case WM_KEYDOWN:
  {
    const int key = EditorKey(wParam);
    if (key >= 0)
    {
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(hwnd, &p);
      if (DispatchKey(p.x, p.y, static_cast<IKeyCode>(key)))
        return 0;
    }
    SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_KEYDOWN, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }

  case WM_KEYUP:
    SendMessageA(GetAncestor(hwnd, GA_ROOT), WM_KEYUP, wParam, lParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);

  case WM_TIMER:
    if (wParam == kRedrawTimer)
      Tick();
    return 0;

  case WM_CTLCOLOREDIT: return EntryColours(reinterpret_cast<HDC>(wParam));

  case WM_MOUSEMOVE:
  {
    IMouseKeys keys = MouseKeys(wParam, asyncAlt);
    if (wParam & (MK_LBUTTON | MK_RBUTTON))
    {
      if (GetCapture() == hwnd && !mEntryWindow)
        DispatchDrag(x, y, &keys);
    }
    else if (DispatchHover(x, y, &keys))
      ArmTooltip();
    return 0;
  }

  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
  // The class asks for double clicks, so these are second presses; their
  // releases follow as usual.
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDBLCLK:
  {
    const bool second = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
    HideTooltip();
    if (mEntryWindow)
    {
      // A press ends the entry and goes no further; the text applies at
      // the next tick.
      if (!second)
      {
        mEntryStep = kEntryAccept;
        return 0;
      }
      // Its first press ended the entry, and no tick has run since (the
      // thread was busy): apply the text now, so the double click acts
      // after it, as it would after that tick, not on an entry still open.
      CloseTextEntry(true);
    }
    IMouseKeys keys = MouseKeys(wParam, asyncAlt);
    if (msg == WM_LBUTTONDBLCLK)
    {
      if (DispatchDoubleClick(x, y, &keys))
        SetCapture(hwnd);
      return 0;
    }
    SetFocus(hwnd);
    SetCapture(hwnd);
    DispatchPress(x, y, &keys);
    return 0;
  }

  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
  case WM_MBUTTONUP:
  {
    ReleaseCapture();
    IMouseKeys keys = MouseKeys(wParam, asyncAlt);
    DispatchRelease(x, y, &keys);
    return 0;
  }

  case WM_MOUSEWHEEL:
  {
    if (mEntryWindow)
    {
      mEntryStep = kEntryAbandon;
      return 0;
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    IMouseKeys keys = MouseKeys(GET_KEYSTATE_WPARAM(wParam), asyncAlt);
    const int delta = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
    DispatchWheel(x - r.left, y - r.top, &keys, delta);
    return 0;
  }

  case WM_MOUSEHOVER: DisplayControlTooltip(); return 0;

  case WM_MOUSELEAVE:
    HideTooltip();
    DispatchHoverLeave();
    return 0;

  default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

void IGraphicsWin::Tick()
{
  // UI thread (timer)
  if (mEntryWindow)
  {
    if (mEntryStep == kEntryAbandon || mEntryStep == kEntryAccept)
    {
      CloseTextEntry(mEntryStep == kEntryAccept);
      return;
    }
    // With an entry open every other tick paints, whether it has the focus
    // or not.
    if (mEntryStep == kEntryRepainted)
    {
      mEntryStep = kEntryIdle;
      return;
    }
  }
  IRECT region;
  if (mOutlineControls)
    region = mClipRect;
  else if (!CollectDirtyRegion(&region))
    return;
  RECT r{region.mLeft, region.mTop, region.mRight, region.mBottom};
  InvalidateRect(mEditorWindow, &r, FALSE);
  if (mEntryWindow)
  {
    const IRECT& b = mEntryControl->mBounds;
    RECT keep{b.mLeft, b.mTop, b.mRight, b.mBottom};
    ValidateRect(mEditorWindow, &keep);
    UpdateWindow(mEditorWindow);
    mEntryStep = kEntryRepainted;
  }
  else
    UpdateWindow(mEditorWindow);
}

bool IGraphicsWin::PaintToScreen(IRECT* r)
{
  // UI thread (WM_PAINT)
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(mEditorWindow, &ps);
  // The canvas maps one to one onto the client area, so source and target share coordinates. The
  // device context from BeginPaint is clipped to the update region, which leaves out the area Tick
  // validated.
  if (dc && mCanvas && mCanvas->GetDC())
    BitBlt(dc, r->mLeft, r->mTop, r->W(), r->H(), static_cast<HDC>(mCanvas->GetDC()), r->mLeft, r->mTop, SRCCOPY);
  EndPaint(mEditorWindow, &ps);
  return true;
}

// MDI children carry WS_CHILD as well, so the extended style is tested too. This ends the climb in
// ResizeEditor at a host's document window.
bool IGraphicsWin::IsNonMdiChildWindow(HWND hwnd)
{
  return hwnd && IsWindow(hwnd) && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) &&
         !(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

void IGraphicsWin::ResizeEditor(int width, int height)
{
  if (width == mEditorWidth && height == mEditorHeight)
    return;
  // Worked out while the members still hold the old size, before the base class is given the new
  // one.
  const int dW = width - mEditorWidth, dH = height - mEditorHeight;
  IGraphics::ResizeEditor(width, height);
  if (!mEditorWindow)
    return;

  // The editor, its parent and its grandparent; the climb stops at the first window that is not a
  // plain child, leaving null entries that the loop skips.
  HWND windows[3] = {mEditorWindow, nullptr, nullptr};
  RECT rects[3] = {};
  GetWindowRect(mEditorWindow, &rects[0]);
  if (IsNonMdiChildWindow(mEditorWindow))
  {
    windows[1] = GetParent(mEditorWindow);
    GetWindowRect(windows[1], &rects[1]);
    if (IsNonMdiChildWindow(windows[1]))
    {
      windows[2] = GetParent(windows[1]);
      GetWindowRect(windows[2], &rects[2]);
    }
  }
  // VST3 hosts size their own frames through the view; other wrappers'
  // hosts expect the plug-in to grow them.
  const EWrapperKind kind = mOwnerPlug ? mOwnerPlug->GetWrapperKind() : kWrapperVST3;
  const int grown = (kind == kWrapperVST3 || kind == kWrapperRTAS) ? 1 : 3;
  // Each window grows by the same difference, so the borders around the editor stay as they are:
  // going from 400 to 500 wide takes a 420 wide parent to 520.
  for (int i = 0; i < grown; ++i)
    if (windows[i])
      SetWindowPos(windows[i], nullptr, 0, 0, rects[i].right - rects[i].left + dW, rects[i].bottom - rects[i].top + dH,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT all{0, 0, width, height};
  InvalidateRect(mEditorWindow, &all, FALSE);
}

LICE_IBitmap* IGraphicsWin::LoadPlatformImage(int id, const char* fileName)
{
  if (!fileName)
    return nullptr;
  const size_t n = std::strlen(fileName);
  if (n < 2)
    return nullptr;
  // The file name serves only to check the type; the image itself is found by id. For "logo.png"
  // the scan stops at index 4. For ".png" it stops at index 1 without a dot, and the text from
  // there is already "png".
  size_t dot = n - 1;
  while (dot > 1 && fileName[dot] != '.')
    --dot;
  const char* ext = fileName[dot] == '.' ? fileName + dot + 1 : fileName + 1;
  if (lstrcmpiA(ext, "png") != 0)
    return nullptr;
  return LICE_LoadPNGFromResource(mModuleHandle, id);
}

void IGraphicsWin::HidePointer()
{
  // ShowCursor keeps a counter, so each hide needs exactly one show. A second hide would also
  // overwrite the saved position.
  if (mPointerHidden)
    return;
  POINT p;
  GetCursorPos(&p);
  mSavedPointerX = p.x;
  mSavedPointerY = p.y;
  ShowCursor(FALSE);
  mPointerHidden = true;
}

void IGraphicsWin::RestorePointer()
{
  if (!mPointerHidden)
    return;
  SetCursorPos(mSavedPointerX, mSavedPointerY);
  ShowCursor(TRUE);
  mPointerHidden = false;
}

bool IGraphicsWin::ReadClipboardText(std::string* out)
{
  out->clear();
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(nullptr))
    return false;
  bool ok = false;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  // A handle whose memory cannot be locked gives nothing to read.
  const wchar_t* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
  if (text)
  {
    // A length of -1 makes the count include the terminating null, so empty text gives 1 and still
    // succeeds with an empty string.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes > 0)
    {
      std::vector<char> utf8(static_cast<size_t>(bytes) + 1, '\0');
      WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), bytes + 1, nullptr, nullptr);
      *out = utf8.data();
      ok = true;
    }
    // The clipboard owns the handle: it is unlocked but not freed.
    GlobalUnlock(data);
  }
  CloseClipboard();
  return ok;
}

void IGraphicsWin::ReadWindowClassName(HWND hwnd, std::string* out)
{
  char name[128] = {};
  GetClassNameA(hwnd, name, sizeof name);
  *out = name;
}

BOOL CALLBACK IGraphicsWin::MainWindowEnumProc(HWND hwnd, LPARAM lParam)
{
  auto* g = reinterpret_cast<IGraphicsWin*>(lParam);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  // Another running copy of the host has windows of the same class, so the process must match as
  // well as the class name.
  if (process != g->mProcessId)
    return TRUE;
  char name[128] = {};
  GetClassNameA(hwnd, name, sizeof name);
  if (g->mHostMainClass != name)
    return TRUE;
  g->mHostMainWindow = hwnd;
  // FALSE ends the enumeration at the first match.
  return FALSE;
}

HWND IGraphicsWin::FindHostMainWindow()
{
  if (mHostMainWindow)
    return mHostMainWindow;
  // An open editor leads to the main window through its parents. The class name noted here lets a
  // later call without an editor search for a window of that class, should the handle be empty.
  if (mEditorWindow)
  {
    HWND top = mEditorWindow;
    while (HWND parent = GetParent(top))
      top = parent;
    mHostMainWindow = top;
    ReadWindowClassName(top, &mHostMainClass);
    return mHostMainWindow;
  }
  if (mHostMainClass.empty())
    return nullptr;
  // MainWindowEnumProc compares against this, so it must be set before the enumeration starts.
  mProcessId = GetCurrentProcessId();
  EnumWindows(MainWindowEnumProc, reinterpret_cast<LPARAM>(this));
  return mHostMainWindow;
}

void IGraphicsWin::ReadModuleFolder(HINSTANCE module, std::string* out)
{
  out->clear();
  char path[256] = {};
  const DWORD n = GetModuleFileNameA(module, path, sizeof path);
  // A path that does not fit returns the full buffer size; the folder then stays empty rather than
  // being cut from a truncated path.
  if (n == 0 || n >= sizeof path)
    return;
  const char* slash = std::strrchr(path, '\\');
  if (slash && slash[1] != '\0')
    out->assign(path, static_cast<size_t>(slash - path + 1));
}

// A null module stands for the executable of the process, which is the host.
void IGraphicsWin::GetHostFolder(std::string* out) { ReadModuleFolder(nullptr, out); }

void IGraphicsWin::GetPluginFolder(std::string* out) { ReadModuleFolder(mModuleHandle, out); }

void IGraphicsWin::GetDesktopFolder(std::string* out)
{
  char path[MAX_PATH] = {};
  out->clear();
  // FALSE means a missing folder is not created; on failure the result stays empty.
  if (SHGetSpecialFolderPathA(nullptr, path, CSIDL_DESKTOP, FALSE))
    *out = path;
}

void IGraphicsWin::GetAppDataFolder(std::string* out, bool systemWide)
{
  char path[MAX_PATH] = {};
  out->clear();
  if (SUCCEEDED(SHGetFolderPathA(nullptr, systemWide ? CSIDL_COMMON_APPDATA : CSIDL_LOCAL_APPDATA, nullptr,
                                 SHGFP_TYPE_CURRENT, path)))
    *out = path;
}

void IGraphicsWin::GetUserContentFolder(std::string* out) { GetAppDataFolder(out, false); }
