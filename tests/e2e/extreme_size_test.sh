#!/bin/bash
# Window sizes no window can have (negative, beyond what the display system makes) end in the
# box "Chyba pri tvorbe okna." captioned ERROR, its line on standard error with the cause, and
# exit status 1, never in a crash or a hang.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir

for size in $'width = -5' $'height = -600' $'width = 100000' $'width = 2147483647\nheight = 2147483647'; do
    e2e_settings $'fullscreen = n\n'"$size"
    e2e_start "$E2E_PROGRAM"
    e2e_answer ERROR Return
    e2e_wait_exit
    [ "$e2e_status" = 1 ] || e2e_fail "exit status $e2e_status with $size"
    grep -q '^lumevra: ERROR: Chyba pri tvorbe okna\. (.\+)$' "$e2e_tmp/program.log" ||
        e2e_fail "no line on standard error names the cause with $size"
    [ -z "$(e2e_window_id Lumevra)" ] || e2e_fail "a window was left with $size"
done
