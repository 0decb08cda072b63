#!/bin/bash
# The shipped data as it is, init.txt included: the demo opens its window at once, with no
# question and no other box, draws the scene, and Esc ends it with exit status 0.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
cp "$E2E_DATA/init.txt" "$e2e_work/data/init.txt"
e2e_start "$E2E_PROGRAM"

main=$(e2e_wait_window Lumevra) || exit 1
e2e_wait_drawn "$main"
others=$(e2e_windows | awk -F '\t' '$2 != "Lumevra" && $2 != "" { print $2 }' | grep -v -i -e '^xvfb' || true)
[ -z "$others" ] || e2e_fail "other windows were shown: $others"
# Nothing but the line that names the pipeline, once, and the one that announces the first
# frame.
pipelines=$(grep -c -x -e 'lumevra: pipeline: shaders (GLSL 1.20)' \
    -e 'lumevra: pipeline: fixed function (OpenGL 1.1)' "$e2e_tmp/program.log")
[ "$pipelines" = 1 ] || e2e_fail "$pipelines lines name the pipeline: $(cat "$e2e_tmp/program.log")"
printed=$(grep -v -x -e 'lumevra: first frame presented' -e 'lumevra: pipeline: .*' \
    "$e2e_tmp/program.log" || true)
[ -z "$printed" ] || e2e_fail "the program printed: $printed"

e2e_quit_with_escape "$main"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
