/*
 * Implements the named object tree: resolving script names against a current directory, creating
 * and finding nodes, keeping siblings ordered, sharing records between nodes, and removing nodes
 * with observers told first. Each set keeps its children in a doubly linked list sorted by (order
 * key, placement). Beside that list sits a NodeHashIndex, whose hash words are sorted by value and
 * split into runs by their top byte, so a leaf is found by its hash while a set is found by
 * scanning the sibling list. The list changes only in link and unlink, and both tell each
 * registered ChildWalk on that set so the walk's position stays right. remove frees a node at
 * once, while removeLater detaches it now and frees it in releaseRemoved.
 */
#include "objects/ObjectTree.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "base/Hash.h"
#include "base/ShiftJis.h"
#include "messages/MessageNumbers.h"

namespace vx {

namespace {

// The set flag is OR-ed into bit 31, so a set and a leaf with the same name get different words.
uint32_t hashWordOf(std::string_view name, bool isSet) {
  return nodeNameHash(name) | (isSet ? ObjectNode::kSetBit : 0u);
}

}  // namespace

// ---- hash index ---------------------------------------------------------------

void NodeHashIndex::insert(uint32_t word, ObjectNode* node) {
  // The run is the word's top byte (0..255); words with the set bit fall in runs 128 and up.
  const uint32_t run = word >> 24;
  // After the equal words already there, so the run keeps creation order.
  const size_t at = std::upper_bound(words.begin(), words.end(), word) - words.begin();
  words.insert(words.begin() + at, word);
  nodes.insert(nodes.begin() + at, node);
  // The words are sorted, so the first word placed in an empty run marks where that run starts.
  if (count[run] == 0) start[run] = static_cast<uint32_t>(at);
  ++count[run];
  // One word went in before every later run, so each later start moves up by one: inserting into
  // run 3 while run 5 starts at 10 moves run 5 to 11.
  for (size_t r = run + 1; r < kRuns; ++r) ++start[r];
}

void NodeHashIndex::remove(ObjectNode* node) {
  // The scan uses the node's current hash word, so the word must be the one it was inserted with;
  // this is why exchangeNames removes a node before changing its name.
  const uint32_t run = node->hashWord >> 24;
  const uint32_t end = start[run] + count[run];
  for (uint32_t i = start[run]; i < end; ++i) {
    if (nodes[i] != node) continue;
    words.erase(words.begin() + i);
    nodes.erase(nodes.begin() + i);
    --count[run];
    for (size_t r = run + 1; r < kRuns; ++r) --start[r];
    return;
  }
}

ObjectNode* NodeHashIndex::findLeaf(uint32_t word, std::string_view name) const {
  const uint32_t run = word >> 24;
  const uint32_t end = start[run] + count[run];
  for (uint32_t i = start[run]; i < end; ++i)
    if (words[i] == word && nodes[i]->name == name) return nodes[i];
  return nullptr;
}

// ---- paths --------------------------------------------------------------------

std::vector<std::string_view> splitObjectPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t begin = 0;
  // The loop runs up to and including the size so that the last component is flushed; empty
  // components are dropped, so "/a//b/" gives a and b.
  for (size_t i = 0; i <= path.size();) {
    if (i == path.size() || path[i] == '/') {
      if (i > begin) parts.push_back(path.substr(begin, i - begin));
      begin = ++i;
    } else {
      // A lead byte takes its trail byte with it, because that trail byte may equal '/' in CP932;
      // a lead byte at the very end is taken alone.
      i += (sjis::isLeadByte(path[i]) && i + 1 < path.size()) ? 2 : 1;
    }
  }
  return parts;
}

