/*
 * Builds a menu's item list and changes its ticks. The insert functions all end in InsertEntry,
 * which alone interprets the index, and lookups by index go through ItemAt, which checks the
 * range. Returned items stay the menu's property.
 */
#include "graphics/IPopupMenu.h"

#include <algorithm>

IPopupMenuItem::IPopupMenuItem(const char* text, int flags, IPopupMenu* child)
  : mLabel(text ? text : ""), mChildMenu(child), mItemFlags(flags)
{
}

void IPopupMenuItem::SetTicked(bool ticked)
{
  // Touches only the tick bit: grayed and ticked, 5, becomes 1 when unticked.
  if (ticked)
    mItemFlags |= kItemTicked;
  else
    mItemFlags &= ~kItemTicked;
}

IPopupMenu::~IPopupMenu()
{
  // Submenus are left alone; their owner deletes them.
  for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
    delete *it;
}

// Takes ownership, so an item may be entered only once, or the destructor would delete it twice.
// Null is ignored.
void IPopupMenu::InsertEntry(IPopupMenuItem* item, int index)
{
  if (!item)
    return;
  // Tested before the clamp, which would turn -1 into the front. With three items, 9 becomes 3 and
  // -5 becomes 0.
  if (index == -1)
  {
    mEntries.push_back(item);
    return;
  }
  index = std::clamp(index, 0, ItemCount());
  mEntries.insert(mEntries.begin() + index, item);
}

IPopupMenuItem* IPopupMenu::InsertItem(const char* text, int index, int flags)
{
  auto* item = new IPopupMenuItem(text, flags);
  InsertEntry(item, index);
  return item;
}

IPopupMenuItem* IPopupMenu::InsertSubmenu(const char* text, int index, IPopupMenu* submenu)
{
  auto* item = new IPopupMenuItem(text, 0, submenu);
  InsertEntry(item, index);
  return item;
}

IPopupMenuItem* IPopupMenu::AppendSubmenu(const char* text, IPopupMenu* submenu)
{
  return InsertSubmenu(text, -1, submenu);
}

IPopupMenuItem* IPopupMenu::InsertSeparator(int index)
{
  return InsertItem("", index, kItemDivider);
}

IPopupMenuItem* IPopupMenu::ItemAt(int index) const
{
  return index >= 0 && index < ItemCount() ? mEntries[static_cast<size_t>(index)] : nullptr;
}

const char* IPopupMenu::ItemText(int index) const
{
  // The text belongs to the item and lasts only until its label changes or the item is deleted.
  const IPopupMenuItem* item = ItemAt(index);
  return item ? item->mLabel.c_str() : "";
}

void IPopupMenu::SetNumbering(int style)
{
  // An unknown style leaves the earlier one in place.
  if (style >= kNumberNone && style <= kNumberThreeDigits)
    mNumbering = style;
}

bool IPopupMenu::SetItemTicked(int index, bool ticked)
{
  IPopupMenuItem* item = ItemAt(index);
  if (!item)
    return false;
  item->SetTicked(ticked);
  return true;
}

// An index that matches no item, such as -1, clears every tick.
void IPopupMenu::TickOnly(int index)
{
  for (int i = 0; i < ItemCount(); ++i)
    mEntries[static_cast<size_t>(i)]->SetTicked(i == index);
}

bool IPopupMenu::IsItemTicked(int index) const
{
  const IPopupMenuItem* item = ItemAt(index);
  return item && item->IsTicked();
}
