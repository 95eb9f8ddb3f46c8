#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command beside a private PostgreSQL server made for it alone:
#
#   scripts/with-postgres.sh COMMAND [ARGUMENTS...]
#
# A new cluster in a temporary folder (Debian's PostgreSQL 15), listening on
# a Unix socket in a private directory and on a free loopback port, with one
# database, verrolink_test, whose owner verrolink may create more. The command
# runs with
#
#   VERROLINK_TEST_PG      postgresql://verrolink@%2F...%2Fsocket:PORT/verrolink_test
#   VERROLINK_TEST_PG_CTL  this server's pg_ctl: "$VERROLINK_TEST_PG_CTL stop", "... start"
#
# and its exit status is the script's. The server is stopped and the folder
# removed at the end, also when the command fails or the script is
# interrupted. Only the socket directory's owner (and root) can connect: the
# socket trusts whoever reaches it, the port refuses every login. PostgreSQL
# refuses to run as root, so as root the server runs as the user nobody
# (VERROLINK_PG_USER names another).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if (($# == 0)); then
  echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
bin="${VERROLINK_PG_BIN:-/usr/lib/postgresql/15/bin}"
[ -x "$bin/initdb" ] || "$root/scripts/setup-deps.sh"
if [ ! -x "$bin/initdb" ]; then
  echo "with-postgres.sh: no PostgreSQL server programs in $bin" >&2
  exit 2
fi

as_server=()
server_user="$(id -un)"
if [ "$(id -u)" -eq 0 ]; then
  server_user="${VERROLINK_PG_USER:-nobody}"
  if command -v runuser >/dev/null; then
    as_server=(runuser -u "$server_user" --)
  else
    as_server=(setpriv --reuid="$server_user" --regid="$(id -g "$server_user")" --init-groups --)
  fi
fi

tmp="$(mktemp -d "${TMPDIR:-/tmp}/verrolink-pg.XXXXXX")"
cleanup() {
  local status=$?
  if [ -f "$tmp/data/postmaster.pid" ]; then
    (cd "$tmp" && "${as_server[@]}" "$bin/pg_ctl" -D "$tmp/data" -m immediate -w stop >/dev/null 2>&1) || true
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

chmod 700 "$tmp"
mkdir -m 700 "$tmp/socket"
[ "$(id -u)" -ne 0 ] || chown -R "$server_user" "$tmp"
# The server's programs start in a folder they may read.
cd "$tmp"
if ! "${as_server[@]}" "$bin/initdb" -D "$tmp/data" -U verrolink -E UTF8 --no-locale \
      --auth-local=trust --auth-host=reject >"$tmp/initdb.log" 2>&1; then
  cat "$tmp/initdb.log" >&2
  exit 2
fi
cat >>"$tmp/data/postgresql.conf" <<CONF
unix_socket_directories = '$tmp/socket'
listen_addresses = '127.0.0.1'
# A throw-away server: durability across a power cut is not needed.
fsync = off
synchronous_commit = off
full_page_writes = off
include_if_exists = 'port.conf'
CONF

# A wrapper that stops and starts this very server, for tests that take it away.
cat >"$tmp/pg_ctl" <<WRAPPER
#!/bin/sh
cd "$tmp" && exec ${as_server[*]} "$bin/pg_ctl" -D "$tmp/data" -l "$tmp/server.log" -w -t 30 -m fast "\$@"
WRAPPER
chmod 755 "$tmp/pg_ctl"

port=""
for _ in $(seq 20); do
  candidate=$((20000 + RANDOM % 40000))
  # Something answers there already.
  if (: </dev/tcp/127.0.0.1/"$candidate") 2>/dev/null; then
    continue
  fi
  echo "port = $candidate" >"$tmp/data/port.conf"
  [ "$(id -u)" -ne 0 ] || chown "$server_user" "$tmp/data/port.conf"
  if "$tmp/pg_ctl" start >/dev/null 2>&1; then
    port=$candidate
    break
  fi
done
if [ -z "$port" ]; then
  echo "with-postgres.sh: the server did not start:" >&2
  tail -n 20 "$tmp/server.log" >&2 || true
  exit 2
fi
"$bin/createdb" -h "$tmp/socket" -p "$port" -U verrolink verrolink_test

export VERROLINK_TEST_PG="postgresql://verrolink@${tmp//\//%2F}%2Fsocket:$port/verrolink_test"
export VERROLINK_TEST_PG_CTL="$tmp/pg_ctl"
cd - >/dev/null
set +e
"$@"
status=$?
set -e
exit "$status"
