#!/bin/bash
# Files a careless or hostile user hands over: FIFOs, links to endless devices, a sparse file
# of 2 GB, a symlink loop, an OBJ whose material library is /dev/zero, a DXF whose inserts
# multiply, PNGs too wide to pad or to take, a settings file that is a FIFO or endless. Each row
# runs the real program under an address-space limit, answers the boxes that come up, and
# asserts the row's message and a running demo (its first frame, then Esc and status 0) within
# seconds: no hang, no abort, no runaway memory. Then what waits at a screenshot's names (a
# FIFO, a link, every name taken), and drops from a drag source that is gone by the time the
# drop is answered, while the demo runs and during a load.
source "$(dirname "$0")/e2e_lib.sh"
command -v prlimit >/dev/null || e2e_fail "missing tool: prlimit (util-linux)"
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = n"
cp "$e2e_work/data/init.txt" "$e2e_tmp/init.txt"

# One rasteriser thread keeps Mesa's own reservations small, so the limit bounds the program's
# reading: without the checks, /dev/zero alone takes all of it and aborts.
export LP_NUM_THREADS=1
memory_limit=$((1024 << 20))

files=$e2e_work/files
mkdir "$files"
mkfifo "$files/fifo.obj" "$files/fifo.png"
for name in zero.obj zero.3ds zero.png zero.jpg zero.bmp; do ln -s /dev/zero "$files/$name"; done
ln -s /dev/urandom "$files/random.dxf"
truncate -s 2G "$files/sparse.obj"
ln -s loop.obj "$files/loop.obj"
# Grey PNGs of 32768 x 1 (110 bytes, 3 GB if padded to a square as it stands) and 65535 x 1.
base64 -d >"$files/thin.png" <<<'iVBORw0KGgoAAAANSUhEUgAAgAAAAAABCAAAAACiXcX0AAAANUlEQVR42u3BAQEAAACCoKY7vSPAAgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA6j/EDwbw3CxoAAAAASUVORK5CYII='
base64 -d >"$files/wide.png" <<<'iVBORw0KGgoAAAANSUhEUgAA//8AAAABCAAAAAAuwLTVAAAAVUlEQVR42u3BAQEAAACCoKY7vSPAAgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAgDo0jwcBc46EBgAAAABJRU5ErkJggg=='
printf '%s\n' 'mtllib /dev/zero' 'v 0 0 0' 'v 1 0 0' 'v 0 1 0' 'f 1 2 3' >"$files/library.obj"
# A DXF of 320 KB whose entities insert a block 10,000 times that inserts a missing block
# 10,000 times: a hundred million inserts unless they are bounded.
inserts() { yes "$(printf '0\nINSERT\n2\n%s' "$1")" | head -n $((4 * $2)); }
{
    printf '0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nMANY\n'
    inserts MISSING 10000
    printf '0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n'
    inserts MANY 10000
    printf '0\nENDSEC\n0\nEOF\n'
} >"$files/bomb.dxf"

# What data/init.txt is for a row: the plain settings, a FIFO, or an endless device.
settings_as() {
    rm -f "$e2e_work/data/init.txt"
    case $1 in
        plain) cp "$e2e_tmp/init.txt" "$e2e_work/data/init.txt" ;;
        fifo) mkfifo "$e2e_work/data/init.txt" ;;
        zero) ln -s /dev/zero "$e2e_work/data/init.txt" ;;
    esac
}

