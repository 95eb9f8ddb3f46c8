#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the user guide's pictures (docs/guide/*.png) from the real window:
# verrolink --simulate in a private virtual X server, with private settings
# (in advanced mode, so the Production page shows) and a private records
# file. Pages are changed with the keyboard as a user would; each picture is
# reduced to a small palette. Run it again after a change to what a page
# shows; GUIDE_DIR names another folder for the pictures.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
out="${GUIDE_DIR:-$root/docs/guide}"
"$root/scripts/setup-deps.sh" xvfb xdotool imagemagick pngquant
# GUIDE_PROGRAM names a verrolink built already (the build is then left alone).
program="${GUIDE_PROGRAM:-}"
if [ -z "$program" ]; then
  "$root/scripts/build.sh" --target verrolink
  program="$build/src/app/verrolink"
fi

scratch="$(mktemp -d)"
server=""
app=""
finish() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT

# Settings of this run alone: the installation's defaults with an
# advanced-mode word, and a user whose word matches it.
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_CONFIG_DIRS="$scratch/xdg"
export XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$XDG_CONFIG_HOME/Quarn Technology" "$XDG_CONFIG_DIRS/Quarn Technology" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cp "$root/data/xdg/Quarn Technology/VerroLink.ini" "$XDG_CONFIG_DIRS/Quarn Technology/"
word=guide-pictures
printf '%s\n' "$word" | QT_QPA_PLATFORM=offscreen "$program" --set-advanced-word >/dev/null
printf '[General]\nPrivPword=%s\n\n[Records]\nStation=bench-1\n' "$word" >"$XDG_CONFIG_HOME/Quarn Technology/VerroLink.ini"
export VERROLINK_RECORDS="sqlite:$scratch/records.sqlite"
export VERROLINK_SIM_OPTIONS="--motion sweep"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -wr -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=$display
for _ in $(seq 50); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done
export QT_QPA_PLATFORM=xcb
"$program" --simulate >"$scratch/verrolink.log" 2>&1 &
app=$!
window="$(xdotool search --sync --onlyvisible --name '^VerroLink' | head -1)"
# The splash goes and the first detection fills the window.
sleep 4
xdotool windowmove "$window" 0 0
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5

shoot() { # name [seconds to wait first] [window | area]
  sleep "${2:-1.5}"
  local size="${3:-$window}"
  [[ "$size" == *x* ]] ||
    size="$(xdotool getwindowgeometry --shell "$size" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/WIDTH/{w=$2}/HEIGHT/{h=$2}END{print w "x" h "+" x "+" y}')"
  # The root window, cut to the window's place: open menus and messages
  # are windows of their own on top of it.
  import -window root -crop "$size" +repage "$scratch/$1.png"
  pngquant --force --quality 60-90 --strip --output "$out/$1.png" 64 "$scratch/$1.png" 2>/dev/null ||
    cp "$scratch/$1.png" "$out/$1.png"
  echo "$out/$1.png"
}
key() { xdotool key --window "$window" --clearmodifiers "$@"; }
# A click at a point of the window, which sits at the screen's corner.
click() { xdotool mousemove "$1" "$2" click 1; }

mkdir -p "$out"
# Graph Display, running for a few seconds (Start, then Stop).
click 210 368
shoot graph-display 4
click 282 368
sleep 1
# Write mode, so that the pages show their controls usable.
key alt+s
sleep 0.5
key a
sleep 1
# The pages in tab order; Ctrl+Page Down moves to the next one.
key ctrl+Next
shoot auto-setup 3
key ctrl+Next
shoot health-check 4
key ctrl+Next
shoot manual-setup
key ctrl+Next
sleep 1
# A typed command, then each poll button.
click 280 82
xdotool type --delay 50 V
key Return
sleep 1
click 55 108
sleep 1
click 140 108
shoot terminal 2
key ctrl+Next
# Entering Production shows its notice first.
shoot production-notice 2
key Return
sleep 1
click 55 82
shoot production 6
# The Help menu, open.
key ctrl+Prior
sleep 0.5
key alt+h
# The menu opens at the window's right edge and reaches past it.
shoot help-menu 1.5 600x90+0+0
key Escape
sleep 0.5
# The connected sensor's records.
key alt+f
sleep 0.5
key h
history="$(xdotool search --sync --onlyvisible --name '^Sensor History' | head -1)"
xdotool windowmove "$history" 0 0
shoot sensor-history 2 "$history"
