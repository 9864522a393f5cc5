/*
 * Counts the fonts a loaded module makes and deletes by swapping two pointers in its import table
 * for counting functions, and counts the windows of this process. The constructor finds both
 * slots, clears the shared counters and redirects the slots; the hooks then forward each call
 * through the saved pointers, and the destructor writes those pointers back. The counters are
 * globals of this file, so a second watch would reset the first one's.
 */
#include "tests/win/ModuleFonts.h"

#include <cstring>
#include <set>

namespace wintest
{
namespace
{
using CreateFontProc = HFONT(WINAPI*)(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                      DWORD, LPCSTR);
using DeleteObjectProc = BOOL(WINAPI*)(HGDIOBJ);

// One watch at a time: the hooks are plain functions.
CreateFontProc gCreate = nullptr;
DeleteObjectProc gDelete = nullptr;
// Handles rather than a number, because DeleteObject also receives brushes, pens and bitmaps:
// erasing one that was never inserted changes nothing.
std::set<HGDIOBJ> gAlive;
int gMade = 0;

HFONT WINAPI CountingCreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                                DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                                DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face)
{
  HFONT font = gCreate(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                       outPrecision, clipPrecision, quality, pitchAndFamily, face);
  if (font)
  {
    ++gMade;
    gAlive.insert(font);
  }
  return font;
}

BOOL WINAPI CountingDeleteObject(HGDIOBJ object)
{
  const BOOL deleted = gDelete(object);
  // A font whose deletion fails stays in the set and still counts as alive.
  if (deleted)
    gAlive.erase(object);
  return deleted;
}

// The module's import-address slot for dll!function, or null.
void** ImportSlot(HMODULE module, const char* dll, const char* function)
{
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress)
    return nullptr;
  for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc)
  {
    // The function names are read through OriginalFirstThunk, since the loader has overwritten the
    // FirstThunk array with addresses; a descriptor without it cannot be searched by name.
    if (lstrcmpiA(reinterpret_cast<const char*>(base + desc->Name), dll) != 0 || !desc->OriginalFirstThunk)
      continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
    // The two arrays run in parallel, the nth name belonging to the nth slot, so both pointers
    // must advance together.
    for (; names->u1.AddressOfData; ++names, ++slots)
    {
      // An import by ordinal holds a number here, not the offset of a name.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
        continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

// Returns the pointer it replaced, so the same call serves to install a hook and to restore the
// original. The page may be read-only, hence the change of protection around the write.
void* Redirect(void** slot, void* to)
{
  DWORD old = 0;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
  void* was = *slot;
  *slot = to;
  VirtualProtect(slot, sizeof *slot, old, &old);
  return was;
}

BOOL CALLBACK CountWindow(HWND hwnd, LPARAM count)
{
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  if (process == GetCurrentProcessId())
    ++*reinterpret_cast<int*>(count);
  return TRUE;
}

BOOL CALLBACK CountWithChildren(HWND hwnd, LPARAM count)
{
  CountWindow(hwnd, count);
  EnumChildWindows(hwnd, CountWindow, count);
  return TRUE;
}
} // namespace

ModuleFonts::ModuleFonts(HMODULE module)
{
  mCreate = ImportSlot(module, "gdi32.dll", "CreateFontA");
  mDelete = ImportSlot(module, "gdi32.dll", "DeleteObject");
  // With only one import found, neither slot is touched, and the destructor's same test skips the
  // restore.
  if (!Watching())
    return;
  gMade = 0;
  gAlive.clear();
  mOriginalCreate = Redirect(mCreate, reinterpret_cast<void*>(&CountingCreateFont));
  mOriginalDelete = Redirect(mDelete, reinterpret_cast<void*>(&CountingDeleteObject));
  gCreate = reinterpret_cast<CreateFontProc>(mOriginalCreate);
  gDelete = reinterpret_cast<DeleteObjectProc>(mOriginalDelete);
}

ModuleFonts::~ModuleFonts()
{
  if (!Watching())
    return;
  Redirect(mCreate, mOriginalCreate);
  Redirect(mDelete, mOriginalDelete);
}

int ModuleFonts::Made() const { return gMade; }

// Three fonts made and one deleted give 2 here and 3 from Made().
int ModuleFonts::Alive() const { return static_cast<int>(gAlive.size()); }

int ProcessWindowCount()
{
  int count = 0;
  // EnumWindows reports top-level windows only; the callback adds the descendants of each.
  EnumWindows(CountWithChildren, reinterpret_cast<LPARAM>(&count));
  return count;
}
} // namespace wintest
