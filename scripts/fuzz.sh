#!/usr/bin/env bash
# Builds the backup-document fuzz target with clang and libFuzzer and runs it for
# FUZZ_SECONDS (60 by default) from the seed corpus of real backups in fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
work=build/fuzz/corpus/backup_document
mkdir -p "$work"
# New inputs go to the work folder; the seeds in the repository stay as they are.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  build/fuzz/fuzz/backup_document_fuzzer -max_total_time="${FUZZ_SECONDS:-60}" \
  -max_len=262144 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  "$work" fuzz/corpus/backup_document
