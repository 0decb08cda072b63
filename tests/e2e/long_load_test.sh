#!/bin/bash
# A load that lasts seconds shows a progress bar in the window once it has run a second, and
# Esc or the window's close box ends it, and the program, with status 0 before its first frame.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = n"
e2e_long_load_model long.obj

# The bar's track lies across the middle of the 800 x 600 client area in dark grey.
wait_for_bar() {
    local window=$1 step grey
    for step in $(seq 40); do
        e2e_capture "$window" "$e2e_tmp/load.png"
        grey=$(convert "$e2e_tmp/load.png" -crop 40x4+170+298 +repage -format '%[fx:mean]' info:)
        awk -v g="$grey" 'BEGIN { exit !(g > 0.15 && g < 0.9) }' && return 0
        grep -qxF "$e2e_ready_line" "$e2e_tmp/program.log" && e2e_fail "the load ended before any bar was seen"
        sleep 0.1
    done
    e2e_fail "no progress bar in the window during the load"
}

for ending in Escape close; do
    e2e_start "$E2E_PROGRAM" --model long.obj
    window=$(e2e_wait_window Lumevra) || exit 1
    wait_for_bar "$window"
    if [ "$ending" = Escape ]; then
        e2e_press "$window" Escape
    else
        "$E2E_CLOSE_WINDOW" "$window" || e2e_fail "could not ask the window to close"
    fi
    e2e_wait_exit 10
    [ "$e2e_status" = 0 ] || e2e_fail "$ending during the load: exit status $e2e_status"
    grep -qxF "$e2e_ready_line" "$e2e_tmp/program.log" &&
        e2e_fail "$ending did not end the load: the first frame was presented"
done
exit 0
