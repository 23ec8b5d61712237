#!/usr/bin/env bash
# The performance table in one run on the release build: for each row what is measured, the
# target, the figure and the verdict, with the machine's load average before and after.
# Ratios are taken against their reference in the same run; whole commands are timed as CPU
# time (user + system) or as the best wall time of several runs where the reference is tiny.
#
#   bench/report.sh [-l] [-q] [-r] [-n RUNS] [-k]
#     -l        also the 20,000-plan rows (several minutes, ~2 GiB of memory, ~0.5 GB of disk)
#     -r        the restore and merge rows alone
#     -q        quick start-up row: 1 round of 4 counted runs per program (default 2 x 8)
#     -n RUNS   runs of each whole command (default 5)
#     -k        keep the work folder (data sets, backups, logs) and print its path
# Needs what bench/startup.sh needs (Xvfb, x11-utils, xdotool), sqlite3, GNU time, dunst (the
# notification server `kavrelctl remind` talks to). Nice it on a shared machine.
set -euo pipefail
cd "$(dirname "$0")/.."

large=0 quick=0 only_restore=0 runs=5 keep=0
while getopts 'lqrn:kh' opt; do
  case $opt in
    l) large=1 ;; q) quick=1 ;; r) only_restore=1 ;; n) runs=$OPTARG ;; k) keep=1 ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
  esac
done

build=build/release
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
cmake --preset release >/dev/null
if [[ $only_restore = 1 ]]; then targets=(kavrelctl gen_dataset); else
  targets=(kavrel kavrelctl bare_qt_window gen_dataset dashboard_bench upkeep_bench); fi
cmake --build --preset release --target "${targets[@]}" >/dev/null

