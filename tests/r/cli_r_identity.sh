#!/bin/sh
# usage: cli_r_identity.sh HXPP_PROGRAM SOURCE_DIR WORK_DIR
# Runs `hxpp lhat ... --envelope N --seed S --format json` and, in R with the
# package installed into WORK_DIR/lib, `set.seed(S); lhat_envelope(...)` for
# each model, and compares every number bit for bit (compare.py). Exit 77
# (skipped) without Rscript or python3.
set -eu
program=$1 src=$2 work=$3
command -v Rscript >/dev/null 2>&1 || { echo "Rscript not found: skipped"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 not found: skipped"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/lib"
"$src/tools/stage-r-package" "$work/pkg" >"$work/stage.log" 2>&1 ||
  { cat "$work/stage.log"; exit 1; }
MAKEFLAGS=-j4 R CMD INSTALL --no-test-load -l "$work/lib" "$work"/pkg/hxpp_*.tar.gz \
  >"$work/install.log" 2>&1 || { tail -40 "$work/install.log"; exit 1; }

# A window with a hole where the cells pattern has no points.
cat >"$work/holed.csv" <<WINDOW
x,y,ring
-0.1,-0.1,outer
1.1,-0.1,outer
1.1,1.6,outer
-0.1,1.6,outer
0.2,1.2,hole
0.8,1.2,hole
0.8,1.5,hole
0.2,1.5,hole
WINDOW

# name, data file, region (xl,xu,yl,yu, or a window file in WORK_DIR), model
# options of the CLI
while IFS='|' read -r name data region model; do
  [ -n "$name" ] || continue
  case $region in
    *.csv)
      region="$work/$region"
      area="--window $region"
      ;;
    *) area="--region $region" ;;
  esac
  # shellcheck disable=SC2086
  "$program" lhat "$src/data/$data" $area --envelope 39 --seed 17 \
    --threads 2 $model --format json --output "$work/$name.cli.json"
  R_LIBS="$work/lib" Rscript "$here/cli_r_identity.R" "$src/data/$data" "$region" "$model" \
    >"$work/$name.r.json"
  python3 "$here/compare.py" "$name" "$work/$name.cli.json" "$work/$name.r.json"
done <<CASES
uniform|redwood.csv|0,1,-1,0|
inhibition|cells.csv|0,1,0,1|--model inhibition --r 0.07
strauss|japanesepines.csv|0,1,0,1|--model strauss --c 0.3 --r 0.08
strauss_short|cells.csv|0,1,0,1|--model strauss --c 0.1 --r 0.09 --short --test mad --rmin 0.05
cluster|redwood.csv|0,1,-1,0|--model cluster --mean 10 --radius 0.08 --alternative greater
window_strauss|cells.csv|holed.csv|--model strauss --c 0.2 --r 0.07
CASES

# The summary functions' envelopes: L, G, F, J and g from one set of
# simulations, combined, in a rectangle and in the holed window.
while IFS='|' read -r name data region rmodel cmodel; do
  [ -n "$name" ] || continue
  case $region in
    *.csv) region="$work/$region"; area="--window $region" ;;
    *) area="--region $region" ;;
  esac
  # shellcheck disable=SC2086
  "$program" envelope "$src/data/$data" $area --functions L,G,F,J,g --envelope 39 --seed 17 \
    --nbins 25 --dimxy 40,40 --threads 2 $cmodel --format json --output "$work/$name.cli.json"
  R_LIBS="$work/lib" Rscript "$here/summary_identity.R" "$src/data/$data" "$region" "$rmodel" \
    >"$work/$name.r.json"
  python3 "$here/summary_compare.py" "$name" "$work/$name.cli.json" "$work/$name.r.json"
done <<CASES
summary_uniform|cells.csv|0,1,0,1||
summary_window_inhibition|cells.csv|holed.csv|model = "inhibition", r = 0.05|--model inhibition --r 0.05
CASES

# Fitted models: fit-cluster and fit-strauss with --bootstrap and --envelope
# against cluster_fit / strauss_fit, fit_bootstrap and fit_test after set.seed.
"$program" fit-cluster "$src/data/redwood.csv" --region 0,1,-1,0 --bootstrap 20 --envelope 19 \
  --seed 17 --threads 2 --format json --output "$work/fitted_cluster.cli.json"
"$program" fit-strauss "$src/data/japanesepines.csv" --region 0,1,0,1 --r 0.07 --ng 20 --short \
  --bootstrap 20 --envelope 19 --seed 17 --threads 2 --format json \
  --output "$work/fitted_strauss.cli.json"
R_LIBS="$work/lib" Rscript "$here/cli_r_fitted.R" "$src/data" >"$work/fitted.r.json"
python3 - "$work/fitted_cluster.cli.json" "$work/fitted_strauss.cli.json" "$work/fitted.r.json" <<'PY'
import json, sys
cli = [json.load(open(p)) for p in sys.argv[1:3]]
r = json.load(open(sys.argv[3]))
bad = []
for name, c in zip(("cluster", "strauss"), cli):
    want = r[name]
    got = {"se": [row["se"] for row in c["parameters"]],
           "lower": [row["lower"] for row in c["parameters"]],
           "upper": [row["upper"] for row in c["parameters"]],
           "p_adjusted": c["two_stage"]["p_adjusted"],
           "p_first": c["two_stage"]["p_first_stage"], "verdict": c["two_stage"]["verdict"]}
    for k, v in got.items():
        if v != want[k]:
            bad.append(f"{name} {k}: CLI {v} R {want[k]}")
if bad:
    print("\n".join(bad))
    sys.exit(1)
print("fitted models: CLI and R agree")
PY
