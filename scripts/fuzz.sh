#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default
# 10) on its corpus (fuzz/corpus/<target>/, seeded from the test fixtures).
# Only the fuzz targets (and the core library they link) are built.
# A finding is saved as fuzz/corpus/<target>/crash-* (or leak-*, timeout-*,
# oom-*) and fails the run; inputs that found new coverage stay in a scratch
# copy, so the corpus in the tree changes only by hand.
# Usage: scripts/fuzz.sh [SECONDS] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true
scripts/install-deps.sh clang libclang-rt-14-dev >/dev/null
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CXX=clang++ cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DTAVIRO_FUZZ=ON -DTAVIRO_TESTS=OFF >/dev/null
if ! cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]}" >"$build_dir/fuzz-build.log" 2>&1; then
  grep -E 'error|FAILED' "$build_dir/fuzz-build.log" | head -n 40
  exit 1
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
