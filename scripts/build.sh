#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into build/ (or $BUILD_DIR). "--target NAME" (may be
# repeated) builds only those targets; every other argument goes to cmake's
# configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
configure=()
targets=()
while (($#)); do
  if [ "$1" = "--target" ] && (($# > 1)); then
    targets+=(--target "$2")
    shift 2
  else
    configure+=("$1")
    shift
  fi
done
"$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${configure[@]}" >/dev/null
# VERROLINK_JOBS limits the compile jobs where other builds share the machine.
cmake --build "$build" -j "${VERROLINK_JOBS:-$(nproc)}" "${targets[@]}"
