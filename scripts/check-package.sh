#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (Release, no tests) in build-pkg/ (or
# $PKG_BUILD_DIR) and checks what it ships: the AppStream metadata with
# appstreamcli, the desktop entry with desktop-file-validate, the package with
# lintian, and that the user guide is there with its pictures. Prints each
# tool's report; exits non-zero when any of them finds an error. appstreamcli runs with --no-net: nothing here needs the network,
# and the screenshot's address is checked for its form only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PKG_BUILD_DIR:-$root/build-pkg}"
app_id=com.quarntechnology.verrolink

"$root/scripts/setup-deps.sh" appstream desktop-file-utils lintian dpkg-dev file

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DVERROLINK_BUILD_TESTS=OFF >/dev/null
# VERROLINK_JOBS limits the compile jobs where other builds share the machine.
cmake --build "$build" -j "${VERROLINK_JOBS:-$(nproc)}"
rm -f "$build"/verrolink_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/verrolink_*.deb)"
echo "=== package: $deb"
dpkg-deb --field "$deb"

# The validators look at the files as the package installs them.
tree="$build/deb-tree"
rm -rf "$tree"
dpkg-deb -x "$deb" "$tree"

failed=()
run() {
  local name=$1
  shift
  echo "=== $name"
  if "$@"; then
    echo "=== $name: passed"
  else
    echo "=== $name: FAILED (exit status $?)"
    failed+=("$name")
  fi
}
run "appstreamcli validate --no-net" appstreamcli validate --no-net --pedantic "$tree/usr/share/metainfo/$app_id.metainfo.xml"
run "appstreamcli validate-tree --no-net" appstreamcli validate-tree --no-net --pedantic "$tree"
# The guide that Help, User Guide opens: its page and every picture and
# page it refers to, where the program looks for them.
guide_check() {
  local guide="$tree/usr/share/verrolink/guide" ref missing=0
  [ -f "$guide/index.html" ] || { echo "no $guide/index.html"; return 1; }
  for ref in $(grep -oE '(src|href)="[^"#:]+' "$guide/index.html" | sed 's/^[a-z]*="//' | sort -u); do
    [ -f "$guide/$ref" ] || { echo "missing: $guide/$ref"; missing=1; }
  done
  ls "$guide"
  return "$missing"
}
run "user guide" guide_check
run "desktop-file-validate" desktop-file-validate "$tree/usr/share/applications/$app_id.desktop"
# Errors fail the check; warnings, notes and pedantic remarks are printed
# too, with the overrides the package carries and their reasons. lintian's
# own exit status counts overridden errors once they are shown, so the
# report's unoverridden "E:" lines decide.
lintian_report() {
  local report status=0
  report="$(lintian --display-info --pedantic --show-overrides "$deb" 2>&1)" || status=$?
  printf '%s\n' "$report"
  if grep -q '^E: ' <<<"$report"; then
    return 1
  fi
  # lintian failing in itself leaves no tag behind to explain its status.
  if ((status != 0)) && ! grep -q '^[EWIPO]: ' <<<"$report"; then
    return "$status"
  fi
}
run "lintian" lintian_report

if ((${#failed[@]})); then
  echo "Failed: ${failed[*]}"
  exit 1
fi
echo "All checks passed."
