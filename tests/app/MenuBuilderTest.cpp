// Building menus from the menu tree: which children become which entries, the two
// pop-up tables' "MENUSET" top item, the shared counter and a full table; and MENU's
// order-key arithmetic.
#include <gtest/gtest.h>

#include "app/commands/MenuCommands.h"
#include "app/menus/MenuBuilder.h"
#include "app/menus/MenuItem.h"

namespace vx::menus {
namespace {

// Builds a menu tree under the root set "M0". add() creates a node, moves a new MenuItem into it
// as its record and returns the item, so a test can set its fields in the same statement.
struct MenuTree {
  ObjectTree tree{"M0", true, 0};

  // A node with a record; `key` orders it among its siblings.
  MenuItem& add(const std::string& path, int64_t key, const std::string& text, bool isSet = false) {
    ObjectNode* node = tree.create(path, isSet, key);
    EXPECT_NE(node, nullptr) << path;
    auto item = std::make_unique<MenuItem>();
    item->setText(text);
    // The reference is taken before the move. Moving the unique_ptr leaves the item where it is,
    // so made stays valid while the node owns the record.
    MenuItem& made = *item;
    ObjectTree::setRecord(*node, std::move(item));
    return made;
  }
  // Returns the set node that buildMenuBar and buildPopupMenu take as the menu's root.
  const ObjectNode& set(const std::string& path) { return *tree.find(path, 1); }
};

TEST(MenuBuilder, ChildrenBecomeEntriesInOrderWithTheirStates) {
  MenuTree t;
  t.add("M0/game", 1, "Game", true);
  t.add("M0/game/save", 2, "Save").command = 101;
  t.add("M0/game/quit", 9, "Quit").command = (int64_t{7} << 32) | 103;  // low 32 bits count
  t.add("M0/game/line", 5, "").enabled = 256;                           // a separator
  MenuItem& load = t.add("M0/game/load", 3, "Load");
  load.command = 102;
  load.enabled = 0;
  t.add("M0/game/hidden", 4, "Hidden").shown = 0;
  t.add("M0/game/fast", 6, "Fast").checked = 1;
  t.add("M0/game/odd", 7, "Odd").checked = 2;  // only 1 shows a check mark
  t.add("M0/game/empty", 8, "Empty", true);    // a set without children: a plain item

  MenuTables tables;
  ASSERT_EQ(buildMenuBar(tables, t.set("M0/game")), 0);
  const platform::MenuTable& bar = tables[MenuTableId::WindowBar];
  ASSERT_EQ(bar.menus.size(), 1u);
  const auto& items = bar.menus[0];
  ASSERT_EQ(items.size(), 7u);
  const char* labels[] = {"Save", "Load", "", "Fast", "Odd", "Empty", "Quit"};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].text, labels[i]) << i;
  EXPECT_EQ(items[0].command, 101u);
  EXPECT_FALSE(items[1].enabled);
  EXPECT_TRUE(items[2].separator);
  EXPECT_FALSE(items[2].enabled) << "a separator is disabled even when enabled is non-zero";
  EXPECT_TRUE(items[3].checked);
  EXPECT_FALSE(items[4].checked);
  // -1 marks an entry that opens no submenu, as for a set with no children.
  EXPECT_EQ(items[5].submenu, -1);
  EXPECT_EQ(items[6].command, 103u);
  // choosable takes a menu number and a command and is true only for an enabled item.
  EXPECT_TRUE(bar.choosable(0, 101));
  EXPECT_FALSE(bar.choosable(0, 102)) << "a disabled item cannot be chosen";
}

TEST(MenuBuilder, ASetOfOnlyHiddenChildrenIsAnEmptySubmenu) {
  MenuTree t;
  t.add("M0/bar", 1, "Bar", true);
  t.add("M0/bar/text", 1, "Text", true);
  t.add("M0/bar/text/slow", 1, "Slow").shown = 0;
  t.add("M0/bar/text/fast", 2, "Fast").shown = 0;
  t.add("M0/bar/window", 2, "Window", true);
  t.add("M0/bar/window/small", 1, "Small").command = 11;

  MenuTables tables;
  ASSERT_EQ(buildMenuBar(tables, t.set("M0/bar")), 0);
  const platform::MenuTable& bar = tables[MenuTableId::WindowBar];
  ASSERT_EQ(bar.menus.size(), 3u);
  // Menu 0 is the bar itself and each set gets the next menu number in turn, so Text opens menu 1
  // and Window opens menu 2. Text keeps its entry even though every child is hidden.
  EXPECT_EQ(bar.menus[0][0].submenu, 1);
  EXPECT_TRUE(bar.menus[1].empty());
  EXPECT_EQ(bar.menus[0][1].submenu, 2);
  ASSERT_EQ(bar.menus[2].size(), 1u);
  EXPECT_TRUE(bar.choosable(0, 11));
}

