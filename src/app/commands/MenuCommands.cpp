// MENU, MENU_POPUP, MENU_DELETE and MENU_INFO: menu items as nodes of the menu tree
// "M0", each carrying a MenuItem record, and the script's pop-up menu built from a set.
#include "app/commands/MenuCommands.h"

#include <array>

#include "app/Engine.h"
#include "app/menus/MenuItem.h"
#include "messages/MessageNumbers.h"
#include "script/CommandTable.h"
#include "script/commands/CommandSupport.h"

namespace vx::commands {

namespace {

using menus::MenuItem;
using menus::menuItemOf;
using script::ScriptMachine;

constexpr auto kMenu = script::command("MENU"), kMenuPopup = script::command("MENU_POPUP"),
               kMenuDelete = script::command("MENU_DELETE"),
               kMenuInfo = script::command("MENU_INFO");

// MENU's parameter indices, kept in an enum so the helpers and menu() can use them as constants;
// the other commands compute their own indices locally.
enum MenuParam : int {
  kName = kMenu.param("name"),
  kText = kMenu.param("text"),
  kOrder = kMenu.param("order"),
  kShown = kMenu.param("visible"),
  kEnabled = kMenu.param("enabled"),
  kChecked = kMenu.param("checked"),
  kCommand = kMenu.param("command"),
};

// The assignment operators of a numeric argument.
enum Operator : uint8_t { kSet = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4 };

// What findItem hands back: node stays null when the name resolves to an empty path or to nothing
// in the tree, and isSet picks whether the lookup asks the tree for a set (1) or an item (0).
struct FoundItem {
  std::string path;  // full path, empty when the name resolved to nothing
  bool isSet = false;
  ObjectNode* node = nullptr;
};

// Resolves a script's name in the menu tree; false after a reported path error.
bool findItem(Engine& e, std::string_view name, FoundItem& found, bool asSet = false) {
  // A negative kind is a resolution error and carries its failure; kind 1 means the name denotes a
  // set.
  ResolvedPath resolved = e.trees.menus.resolve(name);
  if (resolved.kind < 0) {
    reportFailure(e.messages, resolved.failure, true);
    return false;
  }
  found.path = std::move(resolved.path);
  // asSet forces a set lookup whatever the name looks like; MENU_POPUP relies on this because it
  // always wants a set.
  found.isSet = asSet || resolved.kind == 1;
  if (!found.path.empty()) found.node = e.trees.menus.find(found.path, found.isSet ? 1 : 0);
  return true;
}

std::string commandName(ScriptMachine& m, int slot) {
  return std::string(m.commands.name(slot));
}

// The record of an existing node; the top set "M0" gets one when first changed.
MenuItem& itemOf(ObjectNode& node) {
  // Returns the node's existing MenuItem, or attaches a default one; setRecord hands ownership of
  // the record to the tree node.
  if (MenuItem* item = menuItemOf(&node)) return *item;
  auto made = std::make_unique<MenuItem>();
  MenuItem& item = *made;
  ObjectTree::setRecord(node, std::move(made));
  return item;
}

}  // namespace

// Both operands are cut to 32 bits first. Add wraps and is returned as is (0x7FFFFFFF + 1 gives a
// negative key). Subtract gives 1 whenever value >= key (5 - 7 -> 1), else the difference (5 - 2
// -> 3). Multiply and divide fall to 1 when the result is 0 or less (4 * 0 -> 1, 10 / 3 -> 3).
// Dividing by 0 keeps the key. Any other operator sets the value unchanged, even 0 or negative.
int64_t menuOrderKey(int64_t current, int64_t value, uint8_t op) {
  const int32_t key = static_cast<int32_t>(current);
  const int32_t by = static_cast<int32_t>(value);
  // Wrapping 32-bit arithmetic, as the key is kept in 32 bits.
  auto wrap = [](uint32_t v) { return static_cast<int32_t>(v); };
  int32_t result = 0;
  switch (op) {
    case kAdd:
      return wrap(uint32_t(key) + uint32_t(by));
    case kSubtract:
      return by >= key ? 1 : wrap(uint32_t(key) - uint32_t(by));
    case kMultiply:
      result = wrap(uint32_t(key) * uint32_t(by));
      break;
    case kDivide:
      if (by == 0) return key;
      // Dividing by -1 is done as a wrapping negation, because key / -1 overflows when key is the
      // smallest 32-bit value.
      result = by == -1 ? wrap(0u - uint32_t(key)) : key / by;
      break;
    default:
      return by;
  }
  return result <= 0 ? 1 : result;
}

int8_t menu(Engine& e) {
  ScriptMachine& m = e.script;
  script::ArgumentBinder& a = m.args;
  if (a.bind(kMenu.slot) != 0) return -1;
  FoundItem found;
  if (!findItem(e, a.text(kName), found)) return -1;
  ObjectNode* node = found.node;

  // The key is only computed when an order is given; a new node without an order is refused below,
  // so this default is never used for creation.
  int64_t key = 1;
  if (a.has(kOrder)) {
    key = menuOrderKey(node ? node->orderKey : 1, a.value(kOrder), a.assignOperator(kOrder));
    // A node with no parent has no siblings to sort among, so only its key is computed and it is
    // not moved.
    if (node && node->parent) e.trees.menus.reorder(*node, key);
  }

  // A new item needs both text and an order, checked in that order, so a missing text is reported
  // even when the order is missing too.
  if (!node) {
    if (!a.has(kText))
      return script::commands::fail(m, msg::kNewMenuItemWithoutText,
                                    {commandName(m, kMenu.slot), found.path});
    if (!a.has(kOrder))
      return script::commands::fail(m, msg::kNoOrderForNewLayer, {commandName(m, kMenu.slot)});
    Failure failure;
    node = e.trees.menus.create(found.path, found.isSet, key, &failure);
    if (!node) {
      reportFailure(e.messages, failure, true);
      return -1;
    }
    // The new node gets its record at once, so itemOf below finds it rather than making a second
    // one.
    auto item = std::make_unique<MenuItem>();
    item->setText(a.text(kText));
    ObjectTree::setRecord(*node, std::move(item));
  } else if (a.has(kText)) {
    itemOf(*node).setText(a.text(kText));
  }

  // node is non-null on both paths here; for the top set "M0" this is where its record is first
  // made.
  MenuItem& item = itemOf(*node);
  // These casts keep only the low bits that fit each field's width.
  if (a.has(kShown)) item.shown = static_cast<uint8_t>(a.value(kShown));
  if (a.has(kEnabled)) item.enabled = static_cast<int16_t>(a.value(kEnabled));
  if (a.has(kChecked)) item.checked = static_cast<int32_t>(a.value(kChecked));
  if (a.has(kCommand)) item.command = a.value(kCommand);
  return 0;
}

int8_t menuPopup(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  if (a.bind(kMenuPopup.slot) != 0) return -1;
  constexpr int kPopupName = kMenuPopup.param("name"), kOpen = kMenuPopup.param("open");
  // Anything but open=1 is a successful no-op, so the set is not even looked up.
  if (!a.has(kOpen) || a.value(kOpen) != 1) return 0;
  FoundItem found;
  if (!findItem(e, a.text(kPopupName), found, true)) return -1;
  // A set that does not exist opens no pop-up and is not an error.
  if (!found.node) return 0;
  // A full table keeps what was built so far; the pop-up still opens with it.
  menus::buildPopupMenu(e.menus.tables, menus::MenuTableId::Popup, *found.node);
  GameWindow& w = e.windows.main();
  int x = 0, y = 0;
  if (w.handle) w.handle->mousePosition(x, y);
  // The pop-up is only recorded in the frame state, at the mouse position made relative to the
  // fitted picture: a mouse at (300, 200) with offset (40, 0) gives (260, 200).
  e.frame.popup = {menus::kScriptPopup, x - w.fit.offsetX, y - w.fit.offsetY};
  return 0;
}

int8_t menuDelete(Engine& e) {
  script::ArgumentBinder& a = e.script.args;
  if (a.bind(kMenuDelete.slot) != 0) return -1;
  FoundItem found;
  if (!findItem(e, a.text(kMenuDelete.param("name")), found)) return -1;
  if (!found.node) return 0;
  ObjectTree& tree = e.trees.menus;
  if (found.node == &tree.top()) {
    // The top set stays (every path starts with it); everything below it goes.
    while (ObjectNode* child = tree.top().firstChild) tree.remove(*child);
    return 0;
  }
  tree.remove(*found.node);
  return 0;
}

int8_t menuInfo(Engine& e) {
  ScriptMachine& m = e.script;
  script::ArgumentBinder& a = m.args;
  if (a.bind(kMenuInfo.slot) != 0) return -1;
  constexpr int kResult = kMenuInfo.param("result"), kInfoName = kMenuInfo.param("name"),
                kAskText = kMenuInfo.param("text"), kExists = kMenuInfo.param("exists"),
                kAskOrder = kMenuInfo.param("order"), kAskShown = kMenuInfo.param("visible"),
                kAskEnabled = kMenuInfo.param("enabled"), kAskChecked = kMenuInfo.param("checked"),
                kAskCommand = kMenuInfo.param("command");
  FoundItem found;
  if (!findItem(e, a.text(kInfoName), found)) return -1;
  const script::VariableReference destination = a.destination(kResult);
  const MenuItem* item = menuItemOf(found.node);
  // A missing node or a node without a record stores the empty value rather than failing.
  if (!item) {
    m.storeEmpty(destination);
    return m.engineAborted() ? -1 : 0;
  }
  // The first selector given decides, in this order.
  constexpr std::array kSelectors{kExists,     kAskShown,   kAskEnabled, kAskOrder,
                                  kAskChecked, kAskCommand, kAskText};
  // The loop stops after the first selector present; with none given, nothing is stored.
  for (int selector : kSelectors) {
    if (!a.has(selector)) continue;
    if (selector == kAskText) {
      const script::Variable* v = m.variables.find(destination.variable);
      // Text is only written into an existing string variable; any other destination is left
      // untouched.
      if (v && v->kind == script::kKindString) m.storeText(destination, item->text);
    } else {
      int64_t value = 0;
      // Reaching here means the item exists, so "exists" always answers 1.
      if (selector == kExists) value = 1;
      if (selector == kAskShown) value = item->shown;
      if (selector == kAskEnabled) value = item->enabled;
      // The order key lives on the tree node, not in the MenuItem record.
      if (selector == kAskOrder) value = found.node->orderKey;
      if (selector == kAskChecked) value = item->checked;
      if (selector == kAskCommand) value = item->command;
      m.storeNumber(destination, value);
    }
    break;
  }
  return m.engineAborted() ? -1 : 0;
}

}  // namespace vx::commands
