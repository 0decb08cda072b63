#!/bin/bash
# A termination request (SIGTERM, as a desktop session sends at logout) is a close request:
# the program tears down and ends with exit status 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = n"
e2e_start "$E2E_PROGRAM"

e2e_wait_ready >/dev/null || exit 1
kill -TERM "$e2e_program_pid"
e2e_wait_exit
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after SIGTERM"
