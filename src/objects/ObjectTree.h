// The named tree shared by layers, tasks, sounds and menus: "/"-separated paths
// relative to a per-tree current directory, siblings sorted by a signed 64-bit order
// key (the last child is drawn on top), and a per-set index of name hashes so that a
// leaf among thousands of siblings is found by scanning one short run.
//
// Contract: main thread only. Nodes are owned by the tree; pointers stay valid until
// the node is removed. Whatever keeps a pointer into the tree (a window's display set,
// the capture layer) subscribes to removals and drops it when its node leaves. Payload records are
// shared between nodes through their reference count and freed with the last node.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messages/Failure.h"

namespace vx {

// The payload of a node (a layer, task, sound or menu record). A record may be shared
// by several nodes; the last node to go frees it.
class NodeRecord {
 public:
  virtual ~NodeRecord() = default;
  int64_t referenceCount = 1;
};

struct ObjectNode;
class ObjectTree;

// Sorted hash words of a set's children with a start and a count per top byte of the
// word, so a lookup scans the one run that can hold the name.
struct NodeHashIndex {
  static constexpr size_t kRuns = 257;
  std::vector<uint32_t> words;
  std::vector<ObjectNode*> nodes;
  std::array<uint32_t, kRuns> start{};
  std::array<uint32_t, kRuns> count{};

  void insert(uint32_t word, ObjectNode* node);
  void remove(ObjectNode* node);
  ObjectNode* findLeaf(uint32_t word, std::string_view name) const;
};

struct ObjectNode {
  static constexpr uint32_t kSetBit = 0x80000000u;

  ObjectNode* firstChild = nullptr;
  ObjectNode* lastChild = nullptr;
  ObjectNode* previous = nullptr;
  ObjectNode* next = nullptr;
  ObjectNode* parent = nullptr;
  std::string name;                      // last path component, CP932
  uint32_t hashWord = 0;                 // bit 31: set; bits 0..30: name hash
  std::unique_ptr<NodeHashIndex> index;  // made with the first child
  uint32_t childCount = 0;
  int64_t orderKey = 0;
  // When the node took its place among its siblings (a tree-wide count). Siblings
  // stand in (order key, placement) order, so which of two comes first is known
  // without scanning the list.
  uint64_t placement = 0;
  bool isSet = false;
  NodeRecord* record = nullptr;

  ObjectNode() = default;
  ObjectNode(const ObjectNode&) = delete;
  ObjectNode& operator=(const ObjectNode&) = delete;
};

// Visits a set's children by position, from the last (top) child down to the first:
// the position count is taken once at the start, and each step takes whatever child
// holds the next lower position at that moment. Children created, re-keyed or
// removed under the set during the walk shift the positions exactly as a fresh count
// from the first child would see them; the walk follows each change in constant time
// instead of counting from the first child at every step.
//
// The walk registers itself with its tree for its lifetime. The set must outlive it
// (ObjectTree::removeLater keeps a removed set until releaseRemoved()).
class ChildWalk {
 public:
  ChildWalk(ObjectTree& tree, const ObjectNode& set);
  ~ChildWalk();
  ChildWalk(const ChildWalk&) = delete;
  ChildWalk& operator=(const ChildWalk&) = delete;

  bool done() const { return position_ < 1; }
  // The child at the current position; none when the position is past the last child.
  ObjectNode* current() const { return current_; }
  // One position down.
  void next();

 private:
  friend class ObjectTree;
  void linked(const ObjectNode& node);
  void unlinking(const ObjectNode& node);

  ObjectTree& tree_;
  const ObjectNode& set_;
  int64_t position_;
  ObjectNode* current_;
};

// Result of resolving a script's name against the current directory.
struct ResolvedPath {
  std::string path;  // normalised, no trailing "/"
  int kind = 0;      // 0 leaf, 1 set, negative: error (see failure)
  Failure failure;
};

class ObjectTree {
 public:
  static constexpr size_t kDirectoryBytes = 256;

  // The tree's root is an unnamed node above the named top node (`W0`, `S0`, `M0`,
  // `SYSTEM`); paths start with the top node's name.
  ObjectTree(std::string_view topName, bool topIsSet, int64_t topOrderKey);
  // A tree without a named top node: paths start below the root (the task tree).
  ObjectTree();
  ~ObjectTree();
  ObjectTree(const ObjectTree&) = delete;
  ObjectTree& operator=(const ObjectTree&) = delete;

