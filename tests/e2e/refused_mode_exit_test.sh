#!/bin/bash
# The refused fullscreen mode answered No: "Program se uzavrie." in a box captioned ERROR, then
# the program ends with exit status 1 without ever showing its window.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = y"
e2e_start "$E2E_PROGRAM"

no_window() { [ -z "$(e2e_window_id Lumevra)" ] || e2e_fail "a window titled Lumevra was shown"; }

e2e_answer "Chyba pri inicializacii grafickeho rezimu" Return
no_window
e2e_answer Chyba Escape
no_window
e2e_answer ERROR Return
e2e_wait_exit
[ "$e2e_status" = 1 ] || e2e_fail "exit status $e2e_status after No"
no_window
