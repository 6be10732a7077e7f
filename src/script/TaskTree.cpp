/*
 * Builds and edits the task tree on top of the engine's object tree. Every node it creates gets a
 * fresh ScriptTask record, so taskOf can read that record.
 */
#include "script/TaskTree.h"

#include <memory>

namespace vx::script {

namespace {

ScriptTask& attachTask(TaskNode& node) {
  ObjectTree::setRecord(node, std::make_unique<ScriptTask>());
  return taskOf(node);
}

}  // namespace

TaskTree::TaskTree(ObjectTree& tree) : tree_(tree) {
  reset();
}

void TaskTree::reset() {
  // Frees nodes that were ended earlier before removing the remaining children, so no pending node
  // outlives the reset.
  tree_.releaseRemoved();
  while (TaskNode* last = tree_.root().lastChild) tree_.remove(*last);
  if (!tree_.root().record) attachTask(tree_.root());
  attachTask(tree_.createUnder(tree_.root(), "", true, 100));
  system_ = &tree_.createUnder(tree_.root(), "SYSTEM", false, 100);
  attachTask(*system_).system = true;
  tree_.currentDirectory.clear();
}

TaskNode* TaskTree::create(std::string_view fullPath, int64_t key, std::string& missing) {
  Failure failure;
  TaskNode* node = tree_.create(fullPath, false, key, &failure);
  if (!node) {
    // When present, the failure's first argument is the name of the missing parent set.
    missing = failure.args.empty() ? std::string() : std::get<std::string>(failure.args[0]);
    return nullptr;
  }
  attachTask(*node);
  return node;
}

}  // namespace vx::script
