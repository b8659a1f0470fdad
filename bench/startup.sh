#!/bin/bash
# Start-up benchmark: time to first window, memory and idle CPU of the game beside a bare Qt window.
#
# Usage: bench/startup.sh [-n RUNS] [--game PATH] [--bare PATH] [BUILD_DIR]
#   BUILD_DIR defaults to ./build and must hold bench/bench_mapwatch and bench/bench_bare_window.
#   --game defaults to BUILD_DIR/src/quadrix; point it at the bare window to try the script
#   before the game builds. Without $DISPLAY it runs on scripts/private-desktop.sh.
# It reports figures, it does not judge them: it exits 0 whatever they are, and non-zero only
# when it cannot run at all.
set -u

runs=7
game=""
bare=""
build=./build
rss_after_ms=1500
cpu_for_ms=5000
args=("$@")

while [ $# -gt 0 ]; do
  case "$1" in
    -n) runs=$2; shift 2 ;;
    --game) game=$2; shift 2 ;;
    --bare) bare=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "startup.sh: unknown option $1" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done

watch=$build/bench/bench_mapwatch
[ -n "$bare" ] || bare=$build/bench/bench_bare_window
[ -n "$game" ] || game=$build/src/quadrix
for f in "$watch" "$bare"; do
  if [ ! -x "$f" ]; then
    echo "startup.sh: $f not found; build it: cmake --build $build --target bench_bare_window bench_mapwatch" >&2
    exit 2
  fi
done
if [ ! -x "$game" ]; then
  echo "startup.sh: $game not built yet; measuring the bare window in its place" >&2
  game=$bare
  game_label="bare(as game)"
else
  game_label=$(basename "$game")
fi

# Without a display, the whole run moves onto a private desktop; without a session bus, onto one of its
# own: a desktop session has one, and without it Qt would start dbus-launch on its first accessibility
# query, a cost no real desktop pays.
if [ -z "${DISPLAY:-}" ]; then
  exec "$(dirname "$0")/../scripts/private-desktop.sh" "$0" "${args[@]}"
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  STARTUP_OWN_BUS=1 exec dbus-run-session -- "$0" "${args[@]}"
fi
if [ -n "${QUADRIX_PRIVATE_DESKTOP:-}" ]; then
  session="own Xvfb $DISPLAY + openbox + session bus"
else
  session="DISPLAY=$DISPLAY${STARTUP_OWN_BUS:+ + session bus}"
fi

work=$(mktemp -d /tmp/quadrix-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

export QT_QPA_PLATFORM=xcb
# A fresh home, so the game neither reads nor writes the user's own settings and records.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
       XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# measure NAME EXTRA_ARGS...: one start of program NAME; appends its figures to $work/NAME.*
measure() {
  local name=$1; shift
  local prog=("$game")
  [ "$name" = bare ] && prog=("$bare")
  [ "$name" = text ] && prog=("$bare" --text)
  local out
  if ! out=$("$watch" --log "$work/$name.log" "$@" -- "${prog[@]}" 2>>"$work/$name.log"); then
    echo "startup.sh: a run of $name failed: $(tail -n 1 "$work/$name.log")" >&2
    return
  fi
  while read -r key value; do
    echo "$value" >>"$work/$name.$key"
  done <<<"$out"
}

# Warm-up starts fill the page cache and the fontconfig cache; their figures are discarded.
"$watch" --rss-after 0 -- "$game" >/dev/null 2>&1
"$watch" --rss-after 0 -- "$bare" >/dev/null 2>&1
"$watch" --rss-after 0 -- "$bare" --text >/dev/null 2>&1

# Interleaved, alternating which goes first, so drift in the machine's load hits both alike.
for ((r = 1; r <= runs; r++)); do
  extra=(--rss-after "$rss_after_ms")
  # Idle CPU needs a long quiet stretch, so only the first round measures it.
  [ "$r" = 1 ] && extra+=(--cpu-for "$cpu_for_ms")
  if ((r % 2)); then order="game bare text"; else order="text bare game"; fi
  for name in $order; do measure "$name" "${extra[@]}"; done
done

median() {
  [ -s "$1" ] || { echo "-"; return; }
  sort -g "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
spread() {
  [ -s "$1" ] || { echo "-"; return; }
  sort -g "$1" | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%g-%g", lo, hi }'
}
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'
}
mib() {
  awk -v k="$1" 'BEGIN { if (k == "-") print "-"; else printf "%.1f", k / 1024 }'
}

gs=$(median "$work/game.startup_ms"); bs=$(median "$work/bare.startup_ms")
gr=$(median "$work/game.rss_kb");     br=$(median "$work/bare.rss_kb")
gc=$(median "$work/game.cpu_pct");    bc=$(median "$work/bare.cpu_pct")
ts=$(median "$work/text.startup_ms"); tr=$(median "$work/text.rss_kb")

echo
echo "Start-up benchmark: $runs runs each, medians ($session)"
printf '%-30s %14s %14s %8s %16s %8s\n' "" "$game_label" "bare window" "ratio" "bare + JP label" "ratio"
printf '%-30s %14s %14s %8s %16s %8s\n' "first window shown (ms)" "$gs" "$bs" "$(ratio "$gs" "$bs")" "$ts" "$(ratio "$gs" "$ts")"
printf '%-30s %14s %14s %8s %16s %8s\n' "  range (ms)" "$(spread "$work/game.startup_ms")" "$(spread "$work/bare.startup_ms")" "" "$(spread "$work/text.startup_ms")" ""
printf '%-30s %14s %14s %8s %16s %8s\n' "RSS $rss_after_ms ms after (MiB)" "$(mib "$gr")" "$(mib "$br")" "$(ratio "$gr" "$br")" "$(mib "$tr")" "$(ratio "$gr" "$tr")"
printf '%-30s %14s %14s %8s %16s %8s\n' "idle CPU over $((cpu_for_ms / 1000)) s (%)" "$gc" "$bc" "" "" ""
exit 0
