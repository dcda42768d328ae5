#!/usr/bin/env bash
# Checks that docs/CODEMAP.md is up to date, installs what is missing, builds the suite and runs
# every test under a German locale, then once more under the C locale in a temporary folder with a
# long name; replays the fuzz corpora and fuzzes every reader briefly; finally builds the tests
# with AddressSanitizer and UndefinedBehaviorSanitizer in a second build folder and runs them there.
#   BUILD_DIR=…        the build folder (build/)
#   ASAN_BUILD_DIR=…   the sanitizer build folder (build-asan/)
#   FUZZ_SECONDS=…     fuzzing time per target (10); FUZZ_SECONDS=0 replays the corpora only
# Both builds compile the Qt libraries in batches (-DBVK_UNITY=ON), which makes them much quicker
# (scripts/build.sh compiles file by file, as a developer does). Each phase's time is printed as
# it ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
asan=${ASAN_BUILD_DIR:-$root/build-asan}
phase_start=$SECONDS
phase_log=()
phase() {
  local t=$((SECONDS - phase_start))
  phase_log+=("$(printf '%3d:%02d  %s' $((t / 60)) $((t % 60)) "$1")")
  echo "-- $1: $((t / 60)) min $((t % 60)) s"
  phase_start=$SECONDS
}
# The code map must describe the headers as they are (scripts/codemap.py writes it anew).
python3 "$root/scripts/codemap.py" --check
"$root/scripts/setup-deps.sh"
phase "code map check and set-up"
BUILD_DIR=$build "$root/scripts/build.sh" -DBVK_WERROR=ON -DBVK_UNITY=ON
phase "build"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
echo "== Tests under LC_ALL=de_DE.UTF-8"
LC_ALL=de_DE.UTF-8 ctest --test-dir "$build" -j "$jobs" --output-on-failure
phase "tests under de_DE.UTF-8"
# This pass also runs in a temporary folder with a long name, as per-user temporary folders have,
# so that no test depends on the length of the temporary folder's path.
long_tmp=$(mktemp -d "${TMPDIR:-/tmp}/bvk-tests-in-a-temporary-folder-with-a-long-name.XXXXXX")
trap 'rm -rf "$long_tmp"' EXIT
echo "== Tests under the C locale, temporary folder $long_tmp"
LC_ALL=C.UTF-8 TMPDIR=$long_tmp ctest --test-dir "$build" -j "$jobs" --output-on-failure
phase "tests under C.UTF-8"

FUZZ_SECONDS=${FUZZ_SECONDS:-10} "$root/scripts/fuzz.sh"
phase "fuzz build, corpus replay and fuzzing"

# The sanitizer build has no benchmarks; the programs are built too, since tests start them.
# -O1 keeps the build quick and the reports exact.
echo "== Sanitizer build of the tests (AddressSanitizer, UndefinedBehaviorSanitizer) in $asan"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g1" \
  -DCMAKE_C_FLAGS_SANITIZE="-O1 -g1" -DBVK_SANITIZE=ON -DBVK_BUILD_BENCH=OFF -DBVK_WERROR=ON \
  -DBVK_UNITY=ON >/dev/null
# Everything but the benchmarks: the tests start the programs and helper programs of this build.
cmake --build "$asan" -j "$jobs"
phase "sanitizer build"
echo "== Tests with AddressSanitizer and UndefinedBehaviorSanitizer"
set +e
# Instrumented frames are several times larger: a formula nested as deep as the language allows
# needs more than the usual 8 MiB of stack there (under 2 MiB in the programs' own build).
ulimit -s 65536
# intercept_tls_get_addr=0: this runtime guesses the bounds of a loaded library's thread-local block
# from the 16 bytes before it when the block begins 16 bytes into a page; under ASan those are a
# heap header, and the leak check at exit then scans from a wild address and dies now and then.
# The blocks are heap blocks reached from the thread's own, so what they hold is still seen.
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:intercept_tls_get_addr=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0 \
LC_ALL=de_DE.UTF-8 ctest --test-dir "$asan" -j "$jobs" --output-on-failure 2>&1 | tee "$asan/ctest.log"
status=${PIPESTATUS[0]}
set -e
phase "sanitizer tests"
printf '%s\n' "== Phase times" "${phase_log[@]}" "$(printf '%3d:%02d  total' $((SECONDS / 60)) $((SECONDS % 60)))"
# CTest's summary of the sanitizer run stays the last lines.
grep -E '^[0-9]+% tests passed|^Total Test time' "$asan/ctest.log" || true
exit "$status"
