#!/usr/bin/env bash
# Idle CPU of the game window while its cursor blinks: starts a round with Enter on START!!, then
# reads the process's CPU time over a quiet stretch. Usage: bench/blink_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail

build=${1:-build}
seconds=${2:-10}
game=$(cd "$build/src" && pwd)/quadrix
[ -x "$game" ] || { echo "blink_cpu.sh: $game not built" >&2; exit 2; }

work=$(mktemp -d /tmp/quadrix-blink.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(tr -d '[:space:]' <"$work/display")
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  bus_info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus_info")
  pids+=("$(sed -n 2p <<<"$bus_info")")
fi

# A private copy, so no Record.dat of the user's is read or written.
cp "$game" "$work/quadrix"
QT_QPA_PLATFORM=xcb "$work/quadrix" >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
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
