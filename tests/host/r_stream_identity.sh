#!/bin/sh
# The host substitute's stream against a real R: for several seeds, thousands
# of variates and a uniform pattern must equal R's bit for bit.
# usage: r_stream_identity.sh DUMP_PROGRAM R_SCRIPT WORKDIR
# Exits 77 (skipped) when Rscript is not installed.
set -eu
dump=$1 rscript=$2 work=$3
if ! command -v Rscript >/dev/null 2>&1; then
  echo "Rscript not found: the comparison with R's stream is skipped"
  exit 77
fi
mkdir -p "$work"
status=0
# 2147483647 and -2147483647 are the extreme seeds R accepts.
for seed in 0 1 42 -7 2147483647 -2147483647 -1234567; do
  for args in "5000 300 0 1 0 1" "700 257 -3.5 7.25 100 250"; do
    # shellcheck disable=SC2086
    "$dump" "$seed" $args >"$work/host.txt"
    # shellcheck disable=SC2086
    Rscript "$rscript" "$seed" $args >"$work/r.txt"
    if cmp -s "$work/host.txt" "$work/r.txt"; then
      echo "seed $seed ($args): identical, $(wc -l <"$work/r.txt") values"
    else
      echo "seed $seed ($args): the host differs from R"
      diff "$work/host.txt" "$work/r.txt" | head -5
      status=1
    fi
  done
done
exit $status
