#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds VerroLink and runs it against the built-in simulated sensor, with the
# installation's default settings from the source tree.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
# Only the application and what it needs: the first window comes as soon as
# they are built, without waiting for the tests.
"$root/scripts/build.sh" --target verrolink
export XDG_CONFIG_DIRS="$root/data/xdg${XDG_CONFIG_DIRS:+:$XDG_CONFIG_DIRS}"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running inside a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/src/app/verrolink" --simulate "$@"
fi
exec "$build/src/app/verrolink" --simulate "$@"
