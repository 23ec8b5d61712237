#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64 against the SDK of scripts/windows-sdk.sh,
# with the project's warnings as errors, and lays out what a Windows machine needs to run them
# (what windeployqt would do), then the installer.
#
#   scripts/build-windows.sh
#
# Results, under build/windows (KAVREL_WINDOWS_BUILD overrides):
#   deploy/          kavrel.exe, kavrelctl.exe, the chart module when the SDK has Qt Charts,
#                    the DLLs they load, Qt's plug-ins, qtbase_tr.qm, qt.conf and the fonts
#   cmake/tests/     the test programs that need no screen (core, data, services, cli);
#                    scripts/test-windows.sh runs them under Wine with deploy/ on the DLL path
#   Kavrel-Setup-<version>.exe   the NSIS installer (packaging/windows/kavrel.nsi)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if ! scripts/windows-sdk.sh --check >/dev/null; then
  echo "build-windows: no Windows SDK; scripts/windows-sdk.sh builds it" >&2
  exit 1
fi
sdk=$(scripts/windows-sdk.sh --path)
build=${KAVREL_WINDOWS_BUILD:-$root/build/windows}
target=x86_64-w64-mingw32
started=$(date +%s)
mkdir -p "$build"

scripts/install-deps.sh --windows
for tool in makensis "$target-objdump"; do
  command -v "$tool" >/dev/null || {
    echo "build-windows: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  }
done

# cpp-httplib (tests) is found through pkg-config; only the SDK's .pc files count.
export PKG_CONFIG_LIBDIR=$sdk/lib/pkgconfig PKG_CONFIG_PATH=
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache} CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}

# Test discovery would run the Windows test programs at build time; they run under Wine later.
cmake -S . -B "$build/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$sdk/toolchain.cmake" -DCMAKE_PREFIX_PATH="$sdk" \
  -DKAVREL_WERROR=ON -DKAVREL_BUILD_TESTS=ON \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
  -DOPENSSL_ROOT_DIR="$sdk" -DOPENSSL_USE_STATIC_LIBS=ON >"$build/configure.log" ||
  { cat "$build/configure.log" >&2; exit 1; }

tests=(tests_core tests_data tests_services tests_cli)
# The programs depend on their modules (credential store, spreadsheet writer, cryptography and,
# when the SDK has Qt Charts, the charts), so these targets build them too.
targets=(kavrel kavrelctl "${tests[@]}")
nice -n 10 cmake --build "$build/cmake" --parallel 2 --target "${targets[@]}"

# --- deployable folder ---------------------------------------------------------------------
gcc_runtime=$(dirname "$("$target-g++-posix" -print-libgcc-file-name)")
dll_dirs=("$sdk/bin" "$sdk/lib" "$gcc_runtime" "/usr/$target/lib")
plugins=(platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll
  tls/qschannelbackend.dll tls/qcertonlybackend.dll
  networkinformation/qnetworklistmanager.dll imageformats/qico.dll)

find_dll() {
  local dir
  for dir in "${dll_dirs[@]}"; do
    [[ -f "$dir/$1" ]] && { echo "$dir/$1"; return 0; }
  done
  return 1
}

# Copies into folder $1 every DLL that the PE files $2... load, and theirs in turn; DLLs of
# Windows itself are not found in the SDK or the compiler's folders and stay out.
copy_dependencies() {
  local folder=$1 file name dll
  shift
  local queue=("$@")
  while [[ ${#queue[@]} -gt 0 ]]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r name; do
      [[ -e "$folder/$name" ]] && continue
      dll=$(find_dll "$name") || continue
      cp "$dll" "$folder/$name"
      queue+=("$folder/$name")
    done < <("$target-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
  done
}

deploy=$build/deploy
rm -rf "$deploy"
mkdir -p "$deploy/translations" "$deploy/fonts"
cp "$build/cmake/src/kavrel.exe" "$build/cmake/src/kavrelctl.exe" "$deploy/"
# The modules the programs load on first use sit beside them.
find "$build/cmake/src" -maxdepth 1 -name 'kavrel_*.dll' -exec cp {} "$deploy/" \;
for plugin in "${plugins[@]}"; do
  if [[ -f "$sdk/plugins/$plugin" ]]; then
    mkdir -p "$deploy/plugins/$(dirname "$plugin")"
    cp "$sdk/plugins/$plugin" "$deploy/plugins/$plugin"
  fi
done
mapfile -t pe_files < <(find "$deploy" -name '*.exe' -o -name '*.dll')
copy_dependencies "$deploy" "${pe_files[@]}"
# Qt's own files are found relative to the program, not to where Qt was built.
printf '[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n' >"$deploy/qt.conf"
cp /usr/share/qt6/translations/qtbase_tr.qm "$deploy/translations/"
# The interface asks for Noto Sans; Windows has none, and Wine would fall back to a serif.
cp /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf \
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf "$deploy/fonts/"
cp packaging/windows/kavrel.ico "$deploy/"

# --- installer -----------------------------------------------------------------------------
version=$(sed -n 's/^project(kavrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSOURCE_DIR="$deploy" \
  -DOUTFILE="$build/Kavrel-Setup-$version.exe" packaging/windows/kavrel.nsi

elapsed=$(($(date +%s) - started))
echo "Windows build ready in $((elapsed / 60)) min $((elapsed % 60)) s: $deploy," \
  "$build/Kavrel-Setup-$version.exe"
