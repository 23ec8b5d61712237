#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kavrel. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh dev
exec build/dev/src/kavrel "$@"
