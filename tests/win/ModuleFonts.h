#pragma once
// The fonts a loaded module makes and deletes, seen from outside: its import
// table's CreateFontA and DeleteObject are pointed at counters while an
// object of this class lives. Wine answers GetGuiResources with 0, so this is
// how a suite sees a module keep fonts it no longer uses.
#include <windows.h>

namespace wintest
{
class ModuleFonts
{
public:
  explicit ModuleFonts(HMODULE module);
  ~ModuleFonts();
  ModuleFonts(const ModuleFonts&) = delete;
  ModuleFonts& operator=(const ModuleFonts&) = delete;

  // Both imports were found and redirected.
  bool Watching() const { return mCreate && mDelete; }
  // Fonts made since the watch began, and those of them not yet deleted.
  int Made() const;
  int Alive() const;

private:
  void** mCreate = nullptr;
  void** mDelete = nullptr;
  void* mOriginalCreate = nullptr;
  void* mOriginalDelete = nullptr;
};

// Every window of this process, children included.
int ProcessWindowCount();
} // namespace wintest