  ObjectNode& root() { return root_; }
  const ObjectNode& root() const { return root_; }
  ObjectNode& top() { return *top_; }

  // The tree's current directory (initially the top node's name).
  std::string currentDirectory;

  ResolvedPath resolve(std::string_view name, bool allowSpaces = false) const {
    return resolvePath(currentDirectory, name, allowSpaces);
  }
  static ResolvedPath resolvePath(std::string_view currentDirectory, std::string_view name,
                                  bool allowSpaces);

  // kind 0 finds a leaf through the hash index, kind 1 a set through the sibling list.
  ObjectNode* find(std::string_view fullPath, int kind) const;
  // Creates a node under an existing set; a missing intermediate set fails with
  // message 100230 naming it. No check for an existing node of the same name.
  ObjectNode* create(std::string_view fullPath, bool isSet, int64_t orderKey,
                     Failure* failure = nullptr);
  // Creates a child of `parent` by its bare name (which may be empty).
  ObjectNode& createUnder(ObjectNode& parent, std::string_view name, bool isSet, int64_t orderKey);
  void reorder(ObjectNode& node, int64_t orderKey);
  void swap(ObjectNode& a, ObjectNode& b);
  // Gives each node the other's name, keeping each set's name index in step.
  void exchangeNames(ObjectNode& a, ObjectNode& b);
  // The k-th child from the bottom, 1-based; none when k is out of range. Counts
  // from the nearer end; a walk over every position uses ChildWalk.
  static ObjectNode* kthChild(const ObjectNode& set, int64_t k);
  // Removes the node and (for a set) everything under it, children first. The
  // subscribers hear of it before anything is unlinked.
  void remove(ObjectNode& node);
  // Unlinks the node at once but frees it (and its records) only at releaseRemoved():
  // for callers that remove nodes while a walk over the tree still holds them. The
  // subscribers hear of it now, as the node leaves the tree.
  void removeLater(ObjectNode& node);
  void releaseRemoved();

  // Shares `from`'s record with `to` (the old record of `to` is released).
  static void shareRecord(ObjectNode& to, ObjectNode& from);
  static void setRecord(ObjectNode& node, std::unique_ptr<NodeRecord> record);

  // The one list of removal observers: each is called with the top of a subtree that
  // is about to leave the tree, while the whole subtree is still intact, and drops
  // every reference it keeps to nodes in it. Returns a token for unsubscribe.
  using RemovalObserver = std::function<void(ObjectNode& subtreeTop)>;
  size_t subscribe(RemovalObserver observer);
  void unsubscribe(size_t token);

  // Visits every node below the root, parents before children, bottom to top.
  template <class F>
  void forEach(F&& visit) {
    visitBelow(root_, visit);
  }

 private:
  template <class F>
  static void visitBelow(ObjectNode& set, F& visit) {
    for (ObjectNode* c = set.firstChild; c; c = c->next) {
      visit(*c);
      visitBelow(*c, visit);
    }
  }
  friend class ChildWalk;
  void link(ObjectNode& parent, ObjectNode& node);
  void unlink(ObjectNode& node);
  static void releaseRecord(ObjectNode& node);
  static ObjectNode* findSetChild(const ObjectNode& set, std::string_view name);
  void destroy(ObjectNode& node);

  void detach(ObjectNode& node);
  void notifyRemoval(ObjectNode& node);

  struct Subscription {
    size_t token;
    RemovalObserver observer;
  };
  std::vector<Subscription> observers_;
  size_t nextToken_ = 1;
  ObjectNode root_;
  ObjectNode* top_ = nullptr;
  std::vector<ObjectNode*> removed_;
  uint64_t placements_ = 0;
  std::vector<ChildWalk*> walks_;  // the walks in progress, innermost last
};

// Visits the node and everything under it, parents before children.
template <class F>
void forEachInSubtree(ObjectNode& top, F&& visit) {
  visit(top);
  for (ObjectNode* c = top.firstChild; c; c = c->next) forEachInSubtree(*c, visit);
}

// True when `node` is `top` or lies under it.
bool isInSubtree(const ObjectNode* node, const ObjectNode& top);

// Splits a path at "/" without taking a trail byte of a double-byte character for "/".
std::vector<std::string_view> splitObjectPath(std::string_view path);

}  // namespace vx
