#!/bin/sh
# Thread scaling of the core's threaded L-hat: uniform points in the unit
# square (hxpp simulate, seed 1), 100 bins, the fastest of REPS calls for 1,
# 2, 4, 8 and 15 threads, each with the load average just before it and the
# CPU time the machine's hypervisor took from all its CPUs while the REPS
# calls ran ("steal" in /proc/stat; 0 outside a virtual machine): on a
# shared host that time is lost to the threads, whatever the load inside.
# A last row runs as many one-thread calls at once as the most threads, in
# separate processes that share nothing, and gives the mean of their times
# and the speed-up that perfectly parallel work gets from these cores (the
# one-thread time over that mean, times the copies): the ceiling set by the
# machine (clock boost, shared caches, the host's scheduling), not by the
# threaded form.
#   bench/lhat_scaling.sh [N] [RMAX] [REPS] [grid]   (after make build)
# Defaults: 20,000 points, rmax 0.25, 3 calls, plain form.
set -eu
copies=15
n=${1:-20000}
rmax=${2:-0.25}
reps=${3:-3}
form=${4:-}
bin=build/release
# HXPP_LHAT_TIME: another build of the timing program, for comparisons.
prog=${HXPP_LHAT_TIME:-$bin/bench/hxpp_lhat_time}
points=$(mktemp)
times=$(mktemp -d)
trap 'rm -rf "$points" "$times"' EXIT
"$bin/cli/hxpp" simulate uniform --n "$n" --region 0,1,0,1 --seed 1 | sed 1d | tr , ' ' > "$points"
hz=$(getconf CLK_TCK 2>/dev/null || echo 100)
steal() { awk '/^cpu /{print $9 + 0}' /proc/stat; }
echo "| threads | seconds | speed-up | load average | steal (CPU s) |"
echo "|---|---|---|---|---|"
one=
for t in 1 2 4 8 $copies; do
  load=$(cut -d' ' -f1 /proc/loadavg)
  before=$(steal)
  s=$("$prog" "$points" 0 1 0 1 100 "$rmax" "$t" "$reps" $form | sed -n 's/^seconds //p')
  stolen=$(echo "$before $(steal) $hz" | awk '{printf "%.2f", ($2 - $1) / $3}')
  one=${one:-$s}
  echo "| $t | $s | $(echo "$one $s" | awk '{printf "%.1f", $1 / $2}') | $load | $stolen |"
done
load=$(cut -d' ' -f1 /proc/loadavg)
before=$(steal)
for k in $(seq "$copies"); do
  "$prog" "$points" 0 1 0 1 100 "$rmax" 1 "$reps" $form | sed -n 's/^seconds //p' > "$times/$k" &
done
wait
stolen=$(echo "$before $(steal) $hz" | awk '{printf "%.2f", ($2 - $1) / $3}')
mean=$(cat "$times"/* | awk '{s += $1} END {printf "%.6f", s / NR}')
echo "| $copies one-thread calls at once | $mean each | $(echo "$one $mean $copies" | awk '{printf "%.1f", $3 * $1 / $2}') (ceiling) | $load | $stolen |"
