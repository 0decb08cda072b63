# Shared steps of the end-to-end tests, sourced by each case: a private X server, a working
# directory with the program's data and settings, the program's windows found by their titles,
# keys pressed with xdotool, and hard time limits so that no case ever hangs.
#   e2e_start_xvfb                    private 1024x768x24 X server; sets DISPLAY
#   e2e_workdir [file...]             temporary working directory with data/ (all of it, or
#                                     only the named files of data/)
#   e2e_settings "text"               writes data/init.txt (e2e_no_settings removes it)
#   e2e_start PROGRAM [ARG...]        starts the program in the working directory
#   e2e_wait_window TITLE [SECONDS]   prints the id of the window titled TITLE once it shows
#   e2e_wait_ready [SECONDS]          prints the id of the program's window once the program
#                                     has announced the first presented frame of its next
#                                     window (the first call: the first window; each later
#                                     call: the window an F1 made after it)
#   e2e_answer TITLE KEY [SECONDS]    waits for the box titled TITLE and answers it with KEY
#   e2e_press WINDOW KEY...           focuses WINDOW and taps the keys (xdotool key names),
#                                     each held for E2E_HOLD seconds (0: down and up at once);
#                                     a key that must be down while something is looked at (H
#                                     for the help) is held with "xdotool keydown h" ... "xdotool
#                                     keyup h"
#   e2e_quit_with_escape WINDOW       holds Esc until the program ends (then as e2e_wait_exit)
#   e2e_client_size WINDOW            prints WIDTHxHEIGHT of the window's client area
#   e2e_capture WINDOW FILE           saves what the window shows as an image (PNG by name)
#   e2e_wait_drawn WINDOW             waits until the window shows the demo (many colours, not
#                                     only the black of its start)
#   e2e_wait_file FILE BYTES [SECONDS]
#                                     waits until FILE exists with exactly BYTES bytes (a
#                                     screenshot written whole)
#   e2e_wait_exit [SECONDS]           waits for the program to end; its exit status is then
#                                     in e2e_status (call it directly, not in $(...))
#   e2e_long_load_model FILE          writes an OBJ model (in the working directory) whose load
#                                     lasts seconds: 32 materials, each naming a file of its own
#                                     (a model loads each file once): hard links of one texture
#                                     written into data/, of 2047 x 2047 pixels, which each upload
#                                     first rescales to 2048 x 2048; some 700 MB of textures in
#                                     all, within a model's memory budget
#   e2e_fail MESSAGE                  ends the case as failed
#   e2e_skip REASON                   ends the case as skipped (status 77, which CTest counts
#                                     as a skip), for a machine that cannot run it
# Everything started is stopped when the case ends.
set -u

e2e_tmp=$(mktemp -d)
E2E_DATA=${E2E_DATA:-}
# The cases run a copy of the program (E2E_PROGRAM), away from its build folder and from any
# installed data, so that it takes data/ of the working directory that each case sets up; the
# built program itself stays in E2E_BUILT_PROGRAM. A user's own settings never reach it: its
# configuration folder is the case's own, and empty.
export XDG_CONFIG_HOME=$e2e_tmp/config
E2E_BUILT_PROGRAM=${E2E_PROGRAM:-}
if [ -n "$E2E_BUILT_PROGRAM" ]; then
    E2E_PROGRAM=$e2e_tmp/bin/lumevra
    mkdir -p "$e2e_tmp/bin" && cp "$E2E_BUILT_PROGRAM" "$E2E_PROGRAM"
fi
e2e_xvfb_pid=""
e2e_program_pid=""
e2e_work=""
e2e_status=""

e2e_cleanup() {
    [ -n "$e2e_program_pid" ] && kill -9 "$e2e_program_pid" 2>/dev/null
    [ -n "$e2e_xvfb_pid" ] && kill "$e2e_xvfb_pid" 2>/dev/null && wait "$e2e_xvfb_pid" 2>/dev/null
    rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "$e2e_xvfb_pid" ]; then
        echo "windows on the screen:" >&2
        e2e_windows | sed 's/^/    /' >&2
    fi
    if [ -s "$e2e_tmp/program.log" ]; then
        echo "the program's output:" >&2
        tail -n 20 "$e2e_tmp/program.log" | sed 's/^/    /' >&2
    fi
    exit 1
}

e2e_skip() {
    echo "SKIP: $*"
    exit 77
}

for tool in Xvfb xdotool xwininfo timeout; do
    command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool"
done

# Every X client call of the cases is bounded: one that waits on a window that never comes (a
# focus --sync, a server that stopped answering) ends after 10 s instead of hanging the case.
xdotool() { timeout 10 xdotool "$@"; }
xwininfo() { timeout 10 xwininfo "$@"; }