work=$(mktemp -d /tmp/kavrel-report.XXXXXX)
[[ $keep = 1 ]] || trap 'rm -rf "$work"' EXIT
ctl=$build/src/kavrelctl
rows=()
row() { # WHAT TARGET FIGURE VERDICT
  rows+=("$1"$'\t'"$2"$'\t'"$3"$'\t'"$4")
  printf '  %s: %s (target %s) %s\n' "$1" "$3" "$2" "$4" >&2
}
verdict() { # VALUE LIMIT: met when VALUE <= LIMIT
  awk -v v="$1" -v l="$2" 'BEGIN { if (v == "" || v == "n/a") print "n/a"; else print (v + 0 <= l + 0) ? "met" : "MISSED" }'
}
median() { sort -g | awk '{v[NR] = $1} END {if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
dataset() { # PLANS DIR [SEED]
  mkdir -p "$2"
  "$build/bench/gen_dataset" "$1" "$2/kavrel.db" ${3:+"$3"}
}
# User + system CPU seconds of one run of the command.
cpu_of() {
  /usr/bin/time -f '%U %S' -o "$work/time" "$@" >"$work/out" 2>"$work/err"
  awk '{print $1 + $2}' "$work/time"
}
# Best wall time (ms) over $runs runs of the command.
best_ms() {
  local best=""
  for _ in $(seq "$runs"); do
    local start=${EPOCHREALTIME/./}
    "$@" >/dev/null 2>&1
    local us=$((${EPOCHREALTIME/./} - start))
    [[ -n $best && $best -le $us ]] || best=$us
  done
  awk -v us="$best" 'BEGIN { printf "%.2f", us / 1000 }'
}
# A counter of a google-benchmark run: NAME COUNTER < json
counter() {
  python3 -c 'import json, sys
data = json.load(sys.stdin)
for b in data["benchmarks"]:
    if b["name"].startswith(sys.argv[1]) and sys.argv[2] in b:
        print(round(b[sys.argv[2]], 2)); break' "$1" "$2" 2>/dev/null || echo n/a
}

echo "Data sets..." >&2
dataset 2000 "$work/d2000"
dataset 2000 "$work/other2000" 7
dataset 6 "$work/d6"

if [[ $only_restore = 0 ]]; then
echo "Start-up (bench/startup.sh)..." >&2
if [[ $quick = 1 ]]; then startup_args=(-n 4 -r 1); else startup_args=(); fi
bench/startup.sh "${startup_args[@]}" >"$work/startup.txt" 2>&1 || true
ratio=$(awk '/first window/ {for (i = 1; i <= NF; i++) if ($i == "ratio") {sub("x", "", $(i + 1)); print $(i + 1)}}' "$work/startup.txt")
bare_ms=$(awk '/first window/ {print $5}' "$work/startup.txt")
kavrel_ms=$(awk '/first window/ {print $8}' "$work/startup.txt")
bare_rss=$(awk '/RSS after 3 s/ {print $7}' "$work/startup.txt")
kavrel_rss=$(awk '/RSS after 3 s/ {print $10}' "$work/startup.txt")
row "first window of a first start / bare Qt window" "<= 1.5x" \
  "${ratio:-n/a}x ($kavrel_ms vs $bare_ms ms)" "$(verdict "${ratio:-n/a}" 1.5)"
row "resident memory 3 s after a first start" "<= 44 MiB" \
  "${kavrel_rss:-n/a} MiB (bare $bare_rss)" "$(verdict "${kavrel_rss:-n/a}" 44)"

echo "Start-up over 2,000 plans (upkeep_bench)..." >&2
sizes=(2000)
[[ $large = 0 ]] || sizes+=(20000)
for plans in "${sizes[@]}"; do
  "$build/bench/upkeep_bench" --benchmark_filter="startUp/$plans/" --benchmark_format=json \
    >"$work/upkeep$plans.json" 2>/dev/null
  data_ms=$(counter "startUp/$plans/" data_ms <"$work/upkeep$plans.json")
  load_stall=$(counter "startUp/$plans/" load_stall_ms <"$work/upkeep$plans.json")
  upkeep_stall=$(counter "startUp/$plans/" upkeep_stall_ms <"$work/upkeep$plans.json")
  rss_data=$(counter "startUp/$plans/" rss_data_MiB <"$work/upkeep$plans.json")
  rss_settled=$(counter "startUp/$plans/" rss_settled_MiB <"$work/upkeep$plans.json")
  held=$(counter "startUp/$plans/" held_notifications <"$work/upkeep$plans.json")
  stall=$(awk -v a="$load_stall" -v b="$upkeep_stall" 'BEGIN { print (a > b) ? a : b }')
  if [[ $plans = 2000 ]]; then
    row "2,000 plans: longest stall of the start-up upkeep (renewal, reminders)" "<= 100 ms" \
      "$upkeep_stall ms ($held notifications held)" "$(verdict "$upkeep_stall" 100)"
    row "2,000 plans: resident memory settled after the upkeep" "<= 150 MiB" \
      "$rss_settled MiB (at data $rss_data)" "$(verdict "$rss_settled" 150)"
  else
    row "20,000 plans: data shown" "<= 2000 ms" "$data_ms ms" "$(verdict "$data_ms" 2000)"
    row "20,000 plans: longest stall, load and upkeep" "<= 100 ms" \
      "$stall ms (load $load_stall, upkeep $upkeep_stall; $held notifications held)" \
      "$(verdict "$stall" 100)"
    row "20,000 plans: resident memory settled" "<= 300 MiB" \
      "$rss_settled MiB (at data $rss_data)" "$(verdict "$rss_settled" 300)"
  fi
done

if [[ $large = 1 ]]; then
  echo "20,000 plans: painted window, backup and restore..." >&2
  dataset 20000 "$work/d20000"
  bench/startup/startup-bench.sh -n 3 -l kavrel20k -o "$work/start20k.tsv" \
    -e "KAVREL_DATA_DIR=$work/d20000" -- "$build/src/kavrel" >/dev/null 2>&1 || true
  painted=$(awk -F'\t' '{print $4}' "$work/start20k.tsv" 2>/dev/null | median)
  painted_ratio=$(awk -v k="$painted" -v b="$bare_ms" 'BEGIN { if (k == "" || b == "") print "n/a"; else printf "%.2f", k / b }')
  row "20,000 plans: first window / bare Qt window" "<= 1.5x" \
    "${painted_ratio}x ($painted ms)" "$(verdict "$painted_ratio" 1.5)"
  KAVREL_DATA_DIR="$work/d20000" "$ctl" backup "$work/b20000.json" >/dev/null
  size=$(awk -v b="$(stat -c %s "$work/b20000.json")" 'BEGIN { printf "%.0f", b / 1048576 }')
  mkdir -p "$work/r20000"
  if restored=$(KAVREL_DATA_DIR="$work/r20000" "$ctl" restore "$work/b20000.json" 2>"$work/err"); then
    row "a 20,000-plan backup restores" "restores" "$size MiB, $restored plans restored" met
  else
    row "a 20,000-plan backup restores" "restores" "$size MiB, refused: $(head -c 200 "$work/err")" MISSED
  fi
  rm -rf "$work/r20000" "$work/b20000.json"
fi

echo "Pay one instalment (dashboard_bench)..." >&2
"$build/bench/dashboard_bench" --benchmark_filter='payOneInstalment/2000' \
  --benchmark_format=json >"$work/pay.json" 2>/dev/null
pay=$(counter payOneInstalment/2000 median_ms <"$work/pay.json")
pay_update=$(counter payOneInstalment/2000 update_median_ms <"$work/pay.json")
pay_write=$(counter payOneInstalment/2000 write_median_ms <"$work/pay.json")
row "pay one instalment at 2,000 plans (median)" "<= 15 ms" \
  "$pay ms (write $pay_write, dashboard update $pay_update)" "$(verdict "$pay" 15)"

fi # only_restore
echo "Restore and merge, whole commands..." >&2
KAVREL_DATA_DIR="$work/d2000" "$ctl" backup "$work/b2000.json" >/dev/null
KAVREL_DATA_DIR="$work/other2000" "$ctl" export-data >"$work/other2000.json"
restore_cpu=() merge_cpu=()
for i in $(seq "$runs"); do
  rm -rf "$work/r" && mkdir -p "$work/r"
  restore_cpu+=("$(cpu_of env KAVREL_DATA_DIR="$work/r" "$ctl" restore "$work/b2000.json")")
  rm -rf "$work/m" && cp -r "$work/d2000" "$work/m"
  merge_cpu+=("$(cpu_of env KAVREL_DATA_DIR="$work/m" "$ctl" merge "$work/other2000.json")")
done
restore_s=$(printf '%s\n' "${restore_cpu[@]}" | median)
merge_s=$(printf '%s\n' "${merge_cpu[@]}" | median)
row "kavrelctl restore of a 2,000-plan backup (CPU)" "<= 0.8 s" "$restore_s s" \
  "$(verdict "$restore_s" 0.8)"
row "kavrelctl merge of 2,000 plans into 2,000 others (CPU)" "<= 0.8 s" "$merge_s s" \
  "$(verdict "$merge_s" 0.8)"

if [[ $only_restore = 0 ]]; then
echo "list --json against sqlite3 (bench/list_json_vs_sqlite.sh)..." >&2
list_sizes=(2000)
[[ $large = 0 ]] || list_sizes+=(20000)
bench/list_json_vs_sqlite.sh "$build" "${list_sizes[@]}" >"$work/list.txt"
i=0
while read -r ratio; do
  row "kavrelctl list --json / sqlite3 -json, ${list_sizes[$i]} plans" "<= 2x" "${ratio}x" \
    "$(verdict "$ratio" 2)"
  i=$((i + 1))
done < <(awk '/time ratio/ {sub(",", "", $3); print $3}' "$work/list.txt")

echo "Commands that read little..." >&2
list_ms=$(best_ms env KAVREL_DATA_DIR="$work/d6" "$ctl" list)
sqlite_list_ms=$(best_ms sqlite3 "$work/d6/kavrel.db" \
  "SELECT p.id, p.title, p.period, (SELECT count(*) FROM installments i WHERE i.paymentItemId = p.id AND i.isPaid = 1), (SELECT count(*) FROM installments i WHERE i.paymentItemId = p.id) FROM payment_items p WHERE p.isArchived = 0 ORDER BY p.createdAt DESC")
list_ratio=$(awk -v a="$list_ms" -v b="$sqlite_list_ms" 'BEGIN { printf "%.1f", a / b }')
row "kavrelctl list of 6 plans / sqlite3, best wall time" "<= 2x" \
  "${list_ratio}x ($list_ms vs $sqlite_list_ms ms)" "$(verdict "$list_ratio" 2)"

# remind talks to a desktop notification server: dunst on a private display and bus. The
# clock is set before every date of the data set, so nothing is due.
remind_ratio=n/a remind_figure="n/a (no notification server)"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
bus_address=$(sed -n 1p <<<"$bus") bus_pid=$(sed -n 2p <<<"$bus")
DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus_address dunst >/dev/null 2>&1 &
dunst_pid=$!
for _ in $(seq 50); do
  DBUS_SESSION_BUS_ADDRESS=$bus_address dbus-send --session --print-reply \
    --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.1
done
remind=(env DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$bus_address"
  KAVREL_DATA_DIR="$work/d6" KAVREL_NOW=2023-06-01T10:00:00 "$ctl" remind --no-wait)
if "${remind[@]}" >"$work/remind.txt" 2>&1; then
  remind_ms=$(best_ms "${remind[@]}")
  sqlite_remind_ms=$(best_ms sqlite3 "$work/d6/kavrel.db" \
    "SELECT * FROM payment_items WHERE isArchived = 0 ORDER BY createdAt DESC;
     SELECT * FROM installments ORDER BY paymentItemId, dueDate;
     SELECT * FROM reminders ORDER BY paymentItemId;")
  remind_ratio=$(awk -v a="$remind_ms" -v b="$sqlite_remind_ms" 'BEGIN { printf "%.1f", a / b }')
  remind_figure="${remind_ratio}x ($remind_ms vs $sqlite_remind_ms ms)"
fi
kill "$dunst_pid" "$bus_pid" "$xvfb_pid" 2>/dev/null || true
row "kavrelctl remind with nothing due (6 plans) / sqlite3, best wall time" "<= 2x" \
  "$remind_figure" "$(verdict "$remind_ratio" 2)"

fi # only_restore
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
echo
echo "Kavrel performance report, $(date -u +%F\ %H:%M) UTC, $(git rev-parse --short HEAD), $(nproc) cores"
echo "load average before: $load_before   after: $load_after"
printf '%s\n' "${rows[@]}" | awk -F'\t' '
  { w[NR] = $1; t[NR] = $2; f[NR] = $3; v[NR] = $4; if (length($1) > m) m = length($1) }
  END { printf "%-*s | %-10s | %-7s | %s\n", m, "what", "target", "verdict", "figure"
        for (i = 1; i <= NR; i++) printf "%-*s | %-10s | %-7s | %s\n", m, w[i], t[i], v[i], f[i] }'
[[ $large = 1 || $only_restore = 1 ]] || echo "(20,000-plan rows: bench/report.sh -l)"
[[ $keep = 0 ]] || echo "Work folder: $work"
