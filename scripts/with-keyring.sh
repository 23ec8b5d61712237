#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked GNOME keyring: the credential
# store is the real Secret Service, and the user's own keyring and home stay untouched.
set -euo pipefail

if [[ -z "${KAVREL_KEYRING_SESSION:-}" ]]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/run"
  set +e
  env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/run" KAVREL_KEYRING_SESSION=1 \
    dbus-run-session -- "$0" "$@"
  status=$?
  set -e
  exit "$status"
fi

# --unlock creates the default "login" keyring with this password on first use.
eval "$(printf 'kavrel-test' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
exec "$@"