# settings | the program's options | a line its output must hold (an extended regex)
rows=(
    "plain|--model files/zero.obj|Unable to load the model: files/zero.obj .*zero.obj: not a regular file"
    "plain|--model files/zero.3ds|zero.3ds: not a regular file"
    "plain|--model files/random.dxf|random.dxf: not a regular file"
    "plain|--model files/fifo.obj|fifo.obj: not a regular file"
    "plain|--model files/sparse.obj|sparse.obj: too large: 2147483648 bytes, more than the 268435456 bytes"
    "plain|--model files/loop.obj|loop.obj: a loop of symbolic links"
    "plain|--model files/library.obj|material library /dev/zero cannot be read: not a regular file"
    "plain|--model files/bomb.dxf|bomb.dxf: its blocks insert one another too deeply or too often"
    "plain|--slide files/fifo.png|fifo.png: not a regular file"
    "plain|--slide files/zero.png|zero.png: not a regular file"
    "plain|--slide files/zero.jpg|zero.jpg: not a regular file"
    "plain|--slide files/zero.bmp|zero.bmp: not a regular file"
    "plain|--slide files/thin.png|^lumevra: first frame presented$"
    "plain|--slide files/wide.png|wide.png: image too large"
    "fifo|--windowed|data/init.txt: not a regular file; the built-in settings hold"
    "zero|--windowed|data/init.txt: not a regular file; the built-in settings hold"
)

# Answers every box with Return until the first frame is presented.
answer_boxes_until_ready() {
    local step id
    for step in $(seq 300); do
        grep -qxF "$e2e_ready_line" "$e2e_tmp/program.log" && return 0
        kill -0 "$e2e_program_pid" 2>/dev/null || return 1
        for id in $(e2e_windows | awk -F '\t' '$2 != "Lumevra" { print $1 }'); do
            xdotool key --window "$id" Return 2>/dev/null
        done
        sleep 0.1
    done
    return 1
}

# One row: the settings, the line to find, then the program's arguments.
run_row() {
    local settings=$1 expected=$2 what
    shift 2
    what="$*"
    what="${what:0:200} (settings: $settings)"
    settings_as "$settings"
    e2e_start prlimit --as=$memory_limit "$E2E_PROGRAM" "$@"
    answer_boxes_until_ready || {
        wait "$e2e_program_pid"
        e2e_fail "$what: no running demo (status $?)"
    }
    grep -qE "$expected" "$e2e_tmp/program.log" || e2e_fail "$what: no line matching \"$expected\""
    window=$(e2e_wait_window Lumevra 10) || exit 1
    e2e_quit_with_escape "$window"
    [ "$e2e_status" = 0 ] || e2e_fail "$what: exit status $e2e_status"
}

for row in "${rows[@]}"; do
    IFS='|' read -r settings options expected <<<"$row"
    # shellcheck disable=SC2086 # the options are words
    run_row "$settings" "$expected" $options
done

# Names no table row can hold: a line feed inside (the failure stays one line, the line feed
# written as \n), and a path of 12,000 characters (its box shows it cut, instead of failing in
# the X server).
run_row plain '^lumevra: Error: Unable to load the model: files/two\\nlines.obj .*No such file' \
    --model "files/two
lines.obj"
run_row plain "File name too long" --model "files/$(printf 'a%.0s' $(seq 12000)).obj"

# What waits at the screenshot's names. F passes over a FIFO and a link (a FIFO would block the
# open, a link's target would be overwritten) and, when every name is taken, says so instead
# of writing over one; the FIFO stays a FIFO, the link's target keeps its bytes.
shot_names() {
    local at=$1 number
    rm -rf "$e2e_work"/screen* "$e2e_work"/.screen* "$e2e_tmp/target.txt"
    printf 'keep' >"$e2e_tmp/target.txt"
    case $at in
        fifo) mkfifo "$e2e_work/screen00.raw" ;;
        link) ln -s "$e2e_tmp/target.txt" "$e2e_work/screen00.png" ;;
        all)
            for number in $(seq -w 0 97); do printf 'old' >"$e2e_work/screen$number.raw"; done
            mkfifo "$e2e_work/screen98.raw"
            ln -s "$e2e_tmp/target.txt" "$e2e_work/screen98.png"
            ;;
    esac
}

