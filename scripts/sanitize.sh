#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests under them.
# The screens' tests (tests_ui, tests_app) stay out: they exercise Qt's widgets far more than
# our code and would double the run; every other test executable runs, the credential-store
# test in its own D-Bus session as always. None of those links the screens (their test support
# has no widgets), so this build compiles nothing of src/ui/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Leak checking stays off (here and for the test listing that runs at build time) until Qt's
# and fontconfig's one-time allocations have a suppression list.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)" \
  --target kavrelctl tests_core tests_data tests_services tests_cli tests_keyring
ctest --preset asan -j "$(nproc)" --label-regex '^(core|data|services|cli|keyring)$' "$@"
