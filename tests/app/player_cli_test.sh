#!/usr/bin/env bash
# The player's command line from the outside: exit statuses, the licence notice,
# the settings request, a headless run with a capture, and (under Xvfb) a window, with
# the frames on the main thread and on a thread of their own.
set -u
player=$1
tool=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/run
mkdir -p "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The smallest game, compiled with vxtool: a start label that waits forever.
mkdir -p "$work/src"
cat >"$work/src/game.cfg" <<'CFG'
title = cli test
title_code = CLITEST
width = 320
height = 240
CFG
cat >"$work/src/main.vxs" <<'VXS'
*SYSTEM_START
  WAIT 1
  goto SYSTEM_START
VXS
"$tool" compile "$work/src" -o "$work" >"$work/compile.log" 2>&1 || { cat "$work/compile.log"; exit 1; }

# /info: the licence notice with its caption, exit 0, no window.
out=$("$player" --headless --game "$work" /INFO 2>&1); rc=$?
[ $rc -eq 0 ] || fail "/info exit status $rc"
grep -q "License Information" <<<"$out" || fail "/info caption missing: $out"
grep -q "ライセンス" <<<"$out" || fail "/info notice text missing: $out"

# /vxcfg: no settings program in the game directory -> a box says so, exit 0.
out=$("$player" --headless --game "$work" /vxcfg 2>&1); rc=$?
[ $rc -eq 0 ] || fail "/vxcfg exit status $rc"
grep -q "エンジン設定" <<<"$out" || fail "/vxcfg did not mention the settings program: $out"

# /vxcfg with a settings program present: it is started with /vxcfg.
cat >"$work/エンジン設定" <<'SH'
#!/bin/sh
echo "$1" >"$(dirname "$0")/settings-started"
SH
chmod +x "$work/エンジン設定"
"$player" --headless --game "$work" /vxcfg >/dev/null 2>&1
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -f "$work/settings-started" ] && break; sleep 0.1; done
[ "$(cat "$work/settings-started" 2>/dev/null)" = "/vxcfg" ] || fail "settings program not started with /vxcfg"
rm -f "$work/エンジン設定"

# A headless run of N frames ends normally and writes its capture.
"$player" --headless --game "$work" --frames 20 --capture "10:$work/f10.png" >/dev/null 2>&1; rc=$?
[ $rc -eq 0 ] || fail "--frames 20 exit status $rc"
[ -s "$work/f10.png" ] || fail "capture of frame 10 missing"
[ "$(head -c 8 "$work/f10.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "capture is not a PNG"

# While another copy is starting (it holds the start lock), a headless run still runs:
# headless runs take no single-instance lock. A windowed copy is refused with one line
# that says why and a status that is not success.
exec 9>"$XDG_RUNTIME_DIR/vx-vextal1.lock"
flock -n 9 || fail "could not take the start lock for the test"
"$player" --headless --game "$work" --frames 12 --capture "10:$work/locked.png" >"$work/locked.log" 2>&1; rc=$?
[ $rc -eq 0 ] || fail "headless run beside a starting copy: status $rc: $(cat "$work/locked.log")"
[ -s "$work/locked.png" ] || fail "headless run beside a starting copy ran no frame"
if command -v xvfb-run >/dev/null 2>&1; then
  SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a "$player" --game "$work" --frames 30 >"$work/refused.log" 2>&1; rc=$?
  [ $rc -ne 0 ] || fail "a windowed start refused by the start lock exited 0"
  [ "$(grep -c "not started: another copy of the player is starting" "$work/refused.log")" = 1 ] ||
    fail "a refused start did not say why in one line: $(cat "$work/refused.log")"
fi
exec 9>&-

# A relative capture path names a file where the command ran, not in the game.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && "$player" --headless --game "$work" --frames 12 --capture "10:rel.png" >/dev/null 2>&1)
[ -s "$work/elsewhere/rel.png" ] || fail "relative capture not written where the command ran"
[ -e "$work/rel.png" ] && fail "relative capture written into the game directory"

# An archive alone in a folder is a whole game: the title code travels inside it.
mkdir -p "$work/alone"
"$tool" compile "$work/src" -o "$work/alone/game.vpf" >/dev/null 2>&1 || fail "compile into an archive"
[ -e "$work/alone/vxtitle.txt" ] && fail "the title code was written beside the archive"
"$player" --headless --game "$work/alone" --frames 5 >"$work/alone.log" 2>&1; rc=$?
[ $rc -eq 0 ] || fail "an archive alone in a folder did not play (status $rc): $(cat "$work/alone.log")"

# The demo game's sound through the headless device: --audio-out writes the mix, and
# its music and clicks make it non-silent.
demo=$(dirname "$player")/games/demo
if [ -d "$demo/vxbin" ]; then
  "$player" --headless --game "$demo" --frames 90 --audio-out "$work/demo.wav" >/dev/null 2>&1; rc=$?
  [ $rc -eq 0 ] || fail "demo run with --audio-out exit status $rc"
  [ "$(head -c 4 "$work/demo.wav" 2>/dev/null)" = "RIFF" ] || fail "--audio-out did not write a WAV file"
  [ "$(stat -c %s "$work/demo.wav" 2>/dev/null || echo 0)" -gt 100000 ] || fail "--audio-out wrote too little"
  od -An -v -td2 -j44 "$work/demo.wav" | tr -s ' ' '\n' | grep -qvE '^(-?0)?$' ||
    fail "the demo's sound output is silent"
fi

# Bad options are refused with status 2.
"$player" --frames abc >/dev/null 2>&1; rc=$?
[ $rc -eq 2 ] || fail "bad --frames exit status $rc"

# A real window under Xvfb, when available.
if command -v xvfb-run >/dev/null 2>&1; then
  SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a "$player" --game "$work" --frames 30 >"$work/xvfb.log" 2>&1; rc=$?
  [ $rc -eq 0 ] || fail "windowed run under Xvfb exit status $rc: $(cat "$work/xvfb.log")"
  grep -q "running headless" "$work/xvfb.log" && fail "under Xvfb the player fell back to headless"
  # The same game with its frames on a thread of their own, in a real window.
  mkdir -p "$work/threaded"
  cp "$work/src/main.vxs" "$work/threaded/"
  sed 's/CLITEST/CLITHREAD/' "$work/src/game.cfg" >"$work/threaded/game.cfg"
  echo "frame_thread = 1" >>"$work/threaded/game.cfg"
  "$tool" compile "$work/threaded" -o "$work/threaded/out" >/dev/null 2>&1 || fail "compile with frame_thread = 1"
  SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a "$player" --game "$work/threaded/out" --frames 30 >"$work/xvfb-thread.log" 2>&1; rc=$?
  [ $rc -eq 0 ] || fail "windowed frame-thread run under Xvfb exit status $rc: $(cat "$work/xvfb-thread.log")"
fi

[ $failures -eq 0 ] && echo "all player command-line checks passed"
exit $failures
