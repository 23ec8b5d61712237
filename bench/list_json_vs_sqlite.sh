#!/usr/bin/env bash
# `kavrelctl list --json` against the sqlite3 shell reading the same three tables as JSON,
# on generated data sets, with each one's peak memory and the size of what it printed.
#
#   bench/list_json_vs_sqlite.sh [BUILD_DIR] [PLANS ...]     (defaults: build/release 2000 20000)
#
# Needs gen_dataset and kavrelctl from BUILD_DIR (release preset), sqlite3 and GNU time.
set -euo pipefail

build=${1:-build/release}
shift || true
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(2000 20000)
runs=3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best wall time of $runs runs and the peak RSS (KiB) of that run: "<seconds> <kib> <bytes>".
measure() {
    local best="" rss="" bytes=""
    for _ in $(seq "$runs"); do
        /usr/bin/time -f '%e %M' -o "$work/time" "$@" > "$work/out"
        read -r seconds kib < "$work/time"
        if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$seconds
            rss=$kib
            bytes=$(stat -c %s "$work/out")
        fi
    done
    echo "$best $rss $bytes"
}

printf '%-7s %-9s %9s %11s %12s\n' plans program seconds peak_MiB output_MiB
for plans in "${sizes[@]}"; do
    data="$work/$plans"
    mkdir -p "$data"
    "$build/bench/gen_dataset" "$plans" "$data/kavrel.db"
    read -r ks krss kbytes < <(measure env KAVREL_DATA_DIR="$data" \
        "$build/src/kavrelctl" list --json)
    read -r ss srss sbytes < <(measure sqlite3 -json "$data/kavrel.db" \
        "SELECT * FROM payment_items WHERE isArchived = 0 ORDER BY createdAt DESC;
         SELECT * FROM installments ORDER BY paymentItemId, dueDate;
         SELECT * FROM reminders ORDER BY paymentItemId;")
    for row in "kavrelctl $ks $krss $kbytes" "sqlite3 $ss $srss $sbytes"; do
        read -r name seconds kib bytes <<< "$row"
        awk -v p="$plans" -v n="$name" -v s="$seconds" -v k="$kib" -v b="$bytes" \
            'BEGIN { printf "%-7s %-9s %9.2f %11.1f %12.1f\n", p, n, s, k / 1024, b / 1048576 }'
    done
    awk -v k="$ks" -v s="$ss" -v r="$krss" -v b="$kbytes" \
        'BEGIN { printf "        time ratio %.2f, kavrelctl peak / output %.2f\n", k / s, r * 1024 / b }'
done
