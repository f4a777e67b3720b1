#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (offscreen), then runs
# every fuzz target for a few seconds on its corpus, so they keep building and
# a finding fails the run.
# Usage: ./test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=${BUILD_DIR:-build-sanitize}
  extra=(-DTAVIRO_SANITIZE=ON)
fi
scripts/build.sh "${extra[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure
scripts/fuzz.sh 5
