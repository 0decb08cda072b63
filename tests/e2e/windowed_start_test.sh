#!/bin/bash
# "fullscreen = n": no question, the window titled Lumevra has an 800x600 client area, and Esc
# ends the program with exit status 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = n"
e2e_start "$E2E_PROGRAM"

main=$(e2e_wait_ready) || exit 1
size=$(e2e_client_size "$main")
[ "$size" = 800x600 ] || e2e_fail "client area $size, not 800x600"

e2e_quit_with_escape "$main"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
