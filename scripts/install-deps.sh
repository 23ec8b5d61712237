#!/usr/bin/env bash
# Installs the build, test and run stack with apt-get, but only what is missing,
# so a warm machine pays a dpkg query and nothing else.
#
#   scripts/install-deps.sh [--windows]
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev qt6-translations-l10n
  qt6-qpa-plugins libqt6svg6 libqt6opengl6-dev libgl-dev
  qcoro-qt6-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libxlsxwriter-dev
  qtkeychain-qt6-dev libssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-color-emoji
  dbus xvfb xauth x11-utils xdotool clang-format clang-tidy dunst gnome-keyring
  clang libclang-rt-14-dev
  desktop-file-utils appstream python3-icalendar lintian bash-completion
  g++-mingw-w64-x86-64-posix
)
# --windows: also what building and testing the Windows programs needs (scripts/*-windows.sh):
# the installer compiler, Wine, and the screenshot and JSON tools of the Wine run.
if [[ ${1:-} == --windows ]]; then
  packages+=(mingw-w64-tools nsis wine64 imagemagick python3)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