# Xvfb picks a free display itself (-displayfd), so cases running side by side never race
# for the same number, whatever DISPLAY the caller has. Without -noreset the server resets
# whenever its last client leaves, and refuses the clients that connect meanwhile.
e2e_start_xvfb() {
    local number_file=$e2e_tmp/display
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number_file" \
        >"$e2e_tmp/xvfb.log" 2>&1 &
    e2e_xvfb_pid=$!
    local tries
    for tries in $(seq 100); do
        [ -s "$number_file" ] && break
        kill -0 "$e2e_xvfb_pid" 2>/dev/null || e2e_fail "Xvfb did not start: $(cat "$e2e_tmp/xvfb.log")"
        sleep 0.05
    done
    [ -s "$number_file" ] || e2e_fail "Xvfb gave no display number"
    export DISPLAY=":$(head -n 1 "$number_file")"
    for tries in $(seq 100); do
        xwininfo -root >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    e2e_fail "X server $DISPLAY does not answer"
}

e2e_workdir() {
    e2e_work=$e2e_tmp/work
    mkdir -p "$e2e_work/data"
    if [ $# -eq 0 ]; then
        [ -d "$E2E_DATA" ] && cp -r "$E2E_DATA/." "$e2e_work/data/"
    else
        local file
        for file in "$@"; do cp -r "$E2E_DATA/$file" "$e2e_work/data/"; done
    fi
    rm -f "$e2e_work/data/init.txt"
}

e2e_settings() { printf '%s\n' "$1" >"$e2e_work/data/init.txt"; }
e2e_no_settings() { rm -f "$e2e_work/data/init.txt"; }

# The log is emptied here, before the program starts, not by the redirection of the background
# subshell: a check right after this call would otherwise read the previous run's log.
e2e_start() {
    echo 0 >"$e2e_tmp/ready_seen"
    : >"$e2e_tmp/program.log"
    (cd "$e2e_work" && exec "$@" >>"$e2e_tmp/program.log" 2>&1) &
    e2e_program_pid=$!
}

# Id and title of every named window, one "id<TAB>title" a line.
e2e_windows() {
    xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "\(.*\)": .*/\1\t\2/p'
}

e2e_window_id() {
    e2e_windows | awk -F '\t' -v title="$1" '$2 == title { print $1; exit }'
}

e2e_wait_window() {
    local title=$1 seconds=${2:-30} id step
    for step in $(seq $((seconds * 10))); do
        id=$(e2e_window_id "$title")
        if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
        if [ -n "$e2e_program_pid" ] && ! kill -0 "$e2e_program_pid" 2>/dev/null; then
            e2e_fail "the program ended before a window titled \"$title\" appeared"
        fi
        sleep 0.1
    done
    e2e_fail "no window titled \"$title\" within $seconds s"
}

# The program prints this line once a window's first frame is on the screen; from then on the
# window takes keys. The number of lines already waited for is kept in a file, so that the
# count survives the subshell of "window=$(e2e_wait_ready)".
e2e_ready_line="lumevra: first frame presented"

e2e_wait_ready() {
    local seconds=${1:-30} wanted step count
    wanted=$(($(cat "$e2e_tmp/ready_seen") + 1))
    for step in $(seq $((seconds * 10))); do
        count=$(grep -cxF "$e2e_ready_line" "$e2e_tmp/program.log" 2>/dev/null)
        if [ "${count:-0}" -ge "$wanted" ]; then
            echo "$wanted" >"$e2e_tmp/ready_seen"
            e2e_wait_window Lumevra 5
            return
        fi
        if ! kill -0 "$e2e_program_pid" 2>/dev/null; then
            e2e_fail "the program ended before it presented the first frame of window $wanted"
        fi
        sleep 0.1
    done
    e2e_fail "the program presented no first frame of window $wanted within $seconds s"
}

# A message box takes keys sent to its own window. The next box may get the same window id,
# so the key is sent again only when the box is still there after a while.
e2e_answer() {
    local title=$1 key=$2 seconds=${3:-30} id step
    id=$(e2e_wait_window "$title" "$seconds") || exit 1
    for step in $(seq $((seconds * 10))); do
        [ $((step % 30)) = 1 ] && xdotool key --window "$id" "$key" 2>/dev/null
        sleep 0.1
        xwininfo -id "$id" 2>/dev/null | grep -qF "\"$title\"" || return 0
    done
    e2e_fail "the box \"$title\" did not close on $key"
}

# A tap whose press and release both arrive between two frames still acts once, so the keys
# are tapped, not held; the pause after each lets a frame end before the next tap.
e2e_press() {
    local id=$1 hold=${E2E_HOLD:-0} key
    shift
    xdotool windowfocus --sync "$id" 2>/dev/null
    for key in "$@"; do
        xdotool keydown "$key"
        [ "$hold" = 0 ] || sleep "$hold"
        xdotool keyup "$key"
        sleep 0.2
    done
}

# Holds Esc until the program has ended (a frame sees it however long start-up takes), then
# sets e2e_status as e2e_wait_exit does.
e2e_quit_with_escape() {
    local id=$1 seconds=${2:-30}
    xdotool windowfocus --sync "$id" 2>/dev/null
    xdotool keydown Escape
    e2e_wait_exit "$seconds"
    xdotool keyup Escape
}

e2e_client_size() {
    xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w "x" h }'
}

