#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and runs every test
# program under Wine with the offscreen platform. Fails when a program fails,
# crashes or prints no result. Usage: scripts/test-windows.sh [name-regex]
set -euo pipefail
cd "$(dirname "$0")/.."
filter=${1:-.}
build_dir=${BUILD_DIR:-build-windows}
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

logs="$build_dir/wine-logs"
mkdir -p "$logs"
pass=0
failed=()
for exe in "$build_dir"/tests/test_*.exe; do
  name=$(basename "$exe" .exe)
  [[ "$name" =~ $filter ]] || continue
  log="$logs/$name.log"
  # Wine's console writes to a terminal only: run each program in one.
  status=0
  script -qec "\"$wine\" \"$exe\"" /dev/null </dev/null >"$log" 2>&1 || status=$?
  tr -d '\r' <"$log" >"$log.tmp" && mv "$log.tmp" "$log"
  totals=$(grep -E '^Totals: ' "$log" | tail -n1 || true)
  crash=$(grep -E 'Unhandled (page fault|exception)|^wine: .*(fault|exception)|backtrace:' "$log" | head -n1 || true)
  if [ "$status" -eq 0 ] && [ -n "$totals" ] && [ -z "$crash" ]; then
    pass=$((pass + 1))
    printf 'PASS %-22s %s\n' "$name" "$totals"
  else
    failed+=("$name")
    printf 'FAIL %-22s exit %s %s %s\n' "$name" "$status" "${totals:-(no totals)}" "$crash"
    grep -E '^(FAIL!|XPASS|   Loc:|QFATAL|QWARN)' "$log" | head -n 40 | sed 's/^/     /'
  fi
done
"$wineserver" -w || true
echo "$pass passed, ${#failed[@]} failed${failed:+: ${failed[*]}} (logs in $logs)"
[ ${#failed[@]} -eq 0 ]
