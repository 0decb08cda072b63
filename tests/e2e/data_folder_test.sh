#!/bin/bash
# --data names a data folder other than data/: the program loads everything from there, the
# settings file included (its 640x480 window shows it), and Esc ends it with status 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings $'fullscreen = n\nwidth = 640\nheight = 480'
mv "$e2e_work/data" "$e2e_work/my data"

e2e_start "$E2E_PROGRAM" --data "my data/"
main=$(e2e_wait_window Lumevra) || exit 1
size=$(e2e_client_size "$main")
[ "$size" = 640x480 ] || e2e_fail "client area $size, not 640x480 from my data/init.txt"

e2e_quit_with_escape "$main"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
