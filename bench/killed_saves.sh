#!/usr/bin/env bash
# Killed-save benchmark: SIGKILLs saves of Record.dat at random moments, many more times than the CTest test,
# and prints what each round of kills left behind. Usage: bench/killed_saves.sh BUILD_DIR [KILLS] [ROUNDS]
set -euo pipefail
build=${1:?build directory}
kills=${2:-3000}
rounds=${3:-3}
driver="$build/tests/records/record_save_driver"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for ((r = 1; r <= rounds; r++)); do
  rm -f "$folder"/*
  "$driver" torture "$folder/Record.dat" "$kills" "$r"
done
