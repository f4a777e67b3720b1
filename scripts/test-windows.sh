#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs every test
# program under Wine with the offscreen platform. Fails when a program fails,
# crashes or prints no result. Usage: scripts/test-windows.sh [name-regex]
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-.}
build_dir=${BUILD_DIR:-build-windows}
scripts/install-deps.sh fonts-dejavu-core >/dev/null
BUILD_DIR=$build_dir scripts/build-windows.sh >/dev/null

# Debian keeps the wine64 loader in the package's own folder, off PATH.
wine=$(command -v wine64 || dpkg -L wine64 | grep -E '/wine64$' | head -n1)
[ -x "$wine" ] || { echo "wine64 not found" >&2; exit 1; }
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")

export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/taviro-windows/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot -i >/dev/null 2>&1 || true
  "$wineserver" -w
fi

fonts=/usr/share/fonts/truetype/dejavu
logs="$(pwd)/$build_dir/wine-logs"
rm -rf "$logs"
mkdir -p "$logs"
pass=0
failed=()
for exe in "$build_dir"/tests/test_*.exe; do
  name=$(basename "$exe" .exe)
  [[ "$name" =~ $filter ]] || continue
  out="$logs/$name"
  mkdir -p "$out"
  log="$out/console.log"
  # Each test class writes its results to a file of its own: Wine's console
  # output is meant for a terminal.
  status=0
  # Wine hands no QT_* variable to a Windows program; the test programs take
  # them as TAVIRO_QT_*. Wine has no fonts of its own: the offscreen platform
  # reads the host's.
  TAVIRO_TEST_OUTPUT="$out" TAVIRO_QT_QPA_PLATFORM=offscreen TAVIRO_QT_QPA_FONTDIR="$fonts" \
    "$wine" "$exe" </dev/null >"$log" 2>&1 || status=$?
  results=("$out"/*.txt)
  crash=$(grep -aE 'Unhandled (page fault|exception)|^wine: .*(fault|exception)|backtrace:' "$log" | head -n1 || true)
  classes=0
  failing=0
  for r in "${results[@]}"; do
    [ -f "$r" ] || continue
    classes=$((classes + 1))
    if ! grep -qE '^Totals: [0-9]+ passed, 0 failed' "$r"; then failing=$((failing + 1)); fi
  done
  if [ "$status" -eq 0 ] && [ "$classes" -gt 0 ] && [ "$failing" -eq 0 ] && [ -z "$crash" ]; then
    pass=$((pass + 1))
    printf 'PASS %-22s %s classes\n' "$name" "$classes"
  else
    failed+=("$name")
    printf 'FAIL %-22s exit %s, %s of %s classes failing %s\n' "$name" "$status" "$failing" "$classes" "$crash"
    cat "$out"/*.txt 2>/dev/null | tr -d '\r' | grep -aE '^(FAIL!|XPASS|   Loc:|   Actual|   Expected|QFATAL|QWARN)' | head -n 40 | sed 's/^/     /' || true
    [ "$classes" -gt 0 ] || tail -n 5 "$log" | sed 's/^/     /'
  fi
done
# Waits for Wine to settle; a program left hanging is ended.
timeout 120 "$wineserver" -w || "$wineserver" -k || true
echo "$pass passed, ${#failed[@]} failed${failed:+: ${failed[*]}} (logs in $build_dir/wine-logs)"
[ ${#failed[@]} -eq 0 ]
