#!/usr/bin/env bash
# Start-up figures: milliseconds from process start to the first frame the main menu takes touches
# and to the first frame the car takes swipes (the bot presses play and drive at once; shaders are
# warmed behind the loading screen). Cold: the first run after the page cache was dropped (when this
# user may drop it; otherwise the first run after a build). Warm: the best of five runs that follow.
# usage: bench/startup-figures.sh [path/to/korvane-sim]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim=${1:-$root/build/release/korvane-sim}
run() { "$sim" --start menu --startup --seconds 60 --json | grep -o '"startupMsTo[A-Za-z]*":[0-9.-]*' | tr '\n' ' '; }
cold="after a build"
if sync && echo 3 > /proc/sys/vm/drop_caches 2>/dev/null; then cold="page cache dropped"; fi
echo "cold ($cold): $(run)"
best_menu=""; best_road=""
for _ in 1 2 3 4 5; do
  line=$(run)
  menu=$(sed -n 's/.*"startupMsToMenu":\([0-9.]*\).*/\1/p' <<<"$line")
  road=$(sed -n 's/.*"startupMsToRoad":\([0-9.]*\).*/\1/p' <<<"$line")
  if [ -z "$best_menu" ] || awk "BEGIN{exit !($menu < $best_menu)}"; then best_menu=$menu; fi
  if [ -z "$best_road" ] || awk "BEGIN{exit !($road < $best_road)}"; then best_road=$road; fi
done
echo "warm (best of 5): \"startupMsToMenu\":$best_menu \"startupMsToRoad\":$best_road"
