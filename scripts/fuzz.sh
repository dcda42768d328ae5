#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-fuzz/, replays every seed corpus under fuzz/corpus/ and then fuzzes every target.
# New corpus entries and crash files go to a temporary folder, never into the repository; the
# folder is kept (and named) only when something was found.
#
#   scripts/fuzz.sh                          replay, then 10 s per target (the test command's run)
#   FUZZ_SECONDS=600 scripts/fuzz.sh         longer per target
#   FUZZ_RUNS=1000000 FUZZ_WORKERS=4 scripts/fuzz.sh
#                                            a million executions per target, on four processes
#   FUZZ_TARGETS="skn pol" scripts/fuzz.sh   some targets only (names as in fuzz/corpus/)
#   FUZZ_OUT=/some/dir scripts/fuzz.sh       keep new inputs and logs there
# A target's findings: its crash/leak/timeout files, to be fixed at the cause and then copied into
# fuzz/corpus/<target>/ so that every later replay runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-10}
runs=${FUZZ_RUNS:-}
workers=${FUZZ_WORKERS:-1}
jobs=$(nproc)

echo "== Fuzz targets (clang, libFuzzer) in $build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBVK_BUILD_FUZZ=ON -DBVK_BUILD_BENCH=OFF -DBVK_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

if [ -n "${FUZZ_OUT:-}" ]; then
  out=$FUZZ_OUT; keep=1
  mkdir -p "$out"
else
  out=$(mktemp -d "${TMPDIR:-/tmp}/bvk-fuzz.XXXXXX"); keep=0
fi
# The targets' scratch files live in memory where possible (their saves skip the sync, see
# fuzz/OhneSync.cpp).
scratch=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/bvk-fuzz-scratch.XXXXXX")
found=()
cleanup() {
  rm -rf "$scratch"
  if [ "$keep" = 0 ] && [ ${#found[@]} -eq 0 ]; then rm -rf "$out"; fi
}
trap cleanup EXIT

# Five frames per allocation stack: the settings and XML readers allocate per element, and
# recording 30 frames each took a quarter of their runs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=16:malloc_context_size=5}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

targets=${FUZZ_TARGETS:-$(cd "$root/fuzz/corpus" && ls -d */ | tr -d /)}
for t in $targets; do
  exe=$build/fuzz/fuzz_$t
  if [ ! -x "$exe" ]; then
    echo "fuzz_$t: no such target" >&2
    exit 2
  fi
done

# Regression: every file of every corpus, one by one.
for t in $targets; do
  mkdir -p "$out/$t/corpus" "$out/$t/findings"
  if TMPDIR=$scratch "$build/fuzz/fuzz_$t" -timeout=20 "$root"/fuzz/corpus/"$t"/* >"$out/$t/replay.log" 2>&1; then
    echo "fuzz_$t: replayed $(ls "$root/fuzz/corpus/$t" | wc -l) inputs"
  else
    echo "fuzz_$t: REPLAY FAILED, see $out/$t/replay.log" >&2
    tail -n 30 "$out/$t/replay.log" >&2
    found+=("$t")
  fi
done

# Fuzzing: a fixed time per target, or a fixed number of executions; none for FUZZ_SECONDS=0
# (libFuzzer would take a time of 0 as no limit). The targets run side by side, as many at once
# as there are processors for their workers, so each still has a processor of its own.
if [ -z "$runs" ] && [ "$seconds" -le 0 ]; then targets=""; fi
fuzz_one() {
  local t=$1 exe=$build/fuzz/fuzz_$1 status=0
  local args=(-timeout=20 -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix="$out/$t/findings/")
  if [ -n "$runs" ]; then
    args+=(-runs=$(( (runs + workers - 1) / workers )))
  else
    args+=(-max_total_time="$seconds")
  fi
  if [ "$workers" -gt 1 ]; then
    # Each worker writes fuzz-<n>.log in the current folder.
    (cd "$out/$t" && TMPDIR=$scratch "$exe" "${args[@]}" -jobs="$workers" -workers="$workers" \
       corpus "$root/fuzz/corpus/$t" >fuzz.log 2>&1) || status=$?
  else
    TMPDIR=$scratch "$exe" "${args[@]}" "$out/$t/corpus" "$root/fuzz/corpus/$t" \
      >"$out/$t/fuzz.log" 2>&1 || status=$?
  fi
  echo "$status" >"$out/$t/status"
}
at_once=$(( jobs / workers )); [ "$at_once" -ge 1 ] || at_once=1
running=0
for t in $targets; do
  if [ "$running" -ge "$at_once" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
wait
for t in $targets; do
  status=$(cat "$out/$t/status" 2>/dev/null || echo 1)
  if [ "$workers" -gt 1 ]; then
    logs=("$out/$t"/fuzz-*.log)
  else
    logs=("$out/$t/fuzz.log")
  fi
  executed=$(grep -h 'stat::number_of_executed_units' "${logs[@]}" | awk '{s += $2} END {print s + 0}')
  if [ "$status" -ne 0 ] || ls "$out/$t/findings/"* >/dev/null 2>&1 ||
     grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:' "${logs[@]}"; then
    echo "fuzz_$t: FINDING after $executed executions, see $out/$t/" >&2
    grep -hE 'property broken|ERROR:|runtime error:|SUMMARY' "${logs[@]}" | head -n 10 >&2 || true
    found+=("$t")
  else
    echo "fuzz_$t: $executed executions, $(ls "$out/$t/corpus" | wc -l) new inputs, no findings"
  fi
done

if [ ${#found[@]} -gt 0 ]; then
  echo "Fuzzing found problems in: ${found[*]} (inputs and logs in $out)" >&2
  exit 1
fi
echo "Fuzzing: no findings"