TEST(MenuBuilder, PopupsHaveTheOneTopItemMenuset) {
  MenuTree t;
  t.add("M0/pop", 1, "Pop", true);
  t.add("M0/pop/a", 1, "A").command = 5;
  t.add("M0/pop/sub", 2, "Sub", true);
  t.add("M0/pop/sub/b", 1, "B").command = 6;
  // Each table id gets fresh tables and the same layout. Menu 0 holds only MENUSET with command 1,
  // which opens menu 1. The set's children fill menu 1, and Sub's child fills menu 2.
  for (MenuTableId id : {MenuTableId::Popup, MenuTableId::Tray}) {
    MenuTables tables;
    ASSERT_EQ(buildPopupMenu(tables, id, t.set("M0/pop")), 0);
    const platform::MenuTable& table = tables[id];
    ASSERT_EQ(table.menus.size(), 3u);
    ASSERT_EQ(table.menus[0].size(), 1u);
    EXPECT_EQ(table.menus[0][0].text, "MENUSET");
    EXPECT_EQ(table.menus[0][0].command, 1u);
    EXPECT_EQ(table.menus[0][0].submenu, 1);
    ASSERT_EQ(table.menus[1].size(), 2u);
    EXPECT_EQ(table.menus[1][1].submenu, 2);
    EXPECT_TRUE(table.choosable(1, 6));
    // counter equals the number of menus built, three here.
    EXPECT_EQ(tables.counter, 3);
  }
}

TEST(MenuBuilder, RebuildingReplacesTheTableAndAFullTableEndsTheBuild) {
  MenuTree t;
  t.add("M0/many", 1, "Many", true);
  // 130 submenus of one item each: menus 1 ... 126 fit, the one numbered 127 does not.
  for (int i = 0; i < 130; ++i) {
    const std::string set = "M0/many/s" + std::to_string(i);
    t.add(set, i + 1, "S", true);
    t.add(set + "/x", 1, "X").command = 1000 + i;
  }
  MenuTables tables;
  // -1 reports that the table filled up. The menus built before that point stay, so command 1125
  // in menu 126 is choosable and 1126 is not.
  EXPECT_EQ(buildMenuBar(tables, t.set("M0/many")), -1);
  const platform::MenuTable& bar = tables[MenuTableId::WindowBar];
  EXPECT_LE(bar.menus.size(), size_t(platform::MenuTable::kMenus));
  EXPECT_TRUE(bar.choosable(0, 1000 + 125));
  EXPECT_FALSE(bar.choosable(0, 1000 + 126));

  t.add("M0/one", 2, "One", true);
  t.add("M0/one/y", 1, "Y").command = 1;
  // Building into the same tables again replaces the bar instead of appending to it. bar, a
  // reference into tables, sees the new single menu, and the counter is back at 1.
  EXPECT_EQ(buildMenuBar(tables, t.set("M0/one")), 0);
  EXPECT_EQ(bar.menus.size(), 1u);
  EXPECT_EQ(tables.counter, 1);
}

TEST(MenuItem, TextIsCutAtTheBufferWithoutSplittingACharacter) {
  MenuItem item;
  // 259 bytes plus a two-byte character would pass the limit, so the whole character is dropped
  // rather than half of it.
  item.setText(std::string(259, 'a') + "\x82\xa0");  // a double-byte character at 259 ... 260
  EXPECT_EQ(item.text, std::string(259, 'a'));
  item.setText(std::string(300, 'b'));
  // Single-byte text is cut at exactly kTextBytes.
  EXPECT_EQ(item.text.size(), MenuItem::kTextBytes);
}

TEST(MenuOrderKey, OperatorsWorkIn32BitsAndKeepKeysAboveZero) {
  // These are the operator codes menuOrderKey takes as its third argument.
  constexpr uint8_t kSet = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4;
  struct Case {
    const char* what;
    int64_t current, value;
    uint8_t op;
    int64_t expected;
  } cases[] = {
      {"set", 5, 42, kSet, 42},
      {"set keeps the low 32 bits", 5, (int64_t{1} << 32) + 7, kSet, 7},
      {"add", 5, 3, kAdd, 8},
      {"add wraps in 32 bits", 0x7FFFFFFF, 1, kAdd, INT32_MIN},
      {"subtract", 10, 3, kSubtract, 7},
      {"subtracting the key itself gives 1", 10, 10, kSubtract, 1},
      {"subtracting more gives 1", 10, 11, kSubtract, 1},
      {"multiply", 4, 3, kMultiply, 12},
      {"multiply by 0 gives 1", 4, 0, kMultiply, 1},
      {"multiply into a negative gives 1", 4, -3, kMultiply, 1},
      {"divide", 12, 4, kDivide, 3},
      {"divide to 0 gives 1", 3, 4, kDivide, 1},
      {"divide by 0 keeps the key", 12, 0, kDivide, 12},
      {"dividing the lowest key by -1 does not trap", INT32_MIN, -1, kDivide, 1},
  };
  // Tracing the rows: 0x7FFFFFFF plus 1 wraps to INT32_MIN and is kept as it is. Subtract,
  // multiply and divide turn a result below 1 into 1, so 10 minus 11 gives -1, which becomes 1.
  // Set keeps only the low 32 bits of value, so 2^32 + 7 gives 7. Dividing by 0 leaves the key
  // unchanged.
  for (const Case& c : cases)
    EXPECT_EQ(commands::menuOrderKey(c.current, c.value, c.op), c.expected) << c.what;
}

}  // namespace
}  // namespace vx::menus
