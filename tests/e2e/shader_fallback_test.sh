#!/bin/bash
# A broken shader at start on the real program: standard error names the file and the line
# of the fault, and the pipeline line says the fixed-function pipeline draws; the demo runs
# and draws. A start with the shipped shaders names the shader pipeline, and G the other one.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings $'fullscreen = n\nwidth = 800\nheight = 600'
shaders=$e2e_work/data/shaders

# The shipped shaders: the shader pipeline, named once; G names the fixed-function one.
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_ready) || exit 1
grep -qxF "lumevra: pipeline: shaders (GLSL 1.20)" "$e2e_tmp/program.log" ||
    e2e_skip "no GLSL 1.20 on this X server: $(grep pipeline "$e2e_tmp/program.log")"
e2e_press "$window" g
for step in $(seq 50); do
    grep -qxF "lumevra: pipeline: fixed function (OpenGL 1.1)" "$e2e_tmp/program.log" && break
    sleep 0.2
done
grep -qxF "lumevra: pipeline: fixed function (OpenGL 1.1)" "$e2e_tmp/program.log" ||
    e2e_fail "G did not name the fixed-function pipeline"
e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"

# Line 4 of the fragment shader broken: its line on standard error, then the fallback.
sed -i '4s/.*/this is not GLSL;/' "$shaders/projection.frag"
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_ready) || exit 1
e2e_wait_drawn "$window"
grep -q "^lumevra: data/shaders/projection.frag:4: error: " "$e2e_tmp/program.log" ||
    e2e_fail "no line for the broken shader: $(cat "$e2e_tmp/program.log")"
pipelines=$(grep "^lumevra: pipeline: " "$e2e_tmp/program.log")
[ "$pipelines" = "lumevra: pipeline: fixed function (OpenGL 1.1)" ] ||
    e2e_fail "the pipeline lines are: $pipelines"
# Once, not once for each of the four programs the file goes into.
repeated=$(grep "^lumevra: data/shaders/" "$e2e_tmp/program.log" | sort | uniq -d)
[ -z "$repeated" ] || e2e_fail "lines given more than once: $repeated"
kill -0 "$e2e_program_pid" 2>/dev/null || e2e_fail "the program ended"
e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
