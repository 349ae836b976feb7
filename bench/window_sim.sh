#!/bin/sh
# Simulations in windows beside spatstat in one R session, with the CLI's
# times beside them (docs/performance.md, "Simulations in windows").
#   bench/window_sim.sh [REPS]   (after make build; make bench-window-sim does both)
# Stages and installs the R package into build/r/lib, then runs
# bench/window_sim_comparison.R with the CLI of build/release. The load
# average is printed before and after the table.
set -eu
reps=${1:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
lib=build/r/lib
tools/stage-r-package build/r > /dev/null
mkdir -p "$lib"
R CMD INSTALL --no-test-load -l "$lib" build/r/hxpp_*.tar.gz > build/r/install.log 2>&1 ||
  { cat build/r/install.log; exit 1; }
echo "before: $(uptime)"
R_LIBS="$lib" Rscript bench/window_sim_comparison.R "$reps" "$root/build/release/cli/hxpp"
echo "after: $(uptime)"
