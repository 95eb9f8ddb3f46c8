#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test. VERROLINK_SANITIZE=1 builds with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
extra=()
if [ "${VERROLINK_SANITIZE:-0}" = 1 ]; then
  export BUILD_DIR="${BUILD_DIR:-$root/build-asan}"
  export BUILD_TYPE=Debug
  extra+=(-DVERROLINK_SANITIZE=ON)
fi
build="${BUILD_DIR:-$root/build}"
"$root/scripts/build.sh" "${extra[@]}"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# Most tests spend their time waiting on timers and the simulated line, so
# twice as many run at once as there are processors (VERROLINK_TEST_JOBS
# says otherwise).
ctest --output-on-failure -j "${VERROLINK_TEST_JOBS:-$(($(nproc) * 2))}" --timeout 300
