#!/usr/bin/env bash
# Installs what is missing, builds QUADRIX in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUADRIX_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)" --target quadrix
exec build/src/quadrix
