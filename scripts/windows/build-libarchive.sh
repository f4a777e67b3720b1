#!/usr/bin/env bash
# Builds a static libarchive for 64-bit Windows (MinGW-w64) with zlib, bzip2
# and liblzma, all from Debian's source packages (with Debian's patches), and
# installs them into one cache folder, once per machine. Prints the install
# prefix on its last line of output.
#
# The cache folder is keyed by the libarchive version and by the hash of this
# script and its toolchain file, so a change to how it is built rebuilds it.
# A run that stopped half-way goes on from the libraries already built.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
libarchive_version=3.6.2
cache_root=${TAVIRO_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/taviro-windows}
key=$(cat "$here/build-libarchive.sh" "$here/mingw-toolchain.cmake" | sha256sum | cut -c1-12)
prefix="$cache_root/libarchive-$libarchive_version-static-mingw-$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
work="$cache_root/libarchive-work-$key"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
host=x86_64-w64-mingw32
cc=$host-gcc-posix
jobs=$(nproc)

# Debian's source packages, fetched through a private sources list so the
# system's apt configuration is left as it is. Point releases carry Debian's
# fixes to these libraries.
# The unpacked sources are kept apart from the keyed build folders: a change to
# this script rebuilds without fetching them again.
sources="$cache_root/debian-sources"
apt_dir="$sources/apt"
apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o APT::Sandbox::User=root)
fetched=0
fetch_source() {  # package, folder glob: unpacks the package beside the others
  local package=$1
  if ! ls -d "$sources/src/"$2 >/dev/null 2>&1; then
    if [ "$fetched" -eq 0 ]; then
      mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
      local mirror suite keyring=/usr/share/keyrings/debian-archive-keyring.gpg
      mirror=$(grep -hoE '^URIs: *http[^ ]*/debian$|^deb +(\[[^]]*\] +)?http[^ ]*/debian ' \
                 /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null \
               | head -n1 | sed -E 's/^URIs: *//; s/^deb +(\[[^]]*\] +)?//; s/ *$//' || true)
      mirror=${mirror:-http://deb.debian.org/debian}
      suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
      {
        echo "deb-src [signed-by=$keyring] $mirror $suite main"
        echo "deb-src [signed-by=$keyring] $mirror $suite-updates main"
      } > "$apt_dir/sources.list"
      "${sudo_cmd[@]}" apt-get "${apt_opts[@]}" update -qq
      fetched=1
    fi
    mkdir -p "$sources/src"
    (cd "$sources/src" && "${sudo_cmd[@]}" apt-get "${apt_opts[@]}" source -qq "$package" >/dev/null)
  fi
  ls -d "$sources/src/"$2 | head -n1
}

# zlib (zip's deflate)
if [ ! -f "$prefix/lib/libz.a" ]; then
  src=$(fetch_source zlib 'zlib-1*/')
  # Debian's source leaves out the Windows makefiles: the library is its
  # fifteen C files.
  rm -rf "$work/zlib-build" && mkdir -p "$work/zlib-build"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
           inflate inftrees trees uncompr zutil; do
    "$cc" -O2 -D_LARGEFILE64_SOURCE=1 -I"$src" -c "$src/$f.c" -o "$work/zlib-build/$f.o" \
      2>>"$work/zlib-build/build.log"
  done
  $host-ar rcs "$prefix/lib/libz.a" "$work/zlib-build"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
fi

# bzip2 (tar.bz2, zip's bzip2 method)
if [ ! -f "$prefix/lib/libbz2.a" ]; then
  src=$(fetch_source bzip2 'bzip2-1*/')
  make -C "$src" CC="$cc" AR=$host-ar RANLIB=$host-ranlib -j"$jobs" libbz2.a \
    >"$work/bzip2-build.log" 2>&1 || { tail -n 30 "$work/bzip2-build.log"; exit 1; }
  cp "$src/bzlib.h" "$prefix/include/"
  cp "$src/libbz2.a" "$prefix/lib/"
fi

# liblzma (7z's LZMA and LZMA2, tar.xz)
if [ ! -f "$prefix/lib/liblzma.a" ]; then
  src=$(fetch_source xz-utils 'xz-utils-5*/')
  rm -rf "$work/xz-build" && mkdir -p "$work/xz-build"
  (cd "$work/xz-build" && "$src/configure" --host=$host CC="$cc" --prefix="$prefix" \
     --disable-shared --enable-static --disable-xz --disable-xzdec --disable-lzmadec \
     --disable-lzmainfo --disable-lzma-links --disable-scripts --disable-doc --disable-nls \
     >"$work/xz-configure.log" 2>&1 || { tail -n 30 "$work/xz-configure.log"; exit 1; }
   { make -C src/liblzma -j"$jobs" && make -C src/liblzma install; } >"$work/xz-build.log" 2>&1 \
     || { tail -n 30 "$work/xz-build.log"; exit 1; })
fi

# libarchive itself: the readers and their decompressors, nothing else (no
# crypto library, no XML parser, no iconv, no ACLs or extended attributes, none
# of its programs). Its autotools build: the CMake one crashes CMake when
# cross-compiling.
if [ ! -f "$prefix/lib/libarchive.a" ]; then
  src=$(fetch_source libarchive "libarchive-$libarchive_version/")
  build="$work/libarchive-build"
  # Qt Core carries the same BLAKE2s functions (RAR5 checks with them): the
  # static link needs libarchive's under names of their own.
  blake2_renames=""
  for f in blake2s blake2s_init blake2s_init_key blake2s_init_param blake2s_update blake2s_final; do
    blake2_renames+=" -D$f=taviro_archive_$f"
  done
  rm -rf "$build" && mkdir -p "$build"
  (cd "$build" && "$src/configure" --host=$host CC="$cc" --prefix="$prefix" \
     CPPFLAGS="-I$prefix/include -DLZMA_API_STATIC $blake2_renames" LDFLAGS="-L$prefix/lib" \
     --disable-maintainer-mode --disable-shared --enable-static --disable-bsdtar --disable-bsdcat --disable-bsdcpio \
     --without-openssl --without-mbedtls --without-nettle --without-cng --without-libb2 \
     --without-lz4 --without-zstd --without-lzo2 --without-xml2 --without-expat \
     --without-iconv --disable-acl --disable-xattr --disable-posix-regex-lib \
     >"$work/libarchive-configure.log" 2>&1 \
     || { tail -n 40 "$work/libarchive-configure.log"; exit 1; }
   { make -j"$jobs" libarchive.la &&
     make install-libLTLIBRARIES install-includeHEADERS install-pkgconfigDATA; } \
     >"$work/libarchive-build.log" 2>&1 || { tail -n 30 "$work/libarchive-build.log"; exit 1; })
fi

touch "$prefix/.complete"
echo "$prefix"
