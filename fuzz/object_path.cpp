// Object-tree paths from arbitrary bytes: resolving against a current directory,
// creating, finding, reordering and removing must never crash or leave the hash
// index inconsistent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "objects/ObjectTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  vx::ObjectTree tree("W0", true, 1);
  size_t start = 0;
  int64_t key = 0;
  // Each line is one name; the first byte of the line picks set or leaf.
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const vx::ResolvedPath path = tree.resolve(line.substr(1), (line[0] & 1) != 0);
    if (path.kind < 0) continue;
    vx::ObjectNode* node = tree.find(path.path, path.kind);
    if (!node) node = tree.create(path.path, path.kind == 1, key++ % 7);
    if (node && (line[0] & 2)) tree.reorder(*node, -key);
    if (node && (line[0] & 4) && node != &tree.top()) tree.remove(*node);
    if (line[0] & 8) tree.currentDirectory = path.path;
  }
  return 0;
}
