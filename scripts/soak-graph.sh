#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Graph Display page's run of the built VerroLink against verrolink-sim
# on a pseudo-terminal for a chosen time and prints the application's resident
# memory at the start and at the end of the run, with the passes per second
# the simulator saw.
#
#   scripts/soak-graph.sh [seconds]       (default 3600)
#
# Needs x11 tools (xdotool, xvfb-run when there is no display). BUILD_DIR
# names the build directory (default build/); both programs must be built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
seconds="${1:-3600}"
warmup=10

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

for program in "$build/src/app/verrolink" "$build/src/sim/verrolink-sim"; do
  [ -x "$program" ] || { echo "not built: $program" >&2; exit 2; }
done

work="$(mktemp -d)"
sim_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The simulator logs every command line it receives on standard error.
"$build/src/sim/verrolink-sim" --motion sweep --log >"$work/sim.out" 2>"$work/sim.log" &
sim_pid=$!
for _ in $(seq 50); do
  [ -s "$work/sim.out" ] && break
  sleep 0.1
done
device="$(head -n 1 "$work/sim.out")"
[ -n "$device" ] || { echo "verrolink-sim gave no device" >&2; exit 1; }

mkdir -p "$work/config"
(
  cd "$root/data"
  VERROLINK_PORTS="1=$device" XDG_CONFIG_DIRS="$root/data/xdg" XDG_CONFIG_HOME="$work/config" \
    exec "$build/src/app/verrolink"
) >"$work/app.log" 2>&1 &
app_pid=$!

# The main window's caption gives the access mode until the first detection
# has run, then the sensor's description; the splash window has gone by then.
window=""
for _ in $(seq 200); do
  for candidate in $(xdotool search --pid "$app_pid" 2>/dev/null || true); do
    name="$(xdotool getwindowname "$candidate" 2>/dev/null || true)"
    case "$name" in
      "VerroLink - "*mode) ;;
      "VerroLink - "*) window="$candidate" ;;
    esac
  done
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no main window" >&2; cat "$work/app.log" >&2; exit 1; }
sleep 2

# Start sits at 176,316 on the page (65 x 17); the page begins 44 pixels
# below the window's top, under the menu bar and the tabs.
xdotool mousemove --window "$window" 208 368 click 1

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }
passes() { grep -c '\] P$' "$work/sim.log" || true; }

sleep "$warmup"
start_rss="$(rss)"
start_passes="$(passes)"
echo "start: resident ${start_rss} KiB after ${warmup} s of the run"
sleep "$seconds"
end_rss="$(rss)"
end_passes="$(passes)"
echo "end:   resident ${end_rss} KiB after ${seconds} s more"
awk -v a="$start_passes" -v b="$end_passes" -v s="$seconds" -v r0="$start_rss" -v r1="$end_rss" \
  'BEGIN { printf "passes: %d in %d s (%.2f per second); resident %+d KiB\n", b - a, s, (b - a) / s, r1 - r0 }'
if [ "$end_passes" -le "$start_passes" ]; then
  echo "the run did not go on" >&2
  exit 1
fi
