#!/usr/bin/env bash
# Fails when code outside src/platform/ includes SDL or operating-system headers.
set -u
root=$1
pattern='#\s*include\s*[<"](SDL|SDL2/|unistd\.h|sys/|fcntl\.h|dlfcn\.h|spawn\.h|pthread\.h|windows\.h|X11/)'
hits=$(grep -rnE "$pattern" "$root/src" "$root/tools" --include='*.h' --include='*.cpp' | grep -v "^$root/src/platform/")
if [ -n "$hits" ]; then
  echo "operating-system headers outside src/platform/:"
  echo "$hits"
  exit 1
fi
