#!/bin/bash
# The built program started from an empty working directory finds the source tree's data/
# from where it stands in its build folder: the shipped settings open the demo in an
# 800x600 window with no box and nothing printed but the pipeline's and the first frame's lines. With a settings
# file of the user's own ($XDG_CONFIG_HOME/lumevra/init.txt) that file is read instead.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_work=$e2e_tmp/empty
mkdir "$e2e_work"

e2e_start "$E2E_BUILT_PROGRAM"
main=$(e2e_wait_ready) || exit 1
e2e_wait_drawn "$main"
size=$(e2e_client_size "$main")
[ "$size" = 800x600 ] || e2e_fail "client area $size, not 800x600 from the shipped init.txt"
printed=$(grep -v -x -e 'lumevra: first frame presented' -e 'lumevra: pipeline: .*' \
    "$e2e_tmp/program.log" || true)
[ -z "$printed" ] || e2e_fail "the program printed: $printed"
e2e_quit_with_escape "$main"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"

mkdir -p "$XDG_CONFIG_HOME/lumevra"
printf 'fullscreen = n\nwidth = 640\nheight = 480\n' >"$XDG_CONFIG_HOME/lumevra/init.txt"
e2e_start "$E2E_BUILT_PROGRAM"
main=$(e2e_wait_ready) || exit 1
size=$(e2e_client_size "$main")
[ "$size" = 640x480 ] || e2e_fail "client area $size, not 640x480 from the user's own init.txt"
e2e_quit_with_escape "$main"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
left=$(ls -A "$e2e_work")
[ -z "$left" ] || e2e_fail "the program left files in the working directory: $left"
