#!/usr/bin/env bash
# Proves the layering check bites: on a scratch copy of the sources (which must pass),
# plants one wrong include at a time and expects the check to fail and name it.
set -u
root=${1:?usage: check-layering-planted.sh SOURCE_ROOT}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copyTree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/tools"
  cp -r "$root/src" "$scratch/tree/src"
  cp -r "$root/tools/vxtool" "$scratch/tree/tools/vxtool"
}

copyTree
if ! out=$("$here/check-layering.sh" "$scratch/tree" "$here/layering-rules.txt"); then
  echo "the unchanged copy fails the check:"
  echo "$out"
  exit 1
fi

# file to plant into | the include line | a word the check's complaint must contain
cases=(
  'src/resources/ResourceStore.cpp|#include "app/Engine.h"|app/Engine.h'
  'src/objects/ObjectTree.h|#include "graphics/Layer.h"|objects may not depend on graphics'
  'src/messages/MessageSink.h|#include "resources/ResourceStore.h"|messages may not depend on resources'
  'src/script/Evaluator.cpp|#include "graphics/commands/LayerCommands.h"|script may not depend on commands'
  'tools/vxtool/ToolCommands.cpp|#include "app/GameWindows.h"|vxtool never uses app/'
  'src/base/Hash.cpp|#include <SDL.h>|operating-system headers'
)
status=0
for c in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$c"
  copyTree
  printf '%s\n' "$line" >>"$scratch/tree/$file"
  if out=$("$here/check-layering.sh" "$scratch/tree" "$here/layering-rules.txt"); then
    echo "planted '$line' in $file: the check passed"
    status=1
  elif [[ "$out" != *"$expected"* ]]; then
    echo "planted '$line' in $file: the complaint does not mention '$expected':"
    echo "$out"
    status=1
  fi
done
exit $status
