#!/usr/bin/env bash
# Builds in Release, writes a large engine folder and a one-character one
# (once each) and runs the benchmark offscreen, the configurator executable
# included. Usage: scripts/bench.sh [characters] [--load-all-only | --start-up-only]
# (--load-all-only: Load All and its floors alone, for the scaling runs;
# --start-up-only: the start-up in the bench's own process alone)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-release} BUILD_TYPE=Release scripts/build.sh -DTAVIRO_TESTS=OFF
build_dir=${BUILD_DIR:-build-release}
characters=${1:-10000}
folder="$build_dir/bench-engine-$characters"
if [ ! -f "$folder/data/select.def" ]; then
  "$build_dir/bench/generate_engine" "$folder" "$characters" scripts/demo-assets/preview.png
fi
small="$build_dir/bench-engine-1"
if [ ! -f "$small/data/select.def" ]; then
  "$build_dir/bench/generate_engine" "$small" 1 scripts/demo-assets/preview.png
fi
QT_QPA_PLATFORM=offscreen "$build_dir/bench/taviro_bench" ${2:-} "$folder" "$build_dir/TaviroConfigurator" "$small"
