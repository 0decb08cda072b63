#!/bin/bash
# Termination signals end the program at any moment with the signal's status (SIGTERM 143,
# SIGINT 130, SIGHUP 129): while the demo runs, while a message box or the fullscreen question
# is up (the box goes with the program), during a long load, while the screenshot of an
# 8000 x 8000 window is being written (it is abandoned: no file of it is left, whole or cut),
# and when the program was started with its standard descriptors closed (the display
# connection must not take descriptor 1). Every wait is bounded; once the program has ended no
# window of it may be left on the screen.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir

e2e_long_load_model long.obj

# Starts the program as e2e_start does, with the given descriptors closed. The signals a shell
# ignores in a background command (SIGINT) are set back to their defaults, as a terminal's
# foreground program has them.
start_with() {
    local closed=$1
    shift
    echo 0 >"$e2e_tmp/ready_seen"
    : >"$e2e_tmp/program.log"
    case $closed in
        none) (cd "$e2e_work" && exec env --default-signal "$@" >>"$e2e_tmp/program.log" 2>&1) & ;;
        all) (cd "$e2e_work" && exec env --default-signal "$@" <&- >&- 2>&-) & ;;
    esac
    e2e_program_pid=$!
}

# settings | descriptors closed | options | what is up when the signal comes | signal | status
rows=(
    "fullscreen = n|none|--windowed|demo|TERM|143"
    "fullscreen = n|none|--windowed|demo|HUP|129"
    "fullscreen = n|none|--windowed|demo|INT|130"
    "fullscreen = n|none|--model missing.obj|box Error|TERM|143"
    "fullscreen = m|none||box Start FullScreen?|INT|130"
    "fullscreen = n|none|--model long.obj|load|TERM|143"
    "fullscreen = n\nwidth = 8000\nheight = 8000|none|--windowed|screenshot|TERM|143"
    "fullscreen = n|all|--windowed|window|TERM|143"
    "fullscreen = n|all|--model missing.obj|box Error|HUP|129"
)

for row in "${rows[@]}"; do
    IFS='|' read -r settings closed options moment signal status <<<"$row"
    what="$options ($moment, descriptors closed: $closed)"
    e2e_settings "$(printf '%b' "$settings")"
    rm -rf "$e2e_work"/screen* "$e2e_work"/.screen*
    # shellcheck disable=SC2086 # the options are words
    start_with "$closed" "$E2E_PROGRAM" $options
    case $moment in
        demo) e2e_wait_ready >/dev/null || exit 1 ;;
        "box "*) e2e_wait_window "${moment#box }" >/dev/null || exit 1 ;;
        window | load) e2e_wait_window Lumevra >/dev/null || exit 1 ;;
        screenshot)
            window=$(e2e_wait_ready 60) || exit 1
            e2e_press "$window" f
            # The signal comes once the first of the two files is being written, under its
            # hidden temporary name.
            for step in $(seq 200); do
                compgen -G "$e2e_work/.screen00*" >/dev/null && break
                compgen -G "$e2e_work/screen00*" >/dev/null && break
                sleep 0.05
            done
            ;;
    esac
    kill -"$signal" "$e2e_program_pid"
    e2e_wait_exit 10
    [ "$e2e_status" = "$status" ] || e2e_fail "$what: exit status $e2e_status after SIG$signal"
    if [ "$moment" = load ] && grep -qxF "$e2e_ready_line" "$e2e_tmp/program.log"; then
        e2e_fail "$what: the load ended before the signal came; the model is too small"
    fi
    if [ "$moment" = screenshot ]; then
        grep -q 'screenshot saved' "$e2e_tmp/program.log" &&
            e2e_fail "$what: the screenshot was done before the signal came"
        left=$(ls -A "$e2e_work" | grep screen)
        [ -z "$left" ] || e2e_fail "$what: files left: $left"
    fi
    # The server takes a window away once its client's connection is closed.
    for step in $(seq 50); do
        left=$(e2e_windows)
        [ -z "$left" ] && break
        sleep 0.1
    done
    [ -z "$left" ] || e2e_fail "$what: windows left after the end: $left"
done
exit 0
