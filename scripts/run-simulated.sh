#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds VerroLink and runs it against the built-in simulated sensor, with the
# installation's default settings from the source tree and the activator
# sweeping its travel (VERROLINK_SIM_OPTIONS may say otherwise).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
# Only the application and what it needs: the first window comes as soon as
# they are built, without waiting for the tests.
"$root/scripts/build.sh" --target verrolink
export XDG_CONFIG_DIRS="$root/data/xdg${XDG_CONFIG_DIRS:+:$XDG_CONFIG_DIRS}"
# A demonstration that shows something: the activator sweeps its travel,
# unless the user's own simulator options say how it moves or where it stands.
options="${VERROLINK_SIM_OPTIONS:-}"
case " $options " in
  *" --motion "* | *" --position "*) ;;
  *) options="--motion sweep${options:+ $options}" ;;
esac
export VERROLINK_SIM_OPTIONS="$options"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running inside a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build/src/app/verrolink" --simulate "$@"
fi
exec "$build/src/app/verrolink" --simulate "$@"
