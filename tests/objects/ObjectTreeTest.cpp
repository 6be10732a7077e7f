// The named object tree: path rules, lookup through the hash index and the sibling
// list, order keys, sharing of records and removal.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "objects/NodeLookup.h"
#include "objects/ObjectTree.h"

namespace vx {
namespace {

struct PathCase {
  const char* current;
  const char* name;
  bool allowSpaces;
  const char* path;
  int kind;
};

constexpr PathCase kPathCases[] = {
    {"W0", "bg", false, "W0/bg", 0},            // plain name: current + "/" + name
    {"", "bg", false, "bg", 0},                 // no current directory
    {"W0/ui", ":/W0/a/b", false, "W0/a/b", 0},  // ":/" is absolute
    {"W0/ui", ":W0/x/", false, "W0/x", 1},      // ":" + name is absolute too; "/" = set
    {"W0", "x/../y", false, "W0/y", 0},         // ".." removes the last component
    {"W0/ui", "../bg", false, "W0/bg", 0},
    {"W0", "./a", false, "W0/a", 0},            // "." is dropped
    {"W0", "/a", false, "W0/a", 0},             // a leading "/" is dropped
    {"W0", "a//b///c", false, "W0/a/b/c", 0},   // runs of "/" stay one
    {"W0", ".hidden", false, "W0/.hidden", 0},  // other dot names are copied
    {"W0", "set/", false, "W0/set", 1},
    {"W0", "a b", true, "W0/a b", 0},                 // spaces when the caller allows them
    {"W0", "\x83\x5C/x", false, "W0/\x83\x5C/x", 0},  // double-byte name kept whole
    {"W0", "../..", false, "..", 0},                  // a trailing ".." is copied as it is
};

TEST(ObjectPath, ResolutionRules) {
  for (const auto& c : kPathCases) {
    const ResolvedPath r = ObjectTree::resolvePath(c.current, c.name, c.allowSpaces);
    EXPECT_EQ(r.path, c.path) << "'" << c.current << "' + '" << c.name << "'";
    EXPECT_EQ(r.kind, c.kind) << "'" << c.current << "' + '" << c.name << "'";
  }
}

TEST(ObjectPath, SpaceInAComponentIsRefusedWith100242) {
  for (const char* name : {"a b", "x/a b/", ":/W0/a b"}) {
    const ResolvedPath r = ObjectTree::resolvePath("W0", name, false);
    EXPECT_LT(r.kind, 0) << name;
    EXPECT_EQ(r.failure.message, 100242) << name;
  }
}

std::vector<std::string> childNames(const ObjectNode& set) {
  std::vector<std::string> names;
  for (const ObjectNode* c = set.firstChild; c; c = c->next) names.push_back(c->name);
  return names;
}

TEST(ObjectTree, CreateAndFindLeavesAndSets) {
  ObjectTree tree("W0", true, 1);
  ASSERT_NE(tree.create("W0/ui", true, 5), nullptr);
  ObjectNode* leaf = tree.create("W0/ui/button", false, 0);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(tree.find("W0/ui/button", 0), leaf);
  EXPECT_EQ(tree.find("W0/ui/button", 1), nullptr);  // not a set
  EXPECT_EQ(tree.find("W0/ui", 1)->name, "ui");
  EXPECT_EQ(tree.find("W0/ui", 0), nullptr);  // not a leaf
  EXPECT_EQ(tree.find("W0/nothing/button", 0), nullptr);
  EXPECT_EQ(tree.find("W0", 1), &tree.top());
}

TEST(ObjectTree, MissingIntermediateSetIsReportedWith100230) {
  ObjectTree tree("W0", true, 1);
  Failure failure;
  EXPECT_EQ(tree.create("W0/menu/item", false, 0, &failure), nullptr);
  EXPECT_EQ(failure.message, 100230);
  ASSERT_EQ(failure.args.size(), 1u);
  EXPECT_EQ(std::get<std::string>(failure.args[0]), "menu");
}

TEST(ObjectTree, EqualKeysKeepCreationOrderAndReorderMovesBeforeGreaterKeys) {
  ObjectTree tree("W0", true, 1);
  for (const char* name : {"a", "b", "c"}) tree.create(std::string("W0/") + name, false, 10);
  ObjectNode* low = tree.create("W0/low", false, -5);
  tree.create("W0/high", false, 20);
  EXPECT_EQ(childNames(tree.top()), (std::vector<std::string>{"low", "a", "b", "c", "high"}));
  tree.reorder(*low, 10);  // goes after the others with key 10
  EXPECT_EQ(childNames(tree.top()), (std::vector<std::string>{"a", "b", "c", "low", "high"}));
  tree.swap(*tree.find("W0/a", 0), *tree.find("W0/high", 0));
  EXPECT_EQ(childNames(tree.top()), (std::vector<std::string>{"b", "c", "low", "high", "a"}));
  EXPECT_EQ(ObjectTree::kthChild(tree.top(), 1)->name, "b");
  EXPECT_EQ(ObjectTree::kthChild(tree.top(), 5)->name, "a");
  EXPECT_EQ(ObjectTree::kthChild(tree.top(), 6), nullptr);
  EXPECT_EQ(ObjectTree::kthChild(tree.top(), 0), nullptr);
}

// A walk by position must hold, at every step, the child that a fresh count from the
// first child finds at that position, whatever was created, re-keyed or removed under
// the set meanwhile (few distinct keys, so equal keys are common).
TEST(ChildWalk, FollowsPositionsThroughChangesMadeDuringTheWalk) {
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    ObjectTree tree("W0", true, 1);
    ObjectNode& set = tree.top();
    int made = 0;
    auto make = [&] {
      tree.create("W0/n" + std::to_string(made++), false, static_cast<int64_t>(rng() % 4));
    };
    auto anyChild = [&] {
      return ObjectTree::kthChild(set, 1 + static_cast<int64_t>(rng() % set.childCount));
    };
    for (int i = 0; i < 6; ++i) make();
    int64_t k = set.childCount;
    for (ChildWalk walk(tree, set); !walk.done(); walk.next(), --k) {
      ASSERT_EQ(walk.current(), ObjectTree::kthChild(set, k))
          << "round " << round << ", position " << k;
      for (int change = static_cast<int>(rng() % 3); change > 0; --change) {
        const unsigned what = rng() % 3;
        if (what == 0)
          make();
        else if (set.childCount == 0)
          continue;
        else if (what == 1)
          tree.removeLater(*anyChild());
        else
          tree.reorder(*anyChild(), static_cast<int64_t>(rng() % 4));
      }
      ASSERT_EQ(walk.current(), ObjectTree::kthChild(set, k))
          << "round " << round << ", position " << k;
    }
    EXPECT_EQ(k, 0);
    tree.releaseRemoved();
  }
}

void expectIndexConsistent(const ObjectNode& set) {
  const NodeHashIndex& index = *set.index;
  ASSERT_EQ(index.words.size(), set.childCount);
  uint32_t position = 0;
  for (size_t run = 0; run < 256; ++run) {
    if (index.count[run]) {
      EXPECT_EQ(index.start[run], position);
    }
    for (uint32_t i = 0; i < index.count[run]; ++i) EXPECT_EQ(index.words[position + i] >> 24, run);
    position += index.count[run];
  }
  EXPECT_EQ(position, index.words.size());
  for (size_t i = 1; i < index.words.size(); ++i) EXPECT_LE(index.words[i - 1], index.words[i]);
}

TEST(ObjectTree, HashIndexFindsManySiblingsAndStaysSortedThroughRemovals) {
  ObjectTree tree("W0", true, 1);
  for (int i = 0; i < 3000; ++i) tree.create("W0/n" + std::to_string(i), false, i);
  expectIndexConsistent(tree.top());
  for (int i = 0; i < 3000; i += 3) tree.remove(*tree.find("W0/n" + std::to_string(i), 0));
  expectIndexConsistent(tree.top());
  for (int i = 0; i < 3000; ++i)
    EXPECT_EQ(tree.find("W0/n" + std::to_string(i), 0) != nullptr, i % 3 != 0) << i;
}

struct CountedRecord : NodeRecord {
  explicit CountedRecord(int* freed) : freed(freed) {}
  ~CountedRecord() override { ++*freed; }
  int* freed;
};

TEST(ObjectTree, SharedRecordLivesUntilItsLastNodeGoes) {
  int freed = 0;
  ObjectTree tree("W0", true, 1);
  ObjectNode* a = tree.create("W0/a", false, 0);
  ObjectNode* b = tree.create("W0/b", false, 0);
  ObjectTree::setRecord(*a, std::make_unique<CountedRecord>(&freed));
  ObjectTree::shareRecord(*b, *a);
  EXPECT_EQ(a->record->referenceCount, 2);
  tree.remove(*a);
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(b->record->referenceCount, 1);
  tree.remove(*b);
  EXPECT_EQ(freed, 1);
}

TEST(ObjectTree, RemovingASetRemovesAndFreesEverythingBelowIt) {
  int freed = 0;
  ObjectTree tree("W0", true, 1);
  tree.create("W0/s", true, 0);
  for (const char* path : {"W0/s/x", "W0/s/t/y"}) {
    if (std::string_view(path) == "W0/s/t/y") tree.create("W0/s/t", true, 0);
    ObjectTree::setRecord(*tree.create(path, false, 0), std::make_unique<CountedRecord>(&freed));
  }
  tree.remove(*tree.find("W0/s", 1));
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(tree.top().childCount, 0u);
  EXPECT_EQ(tree.find("W0/s/x", 0), nullptr);
  EXPECT_EQ(tree.find("W0/s/t", 1), nullptr);
}

// A walk that removes nodes it still holds (a task ending itself) must find the node
// unlinked at once but its record alive until the walk ends.
TEST(ObjectTree, RemoveLaterUnlinksAtOnceAndFreesOnRelease) {
  int freed = 0;
  ObjectTree tree;
  ObjectNode& set = tree.createUnder(tree.root(), "", true, 100);
  ObjectNode& task = tree.createUnder(tree.root(), "SYSTEM", false, 100);
  ObjectNode* child = tree.create("x", false, 5);
  ASSERT_NE(child, nullptr);
  ObjectTree::setRecord(*child, std::make_unique<CountedRecord>(&freed));
  EXPECT_EQ(ObjectTree::kthChild(tree.root(), 2), &set);  // equal keys keep creation order
  EXPECT_EQ(ObjectTree::kthChild(tree.root(), 3), &task);
  EXPECT_EQ(tree.find("SYSTEM", 0), &task);

  tree.removeLater(*child);
  EXPECT_EQ(tree.find("x", 0), nullptr);
  EXPECT_EQ(tree.root().childCount, 2u);
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(child->record->referenceCount, 1);  // still readable by the walker
  tree.releaseRemoved();
  EXPECT_EQ(freed, 1);
}

// The observers hear of a removal once, with the subtree's top, while everything under
// it is still linked; a removal later is announced when the node leaves the tree.
TEST(ObjectTree, RemovalObserversSeeTheWholeSubtreeBeforeItGoes) {
  ObjectTree tree("W0", true, 1);
  ObjectNode* ui = tree.create("W0/ui", true, 1);
  ObjectNode* button = tree.create("W0/ui/button", false, 1);
  ObjectNode* other = tree.create("W0/other", false, 2);
  // A node of the subtree being announced and one that stays: both are alive while
  // the observer runs, so it may follow their parent links.
  ObjectNode* inside = button;
  std::vector<std::string> heard;
  const size_t token = tree.subscribe([&](ObjectNode& top) {
    std::string names;
    forEachInSubtree(top, [&](ObjectNode& n) { names += n.name + (n.parent ? "" : "!"); });
    heard.push_back(names);
    EXPECT_TRUE(isInSubtree(inside, top));
    EXPECT_FALSE(isInSubtree(other, top));
  });
  tree.remove(*ui);
  EXPECT_EQ(heard, std::vector<std::string>{"uibutton"});

  // `button` went with ui: the next removal is checked against a node of its own.
  ObjectNode* later = tree.create("W0/later", true, 3);
  inside = tree.create("W0/later/leaf", false, 1);
  tree.removeLater(*later);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], "laterleaf");
  tree.releaseRemoved();
  EXPECT_EQ(heard.size(), 2u);  // freeing is not a second removal

  tree.unsubscribe(token);
  tree.remove(*other);
  EXPECT_EQ(heard.size(), 2u);
}

// A name as a command gives it: resolved against the current directory, then found by
// its kind; a path that cannot be resolved is the resolver's failure.
TEST(NodeLookup, ResolvesAgainstTheCurrentDirectoryThenFinds) {
  ObjectTree tree("S0", true, 1);
  ObjectNode* group = tree.create("S0/bgm", true, 1);
  ObjectNode* track = tree.create("S0/bgm/track", false, 1);
  tree.currentDirectory = "S0/bgm";
  struct Case {
    const char* name;
    std::string path;
    bool isSet;
    ObjectNode* node;
  };
  const Case cases[] = {
      {"track", "S0/bgm/track", false, track},        {":/S0/bgm/", "S0/bgm", true, group},
      {":/S0/bgm", "S0/bgm", false, nullptr},         {"missing", "S0/bgm/missing", false, nullptr},
      {"../bgm/track", "S0/bgm/track", false, track},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<NodeLookup> found = lookUpNode(tree, c.name);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found->path, c.path);
    EXPECT_EQ(found->isSet, c.isSet);
    EXPECT_EQ(found->node, c.node);
  }
  const Result<NodeLookup> refused = lookUpNode(tree, "a b");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.failure().message, 100242);
}

}  // namespace
}  // namespace vx
