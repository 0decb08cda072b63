#!/bin/bash
# No settings file: the question "Start FullScreen?" comes first, Escape answers No, and the
# program opens its 800x600 window instead of trying fullscreen.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_no_settings
e2e_start "$E2E_PROGRAM"

e2e_answer "Start FullScreen?" Escape
main=$(e2e_wait_ready) || exit 1
size=$(e2e_client_size "$main")
[ "$size" = 800x600 ] || e2e_fail "client area $size, not 800x600"
[ -z "$(e2e_window_id "Chyba pri inicializacii grafickeho rezimu")" ] ||
    e2e_fail "No still tried fullscreen"

e2e_quit_with_escape "$main"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
