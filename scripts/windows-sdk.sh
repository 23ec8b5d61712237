#!/usr/bin/env bash
# Builds the Windows SDK the cross build links against, from Debian's source packages only:
# Qt 6.4.2's qtbase (the host Qt of the same version supplies moc, rcc and uic), QCoro,
# QtKeychain, SQLite, OpenSSL's libcrypto, zlib, libxlsxwriter, nlohmann-json, GoogleTest and
# cpp-httplib, for x86_64-w64-mingw32 with Debian's posix-thread mingw-w64 compilers. Qt Svg
# and Qt Charts are not built: their source packages cannot be had here (the mirror answers
# 404), and the Windows build does without them.
#
#   scripts/windows-sdk.sh           build what is missing (a second run does nothing)
#   scripts/windows-sdk.sh --check   exit 0 when the SDK is complete, 1 otherwise
#   scripts/windows-sdk.sh --path    print the SDK folder
#
# The SDK goes to ~/.cache/kavrel/windows-sdk-<hash of this script>, so changing the recipe
# builds a new one; KAVREL_WINDOWS_SDK overrides the folder. Each part is built in its own
# step with a stamp file, so an interrupted run continues where it stopped (the build folders
# in ~/.cache/kavrel/windows-sdk-work stay until the SDK is complete; the unpacked sources in
# windows-sdk-src stay). Compiles with nice -n 10 and KAVREL_SDK_JOBS jobs (2).
set -euo pipefail

script=$(readlink -f "$0")
hash=$(sha256sum "$script" | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kavrel
sdk=${KAVREL_WINDOWS_SDK:-$cache/windows-sdk-$hash}
parts=(qtbase zlib sqlite openssl xlsxwriter nlohmann gtest httplib qcoro qtkeychain)

complete() {
  local part
  for part in "${parts[@]}"; do
    [[ -e "$sdk/.stamps/$part" ]] || return 1
  done
}

case ${1:-} in
  --check)
    if complete; then echo "Windows SDK ready: $sdk"; exit 0; fi
    echo "Windows SDK missing: $sdk"; exit 1 ;;
  --path) echo "$sdk"; exit 0 ;;
  "") ;;
  *) echo "usage: $0 [--check|--path]" >&2; exit 2 ;;
esac

if complete; then
  echo "Windows SDK already built: $sdk"
  exit 0
fi

started=$(date +%s)
src=$cache/windows-sdk-src
work=$cache/windows-sdk-work
jobs=${KAVREL_SDK_JOBS:-2}
target=x86_64-w64-mingw32
mkdir -p "$sdk/.stamps" "$src" "$work"

sudo_if_needed() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

# --- tools and sources --------------------------------------------------------------------
tools=(g++-mingw-w64-x86-64-posix mingw-w64-tools cmake ninja-build dpkg-dev pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n perl make tcl curl)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

# apt-get source needs deb-src entries; they mirror the existing deb ones.
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      sudo_if_needed tee /etc/apt/sources.list.d/kavrel-deb-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      sudo_if_needed tee /etc/apt/sources.list.d/kavrel-deb-src.list >/dev/null
  fi
  need_update=1
