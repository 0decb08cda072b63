#!/bin/bash
# Times the load of a user's model in the real program against assimp's import of the same file,
# as a user meets it: the program's first frame with the model given by --model, less its first
# frame without one, on one rasteriser thread, beside "assimp info FILE -r" (its process start
# included, as the program's is). The files are the benchmarks' ball as DXF and as OBJ (with
# v, vt, vn and quad faces, as an exporter writes it), at 100,000 and 1,000,000 faces.
#
#   bench/load_against_assimp.sh BUILD_DIR ROUNDS PROGRAM...
#
# Each round runs, for every file, each program with the model, each without, and assimp, in
# turn, so that they share the machine's load; the table gives the medians of the rounds. Every
# run goes through /usr/bin/time for its peak memory (maximum resident set size), whose median
# is given too. A program's run lasts until it says its first frame is presented, which comes
# after the load (the progress bar of a long load is no frame). BUILD_DIR holds the benchmarks'
# build (the ball's writer). Without a display the script runs itself under a private X server
# (xvfb-run).
set -euo pipefail

source "$(dirname "$0")/script_start.sh"
start_script 3 "BUILD_DIR ROUNDS PROGRAM..." "$@"
command -v assimp >/dev/null || { echo "$0: assimp is not installed" >&2; exit 1; }
build=$(realpath "$1")
rounds=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The balls: rows by columns of faces.
files=(ball100k.dxf ball100k.obj ball1m.dxf ball1m.obj)
names=("DXF, 100,000 faces" "OBJ, 100,000 faces" "DXF, 1,000,000 faces" "OBJ, 1,000,000 faces")
for f in "${files[@]}"; do
    case $f in
        ball100k*) size=(250 400) ;;
        *) size=(1000 1000) ;;
    esac
    "$build/bench/write_big_sphere" "$scratch/$f" "${size[@]}"
done
# The user's own settings: a window of 800 x 600, no question, and no wait for the display.
mkdir -p "$scratch/config/lumevra"
printf 'width = 800\nheight = 600\nfullscreen = n\nvsync = 0\n' >"$scratch/config/lumevra/init.txt"

now() { date +%s%N; }
ms_since() { echo "$(($(now) - $1))" | awk '{ printf "%.1f", $1 / 1e6 }'; }
peak_kb() { tail -n 1 "$scratch/time"; }
# One run of the program to its first frame: "ms peak_kB". The run is timed from its start to
# the line the program prints once its first frame is presented, and then ended (the signal
# goes through timeout to the program, which closes as on a close request). The peak memory
# is that of the whole run.
program() {  # program, model file or ""
    local model=()
    [ -n "$2" ] && model=(--model "$2")
    rm -f "$scratch/out" && mkfifo "$scratch/out"
    local start
    start=$(now)
    env LP_NUM_THREADS=1 XDG_CONFIG_HOME="$scratch/config" /usr/bin/time -o "$scratch/time" \
        -f '%M' timeout 300 "$1" --windowed "${model[@]}" >"$scratch/out" 2>/dev/null </dev/null &
    local timer=$!
    grep -q -m 1 'first frame presented' <"$scratch/out" || true
    local took
    took=$(ms_since "$start")
    kill -TERM "$(pgrep -P "$timer")" 2>/dev/null || true
    wait "$timer" || true
    echo "$took $(peak_kb)"
}
assimp_import() {  # file: "ms peak_kB"
    local start
    start=$(now)
    /usr/bin/time -o "$scratch/time" -f '%M' assimp info "$1" -r >/dev/null 2>&1 </dev/null || true
    echo "$(ms_since "$start") $(peak_kb)"
}

declare -A ms kb
for ((r = 0; r < rounds; r++)); do
    for ((f = 0; f < ${#files[@]}; f++)); do
        file="$scratch/${files[$f]}"
        for ((p = 1; p <= $#; p++)); do
            read -r t m < <(program "${!p}" "$file")
            ms[$p,$f,with]+="$t "
            kb[$p,$f,with]+="$m "
            read -r t m < <(program "${!p}" "")
            ms[$p,$f,without]+="$t "
        done
        read -r t m < <(assimp_import "$file")
        ms[assimp,$f]+="$t "
        kb[assimp,$f]+="$m "
    done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "A user's model loaded, one rasteriser thread: first frame with it less first frame without"
echo "it, against assimp info FILE -r; medians of $rounds rounds; peak memory in MB"
for ((p = 1; p <= $#; p++)); do echo "  program $p: ${!p}"; done
header=$(printf '%-22s' "file")
for ((p = 1; p <= $#; p++)); do header+=$(printf ' %9s %7s %7s' "load $p" "ratio" "MB $p"); done
echo "$header $(printf ' %9s %7s' "assimp" "MB")"
for ((f = 0; f < ${#files[@]}; f++)); do
    assimp_ms=$(echo "${ms[assimp,$f]}" | median)
    line=$(printf '%-22s' "${names[$f]}")
    for ((p = 1; p <= $#; p++)); do
        with=$(echo "${ms[$p,$f,with]}" | median)
        without=$(echo "${ms[$p,$f,without]}" | median)
        load=$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.0f", a - b }')
        ratio=$(awk -v a="$load" -v b="$assimp_ms" 'BEGIN { printf "%.2f", a / b }')
        peak=$(echo "${kb[$p,$f,with]}" | median | awk '{ printf "%.0f", $1 / 1024 }')
        line+=$(printf ' %6s ms %7s %7s' "$load" "$ratio" "$peak")
    done
    assimp_mb=$(echo "${kb[assimp,$f]}" | median | awk '{ printf "%.0f", $1 / 1024 }')
    echo "$line $(printf ' %6.0f ms %7s' "$assimp_ms" "$assimp_mb")"
done
echo "Each run in ms, by file (with the model / without it), and assimp's:"
for ((f = 0; f < ${#files[@]}; f++)); do
    for ((p = 1; p <= $#; p++)); do
        printf '  %-22s %d: %s/ %s\n' "${names[$f]}" "$p" "${ms[$p,$f,with]}" "${ms[$p,$f,without]}"
    done
    printf '  %-22s assimp: %s\n' "${names[$f]}" "${ms[assimp,$f]}"
done
