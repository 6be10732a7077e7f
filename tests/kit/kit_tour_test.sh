#!/usr/bin/env bash
# The kit's sample story played headless from the outside, as an author's game is: the
# kit copied beside the story, compiled with vxtool, played with the sample's inputs.
# Checked from the lines the kit writes to the debug log: both routes play to their
# ends; a game saved in the middle of a scene, quit and loaded again resumes at the
# same line; so it does after a line was inserted before the save point; a save whose
# scene was removed is refused with a box; English text with the game argument "en".
set -u
player=$1
tool=$2
source_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
sample=$source_dir/games/kit/sample

stage() {  # the sample, with the kit beside it as kit/
  rm -rf "$work/src"
  mkdir -p "$work/src/kit"
  cp -r "$sample/." "$work/src/"
  cp -r "$source_dir/games/kit/image" "$source_dir"/games/kit/*.vxs "$work/src/kit/"
}
compile() {  # compiles into $work/game, keeping its save folder
  "$tool" compile "$work/src" -o "$work/game" >"$work/compile.log" 2>&1 ||
    { cat "$work/compile.log"; exit 1; }
}
play() {  # play INPUT FRAMES [ARGS]: one run; the kit's lines of the debug log in $work/lines
  rm -f "$work/game/debuglog.txt"
  local input=$1 frames=$2
  shift 2
  "$player" --headless --game "$work/game" --input "$input" --frames "$frames" "$@" \
    >"$work/play.log" 2>&1 || { echo "player failed:"; cat "$work/play.log"; }
  iconv -f CP932 -t UTF-8 "$work/game/debuglog.txt" 2>/dev/null | tr -d '\r' |
    grep "^\[kit\]" >"$work/lines"
}
expect_lines() {  # expect_lines WHAT LINE...: the lines, in order, at the start of $work/lines
  local what=$1
  shift
  local expected
  expected=$(printf '%s\n' "$@")
  [ "$(head -n $# "$work/lines")" = "$expected" ] ||
    { fail "$what"; echo "expected:"; echo "$expected"; echo "got:"; head -n $# "$work/lines"; }
}

stage
compile

# Both routes, with a save in route A at its second line.
play "$sample/tour.input" 440
expect_lines "the tour" \
  "[kit] opening 1: 最終列車が出たあとの駅。" \
  "[kit] opening 2: あなたも乗り遅れたの？" \
  "[kit] opening 3: 次の列車は朝まで来ないわ。" \
  "[kit] choice 1" \
  "[kit] wait_route 1: ありがとう。ひとりだと心細くて。" \
  "[kit] wait_route 2: ふたりはベンチに座った。" \
  "[kit] wait_route 3: ほら、夜が明ける。" \
  "[kit] wait_route 4: おわり ― 待つ道" \
  "[kit] opening 1: 最終列車が出たあとの駅。" \
  "[kit] opening 2: あなたも乗り遅れたの？" \
  "[kit] opening 3: 次の列車は朝まで来ないわ。" \
  "[kit] choice 2" \
  "[kit] walk_route 1: 線路沿いの道は長かった。" \
  "[kit] walk_route 2: 振り返ると、駅の灯りが小さく見えた。" \
  "[kit] walk_route 3: おわり ― 歩く道"
[ -f "$work/game/save/kit1.sd" ] || fail "no save file kit1.sd"

# A new run loads place 1: the same line, then the rest of the route.
play "$sample/load.input" 120
expect_lines "load resumes at the saved line" \
  "[kit] wait_route 2: ふたりはベンチに座った。" \
  "[kit] wait_route 3: ほら、夜が明ける。" \
  "[kit] wait_route 4: おわり ― 待つ道"

# A line inserted before the save point: the saved line is found by its text.
sed -i 's/^  trust += 1$/  trust += 1\n  call say("", "遠くで踏切が鳴った。|A crossing bell rang far away.")/' \
  "$work/src/story.vxs"
grep -q "踏切" "$work/src/story.vxs" || fail "the test could not insert its line"
compile
play "$sample/load.input" 120
expect_lines "load after an inserted line" \
  "[kit] wait_route 3: ふたりはベンチに座った。" \
  "[kit] wait_route 4: ほら、夜が明ける。"

# The same in English: lines are found as written, in both languages.
play "$sample/load.input" 120 en
expect_lines "load in English" \
  "[kit] wait_route 3: They sat down on the bench."

# The saved scene removed: a box says so and nothing resumes.
sed -i 's/wait_route/waiting_route/g' "$work/src/story.vxs"
compile
play "$sample/load.input" 60
grep -q "場面「wait_route」はもうありません。" "$work/play.log" ||
  { fail "no box for a removed scene"; cat "$work/play.log"; }
[ ! -s "$work/lines" ] || { fail "a removed scene still resumed"; cat "$work/lines"; }

[ $failures -eq 0 ] && echo "kit tour: all checks passed"
exit $((failures > 0))
