#!/bin/sh
# Thread scaling of the core's threaded L-hat: uniform points in the unit
# square (hxpp simulate, seed 1), 100 bins, the fastest of REPS calls for 1,
# 2, 4, 8 and 15 threads, each with the load average just before it and the
# CPU time the machine's hypervisor took from all its CPUs while the REPS
# calls ran ("steal" in /proc/stat; 0 outside a virtual machine): on a
# shared host that time is lost to the threads, whatever the load inside.
#   bench/lhat_scaling.sh [N] [RMAX] [REPS] [grid]   (after make build)
# Defaults: 20,000 points, rmax 0.25, 3 calls, plain form.
set -eu
n=${1:-20000}
rmax=${2:-0.25}
reps=${3:-3}
form=${4:-}
bin=build/release
# HXPP_LHAT_TIME: another build of the timing program, for comparisons.
prog=${HXPP_LHAT_TIME:-$bin/bench/hxpp_lhat_time}
points=$(mktemp)
trap 'rm -f "$points"' EXIT
"$bin/cli/hxpp" simulate uniform --n "$n" --region 0,1,0,1 --seed 1 | sed 1d | tr , ' ' > "$points"
hz=$(getconf CLK_TCK 2>/dev/null || echo 100)
steal() { awk '/^cpu /{print $9 + 0}' /proc/stat; }
echo "| threads | seconds | speed-up | load average | steal (CPU s) |"
echo "|---|---|---|---|---|"
one=
for t in 1 2 4 8 15; do
  load=$(cut -d' ' -f1 /proc/loadavg)
  before=$(steal)
  s=$("$prog" "$points" 0 1 0 1 100 "$rmax" "$t" "$reps" $form | sed -n 's/^seconds //p')
  stolen=$(echo "$before $(steal) $hz" | awk '{printf "%.2f", ($2 - $1) / $3}')
  one=${one:-$s}
  echo "| $t | $s | $(echo "$one $s" | awk '{printf "%.1f", $1 / $2}') | $load | $stolen |"
done
