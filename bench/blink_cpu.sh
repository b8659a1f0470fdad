#!/usr/bin/env bash
# Idle CPU of the game window while its cursor blinks: starts a round with Enter on START!!, then
# reads the process's CPU time over a quiet stretch. Usage: bench/blink_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
game=$(cd "$build/src" && pwd)/quadrix
[ -x "$game" ] || { echo "blink_cpu.sh: $game not built" >&2; exit 2; }

# Without a display the run moves onto a private desktop; a desktop session has a session bus too.
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../scripts/private-desktop.sh" "$0" "$@"
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  exec dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d /tmp/quadrix-blink.XXXXXX)
pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private copy, so no Record.dat of the user's is read or written.
cp "$game" "$work/quadrix"
QT_QPA_PLATFORM=xcb "$work/quadrix" >/dev/null 2>&1 &
pid=$!
xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
sleep 0.5
xdotool key Return   # START!! has the focus
sleep 1

# CPU time of all the program's threads in nanoseconds (scheduler statistics: exact, unlike clock ticks).
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }
before=$(cpu_ns)
sleep "$seconds"
after=$(cpu_ns)
awk -v ns=$((after - before)) -v s="$seconds" \
  'BEGIN { printf "game window blinking: %.2f %% CPU over %d s (%.1f ms)\n", 100 * ns / 1e9 / s, s, ns / 1e6 }'
