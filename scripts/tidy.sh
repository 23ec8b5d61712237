#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over a build's translation units; any finding
# fails. The build must exist: its compile_commands.json and generated headers are read.
#
#   scripts/tidy.sh [BUILD_DIR] [--all | PATH...]
#
# Without paths it checks src/services/, the layer that reads what comes from outside (the
# cloud, the update site, backup documents, the platform's answers): a pass costs a few
# minutes of CPU, where the whole tree costs the better part of an hour. --all checks every
# source file of the build; PATHs (files or folders) check those, e.g. what a change touched.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/ci
if [[ $# -gt 0 && -d $1 && -f $1/compile_commands.json ]]; then
    build=$1
    shift
fi
if [[ ! -f $build/compile_commands.json ]]; then
    echo "tidy: no $build/compile_commands.json; build first (scripts/build.sh ci)" >&2
    exit 2
fi

tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
root=$PWD
# Every source file of the build that is ours (not generated under the build folder).
mapfile -t units < <(python3 - "$build/compile_commands.json" "$root" <<'EOF'
import json, os, sys
root = os.path.realpath(sys.argv[2]) + "/"
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and not path.startswith(root + "build/"):
        print(path[len(root):])
EOF
)

selected=()
if [[ ${1:-} == --all ]]; then
    selected=("${units[@]}")
elif [[ $# -gt 0 ]]; then
    for unit in "${units[@]}"; do
        for wanted in "$@"; do
            wanted=${wanted%/}
            if [[ $unit == "$wanted" || $unit == "$wanted"/* ]]; then
                selected+=("$unit")
                break
            fi
        done
    done
else
    for unit in "${units[@]}"; do
        [[ $unit == src/services/* ]] && selected+=("$unit")
    done
fi

if ((${#selected[@]} == 0)); then
    echo "tidy: nothing to check"
    exit 0
fi
echo "tidy: ${#selected[@]} files with $("$tidy" --version | grep -o 'version [0-9.]*')"
# One process per file, as many at once as there are processors; findings go to stdout.
printf '%s\n' "${selected[@]}" | sort |
    xargs -P "$(nproc)" -n 1 "$tidy" -p "$build" --quiet 2> >(grep -v ' warnings\? generated\.$' >&2)
