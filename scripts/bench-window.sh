#!/usr/bin/env bash
# Times the window a player sees from outside: a bare Qt window against the
# configurator on a one-character engine and on engines of the given sizes
# (default 1000 and 10000 characters), under an X server (a private Xvfb
# when DISPLAY is not set). With --against, another build of the configurator
# takes turns with this one, run by run.
# Usage: scripts/bench-window.sh [--runs N] [--against OTHER_BUILD] [characters...]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=7
against=()
while [ $# -gt 1 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --against) against=(--against "$(realpath "$2")"); shift 2 ;;
    *) break ;;
  esac
done
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(1000 10000)
scripts/install-deps.sh xvfb libxcb1-dev
BUILD_DIR=${BUILD_DIR:-build-release} BUILD_TYPE=Release scripts/build.sh -DTAVIRO_TESTS=OFF
build_dir=${BUILD_DIR:-build-release}
folders=()
for n in 1 "${sizes[@]}"; do
  folder="$build_dir/bench-engine-$n"
  if [ ! -f "$folder/data/select.def" ]; then
    "$build_dir/bench/generate_engine" "$folder" "$n" scripts/demo-assets/preview.png
  fi
  folders+=("$folder")
done
if [ -z "${DISPLAY:-}" ]; then
  display=:$((90 + RANDOM % 9))
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=$display
  sleep 1
fi
"$build_dir/bench/window_visible" --runs "$runs" "${against[@]}" "$build_dir/TaviroConfigurator" "$build_dir/bench/bare_window" "${folders[@]}"
