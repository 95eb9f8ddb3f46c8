#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang into build-fuzz/ (or $FUZZ_BUILD_DIR)
# and runs each one, one after another in a single process, on a scratch copy
# of its seed corpus in fuzz/corpus/<target>/, so the repository's corpus
# stays as it is.
#
#   scripts/fuzz.sh [--seconds N | --runs N] [target...]
#
# --seconds N runs each target for N seconds (default 10), --runs N for N
# inputs. Without targets all of them run. Exits non-zero when a target
# crashes or breaks an invariant; the input that did it is kept in
# build-fuzz/artifacts/. Without clang and its libFuzzer runtime there is
# nothing to do: a note is printed and the exit status is 0.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"

all_targets=(fuzz_packet_framer fuzz_identity_reply fuzz_config_reply fuzz_live_reading
             fuzz_switch_reading fuzz_data_line fuzz_cal_sample fuzz_telnet_decoder)

limit=(-max_total_time=10)
targets=()
while (($#)); do
  case "$1" in
    --seconds) limit=("-max_total_time=${2:?--seconds needs a number}"); shift 2 ;;
    --runs) limit=("-runs=${2:?--runs needs a number}"); shift 2 ;;
    -h|--help) sed -n '3,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    fuzz_*) targets+=("$1"); shift ;;
    *) echo "fuzz.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
((${#targets[@]})) || targets=("${all_targets[@]}")

cxx="${FUZZ_CXX:-clang++}"
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "note: $cxx not found; the fuzz targets need clang (packages clang, libclang-rt-14-dev). Nothing run."
  exit 0
fi
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
  echo "note: $cxx cannot link libFuzzer with the sanitizers (package libclang-rt-14-dev?). Nothing run."
  exit 0
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVERROLINK_FUZZ=ON -DVERROLINK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "${JOBS:-2}"

scratch="$probe/corpus"
artifacts="$build/artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
summary=()
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t"
  if [ -d "$root/fuzz/corpus/$t" ]; then
    cp "$root/fuzz/corpus/$t"/* "$scratch/$t/" 2>/dev/null || true
  fi
  extra=()
  # The framer's scripts need room for a line that outgrows a packet.
  [ "$t" = fuzz_packet_framer ] && extra+=(-max_len=8192)
  log="$build/$t.log"
  echo "== $t"
  start=$SECONDS
  set +e
  "$build/fuzz/$t" "${limit[@]}" "${extra[@]}" -print_final_stats=1 \
    -artifact_prefix="$artifacts/$t-" "$scratch/$t" >"$log" 2>&1
  rc=$?
  set -e
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  line="$t: ${runs:-?} inputs in $((SECONDS - start)) s"
  if ((rc != 0)); then
    failed+=("$t")
    line+=", FAILED (exit $rc, log $log)"
    tail -n 40 "$log"
  fi
  summary+=("$line")
  echo "$line"
done

echo
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "fuzz.sh: failures in ${failed[*]}" >&2
  exit 1
fi
