#!/usr/bin/env bash
# Installs what is missing, builds QUADRIX with its tests and runs every test through CTest; then the same
# unit and window tests, and the record decoder's fuzz run, in a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUADRIX_BUILD_TESTS=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"

cmake -S . -B build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DQUADRIX_BUILD_TESTS=ON \
  -DQUADRIX_SANITIZE=ON
cmake --build build-asan -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
