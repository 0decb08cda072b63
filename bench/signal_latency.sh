#!/bin/bash
# Times how long the real program takes to end after a termination signal, from the signal
# sent to the process reaped, at the moments the signal is hardest to answer: SIGINT during the
# load of a 200 MB OBJ and of a 200 MB DXF model (files near the 256 MiB limit, written here),
# SIGTERM while the screenshot of an 8000 x 8000 window is being written, and SIGTERM in the
# running demo. Each load is signalled after a different delay from the window's appearance,
# so that the tries fall into different reader loops. The programs given take turns, so that
# they share the machine's load; the table gives each one's median, worst and count of ends
# that took longer than a second (one that did not end within 30 s counts as 99999 ms), and the
# screenshot files left behind.
#
#   bench/signal_latency.sh TRIES PROGRAM...
#
# Without a display the script runs itself under a private X server (xvfb-run). It needs
# xdotool and xwininfo, which `make test` installs.
set -euo pipefail

source "$(dirname "$0")/script_start.sh"
start_script 2 "TRIES PROGRAM..." "$@"
tries=$1
shift
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done
scratch=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$scratch"' EXIT

# A grid of 1600 x 1600 vertices and its 5 million triangles: 225 MB of OBJ text.
awk 'BEGIN { n = 1600
    for (y = 0; y < n; y++) for (x = 0; x < n; x++)
        printf "v %.9f %.9f %.9f\n", x / n, y / n, sin(x * 0.01) * cos(y * 0.01) * 0.1
    for (y = 0; y < n - 1; y++) for (x = 0; x < n - 1; x++) {
        a = y * n + x + 1
        printf "f %d %d %d\nf %d %d %d\n", a, a + 1, a + n, a + 1, a + n + 1, a + n } }' \
    >"$scratch/big.obj"
# 1.46 million 3DFACE entities of the same grid: 200 MB of DXF text.
awk 'BEGIN { printf "0\nSECTION\n2\nENTITIES\n"
    for (i = 0; i < 1460000; i++) {
        x = (i % 1000) / 1000.0; y = int(i / 1000) / 1460.0
        printf "0\n3DFACE\n8\n0\n10\n%.6f\n20\n%.6f\n30\n0.0\n11\n%.6f\n21\n%.6f\n31\n0.0\n12\n%.6f\n22\n%.6f\n32\n0.0\n13\n%.6f\n23\n%.6f\n33\n0.0\n",
            x, y, x + 0.001, y, x + 0.001, y + 0.001, x, y + 0.001 }
    printf "0\nENDSEC\n0\nEOF\n" }' >"$scratch/big.dxf"

mkdir -p "$scratch/config/lumevra" "$scratch/shots"
settings() { printf 'fullscreen = n\nvsync = 0\n%s' "$1" >"$scratch/config/lumevra/init.txt"; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Running and not yet ended: an ended child stays a zombie until it is waited for.
running() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }

