#!/usr/bin/env bash
# The autopilot's bench: SESSIONS sessions of SECONDS game seconds each, at
# full speed in the release build, each from a first start (fresh data
# folder) with its own seed, four at a time. Prints every run line, then the
# share of runs that reached and beat the boss, the median run length, the
# moves bought in the store and played, and how many game seconds a wall
# second plays.
#
#   tools/bot/bench.sh [SECONDS] [SESSIONS]      (default 600 s, 20 sessions)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
sessions=${2:-20}
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target groove-cli >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s.%N)
seq 1 "$sessions" | xargs -P 4 -I{} sh -c \
  "build/release/bin/groove-cli --bot --bot-seconds $seconds --seed {} --data-dir $work/d{} > $work/out{} 2> $work/err{}"
end=$(date +%s.%N)
cat "$work"/out* | grep '^{"run"' || true
cat "$work"/err* >&2
for f in "$work"/out*; do sed "s/^{/{\"session\":\"${f##*/out}\",/" "$f"; done | python3 -c '
import collections, json, sys, statistics
lines = [json.loads(l) for l in sys.stdin if l.startswith("{")]
runs = [l for l in lines if "run" in l]
purchases = [l for l in lines if "purchase" in l]
ended = [r for r in runs if not r["death"].startswith("none")]
n = len(runs)
if n == 0:
    sys.exit("no runs")
boss = sum(r["bossReached"] for r in runs)
beaten = sum(r["bossBeaten"] for r in runs)
print(f"runs: {n} ({len(ended)} ended by a death, {n - len(ended)} still going when the time ran out)")
print(f"reached the boss: {boss} ({100 * boss / n:.0f}%), beat it: {beaten} ({100 * beaten / n:.0f}%)")
median = statistics.median(r["seconds"] for r in runs)
print(f"median run length: {median:.1f} s of game time")
deaths = {}
for r in ended:
    deaths[r["death"]] = deaths.get(r["death"], 0) + 1
print("deaths: " + ", ".join(f"{k} {v}" for k, v in sorted(deaths.items(), key=lambda kv: -kv[1])))
names = ["basic", "fox", "break", "secret"]
bought = collections.Counter(names[p["move"]] for p in purchases)
buyers = len({p["session"] for p in purchases})
print(f"purchases: {len(purchases)} in {buyers} sessions" + "".join(f", {k} {v}" for k, v in bought.items()))
played = collections.Counter(names[r["move"]] for r in runs)
print("runs by move: " + ", ".join(f"{k} {v}" for k, v in played.items()))
'
python3 -c "print(f'speed: {$seconds * $sessions / ($end - $start):.0f} game seconds per wall second (4 at a time)')"
