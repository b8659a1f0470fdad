#!/usr/bin/env bash
# Installs what is missing, builds QUADRIX with its tests and runs every test through CTest; then the same
# unit and window tests, and the record decoder's fuzz run, in a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan). The first build's tests run while the second compiles.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

# ccache (CMake uses it when installed) keys paths relative to this folder, so a clone elsewhere reuses
# what this one compiled; the sanitizer build's -g would put the working folder into the key too.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
jobs=$(nproc)

# The Test build type compiles fastest (-O0; -O1 -g with the sanitizers); play.sh's Release build is apart.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Test -DQUADRIX_BUILD_TESTS=ON
cmake --build build -j"$jobs"

log=build/ctest.log
echo "test.sh: the tests of build run now; their output follows once build-asan is built (also in $log)"
ctest --test-dir build --output-on-failure -j"$jobs" >"$log" 2>&1 &
tests=$!
trap 'kill "$tests" 2>/dev/null' EXIT

# The compiler runs at a lower priority than the tests, so that their timed checks keep their pace.
asan_built=0
cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Test -DQUADRIX_BUILD_TESTS=ON \
  -DQUADRIX_SANITIZE=ON && nice -n 19 cmake --build build-asan -j"$jobs" || asan_built=$?

tests_passed=0
wait "$tests" || tests_passed=$?
trap - EXIT
echo "===== ctest --test-dir build ====="
cat "$log"

asan_passed=0
if ((asan_built == 0)); then
  ctest --test-dir build-asan --output-on-failure -j"$jobs" || asan_passed=$?
fi

failed=()
((tests_passed == 0)) || failed+=("the tests of build")
((asan_built == 0)) || failed+=("building build-asan")
((asan_built != 0 || asan_passed == 0)) || failed+=("the tests of build-asan")
if ((${#failed[@]} > 0)); then
  printf 'test.sh: FAILED: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "test.sh: every test passed in build and build-asan"