# at the names | the line F gives
shot_rows=(
    "fifo|^lumevra: screenshot saved as $e2e_work/screen01.png$"
    "link|^lumevra: screenshot saved as $e2e_work/screen01.png$"
    "all|^lumevra: $e2e_work: screen00 to screen98 are all taken$"
)
settings_as plain
for row in "${shot_rows[@]}"; do
    IFS='|' read -r at expected <<<"$row"
    shot_names "$at"
    e2e_start "$E2E_PROGRAM"
    window=$(e2e_wait_ready) || exit 1
    e2e_press "$window" f
    for step in $(seq 100); do
        grep -qE "$expected" "$e2e_tmp/program.log" && break
        sleep 0.1
    done
    grep -qE "$expected" "$e2e_tmp/program.log" || e2e_fail "$at at the names: no line matching \"$expected\""
    e2e_quit_with_escape "$window"
    [ "$e2e_status" = 0 ] || e2e_fail "$at at the names: exit status $e2e_status"
    [ "$(cat "$e2e_tmp/target.txt")" = keep ] || e2e_fail "$at at the names: the link's target was written"
    case $at in
        fifo) fifo=$e2e_work/screen00.raw ;;
        all) fifo=$e2e_work/screen98.raw ;;
        link) fifo="" ;;
    esac
    [ -z "$fifo" ] || [ -p "$fifo" ] || e2e_fail "$at at the names: the FIFO is gone"
    [ -z "$(ls -A "$e2e_work" | grep '^\.screen')" ] || e2e_fail "$at at the names: a temporary file was left"
done
rm -rf "$e2e_work"/screen*

# Drops from a drag source that destroys its window once the drop is read, so that the
# program's answer goes to no window: while the demo runs, and during a long load, fifty files
# at once. The drop's failures come in one box after the load (and only then is the first
# frame presented); the demo then runs on.
e2e_long_load_model long.obj
for i in $(seq 50); do ln -s /dev/zero "$files/zero$i.obj"; done

# A box other than the one answered, before the first frame is presented.
no_second_box_until_ready() {
    local step
    for step in $(seq 300); do
        grep -qxF "$e2e_ready_line" "$e2e_tmp/program.log" && return 0
        kill -0 "$e2e_program_pid" 2>/dev/null || e2e_fail "$1: the program ended (see its output)"
        [ -z "$(e2e_windows | awk -F '\t' '$2 != "Lumevra"')" ] || e2e_fail "$1: a second box came"
        sleep 0.1
    done
    e2e_fail "$1: no first frame within 30 s"
}

# when | options | the files dropped
drop_rows=(
    "demo||files/fifo.obj"
    "load|--model long.obj|$(printf 'files/zero%d.obj ' $(seq 50))"
)
for row in "${drop_rows[@]}"; do
    IFS='|' read -r when options dropped <<<"$row"
    # shellcheck disable=SC2086 # the options and the files are words
    e2e_start "$E2E_PROGRAM" $options
    case $when in
        demo) window=$(e2e_wait_ready) || exit 1 ;;
        load) window=$(e2e_wait_window Lumevra) || exit 1 ;;
    esac
    # shellcheck disable=SC2086
    (cd "$e2e_work" && exec "$E2E_DROP_FILE" "$window" $dropped) ||
        e2e_fail "drop during the $when: the program did not read the drop"
    if [ "$when" = load ]; then
        grep -qxF "$e2e_ready_line" "$e2e_tmp/program.log" &&
            e2e_fail "drop during the load: the load ended before the drop; the model is too small"
        e2e_answer Error Return 60
        no_second_box_until_ready "drop during the load"
        grep -q "zero50.obj: not a regular file" "$e2e_tmp/program.log" ||
            e2e_fail "drop during the load: the fiftieth file was not tried"
    else
        e2e_answer Error Return
        grep -q "fifo.obj: not a regular file" "$e2e_tmp/program.log" ||
            e2e_fail "drop during the demo: no line for the dropped file"
    fi
    window=$(e2e_wait_window Lumevra 10) || exit 1
    e2e_quit_with_escape "$window"
    [ "$e2e_status" = 0 ] || e2e_fail "drop during the $when: exit status $e2e_status"
done
exit 0
