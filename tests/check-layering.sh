#!/usr/bin/env bash
# Checks the include graph of a source tree against the folder table in
# layering-rules.txt (beside this script, or given as the second argument).
#
# Every include line of src/, tools/, tests/, bench/ and fuzz/ is resolved to a file of
# the tree the way the compiler finds it, whatever its spelling: "quoted" names first
# beside the including file (so "../app/Engine.h" counts), then in the include roots
# (src/ and tools/, plus tests/ for the tests); <angled> names in the include roots
# only. A name that resolves to no file of the tree is a system header. Then:
#   - an include from one layer into another needs that pair in the table, and every
#     pair of the table must still be used: the table is the measured graph;
#   - only the layers named by "engine-users" include app/Engine.h (they build or drive
#     an Engine; everything else takes narrow interfaces);
#   - only the layers named by "system-users" include SDL or operating-system headers;
#   - an include may not leave the tree.
# Layers: src/<folder>/commands/ of every folder is the one layer "commands" (the
# script command handlers); any other src/<folder> is the layer <folder>;
# tools/<tool> is <tool> ("vxtool", "demosounds"); tests/<folder> and bench/<folder>
# are "tests/<folder>" and "bench/<folder>"; fuzz/ is "fuzz".
# Prints every violation and exits 1 when there is any.
# With --graph first, prints the measured graph instead, in the table's own form
# (the pending exceptions counted in): what the folder lines of the rules must say.
set -u
graph=0
if [ "${1:-}" = --graph ]; then graph=1; shift; fi
root=${1:?usage: check-layering.sh [--graph] SOURCE_ROOT [RULES_FILE]}
rules=${2:-$(dirname "$0")/layering-rules.txt}
[ -f "$rules" ] || { echo "no rules file $rules"; exit 2; }
rules=$(cd "$(dirname "$rules")" && pwd)/$(basename "$rules")
cd "$root" || exit 2

