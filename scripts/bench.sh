#!/usr/bin/env bash
# Builds in Release, writes a large engine folder (once) and runs the benchmark
# offscreen. Usage: scripts/bench.sh [characters]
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
rm -f "$folder/configurator_bench/Taviro_Configurator.ini"
QT_QPA_PLATFORM=offscreen "$build_dir/bench/taviro_bench" "$folder"
