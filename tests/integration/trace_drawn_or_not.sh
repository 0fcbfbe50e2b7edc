#!/usr/bin/env bash
# korvane-sim traces with and without a drawn frame must match: visibility (which some game code
# reads, and which draws random numbers) may not depend on whether anything renders.
set -euo pipefail
sim=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
check() {  # name, then the run's options
  local name=$1
  shift
  "$sim" "$@" --trace "$dir/$name-plain.txt" >/dev/null
  "$sim" "$@" --trace "$dir/$name-drawn.txt" --screenshot "$dir/$name.png" >/dev/null
  if cmp -s "$dir/$name-plain.txt" "$dir/$name-drawn.txt"; then
    echo "$name: $(wc -l <"$dir/$name-plain.txt") frames, same trace drawn or not"
  else
    echo "$name: traces differ drawn or not: $(cmp "$dir/$name-plain.txt" "$dir/$name-drawn.txt" | head -1)"
    status=1
  fi
}
check idle --seed 1 --seconds 20
check bot --seed 3 --seconds 30 --bot
exit $status
