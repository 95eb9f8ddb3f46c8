#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, only when missing;
# packages named as arguments are installed with them.
set -euo pipefail

# qt6-tools-dev holds Designer's files for the controls' Designer plugin;
# qt6-base-dev holds Qt SQL's headers too, and the drivers are packages of
# their own. The records tests run a private PostgreSQL server
# (scripts/with-postgres.sh) and read the reports back with poppler-utils;
# the statistics draw their charts with Qt Charts, whose CMake files look
# for Qt OpenGL's, which Debian ships apart. The network port tests start
# ser2net on loopback with their own configuration.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-serialport-dev qcoro-qt6-dev qt6-tools-dev
          libgl-dev libgtest-dev libgmock-dev xvfb xauth clang libclang-rt-14-dev
          libqt6sql6-sqlite libqt6sql6-psql postgresql poppler-utils ser2net
          qt6-charts-dev libqt6opengl6-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
