#!/bin/bash
# Times the frames of the real program, as a user runs it, with one rasteriser thread and vsync
# off: the start scene (the ring) and the benchmarks' 100,000-face ball as the user's model, each
# with one projector and with four (three more added by N, pressed after the first frame).
# Each program given is run in turn, ROUNDS times over, so that the programs share the
# machine's load; each run times 100 frames after the first 30 (90 with four projectors, so
# that the presses come first) by the swap clock preloaded into it, and the table gives each program's median of its runs' medians.
#
#   bench/real_program_frames.sh BUILD_DIR ROUNDS PROGRAM...
#
# With BIG=1 before the command two more cases are timed with all of Mesa's rasteriser threads:
# balls of 1,000,000 faces as the user's model, in DXF and as the OBJ an exporter writes (v,
# vt, vn, quads), 15 frames after the first 40 swaps (the load's progress bar swaps too).
#
# BUILD_DIR holds the benchmarks' build (the swap clock and the ball's writer). Without a
# display the script runs itself under a private X server (xvfb-run).
set -euo pipefail

source "$(dirname "$0")/script_start.sh"
start_script 3 "BUILD_DIR ROUNDS PROGRAM..." "$@"
build=$(realpath "$1")
rounds=$2
shift 2
clock="$build/bench/libswap_clock.so"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$build/bench/write_big_sphere" "$scratch/ball.dxf"
if [ "${BIG:-0}" = 1 ]; then
    "$build/bench/write_big_sphere" "$scratch/big.dxf" 1000 1000
    "$build/bench/write_big_sphere" "$scratch/big.obj" 1000 1000
fi
# The user's own settings: a window of 800 x 600, no question, and no wait for the display.
mkdir -p "$scratch/config/lumevra"
printf 'width = 800\nheight = 600\nfullscreen = n\nvsync = 0\n' >"$scratch/config/lumevra/init.txt"

cases=("start scene" "100k-face ball" "start, 4 proj." "ball, 4 proj.")
[ "${BIG:-0}" = 1 ] && cases+=("1M DXF, all th." "1M OBJ, all th.")
run() {  # program, case number: one run's median frame time in ms
    local model=() projectors=1 skip=30 frames=100 threads=(LP_NUM_THREADS=1)
    [ $(($2 % 2)) = 1 ] && model=(--model "$scratch/ball.dxf")
    [ "$2" -ge 2 ] && [ "$2" -le 3 ] && projectors=4 skip=90
    if [ "$2" -ge 4 ]; then
        skip=40 frames=15 threads=()
        model=(--model "$scratch/big.$([ "$2" = 4 ] && echo dxf || echo obj)")
    fi
    rm -f "$scratch/stdout" && mkfifo "$scratch/stdout"
    env "${threads[@]}" XDG_CONFIG_HOME="$scratch/config" LD_PRELOAD="$clock" \
        SWAP_CLOCK_OUT="$scratch/out" SWAP_CLOCK_SKIP=$skip SWAP_CLOCK_FRAMES=$frames \
        timeout 300 "$1" --windowed "${model[@]}" >"$scratch/stdout" 2>/dev/null </dev/null &
    local program=$!
    # The window takes keys once its first frame is presented.
    grep -q -m 1 'first frame presented' <"$scratch/stdout" || true
    cat "$scratch/stdout" >/dev/null &
    if [ "$projectors" -gt 1 ]; then
        local window
        window=$(xdotool search --name '^Lumevra$' | head -n 1)
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        for _ in $(seq $((projectors - 1))); do
            xdotool keydown n && xdotool keyup n
            sleep 0.2
        done
    fi
    wait "$program" || true
    awk '{ print $4 }' "$scratch/out" 2>/dev/null || echo nan
    rm -f "$scratch/out"
}

declare -A times
for ((r = 0; r < rounds; r++)); do
    for ((c = 0; c < ${#cases[@]}; c++)); do
        for ((p = 1; p <= $#; p++)); do
            times[$p,$c]+="$(run "${!p}" "$c") "
        done
    done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "Real program, 800 x 600, one rasteriser thread, vsync off: median frame time in ms"
for ((p = 1; p <= $#; p++)); do echo "  program $p: ${!p}"; done
for ((c = 0; c < ${#cases[@]}; c++)); do
    line=$(printf '%-16s' "${cases[$c]}")
    for ((p = 1; p <= $#; p++)); do
        line+=$(printf ' %10s' "$(echo "${times[$p,$c]}" | median)")
    done
    echo "$line"
done
echo "Each run's median, by program:"
for ((c = 0; c < ${#cases[@]}; c++)); do
    for ((p = 1; p <= $#; p++)); do printf '  %-16s %d: %s\n' "${cases[$c]}" "$p" "${times[$p,$c]}"; done
done
