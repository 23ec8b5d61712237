#!/usr/bin/env bash
# Compiles every source of the program that is meant for Windows with mingw-w64, syntax only,
# against this machine's Qt headers and the generated headers of a build (configure output and
# moc files), so code that would not compile on Windows fails here first. Linking and running
# on Windows are not checked.
#
#   scripts/check-windows.sh [BUILD_DIR [SOURCE...]]
#     BUILD_DIR defaults to build/ci and must have been built; SOURCEs limit the check to
#     those files (while working on them), otherwise every Windows source is checked.
#
# The Qt headers are the Linux ones; the compiler defines _WIN32, so Qt's own detection takes
# every Q_OS_WIN path, and the win32-g++ mkspec replaces the Linux one.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build/ci}
only=("${@:2}")
cxx=x86_64-w64-mingw32-g++-posix

# Sources that need headers mingw-w64 does not have; they build only with the Windows SDK.
declare -A needs_sdk=(
  [src/platform/windows/windows_hello_authenticator.cpp]="C++/WinRT (winrt/Windows.Security.Credentials.UI.h, UserConsentVerifierInterop.h)"
)

if ! command -v "$cxx" >/dev/null; then
  echo "check-windows: $cxx is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if [[ ! -d "$build_dir/src" ]]; then
  echo "check-windows: no build in $build_dir; build it first" >&2
  exit 1
fi

qt_headers=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
qt_mkspecs=$(qmake6 -query QT_HOST_DATA 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6)/mkspecs

# Third-party headers live in /usr/include beside glibc's; putting that folder on the search
# path would hide mingw's C library, so only the libraries we use are linked into a folder.
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
for name in nlohmann sqlite3.h xlsxwriter xlsxwriter.h qt6keychain gtest gmock httplib.h; do
  ln -s "/usr/include/$name" "$shim/$name"
done
mkdir "$shim/openssl"
ln -s /usr/include/openssl/* "$shim/openssl/"
ln -sf /usr/include/x86_64-linux-gnu/openssl/* "$shim/openssl/"

flags=(-std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  -Werror
  -DQT_NO_KEYWORDS -DQT_USE_QSTRINGBUILDER -DQT_NO_CAST_FROM_BYTEARRAY -DUNICODE -D_UNICODE -DNOMINMAX
  -Isrc -Itests -include tests/support/printers.h -I"$build_dir/src/generated")
for autogen in "$build_dir"/src/*_autogen/include; do
  flags+=(-I"$autogen")
done
flags+=(-isystem "$qt_headers" -isystem "$qt_mkspecs/win32-g++")
# No QtDBus: the Windows build goes without it.
for module in QtCore QtGui QtWidgets QtNetwork QtTest QtCharts QtSvg QtOpenGL QtOpenGLWidgets; do
  flags+=(-isystem "$qt_headers/$module")
done
flags+=(-isystem /usr/include/qcoro6 -isystem /usr/include/qcoro6/qcoro
  -isystem /usr/include/qcoro6/QCoro -isystem "$shim")

if ((${#only[@]})); then
  all=("${only[@]}")
else
  mapfile -t all < <(find src -name '*.cpp' -not -path 'src/platform/linux/*' | sort)
fi
checked=()
for f in "${all[@]}"; do
  [[ -n "${needs_sdk[$f]+set}" ]] || checked+=("$f")
done
for f in "${!needs_sdk[@]}"; do
  [[ -f "$f" ]] || { echo "check-windows: listed source $f no longer exists" >&2; exit 1; }
done

export CXX_CMD="$cxx ${flags[*]}"
log=$(mktemp -d)
trap 'rm -rf "$shim" "$log"' EXIT

# The Linux Qt headers must take their Windows paths, or the check proves nothing.
printf '#include <QtGlobal>\n#if !defined(Q_OS_WIN) || defined(Q_OS_LINUX)\n#error not Windows\n#endif\n' \
  >"$log/os.cpp"
$CXX_CMD "$log/os.cpp" || { echo "check-windows: Qt does not see Windows" >&2; exit 1; }
# One compiler per file, as many at once as there are cores; each writes its own log.
printf '%s\n' "${checked[@]}" |
  xargs -P "$(nproc)" -I{} sh -c \
    '$CXX_CMD "$1" >"$2/$(echo "$1" | tr / _).log" 2>&1 || echo "$1" >>"$2/failed"' _ {} "$log"

# The resource script as CMake configures it, with the icon and the manifest it embeds.
version=$(sed -n 's/^project(kavrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
IFS=. read -r major minor patch <<<"$version"
windows_dir=$PWD/packaging/windows
sed -e "s|@KAVREL_ICON_FILE@|$windows_dir/kavrel.ico|" \
    -e "s|@KAVREL_MANIFEST_FILE@|$windows_dir/kavrel.manifest|" \
    -e "s|@PROJECT_VERSION@|$version|g" -e "s|@PROJECT_VERSION_MAJOR@|$major|g" \
    -e "s|@PROJECT_VERSION_MINOR@|$minor|g" -e "s|@PROJECT_VERSION_PATCH@|$patch|g" \
    "$windows_dir/kavrel.rc.in" >"$log/kavrel.rc"
if ! python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
    "$windows_dir/kavrel.manifest" 2>"$log/manifest.log" ||
  ! x86_64-w64-mingw32-windres -DKAVREL_RC_MANIFEST -i "$log/kavrel.rc" \
    -o "$log/kavrel.res.o" 2>"$log/rc.log"; then
  echo "packaging/windows/kavrel.rc.in" >>"$log/failed"
  cat "$log/manifest.log" "$log/rc.log" >"$log/packaging_windows_kavrel.rc.in.log"
fi

echo "Windows syntax check (mingw-w64): ${#checked[@]} sources checked, resource script compiled"
for f in "${!needs_sdk[@]}"; do
  echo "  not checked: $f — needs the Windows SDK: ${needs_sdk[$f]}"
done
if [[ -s "$log/failed" ]]; then
  sort "$log/failed" | while read -r f; do
    echo "--- $f" >&2
    cat "$log/$(echo "$f" | tr / _).log" >&2
  done
  echo "check-windows: $(wc -l <"$log/failed") of ${#checked[@]} sources failed" >&2
  exit 1
fi
