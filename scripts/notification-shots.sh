#!/usr/bin/env bash
# notification-shots.sh OUTDIR [BUILD_DIR] — pictures of Kavrel's reminder notifications under a
# real notification server: dunst on a private X display and session bus, fed by the real
# `kavrelctl remind` over a fresh data folder with a frozen clock (KAVREL_NOW).
#
#   OUTDIR/reminders.png        two reminders and the start-up summary, each with its actions
#   OUTDIR/actions-menu.png     dunst's action menu (dmenu) for them: Ödendi, Yarın Hatırlat, ...
#   OUTDIR/burst.png            ten reminders at once: the three most urgent and one summary
#   OUTDIR/snoozed.png          the next morning: the reminder put off with "Yarın Hatırlat"
#
# Needs dbus-daemon, Xvfb, dunst (scripts/install-deps.sh); installs imagemagick (import) and
# suckless-tools (dmenu) when missing. Everything it starts is ended by PID.
set -euo pipefail
[ $# -ge 1 ] || { sed -n '2,12p' "$0"; exit 2; }
out=$(realpath -m "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${2:-$root/build/ci}")
ctl="$build/src/kavrelctl"
[ -x "$ctl" ] || { echo "notification-shots: $ctl is not built" >&2; exit 2; }
need=()
command -v import >/dev/null || need+=(imagemagick)
command -v dmenu >/dev/null || need+=(suckless-tools)
if [ ${#need[@]} -gt 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/bus.conf" <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/>
<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>
EOF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=1 >"$work/address" &
pids+=($!)
Xvfb -displayfd 1 -screen 0 1100x760x24 -nolisten tcp >"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/address" ] && [ -s "$work/display" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/address")
export DISPLAY=:$(head -1 "$work/display")
# The picture shows the screen; the root window is grey so that the notifications stand out.
xsetroot -solid '#d9d9d9' 2>/dev/null || true

cat >"$work/dunstrc" <<EOF
[global]
width = 460
offset = 24x24
font = Noto Sans 11
frame_width = 1
gap_size = 8
padding = 10
horizontal_padding = 10
icon_position = left
min_icon_size = 48
max_icon_size = 48
icon_path = $root/packaging/icons/hicolor/48x48/apps
show_indicators = yes
dmenu = /usr/bin/dmenu -l 12 -fn 'Noto Sans-12' -p Kavrel
[urgency_normal]
timeout = 0
EOF
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do dunstctl count displayed >/dev/null 2>&1 && break; sleep 0.1; done

shot() { sleep 1.5; import -window root "$out/$1"; echo "$out/$1"; }
ctl_at() { # NOW DATA_DIR ARGS...
  local now=$1 data=$2; shift 2
  KAVREL_NOW=$now KAVREL_DATA_DIR=$data "$ctl" "$@"
}

# Two plans due today and in two days; their reminders fall this morning.
data=$work/data-few
mkdir -p "$data"
now=2025-03-17T10:00:00
ctl_at $now "$data" add --title "Kira" --category cat_daire --period monthly --start 2025-03-17 \
  --instalment 12500 --count 12 --reminders 0 >/dev/null
ctl_at $now "$data" add --title "Kasko Poliçesi" --category cat_arac --period customInstallments \
  --start 2025-03-19 --total 9000 --count 6 --reminders 2 >/dev/null
ctl_at $now "$data" remind >"$work/remind.log" &
remind=$!
pids+=($remind)
shot reminders.png
# dmenu stays open until it gets a key: the picture, then Escape.
dunstctl context &
menu=$!
sleep 1.5
shot actions-menu.png
xdotool key Escape 2>/dev/null || kill "$menu" 2>/dev/null || true
# "Yarın Hatırlat" on Kira, as a user would pick it from that menu.
kira_id=$(ctl_at $now "$data" upcoming | awk -F'\t' '$3 == "Kira" { print $6; exit }')
ctl_at $now "$data" snooze "$kira_id" >/dev/null
dunstctl close-all
wait "$remind" || true

# Ten reminders at once (the Monday after a weekend).
burst=$work/data-burst
mkdir -p "$burst"
titles=("Elektrik" "Doğalgaz" "Su" "İnternet" "Aidat" "Netflix" "Spotify" "DASK" "MTV" "Emlak Vergisi")
for i in $(seq 0 9); do
  due=$(date -d "2025-03-17 + $i days" +%F)
  ctl_at $now "$burst" add --title "${titles[$i]}" --category cat_digera --period oneTime \
    --start "$due" --total $((100 * (i + 1))) --reminders "$i" >/dev/null
done
ctl_at $now "$burst" remind >"$work/burst.log" &
remind=$!
pids+=($remind)
shot burst.png
dunstctl close-all
wait "$remind" || true

# The next morning: the reminder put off the day before comes again.
ctl_at 2025-03-18T10:00:00 "$data" remind >"$work/snoozed.log" &
remind=$!
pids+=($remind)
shot snoozed.png
dunstctl close-all
wait "$remind" || true
