// The task tree: named task nodes kept in ascending order key under their parent
// (equal keys in insertion order), with the object-tree path rules for names. Task
// sets group tasks and are run recursively.
//
// Nodes removed while a pass runs are parked until the pass ends, so a handler that
// ends its own task never pulls the record out from under the runner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/ScriptTask.h"

namespace vx::script {

struct TaskNode {
  std::string name;
  bool isSet = false;
  int64_t key = 0;
  TaskNode* parent = nullptr;
  std::unique_ptr<ScriptTask> task;  // every node has a record (sets too: run switches)
  std::vector<std::unique_ptr<TaskNode>> children;
};

// Path resolution of the object tree: builds the full path from the current
// directory and a given name. Returns 0 for a leaf, 1 for a set (trailing "/"), or
// -1 when a component holds a space.
int resolveObjectPath(std::string_view currentDirectory, std::string_view name, std::string& full);

class TaskTree {
 public:
  TaskTree();
  // Builds the start-up tree: the root, an empty-named set and "SYSTEM" (key 100).
  void reset();

  TaskNode& root() { return *root_; }
  TaskNode* systemTask() { return system_; }
  std::string currentDirectory;

  // Finds a node by full path; `set` selects set or leaf for the last component.
  TaskNode* find(std::string_view fullPath, bool set);
  // Creates a leaf under the path's parent; nullptr when a parent set is missing
  // (`missing` receives its name).
  TaskNode* create(std::string_view fullPath, int64_t key, std::string& missing);
  void rekey(TaskNode& node, int64_t key);
  // Unlinks the node; it is destroyed at the next releaseEnded().
  void end(TaskNode& node);
  void releaseEnded() { ended_.clear(); }

  // The k-th child (1 = first in key order), nullptr when k is beyond the count.
  static TaskNode* child(TaskNode& set, size_t k) { return k >= 1 && k <= set.children.size() ? set.children[k - 1].get() : nullptr; }

 private:
  static void insert(TaskNode& parent, std::unique_ptr<TaskNode> node);
  std::unique_ptr<TaskNode> root_;
  TaskNode* system_ = nullptr;
  std::vector<std::unique_ptr<TaskNode>> ended_;
};

}  // namespace vx::script
