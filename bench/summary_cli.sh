#!/bin/sh
# The workloads of bench/summary_comparison.R through the CLI: G and F of
# 10^6 uniform points, g of 20,000, an envelope of 999 simulations over L, G
# and F for 1,000 points (unit square, rmax 0.25, 100 bins, F on a 128 x 128
# raster), each the fastest of REPS runs on 1 and on THREADS threads, with
# the time to read the CSV file (hxpp fest with --rmax 1e-9 and a 1 x 1
# raster: reading and checking, next to no estimate) on its own line.
#   bench/summary_cli.sh [THREADS] [REPS]   (after make build)
set -eu
threads=${1:-8}
reps=${2:-3}
hxpp=${HXPP:-build/release/cli/hxpp}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for n in 1000000 20000 1000; do
  "$hxpp" simulate uniform --n "$n" --region 0,1,0,1 --seed 1 > "$dir/p$n.csv"
done
# The fastest of REPS runs of the command, in seconds.
best() {
  b=
  i=0
  while [ "$i" -lt "$reps" ]; do
    s=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    e=$(date +%s.%N)
    b=$(echo "$s $e ${b:-1e9}" | awk '{d = $2 - $1; printf "%.3f", d < $3 ? d : $3}')
    i=$((i + 1))
  done
  echo "$b"
}
common="--region 0,1,0,1 --rmax 0.25 --nbins 100"
run() {
  what=$1
  shift
  one=$(best "$@" --threads 1)
  many=$(best "$@" --threads "$threads")
  # Every thread count gives the same table.
  "$@" --threads 1 > "$dir/one.out" 2>/dev/null
  "$@" --threads "$threads" > "$dir/many.out" 2>/dev/null
  same=$(cmp -s "$dir/one.out" "$dir/many.out" && echo same || echo DIFFERENT)
  echo "| $what | $one s | $many s | $same |"
}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| workload (CLI) | 1 thread | $threads threads | tables |"
echo "|---|---|---|---|"
run "reading 10^6 points (fest, 1 x 1 raster, rmax 1e-9)" "$hxpp" fest "$dir/p1000000.csv" \
  --region 0,1,0,1 --rmax 1e-9 --nbins 1 --dimxy 1,1
run "G of 10^6 points" "$hxpp" gest "$dir/p1000000.csv" $common
run "F of 10^6 points" "$hxpp" fest "$dir/p1000000.csv" $common --dimxy 128,128
run "g of 20,000 points" "$hxpp" pcf "$dir/p20000.csv" $common
run "envelope, 999 simulations, L, G and F, n = 1000" "$hxpp" envelope "$dir/p1000.csv" $common \
  --functions L,G,F --envelope 999 --dimxy 128,128 --seed 1
