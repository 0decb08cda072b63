#!/bin/bash
# --model with a tiny untextured OBJ cube in a blue Kd colour whose map_Kd names a texture that
# is not there: no box, one line on standard error naming the texture, and the cube is shown
# filling the slot in its own blue under the slide, hardly anywhere pure white.
source "$(dirname "$0")/e2e_lib.sh"
command -v convert >/dev/null || e2e_fail "missing tool: convert (imagemagick)"
e2e_start_xvfb
e2e_workdir
e2e_settings $'fullscreen = n\nwidth = 800\nheight = 600'

mkdir -p "$e2e_work/mine"
printf 'newmtl paint\nKd 0.2 0.4 0.9\nmap_Kd missing.png\n' >"$e2e_work/mine/cube.mtl"
{
    echo 'mtllib cube.mtl'
    for z in -0.05 0.05; do for y in -0.05 0.05; do for x in -0.05 0.05; do
        echo "v $x $y $z"
    done; done; done
    echo 'usemtl paint'
    printf 'f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n'
} >"$e2e_work/mine/cube.obj"

e2e_start "$E2E_PROGRAM" --model mine/cube.obj
window=$(e2e_wait_ready) || exit 1
others=$(e2e_windows | awk -F '\t' '$2 != "Lumevra"' | grep -v -e '^$' || true)
[ -z "$others" ] || e2e_fail "a box appeared: $others"

e2e_press "$window" F
shot=$e2e_work/screen00.raw
e2e_wait_file "$shot" $((3 * 800 * 600))
# A spot well off the middle, which the tiny cube would not reach unless it fills the slot.
blue=$(e2e_region_mean "$shot" 40x40+330+240 'mean.b')
red=$(e2e_region_mean "$shot" 40x40+330+240 'mean.r')
awk -v b="$blue" -v r="$red" 'BEGIN { exit !(b > r + 0.1) }' ||
    e2e_fail "the cube's blue is not shown off the middle (blue $blue, red $red)"
white=$(convert -size 800x600 -depth 8 "rgb:$shot" -crop 240x240+280+180 +repage \
    -fx 'r == 1 && g == 1 && b == 1' -format '%[fx:mean]' info:)
awk -v w="$white" 'BEGIN { exit !(w < 0.05) }' || e2e_fail "the cube is $white pure white"

e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
told=$(grep -c 'texture "missing.png" not found beside the model' "$e2e_tmp/program.log" || true)
[ "$told" = 1 ] || e2e_fail "the missing texture was told $told times: $(cat "$e2e_tmp/program.log")"
exit 0
