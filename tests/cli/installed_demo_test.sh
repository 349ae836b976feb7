#!/bin/sh
# usage: installed_demo_test.sh BUILD_DIR WORK_DIR
# Installs the build into a fresh prefix and runs the installed hxpp demo
# there, with no source tree to fall back on for its data or libraries.
set -eu
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log"
cd "$work"
env -u LD_LIBRARY_PATH "$work/prefix/bin/hxpp" demo --runs 19 --output-dir plots > demo.txt
grep -q "^cells " demo.txt
grep -q "^japanesepines " demo.txt
grep -q "^redwood " demo.txt
grep -q "$work/prefix/share/hxpp" "$work/install.log"
for f in cells japanesepines redwood; do test -s "plots/$f.svg"; done
