#!/usr/bin/env bash
# Start-up of kavrel against a bare Qt Widgets window, measured in one session: time from exec
# to the first window and resident memory 3 s later, each run a first start (fresh HOME, so a
# fresh data folder with the six sample plans) under a private Xvfb. Builds the release preset.
#
#   bench/startup.sh [-n RUNS] [-r ROUNDS] [-k]
#     -n RUNS    counted runs per program and round (default 8; one warm-up run is added)
#     -r ROUNDS  rounds, each the bare window then kavrel, so that load on a shared machine
#                hits both alike (default 2)
#     -k         keep the per-run log folder and print its path
# Prints the medians, kavrel's ratio to the bare window and the targets (1.5x, 44 MiB).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=8 rounds=2 keep=0
while getopts 'n:r:kh' opt; do
  case $opt in
    n) runs=$OPTARG ;; r) rounds=$OPTARG ;; k) keep=1 ;;
    *) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 2 ;;
  esac
done

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target kavrel bare_qt_window -j "$(nproc)" >/dev/null

work=$(mktemp -d /tmp/kavrel-startup.XXXXXX)
[[ $keep = 1 ]] || trap 'rm -rf "$work"' EXIT
bench=bench/startup/startup-bench.sh
for round in $(seq "$rounds"); do
  echo "== round $round of $rounds"
  "$bench" -n $((runs + 1)) -l bare -o "$work/rows.tsv" -L "$work" -- \
    build/release/bench/bare_qt_window | tail -n 13
  "$bench" -n $((runs + 1)) -l kavrel -o "$work/rows.tsv" -L "$work" -- \
    build/release/src/kavrel | tail -n 13
done

# Columns of the rows: label, run, first_ms, window_ms, match_ms, rss_MiB, ...
median() { # LABEL COLUMN
  awk -F'\t' -v l="$1" -v c="$2" '$1 == l {print $c}' "$work/rows.tsv" | sort -g |
    awk '{v[NR] = $1} END {if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
count=$(awk -F'\t' '$1 == "kavrel"' "$work/rows.tsv" | wc -l)
bare_ms=$(median bare 4) kavrel_ms=$(median kavrel 4)
bare_rss=$(median bare 6) kavrel_rss=$(median kavrel 6)
echo
echo "Start-up, medians over $count counted runs each (release build, first starts):"
awk -v bm="$bare_ms" -v km="$kavrel_ms" -v br="$bare_rss" -v kr="$kavrel_rss" 'BEGIN {
  printf "  first window  bare Qt %6.1f ms   kavrel %6.1f ms   ratio %.2fx (target <= 1.50x)\n", bm, km, km / bm
  printf "  RSS after 3 s bare Qt %6.1f MiB  kavrel %6.1f MiB  (target <= 44 MiB)\n", br, kr }'
[[ $keep = 0 ]] || echo "Runs and logs: $work"
