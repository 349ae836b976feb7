#!/usr/bin/env python3
"""usage: compare.py NAME CLI_JSON R_JSON

Compares the CLI's envelope (hxpp lhat --format json) with the R package's
(cli_r_identity.R) field by field; doubles must be equal bit for bit (both
files hold them exactly: shortest round-trip digits and 17 digits)."""
import json
import math
import sys

name, cli_path, r_path = sys.argv[1:4]
with open(cli_path) as f:
    cli = json.load(f)
with open(r_path) as f:
    r = json.load(f)

env = cli["envelope"]
rows = cli["lhat"]
column = lambda key: [row[key] for row in rows]
expected = {
    "t": column("t"), "lhat": column("lhat"),
    "lo_global": column("lo_global"), "hi_global": column("hi_global"),
    "lo_pointwise": column("lo_pointwise"), "hi_pointwise": column("hi_pointwise"),
    "outside": column("outside"),
    "mad": [env["mad"]], "dclf": [env["dclf"]], "p_erl": [env["p_erl"]],
    "p_mad": [env["p_mad"]], "p_dclf": [env["p_dclf"]], "p_value": [env["p_value"]],
    "verdict": env["verdict"], "detail": env["detail"],
}


def same(a, b):
    if a is None or b is None:  # NaN outside the tested bins
        return (a is None or (isinstance(a, float) and math.isnan(a))) and \
               (b is None or (isinstance(b, float) and math.isnan(b)))
    return float(a) == float(b) if not isinstance(a, str) else a == b


failures = []
for key, want in expected.items():
    got = r[key]
    if isinstance(want, str):
        if want != got:
            failures.append(f"{key}: CLI {want!r}, R {got!r}")
        continue
    if len(want) != len(got):
        failures.append(f"{key}: CLI has {len(want)} values, R {len(got)}")
        continue
    bad = [i for i, (a, b) in enumerate(zip(want, got)) if not same(a, b)]
    if bad:
        i = bad[0]
        failures.append(f"{key}: {len(bad)} values differ, first at {i}: CLI {want[i]!r}, R {got[i]!r}")
if failures:
    print(f"{name}: the CLI and the R package differ")
    print("\n".join("  " + f for f in failures))
    sys.exit(1)
print(f"{name}: identical ({len(rows)} bins, {env['runs']} simulations, {env['verdict']})")
