#!/usr/bin/env bash
# Cross-builds the configurator for 64-bit Windows with MinGW-w64 against a
# static Qt (built once per machine by scripts/windows/build-qt.sh) and writes
# dist/TaviroConfigurator-windows-x64.zip: one self-contained
# TaviroConfigurator.exe and a short note on where to put it.
# The test programs and the engine stand-in are built too (build-windows/).
# Usage: scripts/build-windows.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine64 qt6-base-dev-tools qt6-translations-l10n \
  zip xz-utils patch ca-certificates dpkg-dev make

qt_prefix=$(scripts/windows/build-qt.sh | tail -n1)
[ -x "$qt_prefix/bin/qt-cmake" ] || { echo "no static Qt in $qt_prefix" >&2; exit 1; }
# libarchive (installing characters and stages from archives), static, with
# its decompressors, built once per machine like Qt. TAVIRO_WINDOWS_ARCHIVE=0
# builds without it.
archive_options=(-DTAVIRO_LIBARCHIVE_PREFIX=)
if [ "${TAVIRO_WINDOWS_ARCHIVE:-1}" != 0 ]; then
  libarchive_prefix=$(scripts/windows/build-libarchive.sh | tail -n1)
  [ -f "$libarchive_prefix/lib/libarchive.a" ] || { echo "no static libarchive in $libarchive_prefix" >&2; exit 1; }
  archive_options=(-DTAVIRO_LIBARCHIVE_PREFIX="$libarchive_prefix")
fi

# nlohmann/json is header-only: its headers and CMake package are staged in a
# prefix of their own, so the cross-compiler never sees the host's /usr/include.
json_prefix="$qt_prefix/../nlohmann-json"
if [ ! -f "$json_prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" ]; then
  json_cmake=$(dirname "$(find /usr/share/cmake /usr/lib/cmake -name nlohmann_jsonConfig.cmake 2>/dev/null | head -n1)")
  rm -rf "$json_prefix" && mkdir -p "$json_prefix/share/cmake" "$json_prefix/include"
  cp -r "$json_cmake" "$json_prefix/share/cmake/nlohmann_json"
  cp -r /usr/include/nlohmann "$json_prefix/include/"
fi

build_dir=${BUILD_DIR:-build-windows}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
"$qt_prefix/bin/qt-cmake" -S . -B "$build_dir" -G Ninja \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/scripts/windows/mingw-toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} "${launcher[@]}" \
  -Dnlohmann_json_DIR="$json_prefix/share/cmake/nlohmann_json" \
  "${archive_options[@]}" \
  -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON \
  -DCMAKE_EXE_LINKER_FLAGS="-static -static-libgcc -static-libstdc++" \
  "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"

exe="$build_dir/TaviroConfigurator.exe"
# One file: no DLL but the system's own may be named in its import table.
deps=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for dll in $deps; do
  case "$dll" in
    libstdc++*|libgcc*|libwinpthread*|qt6*|zlib*|libpng*|libjpeg*|libfreetype*|libharfbuzz*|libpcre*)
      echo "$exe needs $dll beside it" >&2; exit 1 ;;
  esac
done

mkdir -p dist
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/TaviroConfigurator.exe"
x86_64-w64-mingw32-strip "$stage/TaviroConfigurator.exe"
cat > "$stage/README.txt" <<'TXT'
Taviro Configurator for Windows (64-bit)

TaviroConfigurator.exe is the whole program: nothing needs installing.

Put it into the Taviro engine folder (the folder holding Taviro.exe), or into
a subfolder of it: at start-up it looks for the engine in its own folder and
then in the parent folder. Or start it anywhere and press Browse... to pick
Taviro.exe.

It keeps its own settings in Taviro_Configurator.ini beside the executable,
so put it in a folder you can write to.
TXT
sed -i 's/$/\r/' "$stage/README.txt"
rm -f dist/TaviroConfigurator-windows-x64.zip
(cd "$stage" && zip -q -X "$root/dist/TaviroConfigurator-windows-x64.zip" TaviroConfigurator.exe README.txt)
echo "dist/TaviroConfigurator-windows-x64.zip"
