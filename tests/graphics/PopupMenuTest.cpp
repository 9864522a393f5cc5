/*
 * Exercises a popup menu as a plain list, without showing it: items are inserted and ticked by
 * index, and arguments out of range are clamped, ignored or answered with null or false. A parent
 * item only points to its submenu, which outlives the menu it hangs from.
 */
#include <gtest/gtest.h>

#include "graphics/IPopupMenu.h"

TEST(PopupMenuTest, InsertionIndicesAreClampedIntoTheList)
{
  IPopupMenu menu;
  menu.InsertItem("a");
  menu.InsertItem("b");
  menu.InsertItem("end", 5);
  menu.InsertItem("first", -3);
  // A null label becomes an empty one, and index 1 is the place behind "first", so a, b and end
  // move down.
  menu.InsertItem(nullptr, 1);
  ASSERT_EQ(menu.ItemCount(), 5);
  const char* expected[] = {"first", "", "a", "b", "end"};
  for (int i = 0; i < 5; ++i)
    EXPECT_STREQ(menu.ItemText(i), expected[i]);
  EXPECT_EQ(menu.ItemAt(5), nullptr);
  EXPECT_EQ(menu.ItemAt(-1), nullptr);
}

TEST(PopupMenuTest, SeparatorIsAnEmptyDividerItem)
{
  IPopupMenu menu;
  IPopupMenuItem* item = menu.InsertSeparator(-1);
  EXPECT_EQ(menu.ItemCount(), 1);
  EXPECT_EQ(item->mLabel, "");
  EXPECT_EQ(item->mItemFlags, kItemDivider);
}

TEST(PopupMenuTest, NumberingTakesOnlyKnownStyles)
{
  IPopupMenu menu;
  menu.SetNumbering(kNumberTwoDigits);
  // 4 and -1 leave the earlier choice standing instead of resetting it.
  menu.SetNumbering(4);
  menu.SetNumbering(-1);
  EXPECT_EQ(menu.mNumbering, kNumberTwoDigits);
}

TEST(PopupMenuTest, TicksFollowTheirIndex)
{
  IPopupMenu menu;
  for (const char* t : {"x", "y", "z"})
    menu.InsertItem(t, -1, kItemTicked);
  menu.TickOnly(1);
  EXPECT_FALSE(menu.IsItemTicked(0));
  EXPECT_TRUE(menu.IsItemTicked(1));
  EXPECT_FALSE(menu.IsItemTicked(2));
  EXPECT_FALSE(menu.SetItemTicked(3, true));
  EXPECT_FALSE(menu.IsItemTicked(3));
  EXPECT_TRUE(menu.SetItemTicked(0, true));
  // No item has index -1, so this clears every tick, including the one just set on item 0.
  menu.TickOnly(-1);
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(menu.IsItemTicked(i));
}

TEST(PopupMenuTest, DestroyingAMenuLeavesItsSubmenus)
{
  IPopupMenu sub;
  sub.InsertItem("inner");
  {
    IPopupMenu menu;
    EXPECT_EQ(menu.AppendSubmenu("more", &sub)->mChildMenu, &sub);
  }
  EXPECT_EQ(sub.ItemCount(), 1);
  EXPECT_STREQ(sub.ItemText(0), "inner");
}
