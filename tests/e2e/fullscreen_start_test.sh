#!/bin/bash
# "fullscreen = y" at the screen's own 1024x768: the mode is offered, so no box appears and the
# window covers the screen; Esc ends the program with exit status 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings $'fullscreen = y\nwidth = 1024\nheight = 768'
e2e_start "$E2E_PROGRAM"

main=$(e2e_wait_ready) || exit 1
size=$(e2e_client_size "$main")
[ "$size" = 1024x768 ] || e2e_fail "client area $size, not 1024x768"
[ "$(e2e_windows | wc -l)" = 1 ] || e2e_fail "more windows than the program's own"

e2e_quit_with_escape "$main"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
