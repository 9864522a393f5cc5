/*
 * Declares a popup menu as a list of labelled items, each with flag bits and perhaps a submenu.
 * Code fills the menu through the insert functions and reads or ticks items by their position from
 * 0.
 */
#pragma once

#include <string>
#include <vector>

class IPopupMenu;

// Single bits that combine in mItemFlags: a grayed, ticked item holds 1 + 4 = 5.
enum IMenuItemFlag
{
  kItemGrayed = 1,
  kItemHeading = 2,
  kItemTicked = 4,
  kItemDivider = 8
};

// SetNumbering accepts the range from the first to the last of these, so new styles belong between
// them, without gaps.
enum IMenuNumbering
{
  kNumberNone = 0,
  kNumberPlain = 1,
  kNumberTwoDigits = 2,
  kNumberThreeDigits = 3
};

class IPopupMenuItem
{
public:
  explicit IPopupMenuItem(const char* text = "", int flags = 0, IPopupMenu* child = nullptr);

  void SetTicked(bool ticked);
  bool IsTicked() const { return (mItemFlags & kItemTicked) != 0; }

  std::string mLabel;
  IPopupMenu* mChildMenu = nullptr; // not owned
  int mItemFlags = 0;
};

// A menu lives within the operation that shows it. It owns its items, not
// their submenus.
class IPopupMenu
{
public:
  IPopupMenu() = default;
  ~IPopupMenu();
  // A copy would hold the same item pointers, and both destructors would delete them.
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;

  // index -1 appends; any other index is clamped into the list.
  void InsertEntry(IPopupMenuItem* item, int index);
  IPopupMenuItem* InsertItem(const char* text, int index = -1, int flags = 0);
  IPopupMenuItem* InsertSubmenu(const char* text, int index, IPopupMenu* submenu);
  IPopupMenuItem* AppendSubmenu(const char* text, IPopupMenu* submenu);
  IPopupMenuItem* InsertSeparator(int index = -1);

  int ItemCount() const { return static_cast<int>(mEntries.size()); }
  IPopupMenuItem* ItemAt(int index) const;
  const char* ItemText(int index) const;
  void SetNumbering(int style);
  bool SetItemTicked(int index, bool ticked);
  void TickOnly(int index);
  bool IsItemTicked(int index) const;

  int mNumbering = kNumberNone;
  // Starts at -1, which is no item's position.
  int mChosenIndex = -1;
  bool mMultiCheck = false;
  // Owning pointers: code that takes one out must delete it.
  std::vector<IPopupMenuItem*> mEntries;
};
