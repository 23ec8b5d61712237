#!/usr/bin/env bash
# Runs the Windows build of scripts/build-windows.sh under Wine, in a fresh Wine prefix and a
# private X server, with the Istanbul time zone:
#   1. the test programs that need no screen (core, data, services, cli), offscreen;
#   2. kavrelctl.exe on a fresh data folder whose name has Turkish letters: add, list --json,
#      pay, backup, restore into a second fresh folder;
#   3. kavrel.exe on a fresh data folder (the sample plans of a first start): a screenshot of
#      the dashboard, build/windows/screenshots/dashboard.png;
#   4. the installer, silently (as the in-program update runs it): install, the installed
#      program's first start registering the daily reminder task, uninstall.
#
#   scripts/test-windows.sh
#
# Ends with "wine: N passed, N failed" and exits non-zero when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${KAVREL_WINDOWS_BUILD:-$root/build/windows}
deploy=$build/deploy
version=$(sed -n 's/^project(kavrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=$build/Kavrel-Setup-$version.exe
started=$(date +%s)
# Qt Test, which the program does not ship, comes from the SDK (found before HOME moves below).
sdk=$(scripts/windows-sdk.sh --path)

scripts/install-deps.sh --windows
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
for tool in "$wine" "$wineserver" Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null || {
    echo "test-windows: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  }
done
[[ -f "$deploy/kavrel.exe" && -f "$setup" ]] || {
  echo "test-windows: no Windows build; run scripts/build-windows.sh first" >&2
  exit 1
}

work=$build/wine-run
rm -rf "$work"
mkdir -p "$work/home" "$build/screenshots"
logs=$work/logs
mkdir -p "$logs"

# Wine's own state stays in this folder: its prefix, and a home of its own, since Wine links
# the Windows Documents folder to the home folder's.
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all HOME=$work/home
export WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8 TZ=Europe/Istanbul

display=
for n in $(seq 80 99); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=:$n; break; fi
done
[[ -n "$display" ]] || { echo "test-windows: no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
program=
cleanup() {
  [[ -n "$program" ]] && kill "$program" 2>/dev/null || true
  "$wineserver" -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

winpath() { local p=${1//\//\\}; echo "Z:$p"; }
passed=0
failed=0
check() { # name, command...
  local name=$1 status=0
  shift
  # In the background, so that set -e holds in there: inside an `if` or before `||` bash
  # ignores it, and a failed step in the middle would go unnoticed.
  (set -e; "$@") >"$logs/$name.log" 2>&1 &
  wait $! || status=$?
  if ((status == 0)); then
    passed=$((passed + 1))
    echo "ok    $name"
  else
    failed=$((failed + 1))
    echo "FAIL  $name (log: $logs/$name.log)"
    tail -n 30 "$logs/$name.log" | sed 's/^/      /'
  fi
}

"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w

# --- 1. test programs ----------------------------------------------------------------------
# The DLLs and plug-ins of the deployable folder serve the test programs too.
run_tests() {
  (cd "$build/cmake/tests" &&
    WINEPATH="$(winpath "$deploy");$(winpath "$sdk/bin")" QT_PLUGIN_PATH=$(winpath "$deploy/plugins") \
      QT_QPA_PLATFORM=offscreen "$wine" "./$1.exe" --gtest_color=no)
}
for t in tests_core tests_data tests_services tests_cli; do
  check "$t" run_tests "$t"
  grep -hE '^\[  (PASSED|FAILED)  \]' "$logs/$t.log" | sed 's/^/      /' || true
done

# --- 2. kavrelctl ----------------------------------------------------------------------------
data="$work/Ödeme Verisi"
restored="$work/Geri Yüklenen"
backup="$work/Yedek Ağustos.json"
mkdir -p "$data" "$restored"
ctl() { # data folder, arguments...
  local folder=$1
  shift
  (cd "$deploy" && "$wine" kavrelctl.exe --data-dir "$(winpath "$folder")" "$@")
}
json() { python3 -c "import json,sys; d=json.load(sys.stdin); print($1)"; }
kavrelctl_scenario() {
  set -x
  local category plan installment
  category=$(ctl "$data" categories --json | json 'd[0]["id"]')
  plan=$(ctl "$data" add --title "Kira Ödemesi" --category "$category" --period monthly \
    --start 2025-03-05 --instalment 1250,50 --count 3 | tail -n1 | tr -d '\r')
  ctl "$data" list --json >"$work/list.json"
  json '[p["title"] for p in d if p["id"]=="'"$plan"'"][0]' <"$work/list.json" | grep -qx "Kira Ödemesi"
  installment=$(ctl "$data" upcoming --json |
    json '[i["installment"]["id"] for i in d if i["paymentItemId"]=="'"$plan"'"][0]')
  ctl "$data" pay "$installment"
  ctl "$data" backup "$(winpath "$backup")"
  [[ -s "$backup" ]]
  ctl "$restored" restore "$(winpath "$backup")"
  ctl "$restored" list --json >"$work/restored.json"
  python3 - "$work/list.json" "$work/restored.json" "$plan" <<'PY'
import json, sys
before, after, plan = json.load(open(sys.argv[1])), json.load(open(sys.argv[2])), sys.argv[3]
titles = lambda plans: sorted(p["title"] for p in plans)
assert titles(before) == titles(after), (titles(before), titles(after))
assert any(p["id"] == plan and p["title"] == "Kira Ödemesi" for p in after)
PY
}
check kavrelctl_scenario kavrelctl_scenario

# --- 3. the dashboard ------------------------------------------------------------------------
# Waits up to $2 seconds for a window titled $1; answers its id.
wait_for_window() {
  local id
  for _ in $(seq "$(($2 * 2))"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n1) || true
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}
dashboard() {
  local folder="$work/Pano Verisi" window
  mkdir -p "$folder"
  # The licence agreement was accepted: the screenshot is of the dashboard.
  printf '[General]\neula_accepted_v1=b:1\n' >"$folder/kavrel-settings.ini"
  (cd "$deploy" && KAVREL_DATA_DIR=$(winpath "$folder") exec "$wine" kavrel.exe) \
    >"$logs/kavrel.exe.log" 2>&1 &
  program=$!
  # Qt adds the application's display name: "kavrel - Kavrel".
  window=$(wait_for_window "^kavrel" 120) || {
    kill "$program" 2>/dev/null || true
    "$wineserver" -k || true
    return 1
  }
  # The first frame shows the loading page; the plans follow once read.
  sleep 8
  import -window root "$build/screenshots/dashboard.png"
  kill "$program" 2>/dev/null || true
  program=
  "$wineserver" -k || true
  echo "window $window, screenshot $build/screenshots/dashboard.png"
}
check dashboard dashboard

# --- 4. the installer ------------------------------------------------------------------------
installed='C:\users\root\AppData\Local\Programs\Kavrel'
installed_unix=$WINEPREFIX/drive_c/users/root/AppData/Local/Programs/Kavrel
shortcut="$WINEPREFIX/drive_c/users/root/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tessar Orvanta Pro.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kavrel'
task_file="$WINEPREFIX/drive_c/windows/system32/tasks/Kavrel Hatırlatma"
installer() {
  set -x
  "$wine" "$(winpath "$setup")" /S
  "$wineserver" -w
  [[ -f "$installed_unix/kavrel.exe" && -f "$installed_unix/uninstall.exe" ]]
  [[ -f "$installed_unix/plugins/platforms/qwindows.dll" ]]
  [[ -f "$shortcut" ]]
  "$wine" reg query "$uninstall_key" /v InstallLocation | grep -q 'AppData\\Local\\Programs\\Kavrel'
  # The installed program's first start registers the daily reminder task.
  local folder="$work/Kurulu Veri"
  mkdir -p "$folder"
  printf '[General]\neula_accepted_v1=b:1\n' >"$folder/kavrel-settings.ini"
  KAVREL_DATA_DIR=$(winpath "$folder") "$wine" "$installed\\kavrel.exe" >"$logs/installed.log" 2>&1 &
  program=$!
  local registered=
  for _ in $(seq 120); do
    [[ -f "$task_file" ]] && { registered=1; break; }
    sleep 0.5
  done
  kill "$program" 2>/dev/null || true
  program=
  "$wineserver" -k || true
  [[ -n "$registered" ]]
  # Wine 8 stores a registered task without its triggers and actions (`<Triggers/>`,
  # `<Exec/>`); where the action was kept, it must run the reminder pass.
  local definition
  definition=$(iconv -f UTF-16 -t UTF-8 "$task_file" 2>/dev/null || cat "$task_file")
  if grep -q "<Command>" <<<"$definition"; then
    grep -q -- "--remind" <<<"$definition"
  else
    echo "the task is registered; Wine kept neither its trigger nor its action"
  fi

  "$wine" "$installed\\uninstall.exe" /S
  "$wineserver" -w
  [[ ! -e "$installed_unix/kavrel.exe" && ! -e "$shortcut" ]]
  ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1
}
check installer installer

elapsed=$(($(date +%s) - started))
echo "Wine run took $((elapsed / 60)) min $((elapsed % 60)) s"
echo "wine: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
