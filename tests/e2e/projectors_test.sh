#!/bin/bash
# N on the real program: a second projector shows the HUD's third row, the active one and how
# many there are; F1's new window keeps it; Ctrl+N takes it away and the row goes. The row is
# told by the pure white of its glyphs in the corner under the first two rows, which the room
# there never is. Each look at the window is awaited within a bound.
source "$(dirname "$0")/e2e_lib.sh"
command -v convert >/dev/null || e2e_fail "missing tool: convert (imagemagick)"
e2e_start_xvfb
e2e_workdir
# A 1024 x 768 window, so that F1 has the screen's own mode to go fullscreen in.
e2e_settings $'fullscreen = n\nwidth = 1024\nheight = 768'
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_ready) || exit 1

# The third row of the HUD, left of where the room's image could turn white.
row=50x20+0+40
white_pixels() {
    convert "$1" -crop "$row" +repage -fx 'r > 0.97 && g > 0.97 && b > 0.97' \
        -format '%[fx:round(mean * w * h)]' info:
}
# Captures the window until the row is (present) or is not (absent) shown; false after about
# `tries` captures.
row_shown_within() {
    local id=$1 wanted=$2 tries=$3 step
    for step in $(seq "$tries"); do
        e2e_capture "$id" "$e2e_tmp/shot.png"
        count=$(white_pixels "$e2e_tmp/shot.png")
        if [ "$count" -gt 10 ]; then
            [ "$wanted" = present ] && return 0
        else
            [ "$wanted" = absent ] && return 0
        fi
        sleep 0.2
    done
    return 1
}
await_row() {
    row_shown_within "$1" "$2" 50 ||
        e2e_fail "after 50 captures the projector row is not $2 ($count white pixels)"
}
# Waits until WINDOW has the keyboard's focus, bounded: a key sent to a new window before the
# X server has given it the focus goes elsewhere and is lost.
await_keyboard() {
    local id=$1 step
    for step in $(seq 100); do
        xdotool windowfocus --sync "$id" 2>/dev/null
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((id))" ] && return 0
        sleep 0.1
    done
    e2e_fail "the window $id did not get the keyboard's focus within 10 s"
}
# One press, once the window has the keyboard, and the row as wanted after it.
press_for_row() {
    local id=$1 key=$2 wanted=$3
    await_keyboard "$id"
    e2e_press "$id" "$key"
    await_row "$id" "$wanted"
}

await_row "$window" absent
press_for_row "$window" n present

e2e_press "$window" F1
fullscreen=$(e2e_wait_ready) || exit 1
[ "$fullscreen" != "$window" ] || e2e_fail "F1 gave no new window"
await_row "$fullscreen" present
press_for_row "$fullscreen" ctrl+n absent

kill -0 "$e2e_program_pid" 2>/dev/null || e2e_fail "the program ended"
e2e_quit_with_escape "$fullscreen"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
