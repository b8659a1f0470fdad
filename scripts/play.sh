#!/usr/bin/env bash
# Installs what is missing, builds QUADRIX in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

# Without a desktop Qt would abort with a long platform-plugin message; say it plainly instead.
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
  echo "QUADRIX needs a graphical desktop (X11 or Wayland): run scripts/play.sh from a desktop session." >&2
  exit 1
fi

scripts/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUADRIX_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)" --target quadrix
exec build/src/quadrix