ResolvedPath ObjectTree::resolvePath(std::string_view current, std::string_view name,
                                     bool allowSpaces) {
  std::string built;
  const bool plain = name.find_first_of(".:/") == std::string_view::npos;
  auto appendToCurrent = [&](std::string_view rest) {
    if (!current.empty()) {
      built.assign(current);
      built += '/';
    }
    built += rest;
  };
  if (plain) {
    appendToCurrent(name);
  } else if (name.size() >= 2 && name[0] == ':' && name[1] == '/') {
    built.assign(name.substr(2));
  } else if (name.size() >= 2 && name[0] == ':') {
    built.assign(name.substr(1));
  } else {
    // A leading "/" is dropped, but the rest still goes under the current directory: with current
    // "W0", "/a" gives "W0/a".
    appendToCurrent(!name.empty() && name[0] == '/' ? name.substr(1) : name);
  }

  // Normalise component by component. Every path is checked here, also the plain
  // ones, so a name with a space is refused however it is written.
  ResolvedPath result;
  std::string& out = result.path;
  size_t i = 0;
  while (i < built.size()) {
    if (built[i] == '/') {  // a run of separators stays one; leading ones go
      if (!out.empty() && out.back() != '/') out += '/';
      ++i;
      continue;
    }
    const size_t begin = i;
    bool space = false;
    while (i < built.size() && built[i] != '/') {
      if (built[i] == ' ') space = true;
      i += (sjis::isLeadByte(built[i]) && i + 1 < built.size()) ? 2 : 1;
    }
    const std::string_view component(built.data() + begin, i - begin);
    const bool slashFollows = i < built.size();
    // The failure names the whole built path, not only the component with the space.
    if (space && !allowSpaces) {
      result.kind = -1;
      result.failure.message = msg::kSpaceInPath;
      result.failure.args = {built};
      result.path.clear();
      return result;
    }
    // "." is dropped only when a "/" follows it; a final "." stays as a component, so "a/." keeps
    // it.
    if (slashFollows && component == ".") {
      ++i;
      continue;
    }
    // ".." cuts back to the previous "/": "W0/a/" becomes "W0/". At the start it leaves the path
    // empty, so it never climbs above the root.
    if (slashFollows && component == "..") {
      ++i;
      if (!out.empty() && out.back() == '/') out.pop_back();
      const size_t cut = out.rfind('/');
      out.resize(cut == std::string::npos ? 0 : cut + 1);
      continue;
    }
    out += component;
  }
  // A trailing "/" marks a set: "a/" gives "a" with kind 1, but a path that ends up empty keeps
  // kind 0.
  if (!out.empty() && out.back() == '/') {
    out.pop_back();
    result.kind = out.empty() ? 0 : 1;
  }
  return result;
}

// ---- tree ---------------------------------------------------------------------

ObjectTree::ObjectTree(std::string_view topName, bool topIsSet, int64_t topOrderKey)
    : currentDirectory(topName) {
  // The root is always a set, so findSetChild and create can work under it.
  root_.isSet = true;
  top_ = create(topName, topIsSet, topOrderKey);
}

ObjectTree::ObjectTree() {
  root_.isSet = true;
}

ObjectTree::~ObjectTree() {
  // Deferred nodes are freed first, then the remaining branches from the top child down.
  releaseRemoved();
  while (root_.lastChild) destroy(*root_.lastChild);
  // The root is a member and is not deleted; only its record is released.
  releaseRecord(root_);
}

ObjectNode* ObjectTree::findSetChild(const ObjectNode& set, std::string_view name) {
  const uint32_t word = hashWordOf(name, true);
  // Only set children can match, because a leaf's word lacks the set bit.
  for (ObjectNode* c = set.firstChild; c; c = c->next)
    if (c->hashWord == word && c->name == name) return c;
  return nullptr;
}

ObjectNode* ObjectTree::find(std::string_view fullPath, int kind) const {
  const auto parts = splitObjectPath(fullPath);
  if (parts.empty()) return nullptr;
  const ObjectNode* at = &root_;
  // Each part before the last must name a set; one that is missing means nothing is found.
  for (size_t p = 0; p + 1 < parts.size(); ++p) {
    at = findSetChild(*at, parts[p]);
    if (!at) return nullptr;
  }
  const std::string_view last = parts.back();
  if (kind == 1) return findSetChild(*at, last);
  // A set that never had a child has no index, so it can hold no leaf.
  if (!at->index) return nullptr;
  return at->index->findLeaf(hashWordOf(last, false), last);
}

ObjectNode* ObjectTree::create(std::string_view fullPath, bool isSet, int64_t orderKey,
                               Failure* failure) {
  const auto parts = splitObjectPath(fullPath);
  if (parts.empty()) return nullptr;
  ObjectNode* at = &root_;
  for (size_t p = 0; p + 1 < parts.size(); ++p) {
    ObjectNode* next = findSetChild(*at, parts[p]);
    if (!next) {
      if (failure) {
        failure->message = msg::kMissingSet;
        failure->args = {std::string(parts[p])};
      }
      return nullptr;
    }
    at = next;
  }
  return &createUnder(*at, parts.back(), isSet, orderKey);
}

