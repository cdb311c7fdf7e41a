#!/usr/bin/env bash
# The window's running costs under a virtual X server: CPU while idle and
# while the mouse moves over it, time from exec to the first frame, peak
# memory, and the time of a full frame.
#
#   bench/window_bench.sh [PROBE]     (default: build-sdl/bench/window_probe)
#
# Needs Xvfb and xdotool. Starts its own X server on :99 unless DISPLAY is
# set already, and stops it at the end.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
probe=${1:-$here/build-sdl/bench/window_probe}
[ -x "$probe" ] || { echo "no probe at $probe (build target window_probe)" >&2; exit 1; }

xvfb_pid=
probe_pid=
cleanup() {
    [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    Xvfb :99 -screen 0 1280x1024x24 >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:99
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

tck=$(getconf CLK_TCK)
now_ns() { date +%s%N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Runs a command and returns the CPU share (% of one core) the process took
# meanwhile.
cpu_during() {
    local pid=$1; shift
    local t0 c0 t1 c1
    t0=$(now_ns); c0=$(cpu_ticks "$pid")
    "$@"
    t1=$(now_ns); c1=$(cpu_ticks "$pid")
    awk -v c="$((c1 - c0))" -v tck="$tck" -v ns="$((t1 - t0))" \
        'BEGIN { printf "%.2f%% of a core over %.1f s", 100 * c / tck / (ns / 1e9), ns / 1e9 }'
}

echo "== start-up: exec to first presented frame (10 runs)"
times=()
for _ in $(seq 10); do
    start=$(now_ns)
    out=$("$probe" --idle 0 --presents 0 2>/dev/null)
    first=$(awk '/^first_present_realtime_ns/ {print $2}' <<<"$out")
    times+=("$(( (first - start) / 1000 ))")
    sleep 0.3
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END {
    printf "exec_to_first_frame_ms min %.1f median %.1f max %.1f\n", v[1] / 1000, v[int((NR + 1) / 2)] / 1000, v[NR] / 1000 }'

echo "== full frame at 1280x960 (200 forced full presents)"
"$probe" --idle 0 --presents 200 2>/dev/null | grep -E '^(present_full_ms|convert_full_ms)'

echo "== idle and mouse"
log=$(mktemp)
"$probe" --idle 26 --presents 0 --cursor 320 175 >"$log" 2>/dev/null &
probe_pid=$!
sleep 2
win=$(xdotool search --name '^qor$' | head -1)
echo "cpu_idle $(cpu_during "$probe_pid" sleep 10)"

# 1000 moves, one every 10 ms, round and round the window.
moves=()
for i in $(seq 0 999); do
    x=$(( 640 + (i * 37 % 1100) - 550 ))
    y=$(( 480 + (i * 53 % 800) - 400 ))
    moves+=(mousemove --window "$win" "$x" "$y" sleep 0.01)
done
echo "cpu_mouse_moving $(cpu_during "$probe_pid" xdotool "${moves[@]}")"
wait "$probe_pid" || true
probe_pid=
echo "peak_rss_kb $(awk '/^vm_hwm_kb/ {print $2}' "$log")"
rm -f "$log"
