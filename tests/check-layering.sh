#!/usr/bin/env bash
# Checks the include graph of a source tree against the allowed folder dependencies
# in layering-rules.txt (beside this script, or given as the second argument):
#   - a file under src/<folder>/ includes only its own folder and the folders listed
#     for it; files in a <subsystem>/commands/ folder form the "commands" layer, and an
#     include of "<subsystem>/commands/..." counts as an include of that layer;
#   - only app/ and the commands layer include app/Engine.h;
#   - tools/vxtool ("vxtool") never includes app/;
#   - only src/platform/ includes SDL or operating-system headers.
# Prints every violation and exits 1 when there is any.
set -u
root=${1:?usage: check-layering.sh SOURCE_ROOT [RULES_FILE]}
rules=${2:-$(dirname "$0")/layering-rules.txt}
[ -f "$rules" ] || { echo "no rules file $rules"; exit 2; }
failed=0

# ---- operating-system headers stay in the platform layer ----
pattern='#\s*include\s*[<"](SDL|SDL2/|unistd\.h|sys/|fcntl\.h|dlfcn\.h|spawn\.h|pthread\.h|windows\.h|X11/)'
hits=$(grep -rnE "$pattern" "$root/src" "$root/tools" --include='*.h' --include='*.cpp' --include='*.inl' |
       grep -v "^$root/src/platform/")
if [ -n "$hits" ]; then
  echo "operating-system headers outside src/platform/:"
  echo "$hits"
  failed=1
fi

# ---- the folder table ----
folders=$(find "$root/src" -mindepth 1 -maxdepth 1 -type d -printf '%f ')
(cd "$root" && grep -rHE '^\s*#\s*include\s*"' src tools/vxtool --include='*.h' --include='*.cpp' --include='*.inl') |
awk -v rules="$rules" -v folders="$folders" '
  BEGIN {
    n = split(folders, f, " ")
    for (i = 1; i <= n; ++i) isFolder[f[i]] = 1
    while ((getline line < rules) > 0) {
      sub(/#.*/, "", line)
      if (line !~ /:/) continue
      key = line; sub(/:.*/, "", key); gsub(/ /, "", key)
      value = line; sub(/^[^:]*:/, "", value)
      if (key == "pending") {
        split(value, p, " ")
        pending[p[1] " " p[2]] = 1
      } else {
        known[key] = 1
        m = split(value, v, " ")
        for (i = 1; i <= m; ++i) allowed[key, v[i]] = 1
      }
    }
    bad = 0
  }
  function layerOf(path,   parts) {
    if (path ~ /^src\/[^\/]+\/commands\//) return "commands"
    if (path ~ /^src\/[^\/]+\//) { split(path, parts, "/"); return parts[2] }
    if (path ~ /^tools\/vxtool\//) return "vxtool"
    return ""
  }
  function complain(text) { print text; bad = 1 }
  {
    file = $0; sub(/:.*/, "", file)
    header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
    layer = layerOf(file)
    if (layer == "" || index(header, "/") == 0) next
    if (header ~ /\/commands\//) target = "commands"
    else { target = header; sub(/\/.*/, "", target) }
    # Only folders of src/ are layers; other quoted includes (vxtool/...) are local.
    if (target != "commands" && !(target in isFolder)) next
    if (!(layer in known)) {
      if (!(layer in reportedUnknown)) complain("the folder \"" layer "\" has no line in the rules")
      reportedUnknown[layer] = 1
      next
    }
    if ((file " " header) in pending) { used[file " " header] = 1; next }
    if (header == "app/Engine.h" && layer != "app" && layer != "commands") {
      complain(file " includes app/Engine.h: only app/ and */commands/ may"); next
    }
    if (layer == "vxtool" && target == "app") {
      complain(file " includes " header ": vxtool never uses app/"); next
    }
    if (target == layer || (layer, "*") in allowed || (layer, target) in allowed) next
    complain(file " includes " header ": " layer " may not depend on " target)
  }
  END {
    for (k in pending)
      if (!(k in used)) complain("pending exception no longer needed (remove it): " k)
    exit bad
  }
' || failed=1

exit $failed
