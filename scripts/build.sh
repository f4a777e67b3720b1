#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR) with CMake and Ninja.
# Usage: scripts/build.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${launcher[@]}" "$@" >/dev/null
# Ninja reruns moc only when a known input changed, so a newly added source
# that includes its own .moc would not get one: rerun moc for every target
# whose source list changed since its last moc run.
find "$build_dir" -path '*CMakeFiles/*_autogen.dir/AutogenInfo.json' 2>/dev/null | while read -r info; do
  target=$(basename "$(dirname "$info")" .dir)
  stamp="$(dirname "$(dirname "$(dirname "$info")")")/$target/timestamp"
  if [ -f "$stamp" ] && [ "$info" -nt "$stamp" ]; then rm -f "$stamp"; fi
done
cmake --build "$build_dir" --parallel "$(nproc)"
