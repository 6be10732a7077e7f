// The task tree: the engine's object tree of tasks, whose records are ScriptTasks.
// Task sets group tasks and are run recursively; children run in descending key order.
//
// Tasks ended while a pass runs are unlinked at once but freed when the pass ends,
// so a handler that ends its own task never pulls the record out from under the
// runner.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/ObjectTree.h"
#include "script/ScriptTask.h"

namespace vx::script {

using TaskNode = ObjectNode;

// Every node of the task tree carries a task record (sets too: their run switches).
inline ScriptTask& taskOf(const TaskNode& node) {
  return *static_cast<ScriptTask*>(node.record);
}

class TaskTree {
 public:
  explicit TaskTree(ObjectTree& tree);
  // Builds the start-up tree: the root, an empty-named set and "SYSTEM" (both key 100).
  void reset();

  TaskNode& root() { return tree_.root(); }
  TaskNode* systemTask() { return system_; }
  std::string& currentDirectory() { return tree_.currentDirectory; }
  ResolvedPath resolve(std::string_view name) const { return tree_.resolve(name); }

  // Finds a node by full path; `set` selects set or leaf for the last component.
  TaskNode* find(std::string_view fullPath, bool set) const {
    return tree_.find(fullPath, set ? 1 : 0);
  }
  // Creates a task under the path's parent; nullptr when a parent set is missing
  // (`missing` receives its name).
  TaskNode* create(std::string_view fullPath, int64_t key, std::string& missing);
  void rekey(TaskNode& node, int64_t key) { tree_.reorder(node, key); }
  // Unlinks the node; it is freed at the next releaseEnded().
  void end(TaskNode& node) { tree_.removeLater(node); }
  void releaseEnded() { tree_.releaseRemoved(); }

  // The object tree underneath (a pass walks it with a ChildWalk).
  ObjectTree& objects() { return tree_; }

 private:
  ObjectTree& tree_;
  TaskNode* system_ = nullptr;
};

}  // namespace vx::script