ObjectNode& ObjectTree::createUnder(ObjectNode& parent, std::string_view name, bool isSet,
                                    int64_t orderKey) {
  // The tree owns the node from here until destroy deletes it.
  auto* node = new ObjectNode;
  node->name.assign(name);
  node->isSet = isSet;
  node->hashWord = hashWordOf(node->name, isSet);
  node->orderKey = orderKey;
  // The index is made when the first child arrives.
  if (!parent.index) parent.index = std::make_unique<NodeHashIndex>();
  parent.index->insert(node->hashWord, node);
  link(parent, *node);
  return *node;
}

void ObjectTree::link(ObjectNode& parent, ObjectNode& node) {
  node.parent = &parent;
  // The placement count only grows, so a node placed later stands above any earlier sibling with
  // an equal key.
  node.placement = ++placements_;
  // After the last sibling whose key is not greater (so before the first one with a
  // strictly greater key): equal keys keep the order in which they were placed. The
  // search starts at the top, where new nodes usually go.
  ObjectNode* after = parent.lastChild;
  while (after && after->orderKey > node.orderKey) after = after->previous;
  // The node is spliced after `after`; a null `after` puts it first.
  node.previous = after;
  node.next = after ? after->next : parent.firstChild;
  (node.next ? node.next->previous : parent.lastChild) = &node;
  (after ? after->next : parent.firstChild) = &node;
  ++parent.childCount;
  // Walks hear of the node after the count has gone up, which linked relies on when it compares
  // its position with childCount.
  for (ChildWalk* walk : walks_)
    if (&walk->set_ == &parent) walk->linked(node);
}

void ObjectTree::unlink(ObjectNode& node) {
  ObjectNode& parent = *node.parent;
  // Walks hear before the node leaves the list, while its neighbours and the count are still as
  // they were.
  for (ChildWalk* walk : walks_)
    if (&walk->set_ == &parent) walk->unlinking(node);
  (node.previous ? node.previous->next : parent.firstChild) = node.next;
  (node.next ? node.next->previous : parent.lastChild) = node.previous;
  node.previous = node.next = nullptr;
  --parent.childCount;
}

void ObjectTree::reorder(ObjectNode& node, int64_t orderKey) {
  if (!node.parent) return;
  ObjectNode& parent = *node.parent;
  // The node is linked again and gets a new placement, so among equal keys it moves to the top;
  // its name and index entry stay the same.
  unlink(node);
  node.orderKey = orderKey;
  link(parent, node);
}

void ObjectTree::swap(ObjectNode& a, ObjectNode& b) {
  const int64_t keyA = a.orderKey;
  // Each node is placed again, a first and then b, so with equal keys b ends above a.
  reorder(a, b.orderKey);
  reorder(b, keyA);
}

void ObjectTree::exchangeNames(ObjectNode& a, ObjectNode& b) {
  if (&a == &b) return;
  for (ObjectNode* n : {&a, &b})
    if (n->parent && n->parent->index) n->parent->index->remove(n);
  std::swap(a.name, b.name);
  for (ObjectNode* n : {&a, &b}) {
    n->hashWord = hashWordOf(n->name, n->isSet);
    if (n->parent && n->parent->index) n->parent->index->insert(n->hashWord, n);
  }
}

ObjectNode* ObjectTree::kthChild(const ObjectNode& set, int64_t k) {
  const int64_t count = set.childCount;
  if (k < 1 || k > count) return nullptr;
  ObjectNode* c;
  // The count starts from the nearer end: with 10 children, k=3 steps twice from the first and k=8
  // steps twice from the last.
  if (k <= count / 2) {
    c = set.firstChild;
    for (int64_t i = 1; i < k; ++i) c = c->next;
  } else {
    c = set.lastChild;
    for (int64_t i = count; i > k; --i) c = c->previous;
  }
  return c;
}

// ---- walks by position --------------------------------------------------------

namespace {

// Siblings stand in (order key, placement) order.
bool comesBefore(const ObjectNode& a, const ObjectNode& b) {
  return a.orderKey < b.orderKey || (a.orderKey == b.orderKey && a.placement < b.placement);
}

}  // namespace

ChildWalk::ChildWalk(ObjectTree& tree, const ObjectNode& set)
    : tree_(tree), set_(set), position_(set.childCount), current_(set.lastChild) {
  tree_.walks_.push_back(this);
}

