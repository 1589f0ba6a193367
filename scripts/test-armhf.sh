#!/usr/bin/env bash
# The armhf pass of the test command: cross-builds the module for the
# controller (32-bit ARM, cmake/armhf-toolchain.cmake) in build-armhf/ and
# runs every unit and end-to-end test on the armhf binaries under qemu-arm:
#   scripts/test-armhf.sh [host build dir, default build]
#
# It configures build-armhf/ with the tests on and the scale of the time
# limits (KORDAL_TIMEOUT_SCALE=3) whatever the directory held, so that it
# builds and runs the tests of the current sources; a pass in which ctest
# finds no test fails.
# The test programs are armhf too; ctest starts them under qemu-arm
# (CMAKE_CROSSCOMPILING_EMULATOR). The end-to-end tests run the armhf install
# (build-armhf/stage) in the sandbox through the runner of a host build
# (KORDAL_SANDBOX_RUNNER: an armhf runner cannot set up namespaces on the
# host), which starts each installed program under qemu-arm
# (KORDAL_SANDBOX_EMULATOR); the sandbox's time limits are stretched
# threefold (KORDAL_TIMEOUT_SCALE). The ctest pass also makes the module archive
# build-armhf/kordal-module-armhf.tar.gz (scripts/package.sh) and tests it.
# Every test runs: it lists the skipped tests and fails unless each is a
# platform skip (scripts/skipped-tests.py; ctest's results are kept in
# build-armhf/ctest-results.xml).
# Needs root: it installs missing packages (scripts/install-deps.sh), and
# the sandbox uses private namespaces.
set -uo pipefail
cd "$(dirname "$0")/.."

host=${1:-build}
dir=build-armhf
jobs=$(nproc)
start=$SECONDS
results="$(pwd)/$dir/ctest-results.xml"
rm -f "$results"

finish() {
  echo "=== armhf: $1 in $((SECONDS - start)) s"
  [ "$1" = passed ]
}

scripts/install-deps.sh || { finish "FAILED (installing the dependencies)"; exit 1; }
qemu=$(command -v qemu-arm) || { finish "FAILED (qemu-arm missing)"; exit 1; }

echo "=== armhf: the sandbox runner of the host build (${host})"
mkdir -p "$host" "$dir"
host_options=(-DKORDAL_TESTS=ON)  # the runner is built with the tests
[ -f "$host/CMakeCache.txt" ] || host_options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if ! cmake -S . -B "$host" "${host_options[@]}" >"$host/configure.log" 2>&1; then
  cat "$host/configure.log"
  finish "FAILED (host configure)"
  exit 1
fi
if ! cmake --build "$host" -j "$jobs" --target kordal-sandbox; then
  finish "FAILED (host sandbox runner)"
  exit 1
fi

echo "=== armhf: configure (${dir})"
if ! KORDAL_TIMEOUT_SCALE=3 cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/armhf-toolchain.cmake \
       -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORDAL_SANITIZE=OFF -DKORDAL_TESTS=ON >"$dir/configure.log" 2>&1; then
  cat "$dir/configure.log"
  finish "FAILED (configure)"
  exit 1
fi

echo "=== armhf: build"
build_start=$SECONDS
if ! cmake --build "$dir" -j "$jobs"; then
  finish "FAILED (build)"
  exit 1
fi
echo "=== armhf: built in $((SECONDS - build_start)) s"

echo "=== armhf: test under ${qemu}"
test_start=$SECONDS
KORDAL_SANDBOX_RUNNER="$(pwd)/$host/tests/sandbox/kordal-sandbox" \
  KORDAL_SANDBOX_EMULATOR="$qemu" KORDAL_TIMEOUT_SCALE=3 \
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" --output-junit "$results"
tests_rc=$?
echo "=== armhf: tests ran in $((SECONDS - test_start)) s"
echo "=== armhf: skipped tests"
scripts/skipped-tests.py "$results"
skips_rc=$?
if [ $tests_rc -ne 0 ]; then
  finish "FAILED (tests)"
  exit 1
fi
if [ $skips_rc -ne 0 ]; then
  finish "FAILED (skipped tests)"
  exit 1
fi
echo "=== armhf: module archive $(pwd)/$dir/kordal-module-armhf.tar.gz"
finish passed
