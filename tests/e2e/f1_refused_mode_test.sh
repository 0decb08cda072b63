#!/bin/bash
# F1 in an 800x600 window asks for a fullscreen mode the 1024x768 screen lacks: the refusal
# box and the question come again, and Yes gives a new 800x600 window.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = n"
e2e_start "$E2E_PROGRAM"

first=$(e2e_wait_ready) || exit 1
e2e_press "$first" F1
e2e_answer "Chyba pri inicializacii grafickeho rezimu" Return
e2e_answer Chyba Return
second=$(e2e_wait_ready) || exit 1
[ "$second" != "$first" ] || e2e_fail "the window was not made anew"
size=$(e2e_client_size "$second")
[ "$size" = 800x600 ] || e2e_fail "client area $size, not 800x600"

e2e_quit_with_escape "$second"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
