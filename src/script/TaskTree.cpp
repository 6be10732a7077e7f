#include "script/TaskTree.h"

#include "base/ShiftJis.h"

namespace vx::script {

int resolveObjectPath(std::string_view current, std::string_view name, std::string& full) {
  std::string built;
  bool plain = name.find_first_of(".:/") == std::string_view::npos;
  if (plain) {
    built = current.empty() ? std::string(name) : std::string(current) + "/" + std::string(name);
  } else if (name.size() >= 2 && name[0] == ':' && name[1] == '/') {
    built = std::string(name.substr(2));
  } else if (!name.empty() && name[0] == ':') {
    built = std::string(name.substr(1));
  } else {
    std::string_view rest = !name.empty() && name[0] == '/' ? name.substr(1) : name;
    built = current.empty() ? std::string(rest) : std::string(current) + "/" + std::string(rest);
  }
  // Normalise component by component; a double-byte character is never a separator.
  full.clear();
  size_t i = 0;
  while (i <= built.size()) {
    size_t start = i;
    while (i < built.size() && built[i] != '/') i += sjis::charLength(built, i);
    std::string_view component(built.data() + start, i - start);
    bool followedBySlash = i < built.size();
    if (component.find(' ') != std::string_view::npos) {
      // A space inside a double-byte character's trail byte is impossible (0x20 is
      // never a trail byte), so a plain search is exact.
      return -1;
    }
    if (component == "." && followedBySlash) {
    } else if (component == ".." && followedBySlash) {
      size_t cut = full.rfind('/', full.empty() ? 0 : full.size() - 2);
      full.erase(cut == std::string::npos ? 0 : cut + 1);
    } else if (!component.empty()) {
      full += component;
      if (followedBySlash) full += '/';
    }
    ++i;
  }
  if (!full.empty() && full.back() == '/') {
    full.pop_back();
    return 1;
  }
  // A trailing "/" on the given name marks a set even when normalising ate it.
  return !built.empty() && built.back() == '/' ? 1 : 0;
}

TaskTree::TaskTree() { reset(); }

void TaskTree::reset() {
  root_ = std::make_unique<TaskNode>();
  root_->isSet = true;
  root_->task = std::make_unique<ScriptTask>();
  auto set = std::make_unique<TaskNode>();
  set->isSet = true;
  set->key = 100;
  set->task = std::make_unique<ScriptTask>();
  insert(*root_, std::move(set));
  auto system = std::make_unique<TaskNode>();
  system->name = "SYSTEM";
  system->key = 100;
  system->task = std::make_unique<ScriptTask>();
  system->task->system = true;
  system_ = system.get();
  insert(*root_, std::move(system));
  currentDirectory.clear();
  ended_.clear();
}

TaskNode* TaskTree::find(std::string_view path, bool set) {
  TaskNode* node = root_.get();
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    bool last = slash == std::string_view::npos;
    std::string_view component = path.substr(start, last ? std::string_view::npos : slash - start);
    bool wantSet = last ? set : true;
    TaskNode* next = nullptr;
    for (auto& c : node->children)
      if (c->isSet == wantSet && c->name == component) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    if (last) return next;
    node = next;
    start = slash + 1;
  }
}

TaskNode* TaskTree::create(std::string_view path, int64_t key, std::string& missing) {
  size_t slash = path.rfind('/');
  TaskNode* parent = root_.get();
  std::string_view name = path;
  if (slash != std::string_view::npos) {
    parent = find(path.substr(0, slash), true);
    name = path.substr(slash + 1);
    if (!parent) {
      size_t prev = path.rfind('/', slash == 0 ? 0 : slash - 1);
      missing = std::string(path.substr(prev == std::string_view::npos || prev >= slash ? 0 : prev + 1,
                                        slash - (prev == std::string_view::npos || prev >= slash ? 0 : prev + 1)));
      return nullptr;
    }
  }
  auto node = std::make_unique<TaskNode>();
  node->name = std::string(name);
  node->key = key;
  node->task = std::make_unique<ScriptTask>();
  TaskNode* result = node.get();
  insert(*parent, std::move(node));
  return result;
}

void TaskTree::insert(TaskNode& parent, std::unique_ptr<TaskNode> node) {
  node->parent = &parent;
  auto& list = parent.children;
  auto at = list.begin();
  while (at != list.end() && (*at)->key <= node->key) ++at;
  list.insert(at, std::move(node));
}

void TaskTree::rekey(TaskNode& node, int64_t key) {
  TaskNode* parent = node.parent;
  if (!parent) {
    node.key = key;
    return;
  }
  auto& list = parent->children;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() != &node) continue;
    std::unique_ptr<TaskNode> owned = std::move(*it);
    list.erase(it);
    owned->key = key;
    insert(*parent, std::move(owned));
    return;
  }
}

void TaskTree::end(TaskNode& node) {
  TaskNode* parent = node.parent;
  if (!parent) return;
  auto& list = parent->children;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() != &node) continue;
    ended_.push_back(std::move(*it));
    list.erase(it);
    return;
  }
}

}  // namespace vx::script