fi
if [[ ${#missing[@]} -gt 0 || -n ${need_update:-} ]]; then
  sudo_if_needed apt-get update -qq
fi
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

# Unpacks Debian's source package $1 (name=version) into $src and prints its folder.
source_of() {
  local pkg=${1%%=*} dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
  if [[ -z "$dir" ]]; then
    (cd "$src" && apt-get source -qq "$1" >&2)
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
  fi
  [[ -n "$dir" ]] || { echo "windows-sdk: no source for $pkg" >&2; exit 1; }
  echo "$dir"
}

toolchain=$sdk/toolchain.cmake
cat >"$toolchain" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $target-gcc-posix)
set(CMAKE_CXX_COMPILER $target-g++-posix)
set(CMAKE_RC_COMPILER $target-windres)
get_filename_component(_kavrel_sdk "\${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/$target "\${_kavrel_sdk}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
TOOLCHAIN

cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DCMAKE_INSTALL_PREFIX="$sdk" -DCMAKE_PREFIX_PATH="$sdk")

# Runs a part's build function unless its stamp exists.
step() {
  local part=$1
  [[ -e "$sdk/.stamps/$part" ]] && return 0
  local t0
  t0=$(date +%s)
  echo "== $part"
  "build_$part"
  touch "$sdk/.stamps/$part"
  echo "== $part done in $(($(date +%s) - t0)) s"
}

cmake_build() { # source dir, build dir name, extra cmake args...
  local dir=$1 name=$2
  shift 2
  cmake -S "$dir" -B "$work/$name" "${cmake_common[@]}" "$@" >"$work/$name.configure.log"
  nice -n 10 cmake --build "$work/$name" --parallel "$jobs"
  cmake --install "$work/$name" >/dev/null
}

# --- Qt ------------------------------------------------------------------------------------
build_qtbase() {
  # OpenGL off needs dynamicgl off too: 6.4.2's qwindowswindow.cpp otherwise still refers to
  # the dynamic GL context. The Debian tarball has no bundled SQLite, wintab or iaccessible2,
  # and Qt's SQL, print, XML and Concurrent modules are not used. The Direct2D platform plug-in
  # and JPEG are not needed either; FreeType is, by the offscreen plug-in on Windows.
  local dir
  dir=$(source_of qt6-base=6.4.2+dfsg-10)
  # Qt Gui builds its DirectWrite font database only with Direct2D, but the Windows platform
  # plug-in asks for it whenever DirectWrite 3 is there. It is an opt-in font back end
  # (-platform windows:fontengine=directwrite); the default GDI one stays.
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$dir/src/plugins/platforms/windows/qwindowsintegration.cpp"
  cmake_build "$dir" qtbase \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_tabletevent=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_schannel=ON -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_accessibility_atspi_bridge=OFF -DFEATURE_sql_sqlite=OFF
}

# --- libraries -----------------------------------------------------------------------------
cc=$target-gcc-posix
cflags=(-O2 -DNDEBUG)

build_zlib() {
  local dir out=$work/zlib
  dir=$(source_of zlib=1:1.2.13.dfsg-1)
  rm -rf "$out" && mkdir -p "$out"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    nice -n 10 "$cc" "${cflags[@]}" -c "$dir/$f.c" -o "$out/$f.o"
  done
  mkdir -p "$sdk/include" "$sdk/lib"
  "$target-ar" rcs "$sdk/lib/libz.a" "$out"/*.o
  cp "$dir/zlib.h" "$dir/zconf.h" "$sdk/include/"
}

build_sqlite() {
  # Debian ships SQLite's full tree; its amalgamation is generated on the host (tclsh).
  local dir out=$work/sqlite
  dir=$(source_of sqlite3=3.40.1-2+deb12u2)
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && "$dir/configure" --disable-tcl >/dev/null && nice -n 10 make -s sqlite3.c >/dev/null)
  nice -n 10 "$cc" "${cflags[@]}" -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_FOREIGN_KEYS=0 \
    -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  "$target-ar" rcs "$sdk/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$sdk/include/"
}

build_openssl() {
  # libcrypto only (the PIN's key derivation); static, so no DLL to ship.
  local dir out=$work/openssl
  dir=$(source_of openssl=3.0.17-1~deb12u2)
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && CC=$cc AR=$target-ar RANLIB=$target-ranlib RC=$target-windres \
    "$dir/Configure" mingw64 no-shared no-tests no-engine no-module no-legacy \
    --prefix="$sdk" --libdir=lib >/dev/null &&
    nice -n 10 make -s -j"$jobs" build_libs >/dev/null && make -s install_dev >/dev/null)
}

build_xlsxwriter() {
  # Its bundled MD5 (used only to spot an image inserted twice; reports insert none) has the
  # same symbol names as the static libcrypto's, and both link into one program.
  cmake_build "$(source_of libxlsxwriter=1.1.4-2)" xlsxwriter -DBUILD_SHARED_LIBS=OFF \
    -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DUSE_NO_MD5=ON
}

build_nlohmann() {
  cmake_build "$(source_of nlohmann-json3=3.11.2-2)" nlohmann -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_gtest() {
  cmake_build "$(source_of googletest=1.12.1-0.2)" gtest -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON
}

build_httplib() {
  # Header only; the tests find it through pkg-config.
  local dir
  dir=$(source_of cpp-httplib=0.11.4+ds-1+deb12u1)
  cp "$dir/httplib.h" "$sdk/include/"
  mkdir -p "$sdk/lib/pkgconfig"
  cat >"$sdk/lib/pkgconfig/cpp-httplib.pc" <<'PC'
prefix=${pcfiledir}/../..
includedir=${prefix}/include
Name: cpp-httplib
Description: A C++ HTTP/HTTPS server and client library
Version: 0.11.4
Cflags: -I${includedir}
Libs: -lws2_32
PC
}

# QCoro and QtKeychain: bookworm's source packages cannot be had here, only trixie's upstream
# tarballs; both still support Qt 6.4. Checked against the checksums of Debian's Sources index.
debian_orig() { # pool path, sha256
  local file=$src/${1##*/}
  if [[ ! -e "$file" ]]; then
    curl -fsSL -o "$file.part" "http://deb.debian.org/debian/pool/main/$1"
    mv "$file.part" "$file"
  fi
  echo "$2  $file" | sha256sum -c --quiet - >&2
  local dir=$src/$(tar tzf "$file" | head -n1 | cut -d/ -f1)
  [[ -d "$dir" ]] || tar xzf "$file" -C "$src"
  echo "$dir"
}

build_qcoro() {
  cmake_build "$(debian_orig q/qcoro/qcoro_0.12.0.orig.tar.gz \
    809afafab61593f994c005ca6e242300e1e3e7f4db8b5d41f8c642aab9450fbc)" qcoro \
    -DUSE_QT_VERSION=6 -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DQCORO_BUILD_TESTING=OFF \
    -DQCORO_BUILD_EXAMPLES=OFF -DQCORO_WITH_QTDBUS=OFF -DQCORO_WITH_QML=OFF \
    -DQCORO_WITH_QTQUICK=OFF -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QTTEST=OFF
}

build_qtkeychain() {
  # The Windows back end is the Credential Manager (CredWrite/CredRead).
  local dir
  dir=$(debian_orig q/qtkeychain/qtkeychain_0.15.0.orig.tar.gz \
    f4254dc8f0933b06d90672d683eab08ef770acd8336e44dfa030ce041dc2ca22)
  # Its Windows flags are MSVC's: GCC reads /utf-8 as a file name (and reads UTF-8 anyway).
  sed -i 's|add_definitions( /utf-8 -DUNICODE )|add_definitions( -DUNICODE )|' \
    "$dir/qtkeychain/CMakeLists.txt"
  cmake_build "$dir" qtkeychain \
    -DBUILD_WITH_QT6=ON -DBUILD_SHARED_LIBS=ON -DBUILD_TRANSLATIONS=OFF -DBUILD_TEST_APPLICATION=OFF
}

for part in "${parts[@]}"; do
  step "$part"
done
# The build folders served an interrupted run; a complete SDK needs them no more.
rm -rf "$work"
elapsed=$(($(date +%s) - started))
echo "Windows SDK built in $((elapsed / 60)) min $((elapsed % 60)) s: $sdk"
