#!/bin/bash
# F5 on the real program: a shader file changed on disk is read again and draws at once; one
# that no longer compiles is named on standard error with its line, and the last good program
# keeps drawing; G then gives the fixed-function picture back. The model is put away first
# (Backspace from the ring is "none"), so that only the room shows, and its far wall is
# compared between window captures, each awaited within a bound.
source "$(dirname "$0")/e2e_lib.sh"
command -v compare >/dev/null || e2e_fail "missing tool: compare (imagemagick)"
e2e_start_xvfb
e2e_workdir
e2e_settings $'fullscreen = n\nwidth = 800\nheight = 600'
shader=$e2e_work/data/shaders/projection.frag
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_ready) || exit 1
grep -qxF "lumevra: pipeline: shaders (GLSL 1.20)" "$e2e_tmp/program.log" ||
    e2e_skip "no GLSL 1.20 on this X server: $(grep pipeline "$e2e_tmp/program.log")"

region=200x200+300+200  # the far wall's middle
capture() { e2e_crop "$window" "$1" "$region"; }
await() { e2e_await_crop "$window" "$1" "$2" "$region"; }
await_line() {
    local step
    for step in $(seq 50); do
        grep -q "$1" "$e2e_tmp/program.log" && return 0
        sleep 0.2
    done
    e2e_fail "no line '$1' on standard error: $(cat "$e2e_tmp/program.log")"
}

e2e_press "$window" BackSpace
sleep 1
capture room
# Every pixel red: the file as changed on disk, read by F5.
sed -i 's/gl_FragColor = .*/gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);/' "$shader"
e2e_press "$window" F5
await room "d > 0.2"
await_line "^lumevra: shaders reloaded from data/shaders/$"
convert "$e2e_tmp/now.png" -format '%[fx:mean.r] %[fx:mean.g]' info: >"$e2e_tmp/mean"
read -r red green <"$e2e_tmp/mean"
awk -v r="$red" -v g="$green" 'BEGIN { exit !(r > 0.95 && g < 0.05) }' ||
    e2e_fail "the reloaded shader does not draw red: red $red, green $green"
capture red

# A fault on line 4: named with its line, and the red program keeps drawing.
sed -i '4s/.*/this is not GLSL;/' "$shader"
e2e_press "$window" F5
await_line "^lumevra: data/shaders/projection.frag:4: error: "
sleep 0.5
await red "d < 0.02"

# G: the fixed-function pipeline's picture, the room as at first.
e2e_press "$window" g
await_line "^lumevra: pipeline: fixed function (OpenGL 1.1)$"
await room "d < 0.05"
kill -0 "$e2e_program_pid" 2>/dev/null || e2e_fail "the program ended"
e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
