#!/usr/bin/env bash
# The player idling in a window: runs the demo game (or the game directory given)
# under a virtual X server, lets its scene settle, then measures the processor time
# the player uses over a number of seconds. An idle game composes, uploads and
# presents nothing, so it should stay under 2 % of one core.
#
#   tests/app/idle_cpu.sh VXPLAY [SECONDS] [LIMIT_PERCENT] [GAME_DIR]
#
# Prints the use in percent of one core; exits 1 when it is at or above the limit.
# Not a unit test: it takes real seconds and depends on the machine's load.
set -euo pipefail

player=${1:?usage: idle_cpu.sh VXPLAY [SECONDS] [LIMIT_PERCENT] [GAME_DIR]}
seconds=${2:-10}
limit=${3:-2}
game=${4:-}
settle=3

if ! command -v xvfb-run >/dev/null; then
  echo "idle_cpu: xvfb-run is not installed" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The measurement runs inside the virtual server's session: start the player, wait
# for its scene to settle, read its processor time at both ends of the interval.
cat >"$work/measure.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
player=$1 seconds=$2 settle=$3 game=$4
if [ -n "$game" ]; then "$player" --game "$game" & else "$player" & fi
pid=$!
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep "$settle"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "idle_cpu: the player ended early" >&2
  exit 2
fi
start=$(ticks)
sleep "$seconds"
end=$(ticks)
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
echo "$((end - start)) $(getconf CLK_TCK)"
EOF
chmod +x "$work/measure.sh"

read -r used hz < <(SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$work/measure.sh" "$player" "$seconds" "$settle" "$game")
percent=$(awk -v u="$used" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * u / hz / s }')
echo "idle_cpu: ${percent}% of one core over ${seconds} s idle (limit ${limit}%)"
awk -v p="$percent" -v l="$limit" 'BEGIN { exit !(p < l) }'
