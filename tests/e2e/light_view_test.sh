#!/bin/bash
# I on the real program: it shows the light's-view inset in the bottom right corner, F's
# screenshot holds it, F1's new window keeps it, and I again hides it. The inset is told by its
# frame: its left edge is a column two pixels wide of one light grey, which the room there
# never is. Each look at the window is awaited within a bound.
source "$(dirname "$0")/e2e_lib.sh"
command -v convert >/dev/null || e2e_fail "missing tool: convert (imagemagick)"
e2e_start_xvfb
e2e_workdir
# A 1024 x 768 window, so that F1 has the screen's own mode to go fullscreen in.
e2e_settings $'fullscreen = n\nwidth = 1024\nheight = 768'
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_ready) || exit 1

# The inset is 256 pixels square; its left frame edge, short of the top and bottom edges.
edge=2x236+768+522
# Mean and standard deviation (0 to 1) of the edge in a 1024 x 768 picture.
edge_figures() {
    convert "$@" -crop "$edge" +repage -format '%[fx:mean] %[fx:standard_deviation]' info:
}
# The frame's grey, 204 of 255, without a trace of the room.
is_frame() { awk -v m="$1" -v s="$2" 'BEGIN { exit !(m > 0.78 && m < 0.82 && s < 0.01) }'; }
# Captures the window until the edge is (present) or is not (absent) the inset's frame.
await_inset() {
    local id=$1 wanted=$2 step figures
    for step in $(seq 50); do
        e2e_capture "$id" "$e2e_tmp/shot.png"
        figures=$(edge_figures "$e2e_tmp/shot.png")
        # shellcheck disable=SC2086  # the two figures as two arguments
        if is_frame $figures; then
            [ "$wanted" = present ] && return 0
        else
            [ "$wanted" = absent ] && return 0
        fi
        sleep 0.2
    done
    e2e_fail "after 10 s the inset is not $wanted (edge mean, deviation: $figures)"
}

await_inset "$window" absent
e2e_press "$window" i
await_inset "$window" present

e2e_press "$window" f
e2e_wait_file "$e2e_work/screen00.raw" $((3 * 1024 * 768))
# shellcheck disable=SC2046  # the two figures as two arguments
is_frame $(edge_figures -size 1024x768 -depth 8 "rgb:$e2e_work/screen00.raw") ||
    e2e_fail "the screenshot has no inset"

e2e_press "$window" F1
fullscreen=$(e2e_wait_ready) || exit 1
[ "$fullscreen" != "$window" ] || e2e_fail "F1 gave no new window"
await_inset "$fullscreen" present
e2e_press "$fullscreen" i
await_inset "$fullscreen" absent

kill -0 "$e2e_program_pid" 2>/dev/null || e2e_fail "the program ended"
e2e_quit_with_escape "$fullscreen"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
