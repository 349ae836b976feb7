#!/bin/sh
# usage: check_exports.sh LIBRARY EXPECTED_LIST
# Fails unless the library defines exactly the listed dynamic symbols and
# leaves the five host services undefined.
set -eu
lib=$1
expected=$2
# AddressSanitizer adds __odr_asan.* indicators beside exported data; they
# are the sanitizer's, not the library's.
actual=$(nm -D --defined-only "$lib" | awk '{print $NF}' | grep -v '^__odr_asan\.' | sort)
want=$(sort "$expected")
if [ "$actual" != "$want" ]; then
  echo "exported symbols differ from $expected:"
  printf '%s\n' "$want" > /tmp/hxpp_want.$$
  printf '%s\n' "$actual" | diff /tmp/hxpp_want.$$ - || true
  rm -f /tmp/hxpp_want.$$
  exit 1
fi
undefined=$(nm -D --undefined-only "$lib" | awk '{print $NF}')
for service in seed_in unif_rand seed_out error_buf Recover; do
  printf '%s\n' "$undefined" | grep -qx "$service" || { echo "host service $service is not left undefined"; exit 1; }
done
echo "exports: $(printf '%s\n' "$actual" | tr '\n' ' ')"
