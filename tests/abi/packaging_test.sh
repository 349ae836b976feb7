#!/bin/sh
# usage: packaging_test.sh BUILD_DIR CONSUMER_SOURCE WORK_DIR
# Installs the build into a fresh prefix, then builds and runs a small C
# consumer twice: through find_package(hxpp) and through pkg-config.
set -eu
build=$1
consumer=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

cmake -S "$consumer" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" > "$work/configure.log"
cmake --build "$work/cmake" > "$work/build.log"
LD_LIBRARY_PATH="$prefix/lib:$prefix/lib64:${LD_LIBRARY_PATH:-}" "$work/cmake/consumer"

pcdir=$(dirname "$(find "$prefix" -name hxpp.pc | head -n 1)")
flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs hxpp-host)
# shellcheck disable=SC2086
cc -o "$work/consumer_pc" "$consumer/main.c" $flags
LD_LIBRARY_PATH="$prefix/lib:$prefix/lib64:${LD_LIBRARY_PATH:-}" "$work/consumer_pc"
