#!/bin/bash
# With no display to open (neither DISPLAY nor WAYLAND_DISPLAY set) the program ends at once
# with exit status 1 and one line on standard error that says so and names what it tried.
source "$(dirname "$0")/e2e_lib.sh"
e2e_workdir
e2e_settings "fullscreen = n"
(cd "$e2e_work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 \
    "$E2E_PROGRAM" >"$e2e_tmp/stdout.log" 2>"$e2e_tmp/program.log")
status=$?
[ "$status" = 1 ] || e2e_fail "exit status $status with no display"
lines=$(wc -l <"$e2e_tmp/program.log")
[ "$lines" = 1 ] || e2e_fail "$lines lines on standard error, not one"
grep -q '^lumevra: .*no display could be opened (DISPLAY=unset, WAYLAND_DISPLAY=unset)' \
    "$e2e_tmp/program.log" || e2e_fail "the line does not say that no display could be opened"
