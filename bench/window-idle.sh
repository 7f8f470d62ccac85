#!/usr/bin/env bash
# The game idling in a real window: CPU (share of one core) and peak memory
# of `groove` left on the game's menu for a while, on a virtual X display
# (Xvfb, from tools/deps.sh) unless DISPLAY is set. The data folder is a
# returning player's (bench/window-idle-setup.txt, run offscreen first), so
# the window opens on the menu, not on the first start's privacy policy,
# which stands still and is never painted again.
#   bench/window-idle.sh [BINARY] [SECONDS] [-- GROOVE FLAGS...]
# e.g. bench/window-idle.sh build/release/bin/groove 20 -- --software
set -euo pipefail
bin=${1:-build/release/bin/groove}
seconds=${2:-20}
shift $(( $# >= 2 ? 2 : $# ))
[ "${1:-}" = "--" ] && shift
data=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display=":$(( 90 + RANDOM % 100 ))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=$display
  sleep 1
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$bin" --offscreen --scene 0 --data-dir "$data" \
  --script "$(dirname "$0")/window-idle-setup.txt" >/dev/null
report=$(mktemp)
/usr/bin/time -f "%U %S %e %M" -o "$report" timeout -s TERM "$seconds" "$bin" --data-dir "$data" "$@" \
  >/dev/null 2>&1 || true
read -r user sys wall rss < <(tail -n 1 "$report")
rm -f "$report"
awk -v u="$user" -v s="$sys" -v w="$wall" -v m="$rss" -v f="$*" 'BEGIN {
  printf "window idle %s: %.0f%% of a core (user %.2f s, system %.2f s over %.1f s), peak memory %.0f MB\n",
    (f == "" ? "(default renderer)" : f), 100 * (u + s) / w, u, s, w, m / 1024 }'
