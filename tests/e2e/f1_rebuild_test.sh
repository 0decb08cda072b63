#!/bin/bash
# F1 rebuilds the window in the other mode: from a 1024x768 window to fullscreen on the
# screen's own mode and back, each time as a new window, with no box on the way.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings $'fullscreen = n\nwidth = 1024\nheight = 768'
e2e_start "$E2E_PROGRAM"

# The next window's first frame, in a window other than the one before.
rebuilt() {
    local id
    id=$(e2e_wait_ready) || exit 1
    [ "$id" != "$1" ] || e2e_fail "F1 gave no new window"
    echo "$id"
}

windowed=$(e2e_wait_ready) || exit 1
e2e_press "$windowed" F1
fullscreen=$(rebuilt "$windowed") || exit 1
[ "$(e2e_client_size "$fullscreen")" = 1024x768 ] || e2e_fail "fullscreen is not 1024x768"
e2e_press "$fullscreen" F1
again=$(rebuilt "$fullscreen") || exit 1
[ "$(e2e_client_size "$again")" = 1024x768 ] || e2e_fail "the window is not 1024x768"
[ "$(e2e_windows | wc -l)" = 1 ] || e2e_fail "more windows than the program's own"

e2e_quit_with_escape "$again"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