ChildWalk::~ChildWalk() {
  auto& walks = tree_.walks_;
  walks.erase(std::find(walks.begin(), walks.end(), this));
}

void ChildWalk::next() {
  // When the walk is past the last child, it resumes only once the count-down reaches childCount
  // again.
  --position_;
  if (current_) {
    current_ = current_->previous;
  } else if (position_ >= 1 && position_ == set_.childCount) {
    // The position was past the last child; counting down has reached it again.
    current_ = set_.lastChild;
  }
}

// A child placed before the current one pushes it one position up: the position now
// holds its predecessor. A child placed past the count fills the position again.
void ChildWalk::linked(const ObjectNode& node) {
  if (current_) {
    // For example, with children A B C and the walk at position 2 on B, linking X with a key below
    // B gives A X B C, and position 2 now holds X, B's previous.
    if (comesBefore(node, *current_)) current_ = current_->previous;
  } else if (position_ >= 1 && position_ == set_.childCount) {
    current_ = set_.lastChild;
  }
}

// The current child or one before it leaving pulls the next one down into the
// position (none when the position is now past the last child).
void ChildWalk::unlinking(const ObjectNode& node) {
  // For example, with A B C and the walk at 2 on B, unlinking A leaves B C, so position 2 now
  // holds C, B's next; unlinking C leaves B in place.
  if (current_ && (&node == current_ || comesBefore(node, *current_))) current_ = current_->next;
}

void ObjectTree::releaseRecord(ObjectNode& node) {
  // The record is freed when its count falls to zero.
  if (node.record && --node.record->referenceCount <= 0) delete node.record;
  node.record = nullptr;
}

void ObjectTree::setRecord(ObjectNode& node, std::unique_ptr<NodeRecord> record) {
  releaseRecord(node);
  // The tree takes ownership; a new record's count starts at 1.
  node.record = record.release();
}

void ObjectTree::shareRecord(ObjectNode& to, ObjectNode& from) {
  // Sharing a record with itself would release it first and might free it, so that case returns
  // early.
  if (&to == &from || to.record == from.record) return;
  releaseRecord(to);
  to.record = from.record;
  // A null record is shared as null and has no count.
  if (to.record) ++to.record->referenceCount;
}

void ObjectTree::detach(ObjectNode& node) {
  if (!node.parent) return;
  // The node leaves the name index before the list, and a cleared parent marks it as out of the
  // tree.
  if (node.parent->index) node.parent->index->remove(&node);
  unlink(node);
  node.parent = nullptr;
}

void ObjectTree::destroy(ObjectNode& node) {
  while (node.lastChild) destroy(*node.lastChild);
  detach(node);
  releaseRecord(node);
  delete &node;
}

size_t ObjectTree::subscribe(RemovalObserver observer) {
  observers_.push_back({nextToken_, std::move(observer)});
  // Tokens start at 1 and are never reused.
  return nextToken_++;
}

void ObjectTree::unsubscribe(size_t token) {
  std::erase_if(observers_, [token](const Subscription& s) { return s.token == token; });
}

void ObjectTree::notifyRemoval(ObjectNode& node) {
  // Observers are called in the order they subscribed.
  for (const Subscription& s : observers_) s.observer(node);
}

bool isInSubtree(const ObjectNode* node, const ObjectNode& top) {
  for (; node; node = node->parent)
    if (node == &top) return true;
  return false;
}

void ObjectTree::remove(ObjectNode& node) {
  // The root is never removed.
  if (&node == &root_) return;
  notifyRemoval(node);
  // top_ is cleared when the top node itself goes.
  if (&node == top_) top_ = nullptr;
  destroy(node);
}

void ObjectTree::removeLater(ObjectNode& node) {
  // A node that is already detached is skipped, so it is never queued twice.
  if (&node == &root_ || !node.parent) return;
  notifyRemoval(node);
  if (&node == top_) top_ = nullptr;
  detach(node);
  removed_.push_back(&node);
}

void ObjectTree::releaseRemoved() {
  // Detached nodes keep their children; destroying them frees the whole branch.
  std::vector<ObjectNode*> removed;
  // The list is taken out first, so removed_ is empty while the branches are freed.
  removed.swap(removed_);
  for (ObjectNode* node : removed) destroy(*node);
}

}  // namespace vx