# Waits until the program's window is shown (the load runs from then on), or its first frame.
wait_for() {
    local what=$1 step
    for step in $(seq 600); do
        case $what in
            window) [ -n "$(xwininfo -root -tree 2>/dev/null | grep '"Lumevra": ')" ] && return 0 ;;
            frame) grep -q 'first frame presented' "$scratch/log" && return 0 ;;
            # The file being written: a temporary, hidden one, or (in older trees) the
            # screenshot's own name.
            shot) compgen -G "$scratch/shots/.screen00*" >/dev/null ||
                compgen -G "$scratch/shots/screen00*" >/dev/null && return 0 ;;
        esac
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# One try: program, case, try number. Prints the milliseconds from the signal to the end, or
# "-" when the moment was missed (the load had ended before the signal, say).
try() {
    local program=$1 which=$2 number=$3 options=() signal=TERM moment=frame delay=0 sent ended
    rm -rf "$scratch/shots" && mkdir "$scratch/shots"
    case $which in
        obj | dxf)
            settings ""
            options=(--model "$scratch/big.$which")
            signal=INT
            moment=window
            # From 0.5 s to 8 s into the load, a different point each try.
            delay=$(awk -v n="$number" -v t="$tries" 'BEGIN { printf "%.2f", 0.5 + 7.5 * n / t }')
            ;;
        shot) settings $'width = 8000\nheight = 8000\n' ;;
        demo) settings "" ;;
    esac
    # A shell starts background commands with SIGINT ignored, which the program keeps; the
    # signals are set back to their defaults, as a terminal's foreground program has them.
    (cd "$scratch/shots" && exec env --default-signal XDG_CONFIG_HOME="$scratch/config" \
        LP_NUM_THREADS=1 "$program" --windowed "${options[@]}" >"$scratch/log" 2>&1 </dev/null) &
    pid=$!
    if ! wait_for "$moment"; then
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null || true
        pid=""
        echo "-"
        return
    fi
    if [ "$which" = shot ]; then
        local window
        window=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Lumevra": .*/\1/p' | head -n 1)
        xdotool key --window "$window" f
        wait_for shot || true
    fi
    sleep "$delay"
    if [ "$moment" = window ] && grep -q 'first frame presented' "$scratch/log"; then
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null || true
        pid=""
        echo "-"
        return
    fi
    sent=$(now_ms)
    kill -"$signal" "$pid" 2>/dev/null
    # Polled every 5 ms, so that a program that never ends is counted instead of waited for.
    local step
    for step in $(seq 6000); do
        running "$pid" || break
        sleep 0.005
    done
    ended=$(now_ms)
    if running "$pid"; then
        kill -9 "$pid"
        ended=hung
    fi
    wait "$pid" 2>/dev/null || true
    pid=""
    [ "$ended" = hung ] && echo 99999 || echo $((ended - sent))
    if [ "$which" = shot ]; then ls -A "$scratch/shots" >>"$scratch/left_$program_index"; fi
}

cases=(obj dxf shot demo)
declare -A times
for ((t = 0; t < tries; t++)); do
    for which in "${cases[@]}"; do
        for ((program_index = 0; program_index < ${#programs[@]}; program_index++)); do
            times[$program_index,$which]+="$(try "${programs[$program_index]}" "$which" "$t") "
        done
    done
done

summary() {  # median, worst and count over 1000 ms of the numbers given
    tr ' ' '\n' | grep -E '^[0-9]+$' | sort -n | awk '{ v[NR] = $1; if ($1 > 1000) late++ }
        END { if (NR == 0) { print "no try"; exit }
              printf "%d ms median, %d ms worst, %d of %d over 1 s", v[int((NR + 1) / 2)], v[NR], late, NR }'
}
echo "Time from a termination signal to the end of the program, $tries tries a case"
for ((p = 0; p < ${#programs[@]}; p++)); do echo "  program $((p + 1)): ${programs[$p]}"; done
for which in "${cases[@]}"; do
    case $which in
        obj) label="SIGINT, 200 MB OBJ load" ;;
        dxf) label="SIGINT, 200 MB DXF load" ;;
        shot) label="SIGTERM, 8000 x 8000 screenshot" ;;
        demo) label="SIGTERM, running demo" ;;
    esac
    for ((p = 0; p < ${#programs[@]}; p++)); do
        printf '%-34s %d: %s\n' "$label" $((p + 1)) "$(echo "${times[$p,$which]}" | summary)"
    done
done
echo "Each try, by program:"
for which in "${cases[@]}"; do
    for ((p = 0; p < ${#programs[@]}; p++)); do printf '  %-5s %d: %s\n' "$which" $((p + 1)) "${times[$p,$which]}"; done
done
for ((p = 0; p < ${#programs[@]}; p++)); do
    left=$(sort -u "$scratch/left_$p" 2>/dev/null | tr '\n' ' ')
    echo "Screenshot files left after SIGTERM, program $((p + 1)): ${left:-none}"
done
