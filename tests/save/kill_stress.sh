#!/usr/bin/env bash
# The long kill test: 1,000 kills of a player that saves in a loop (the test suite
# runs 100). Usage: tests/save/kill_stress.sh [build-dir] [kills]
set -euo pipefail
build=${1:-$(dirname "$0")/../../build}
export VX_KILL_COUNT=${2:-1000}
exec "$build/tests/vxtests" --gtest_filter='SaveKill.*'
