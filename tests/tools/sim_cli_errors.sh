#!/usr/bin/env bash
# The sim's refusals: each case must exit with its code, say why in one line and leave the sanitizers
# silent (a failed start used to read the freed world on the way out).
set -uo pipefail
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '{"frame":1,"phase":"Began","finger":0,"x":1,"y":1}\nnot json\n' >"$work/bad.jsonl"
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:exitcode=99 UBSAN_OPTIONS=${UBSAN_OPTIONS:-}:exitcode=99
failures=0
check() {
  local want=$1 what=$2
  shift 2
  "$sim" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ "$rc" -ne "$want" ] || grep -q 'Sanitizer' "$work/err"; then
    echo "FAIL: $what (korvane-sim $*): exit $rc, wanted $want"
    head -5 "$work/err"
    failures=$((failures + 1))
  else
    echo "ok: $what: $(head -1 "$work/err")"
  fi
}
check 1 "missing input" --seconds 1 --input "$work/none.jsonl"
check 1 "malformed input" --seconds 1 --input "$work/bad.jsonl"
check 1 "a folder as input" --seconds 1 --input "$work"
check 1 "unwritable trace" --seconds 1 --bot --trace "$work/no/such/folder/t.jsonl"
check 2 "negative seconds" --seconds -5
check 2 "seconds not a number" --seconds nan
check 2 "seed not a number" --seed abc
check 2 "seed with a tail" --seed 12x
check 2 "time scale too large" --time-scale 1e30
check 2 "frame rate too low" --frame-rate 5
check 2 "a value missing" --seconds
check 2 "render scale above the screen" --render-scale 1.5
check 2 "render scale too small" --render-scale 0.1
check 2 "traffic factor below one" --bench --traffic 0.5
check 2 "traffic factor not a number" --bench --traffic lots
check 2 "traffic without the bench" --seconds 1 --traffic 4
check 2 "unknown option" --no-such-option
check 0 "a short run at 120 fps" --seconds 0.5 --frame-rate 120
exit $((failures > 0))
