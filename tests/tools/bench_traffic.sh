#!/usr/bin/env bash
# The bench's traffic variant: a short bench drive with four times the traffic must put more cars on
# the road than the shipped cap allows, and say which variant it drove; the shipped drive must not.
set -uo pipefail
sim=$1
cap=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["maxActiveTraffic"])' \
  "$(dirname "$0")/../../content/scenes/game-scene.json")
status=0
for factor in 1 4; do
  out=$("$sim" --bench --seed 7 --seconds 40 --traffic "$factor" --json) || { echo "FAIL: x$factor: the run failed"; exit 1; }
  read -r got most < <(python3 -c 'import json,sys; d=json.load(sys.stdin); print(d["trafficFactor"], d["maxActiveVehicles"]["traffic"])' <<<"$out")
  echo "traffic x$factor: trafficFactor $got, at most $most cars out (shipped cap $cap)"
  [ "$got" = "$factor" ] || { echo "FAIL: trafficFactor $got, wanted $factor"; status=1; }
  if [ "$factor" = 1 ] && [ "$most" -gt "$cap" ]; then echo "FAIL: the shipped drive passed its cap"; status=1; fi
  if [ "$factor" = 4 ] && [ "$most" -le "$cap" ]; then echo "FAIL: four times the traffic stayed within the shipped cap"; status=1; fi
done
exit $status
