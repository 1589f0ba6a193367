#!/usr/bin/env bash
# Fuzzes the parsers (fuzz/, libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, built with Debian's clang in build-fuzz/).
#
#   scripts/fuzz.sh                 short run: every target, a fixed number of
#                                   runs from a fixed seed; fails on any crash,
#                                   sanitizer report, leak, hang or failed check
#   scripts/fuzz.sh --long          long run: every target for 10 minutes with a
#                                   random seed, keeping what it finds in
#                                   build-fuzz/corpus/<target>/ for the next run
#   KORDAL_FUZZ_SECONDS=3600 scripts/fuzz.sh --long ini   one target, one hour
#
# Targets: request, init, ini, description, kordal_values (build-fuzz/targets.txt).
# A failing input is kept as build-fuzz/artifacts/<target>-crash-<hash>; run it
# again with: build-fuzz/fuzz_<target> build-fuzz/artifacts/<target>-crash-<hash>
# Seeds live in fuzz/corpus/<target>/; a minimized failing input goes there as
# a regression seed (build-fuzz/fuzz_<target> -minimize_crash=1 -runs=10000 <file>).
set -uo pipefail
cd "$(dirname "$0")/.."

long=0
targets=()
for arg in "$@"; do
  case "$arg" in
    --long) long=1 ;;
    -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $arg" >&2; exit 2 ;;
    *) targets+=("$arg") ;;
  esac
done

build=${KORDAL_FUZZ_BUILD:-build-fuzz}
seconds=${KORDAL_FUZZ_SECONDS:-600}

# Short runs: inputs per target (each about 20 s on one core of the build host).
declare -A short_runs=([request]=400000 [init]=250000 [ini]=40000 [description]=30000 [kordal_values]=300000)
declare -A max_len=([ini]=8192 [description]=8192)

# --- clang and its fuzzer runtime (Debian 12)
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "fuzz.sh: root or sudo needed to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  echo "fuzz.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
    { echo "fuzz.sh: installing ${missing[*]} failed" >&2; exit 1; }
fi

# --- build
mkdir -p "$build"
if ! cmake -S fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
     -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1; then
  cat "$build/configure.log"; echo "fuzz.sh: configure failed" >&2; exit 1
fi
cmake --build "$build" -j "$(nproc)" || { echo "fuzz.sh: build failed" >&2; exit 1; }
[ ${#targets[@]} -gt 0 ] || mapfile -t targets < "$build/targets.txt"

# The file-based targets work below $build/tmp. As root that directory is a
# private tmpfs, seen by the fuzzer process alone (disk writes would make
# those targets several times slower); else it is a plain directory.
mkdir -p "$build/tmp" "$build/artifacts" "$build/logs"
private_tmp=0
if [ "$(id -u)" -eq 0 ] && unshare -m --propagation private true 2>/dev/null; then private_tmp=1; fi

run_target() {  # run_target <binary> <libFuzzer arguments...>
  if [ $private_tmp -eq 1 ]; then
    KORDAL_FUZZ_TMPDIR="$PWD/$build/tmp" unshare -m --propagation private -- sh -c \
      'mount -t tmpfs -o size=1g,mode=0700 kordal-fuzz "$KORDAL_FUZZ_TMPDIR" 2>/dev/null; exec "$@"' sh "$@"
  else
    KORDAL_FUZZ_TMPDIR="$PWD/$build/tmp" "$@"
  fi
}

# A smaller quarantine keeps the allocator fast; use-after-free is still found.
export ASAN_OPTIONS="quarantine_size_mb=16:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

failed=()
for t in "${targets[@]}"; do
  bin="$build/fuzz_$t"
  [ -x "$bin" ] || { echo "fuzz.sh: no target $t" >&2; failed+=("$t"); continue; }
  corpus="$build/corpus/$t"             # kept from one long run to the next
  [ $long -eq 1 ] || corpus="$build/corpus-short/$t"
  args=(-timeout=10 "-artifact_prefix=$build/artifacts/$t-" -print_final_stats=1)
  [ -f "fuzz/dict/$t.dict" ] && args+=("-dict=fuzz/dict/$t.dict")
  [ -n "${max_len[$t]:-}" ] && args+=("-max_len=${max_len[$t]}")
  if [ $long -eq 1 ]; then
    mkdir -p "$corpus"
    args+=("-max_total_time=$seconds")
    echo "=== fuzz $t: ${seconds} s"
  else
    rm -rf "$corpus"; mkdir -p "$corpus"   # the same inputs on every short run
    args+=(-seed=1 "-runs=${short_runs[$t]:-20000}")
    echo "=== fuzz $t: ${short_runs[$t]:-20000} runs"
  fi
  log="$build/logs/$t.log"
  start=$SECONDS
  # New inputs go to the scratch corpus (first directory); the seeds are only read.
  if run_target "$bin" "${args[@]}" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1; then
    echo "    passed in $((SECONDS - start)) s ($(grep -E '^Done [0-9]+ runs' "$log" | tail -1))"
  else
    echo "    FAILED in $((SECONDS - start)) s; the end of $log:"
    tail -n 60 "$log" | sed 's/^/    /'
    failed+=("$t")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]} (inputs in $build/artifacts/)" >&2
  exit 1
fi
echo "fuzz.sh: all targets passed"
