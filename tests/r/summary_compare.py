"""usage: summary_compare.py NAME CLI.json R.json
The CLI's `envelope --functions` JSON and summary_identity.R's output hold
the same numbers, bit for bit (null for missing or infinite ones)."""
import json
import math
import sys

name, cli_path, r_path = sys.argv[1:4]
cli = json.load(open(cli_path))
r = json.load(open(r_path))
columns = {"value": "value", "lo": "lo_global", "hi": "hi_global", "lo_pointwise": "lo_pointwise",
           "hi_pointwise": "hi_pointwise", "outside": "outside", "lo_combined": "lo_combined",
           "hi_combined": "hi_combined", "outside_combined": "outside_combined"}


def same(a, b):
    if a is None or b is None:
        return (a is None or not math.isfinite(a)) and (b is None or not math.isfinite(b))
    return float(a) == float(b)


bad = []
for test in cli["envelope"]["functions"]:
    f = test["function"]
    rows = [row for row in cli["estimates"] if row["function"] == f]
    for rk, ck in columns.items():
        got = [row[ck] for row in rows]
        if len(got) != len(r[f][rk]) or not all(same(a, b) for a, b in zip(got, r[f][rk])):
            bad.append(f"{f} {rk}")
    for k in ("p_erl", "p_mad", "p_dclf"):
        if not same(test[k], r[f][k][0]):
            bad.append(f"{f} {k}")
if not same(cli["envelope"]["p_combined"], r["p_combined"][0]):
    bad.append("p_combined")
if cli["envelope"]["verdict"] != r["verdict"] or cli["envelope"]["detail"] != r["detail"]:
    bad.append("verdict")
if bad:
    print(f"{name}: the CLI and R differ in " + ", ".join(bad))
    sys.exit(1)
print(f"{name}: CLI and R agree")
