#!/usr/bin/env bash
# Runs a command as on a system with no installed fonts: an empty folder is mounted over the
# font folders in a private mount namespace, and fontconfig gets a configuration without fonts.
# Exits 77 (ctest: skipped) where unprivileged mount namespaces are not allowed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! unshare --mount --map-root-user true 2>/dev/null; then
  echo "without-installed-fonts: no mount namespace here" >&2
  exit 77
fi
empty=$(mktemp -d)
trap 'rmdir "$empty"' EXIT
export FONTCONFIG_FILE=$here/no-installed-fonts.conf EMPTY=$empty
unshare --mount --map-root-user bash -c '
  for d in /usr/share/fonts /usr/local/share/fonts; do
    [[ -d $d ]] && mount --bind "$EMPTY" "$d"
  done
  exec "$@"' _ "$@"
