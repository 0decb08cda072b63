#!/bin/bash
# "fullscreen = y" at 800x600 on a 1024x768 screen that offers no such mode: the refusal box,
# then the question whether to go on in a window; Return (Yes) gives the 800x600 window.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = y"
e2e_start "$E2E_PROGRAM"

e2e_answer "Chyba pri inicializacii grafickeho rezimu" Return
e2e_answer Chyba Return
main=$(e2e_wait_ready) || exit 1
size=$(e2e_client_size "$main")
[ "$size" = 800x600 ] || e2e_fail "client area $size, not 800x600"

e2e_quit_with_escape "$main"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