tops=()
for top in src tools tests bench fuzz; do [ -d "$top" ] && tops+=("$top"); done
sources=(--include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl')

fileList=$(mktemp)
trap 'rm -f "$fileList"' EXIT
find "${tops[@]}" -type f >"$fileList"

grep -rHnE '^[[:space:]]*#[[:space:]]*include' "${sources[@]}" "${tops[@]}" |
awk -v rules="$rules" -v fileList="$fileList" -v graph=$graph '
  BEGIN {
    while ((getline path < fileList) > 0) inTree[path] = 1
    while ((getline line < rules) > 0) {
      sub(/#.*/, "", line)
      if (line !~ /:/) continue
      key = line; sub(/:.*/, "", key); gsub(/[ \t]/, "", key)
      value = line; sub(/^[^:]*:/, "", value)
      m = split(value, v, " ")
      if (key == "pending") {
        pending[v[1] " " v[2]] = 1
      } else if (key == "engine-users") {
        for (i = 1; i <= m; ++i) engineUser[v[i]] = 1
      } else if (key == "system-users") {
        for (i = 1; i <= m; ++i) systemUser[v[i]] = 1
      } else {
        known[key] = 1
        for (i = 1; i <= m; ++i) { allowed[key, v[i]] = 1; allowance[key " " v[i]] = 1 }
      }
    }
    osHeaders = "^(SDL|SDL2/|unistd\\.h|sys/|fcntl\\.h|dlfcn\\.h|spawn\\.h|pthread\\.h|" \
                "poll\\.h|signal\\.h|dirent\\.h|pwd\\.h|grp\\.h|termios\\.h|sched\\.h|" \
                "semaphore\\.h|linux/|asm/|netinet/|arpa/|windows\\.h|X11/|imgui_impl_)"
    bad = 0
  }
  function complain(text) { print text; bad = 1 }
  # The path with "." and ".." folded away; "" when it climbs out of the tree.
  function normalize(path,   n, parts, out, k, i, r) {
    n = split(path, parts, "/")
    k = 0
    for (i = 1; i <= n; ++i) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") { if (k == 0) return ""; --k; continue }
      out[++k] = parts[i]
    }
    r = out[1]
    for (i = 2; i <= k; ++i) r = r "/" out[i]
    return r
  }
  function dirOf(path) { sub(/\/[^\/]*$/, "", path); return path }
  function layerOf(path,   parts, n) {
    n = split(path, parts, "/")
    if (parts[1] == "src") return (n > 3 && parts[3] == "commands") ? "commands" : parts[2]
    if (parts[1] == "tools") return parts[2]
    if (parts[1] == "tests" || parts[1] == "bench") return (n > 2) ? parts[1] "/" parts[2] : parts[1]
    return parts[1]
  }
  # The file of the tree an include names, "" for a system header, "-" when the
  # name climbs out of the tree.
  function resolve(file, quote, name,   candidate) {
    if (quote == "\"") {
      candidate = normalize(dirOf(file) "/" name)
      if (candidate == "") return "-"
      if (candidate in inTree) return candidate
    }
    candidate = normalize("src/" name);   if (candidate in inTree) return candidate
    candidate = normalize("tools/" name); if (candidate in inTree) return candidate
    if (file ~ /^tests\//) { candidate = normalize("tests/" name); if (candidate in inTree) return candidate }
    return ""
  }
  {
    file = $0; sub(/:.*/, "", file)
    text = $0; sub(/^[^:]*:[^:]*:/, "", text)
    if (text !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) next   # an include through a macro
    quote = text; sub(/^[ \t]*#[ \t]*include[ \t]*/, "", quote)
    name = substr(quote, 2); quote = substr(quote, 1, 1)
    if (quote == "<") sub(/>.*/, "", name); else sub(/".*/, "", name)
    layer = layerOf(file)
    target = resolve(file, quote, name)
    if (target == "-") { complain(file " includes " name ": the include leaves the tree"); next }
    if (target == "") {
      if (graph) { if (name ~ osHeaders) print "system-users: " layer; next }
      if (name ~ osHeaders && !(layer in systemUser) && !((file " " name) in pending))
        complain("operating-system headers outside the platform layer: " file " includes " name)
      usedPending[file " " name] = 1
      next
    }
    to = layerOf(target)
    if (graph) {
      if (to != layer) print layer ": " to
      if (target == "src/app/Engine.h") print "engine-users: " layer
      next
    }
    if (!(layer in known)) {
      if (!(layer in reportedUnknown)) complain("the layer \"" layer "\" has no line in the rules")
      reportedUnknown[layer] = 1
      next
    }
    if ((file " " target) in pending) {
      usedPending[file " " target] = 1
      if (to != layer) usedAllowance[layer " " to] = 1
      next
    }
    if (target == "src/app/Engine.h" && !(layer in engineUser)) {
      complain(file " includes app/Engine.h: only " engineUsers() " may"); next
    }
    if (layer == "vxtool" && to == "app") {
      complain(file " includes " name ": vxtool never uses app/"); next
    }
    if (to == layer) next
    if ((layer, to) in allowed) { usedAllowance[layer " " to] = 1; next }
    complain(file " includes " name ": " layer " may not depend on " to)
  }
  function engineUsers(   k, s) {
    s = ""
    for (k in engineUser) s = s (s == "" ? "" : ", ") k
    return s
  }
  END {
    if (graph) exit 0
    for (k in pending)
      if (!(k in usedPending)) complain("pending exception no longer needed (remove it): " k)
    for (k in allowance)
      if (!(k in usedAllowance)) {
        split(k, p, " ")
        complain("no include uses the allowance " p[1] " -> " p[2] " (remove it from the rules)")
      }
    exit bad
  }
' | if [ $graph = 1 ]; then
  # One line per layer, its targets sorted.
  sort -u | awk -F': ' '$1 != last { if (NR > 1) print line; line = $1 ":"; last = $1 }
                        { line = line " " $2 } END { if (NR) print line }'
else
  cat
fi
exit "${PIPESTATUS[1]}"
