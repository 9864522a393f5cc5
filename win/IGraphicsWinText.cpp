#include <cstring>

#include "plug/IParam.h"
#include "win/IGraphicsWin.h"

namespace
{
constexpr int kEntryControlId = 99;

// Judges a single character without regard to position: whole-number kinds take digits and signs,
// continuous ones also a point, and other kinds take anything.
bool AcceptsChar(EParamKind kind, WPARAM c)
{
  const bool digitOrSign = (c >= '0' && c <= '9') || c == '+' || c == '-';
  switch (kind)
  {
  case kParamKindSwitch:
  case kParamKindInteger:
  case kParamKindChoice: return digitOrSign;
  case kParamKindContinuous: return digitOrSign || c == '.';
  default: return true;
  }
}
} // namespace

// Does nothing while another entry is open.
void IGraphicsWin::BeginTextEntry(IControl* control, IText* text, IRECT* area, const char* initial, IParam* param)
{
  // UI thread
  if (!control || mEntryWindow || !mEditorWindow || !text || !area)
    return;
  DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL;
  if (text->mJustify == kJustifyRight)
    style |= ES_RIGHT;
  else if (text->mJustify != kJustifyLeft)
    style |= ES_CENTER;
  mEntryWindow = CreateWindowExA(0, "EDIT", initial ? initial : "", style, area->mLeft, area->mTop,
                                 area->W() + 1, area->H() + 1, mEditorWindow,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEntryControlId)), mModuleHandle,
                                 nullptr);
  if (!mEntryWindow)
    return;
  mEntryFont = CreateFontA(text->mPointSize, 0, 0, 0, text->mFontStyle == kFontBold ? FW_BOLD : FW_DONTCARE,
                           text->mFontStyle == kFontItalic, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, text->mFace);
  // This limits what the user types; the initial text is already in place and isn't cut.
  SendMessageA(mEntryWindow, EM_LIMITTEXT, static_cast<WPARAM>(control->mEntryMaxChars), 0);
  SendMessageA(mEntryWindow, WM_SETFONT, reinterpret_cast<WPARAM>(mEntryFont), 0);
  // Selects everything, so the first key typed replaces the old value.
  SendMessageA(mEntryWindow, EM_SETSEL, 0, -1);
  // The focus moves in before the procedure is replaced, so this first
  // WM_SETFOCUS does not make the entry active.
  SetFocus(mEntryWindow);
  mEntryBaseProc = reinterpret_cast<WNDPROC>(
    SetWindowLongPtrA(mEntryWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TextEntryProc)));
  mEntryParam = param;
  mEntryControl = control;
}

void IGraphicsWin::DismissTextEntry()
{
  // At once, not at the next tick: the caller is about to delete the
  // control the entry edits (a resize), and nothing typed may reach it.
  CloseTextEntry(false);
}

void IGraphicsWin::CloseTextEntry(bool apply)
{
  // UI thread (timer, a resize, or the window closing)
  if (!mEntryWindow)
    return;
  char text[32] = {};
  if (apply)
    SendMessageA(mEntryWindow, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  HWND entry = mEntryWindow;
  IControl* control = mEntryControl;
  IParam* param = mEntryParam;
  // Cleared first: destroying the EDIT control moves the focus, and its
  // messages must no longer find an entry; and the value applied below may
  // resize the editor, which closes entries again.
  mEntryWindow = nullptr;
  mEntryParam = nullptr;
  mEntryControl = nullptr;
  SetWindowLongPtrA(entry, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mEntryBaseProc));
  mEntryBaseProc = nullptr;
  DestroyWindow(entry);
  if (mEntryFont)
    DeleteObject(mEntryFont);
  mEntryFont = nullptr;
  mEntryStep = kEntryIdle;
  if (!apply || !control)
    return;
  if (param)
    CommitEnteredText(control, param, text);
  else
    control->AcceptEnteredText(text);
}

LRESULT CALLBACK IGraphicsWin::TextEntryProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  // UI thread
  HWND parent = GetParent(hwnd);
  auto* g = parent ? reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(parent, GWLP_USERDATA)) : nullptr;
  // Until mEntryWindow names this window, or once it has been cleared, messages get default
  // handling.
  if (!g || g->mEntryWindow != hwnd)
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  return g->HandleEntryMessage(hwnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleEntryMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  HideTooltip();
  switch (msg)
  {
  case WM_SETFOCUS: mEntryStep = kEntryActive; break;
  case WM_KILLFOCUS: mEntryStep = kEntryAccept; break;
  case WM_GETDLGCODE:
  {
    LRESULT code = CallWindowProcA(mEntryBaseProc, hwnd, msg, wParam, lParam);
    const MSG* asked = reinterpret_cast<const MSG*>(lParam);
    if (!mEntryParam && asked && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN)
      code |= DLGC_WANTALLKEYS;
    return code;
  }
  case WM_KEYDOWN:
    if (wParam == VK_RETURN)
    {
      mEntryStep = kEntryAccept;
      return 0;
    }
    if (wParam == VK_ESCAPE)
    {
      mEntryStep = kEntryAbandon;
      return 0;
    }
    break;
  case WM_CHAR:
    // The EDIT control is multi-line: the Enter that applies the text (and
    // Ctrl+Enter) would also break its line.
    if (wParam == '\r' || wParam == '\n')
      return 0;
    if (mEntryParam && wParam != VK_BACK && !AcceptsChar(mEntryParam->Kind(), wParam))
      return 0;
    break;
  case WM_COMMAND:
    if (HIWORD(wParam) == 1)
    {
      mEntryStep = kEntryAccept;
      return 0;
    }
    break;
  default: break;
  }
  return CallWindowProcA(mEntryBaseProc, hwnd, msg, wParam, lParam);
}

LRESULT IGraphicsWin::EntryColours(HDC dc)
{
  if (!mEntryControl)
    return 0;
  const IText& t = mEntryControl->mTextSpec;
  SetBkColor(dc, RGB(t.mEntryBack.mRed, t.mEntryBack.mGreen, t.mEntryBack.mBlue));
  SetTextColor(dc, RGB(t.mEntryFore.mRed, t.mEntryFore.mGreen, t.mEntryFore.mBlue));
  SetBkMode(dc, OPAQUE);
  // The control fills the area beyond its text with this brush.
  SetDCBrushColor(dc, RGB(t.mEntryBack.mRed, t.mEntryBack.mGreen, t.mEntryBack.mBlue));
  return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}