e2e_wait_file() {
    local file=$1 bytes=$2 seconds=${3:-20} step
    for step in $(seq $((seconds * 10))); do
        [ -s "$file" ] && [ "$(stat -c %s "$file")" = "$bytes" ] && return 0
        sleep 0.1
    done
    e2e_fail "$file was not written with $bytes bytes within $seconds s (found: $(ls "$e2e_work"))"
}

# A statistic of a region of an 800 x 600 raw RGB screenshot, as the fx expression gives it
# (mean: the mean brightness, from 0 to 1).
e2e_region_mean() {
    local file=$1 region=$2 expression=$3
    convert -size 800x600 -depth 8 "rgb:$file" -crop "$region" +repage -format "%[fx:$expression]" info:
}

e2e_capture() {
    timeout 30 import -window "$1" "$2" || e2e_fail "could not capture window $1"
}

# Captures the window and keeps the crop `region` of it as $e2e_tmp/NAME.png.
e2e_crop() {
    local window=$1 name=$2 region=$3
    e2e_capture "$window" "$e2e_tmp/shot.png"
    convert "$e2e_tmp/shot.png" -crop "$region" +repage "$e2e_tmp/$name.png"
}

# The normalised root-mean-square difference, 0 to 1, of two crops kept by e2e_crop.
e2e_difference() {
    compare -metric RMSE "$e2e_tmp/$1.png" "$e2e_tmp/$2.png" null: 2>&1 |
        sed -n 's/.*(\(.*\)).*/\1/p'
}

# Crops the window as "now" until its difference d from the crop `reference` satisfies the
# awk condition on d, for at most 10 s.
e2e_await_crop() {
    local window=$1 reference=$2 condition=$3 region=$4 step d
    for step in $(seq 50); do
        e2e_crop "$window" now "$region"
        d=$(e2e_difference "$reference" now)
        awk -v d="$d" "BEGIN { exit !($condition) }" && return 0
        sleep 0.2
    done
    e2e_fail "after 10 s the crop's difference from the $reference picture is $d, not $condition"
}

e2e_wait_drawn() {
    local colours=0 step
    for step in $(seq 100); do
        e2e_capture "$1" "$e2e_tmp/drawn.png"
        colours=$(convert "$e2e_tmp/drawn.png" -format '%k' info:)
        [ "$colours" -gt 100 ] && return 0
        sleep 0.2
    done
    e2e_fail "the window shows $colours colours after 20 s, not the demo"
}

e2e_wait_exit() {
    local seconds=${1:-20} step
    for step in $(seq $((seconds * 10))); do
        if ! kill -0 "$e2e_program_pid" 2>/dev/null; then
            wait "$e2e_program_pid"
            e2e_status=$?
            e2e_program_pid=""
            return 0
        fi
        sleep 0.1
    done
    e2e_fail "the program did not end within $seconds s"
}

e2e_long_load_model() {
    local name=$1 i
    command -v convert >/dev/null || e2e_fail "missing tool: convert (imagemagick)"
    convert -size 2047x2047 gradient:red-blue -type TrueColor "BMP3:$e2e_work/data/long_load.bmp" ||
        e2e_fail "could not write the long load's texture"
    for i in $(seq 32); do
        ln -f "$e2e_work/data/long_load.bmp" "$e2e_work/data/long_load_$i.bmp" ||
            e2e_fail "could not link the long load's texture"
        printf 'newmtl m%d\nmap_Kd long_load_%d.bmp\n' "$i" "$i"
    done >"$e2e_work/long_load.mtl"
    {
        printf '%s\n' 'mtllib long_load.mtl' 'v 0 0 0' 'v 1 0 0' 'v 0 1 0' 'vt 0 0' 'vt 1 0' 'vt 0 1'
        for i in $(seq 32); do printf 'usemtl m%d\nf 1/1 2/2 3/3\n' "$i"; done
    } >"$e2e_work/$name"
}
