#!/usr/bin/env bash
# The test command: installs the dependencies, then for a normal build (build/)
# and an AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/)
# configures, builds and runs every unit and end-to-end test; runs the fuzz
# targets briefly; and runs the whole suite again on the armhf cross build
# under qemu-arm (build-armhf/).
# End-to-end tests run the installed programs as root in private namespaces.
# Every pass configures its build directory with the tests on, whatever it
# held before, and builds and runs them from the current sources; a pass in
# which ctest finds no test fails.
# Every test runs: a test that skips fails the run, unless the build or the
# platform forbids it (scripts/skipped-tests.py); the summary lists the
# skipped tests of each pass with their reasons.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh || { echo "test.sh: installing the dependencies failed" >&2; exit 1; }

jobs=$(nproc)
summary=()
skipped=()
failed=0

# list_skipped <label> <ctest's JUnit file>: adds the pass's skipped tests to
# the summary; fails if one of them is not a platform skip.
list_skipped() {
  local out rc
  out=$(scripts/skipped-tests.py "$2")
  rc=$?
  if [ $rc -gt 1 ]; then
    out="ctest's results could not be read ($2)"
  elif [ $rc -eq 1 ] && [ -z "$out" ]; then
    out="no test ran"
  elif [ -z "$out" ]; then
    out="no test skipped"
  fi
  while IFS= read -r line; do skipped+=("$1: $line"); done <<<"$out"
  return $rc
}

# run_build <label> <build dir> <cmake options...>
run_build() {
  local label=$1 dir=$2
  shift 2
  local start=$SECONDS result
  echo "=== ${label}: configure (${dir})"
  if ! cmake -S . -B "$dir" -DKORDAL_TESTS=ON "$@" >"${dir}/configure.log" 2>&1; then
    cat "${dir}/configure.log"
    result="FAILED (configure)"
  else
    echo "=== ${label}: build"
    if ! cmake --build "$dir" -j "$jobs"; then
      result="FAILED (build)"
    else
      echo "=== ${label}: test"
      rm -f "${dir}/ctest-results.xml"
      if ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" \
           --output-junit "$(pwd)/${dir}/ctest-results.xml"; then
        result="passed"
      else
        result="FAILED (tests)"
      fi
      if ! list_skipped "$label" "${dir}/ctest-results.xml" && [ "$result" = passed ]; then
        result="FAILED (skipped tests)"
      fi
    fi
  fi
  [ "$result" = passed ] || failed=1
  summary+=("${label}: ${result} in $((SECONDS - start)) s")
}

mkdir -p build build-asan
run_build "normal build" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORDAL_SANITIZE=OFF
UBSAN_OPTIONS=print_stacktrace=1 KORDAL_TIMEOUT_SCALE=3 \
  run_build "sanitizer build (ASan+UBSan)" build-asan -DCMAKE_BUILD_TYPE=Debug -DKORDAL_SANITIZE=ON \
    "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" "-DCMAKE_C_FLAGS_DEBUG=-g -O1"

# Short fixed-length runs of the libFuzzer targets (ASan+UBSan).
fuzz_start=$SECONDS
echo "=== fuzzing: short runs"
if scripts/fuzz.sh; then fuzz_result=passed; else fuzz_result=FAILED; failed=1; fi
summary+=("fuzzing (libFuzzer, ASan+UBSan): ${fuzz_result} in $((SECONDS - fuzz_start)) s")

# The armhf cross build, every test under qemu-arm (scripts/test-armhf.sh;
# the sandbox runner comes from build/). It fails on a skip other than a
# platform one itself; its skipped tests are read again for the summary.
armhf_start=$SECONDS
if scripts/test-armhf.sh build; then armhf_result=passed; else armhf_result=FAILED; failed=1; fi
summary+=("armhf build (tests under qemu-arm): ${armhf_result} in $((SECONDS - armhf_start)) s")
list_skipped "armhf build" build-armhf/ctest-results.xml

echo
echo "=== Summary"
for line in "${summary[@]}"; do echo "  $line"; done
echo "=== Skipped tests (only platform skips are allowed)"
for line in "${skipped[@]}"; do echo "  $line"; done
exit $failed
