#!/usr/bin/env bash
# Proves the layering check bites: on a scratch copy of the sources (which must pass),
# plants one wrong include (or one needless allowance) at a time and expects the check
# to fail and name it. Every spelling of an include is planted: quoted, angled and
# relative.
set -u
root=${1:?usage: check-layering-planted.sh SOURCE_ROOT}
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copyTree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  for top in src tools tests bench fuzz; do cp -r "$root/$top" "$scratch/tree/$top"; done
  cp "$here/layering-rules.txt" "$scratch/rules.txt"
}

copyTree
if ! out=$("$here/check-layering.sh" "$scratch/tree" "$scratch/rules.txt"); then
  echo "the unchanged copy fails the check:"
  echo "$out"
  exit 1
fi

# file to plant into (RULES: the rules) | the line | words the check's complaint must contain
cases=(
  'src/resources/ResourceStore.cpp|#include "app/Engine.h"|app/Engine.h'
  'src/resources/ResourceStore.cpp|#include <app/Engine.h>|app/Engine.h'
  'src/resources/ResourceStore.cpp|#include "../app/Engine.h"|app/Engine.h'
  'src/resources/ResourceStore.cpp|#include <graphics/Layer.h>|resources may not depend on graphics'
  'src/resources/ResourceStore.cpp|#include "../graphics/Layer.h"|resources may not depend on graphics'
  'src/resources/ResourceStore.cpp|#include "../../../elsewhere/app/Engine.h"|leaves the tree'
  'tests/objects/ObjectTreeTest.cpp|#include "app/Engine.h"|app/Engine.h'
  'tests/objects/ObjectTreeTest.cpp|#include "graphics/Layer.h"|tests/objects may not depend on graphics'
  'bench/graphics/ComposeBench.cpp|#include "../../src/app/Engine.h"|app/Engine.h'
  'fuzz/bmp_reader.cpp|#include <unistd.h>|operating-system headers'
  'RULES|objects: platform|no include uses the allowance objects -> platform'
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
  if [ "$file" = RULES ]; then
    printf '%s\n' "$line" >>"$scratch/rules.txt"
  else
    printf '%s\n' "$line" >>"$scratch/tree/$file"
  fi
  if out=$("$here/check-layering.sh" "$scratch/tree" "$scratch/rules.txt"); then
    echo "planted '$line' in $file: the check passed"
    status=1
  elif [[ "$out" != *"$expected"* ]]; then
    echo "planted '$line' in $file: the complaint does not mention '$expected':"
    echo "$out"
    status=1
  fi
done
exit $status
