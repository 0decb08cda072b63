#!/bin/bash
# Closing the window (the close box of a window manager) ends the program with exit status 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = n"
e2e_start "$E2E_PROGRAM"

main=$(e2e_wait_ready) || exit 1
"$E2E_CLOSE_WINDOW" "$main" || e2e_fail "could not ask the window to close"
e2e_wait_exit
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after closing the window"
