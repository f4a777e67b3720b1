#!/usr/bin/env bash
# Builds a static Qt for 64-bit Windows (MinGW-w64) from Debian's qtbase source
# and installs it into a cache folder, once per machine. Prints the install
# prefix on its last line of output.
#
# The cache folder is keyed by the Qt version and by the hash of this script,
# its toolchain file and its patch, so a change to how Qt is built rebuilds it.
# Debian's own Qt 6 (same version) serves as the host tools (moc, rcc, uic).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
qt_version=6.4.2
cache_root=${TAVIRO_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/taviro-windows}
key=$(cat "$here/build-qt.sh" "$here/mingw-toolchain.cmake" "$here"/qtbase-*.patch | sha256sum | cut -c1-12)
prefix="$cache_root/qt-$qt_version-static-mingw-$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
work="$cache_root/work-$key"
mkdir -p "$work"

# Debian's source package, fetched through a private sources list so the
# system's apt configuration is left as it is.
src="$work/qtbase-everywhere-src-$qt_version"
if [ ! -d "$src" ]; then
  apt_dir="$work/apt"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  mirror=$(grep -hoE '^URIs: *http[^ ]*/debian$|^deb +(\[[^]]*\] +)?http[^ ]*/debian ' \
             /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null \
           | head -n1 | sed -E 's/^URIs: *//; s/^deb +(\[[^]]*\] +)?//; s/ *$//' || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
    > "$apt_dir/sources.list"
  apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
            -o APT::Sandbox::User=root)
  "${sudo_cmd[@]}" apt-get "${apt_opts[@]}" update -qq
  (cd "$work" && "${sudo_cmd[@]}" apt-get "${apt_opts[@]}" source --download-only qt6-base)
  tarball=$(ls "$work"/qt6-base_"$qt_version"*.orig.tar.xz | head -n1)
  rm -rf "$src.partial" && mkdir -p "$src.partial"
  tar -xf "$tarball" -C "$src.partial" --strip-components=1
  (cd "$src.partial" && for p in "$here"/qtbase-*.patch; do patch -p1 --quiet < "$p"; done)
  mv "$src.partial" "$src"
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

build="$work/build"
features=()
for f in sql network dbus printsupport concurrent xml opengl vulkan direct2d tabletevent \
         system_zlib system_png system_jpeg system_pcre2 system_harfbuzz system_freetype \
         system_doubleconversion icu; do
  features+=("-DFEATURE_$f=OFF")
done
cmake -S "$src" -B "$build" -G Ninja "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_jpeg=ON -DFEATURE_png=ON \
  "${features[@]}" >"$work/configure.log" 2>&1 \
  || { tail -n 40 "$work/configure.log"; exit 1; }

# Only what the configurator and its tests link: the four modules and the
# Windows, offscreen, Windows Vista style and JPEG plugins.
targets=(Core Gui Widgets Test QWindowsIntegrationPlugin QOffscreenIntegrationPlugin
         QWindowsVistaStylePlugin QJpegPlugin)
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
cmake --build "$build" --parallel "$(nproc)"
cmake --install "$build" >/dev/null
touch "$prefix/.complete"
echo "$prefix"
