#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default
# 10) on its corpus (fuzz/corpus/<target>/, seeded from the test fixtures).
# A finding is saved as fuzz/corpus/<target>/crash-* and fails the run.
# Usage: scripts/fuzz.sh [SECONDS] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
scripts/install-deps.sh clang libclang-rt-14-dev >/dev/null
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
CXX=clang++ BUILD_DIR=$build_dir BUILD_TYPE=RelWithDebInfo scripts/build.sh -DTAVIRO_FUZZ=ON -DTAVIRO_TESTS=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
status=0
for t in "${targets[@]}"; do
  corpus=fuzz/corpus/$t
  mkdir -p "$corpus"
  work=$(mktemp -d)
  cp -r "$corpus/." "$work/" 2>/dev/null || true
  echo "== $t (${seconds}s)"
  if ! "$build_dir/fuzz/$t" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$corpus/" -print_final_stats=1 "$work" 2>"$work.log"; then
    status=1
    tail -n 40 "$work.log"
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+ +DONE' "$work.log" | tail -n 2 || true
  rm -rf "$work" "$work.log"
done
exit $status
