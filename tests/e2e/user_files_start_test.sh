#!/bin/bash
# --model with a small DXF and --slide with a green image, both outside the data folder, and
# --windowed over settings that would ask: no question and no message, the square is shown at
# start under the green slide (F's screenshot is green on the wall beside it, where the
# square casts no shadow), and Esc ends with 0.
source "$(dirname "$0")/e2e_lib.sh"
command -v convert >/dev/null || e2e_fail "missing tool: convert (imagemagick)"
e2e_start_xvfb
e2e_workdir
e2e_settings $'fullscreen = m\nwidth = 800\nheight = 600'

# A square of side 4 around the origin, facing the viewer, on no layer.
mkdir -p "$e2e_work/mine"
printf '%s\n' 0 SECTION 2 ENTITIES 0 3DFACE 10 -2 20 -2 30 0 11 2 21 -2 31 0 12 2 22 2 32 0 \
    13 -2 23 2 33 0 0 ENDSEC 0 EOF >"$e2e_work/mine/square.dxf"
convert -size 16x16 xc:'#00ff00' -type TrueColor "BMP3:$e2e_work/mine/green.bmp" ||
    e2e_fail "could not write the slide"

e2e_start "$E2E_PROGRAM" --model mine/square.dxf --slide mine/green.bmp --windowed
window=$(e2e_wait_ready) || exit 1
others=$(e2e_windows | awk -F '\t' '$2 != "Lumevra"' | grep -v -e '^$' || true)
[ -z "$others" ] || e2e_fail "a box appeared: $others"

e2e_press "$window" F
e2e_wait_file "$e2e_work/screen00.raw" $((3 * 800 * 600))
region() {
    convert -size 800x600 -depth 8 "rgb:$e2e_work/screen00.raw" -crop 100x100+150+250 +repage \
        -format "%[fx:$1]" info:
}
green=$(region 'mean.g')
red=$(region 'mean.r')
awk -v g="$green" -v r="$red" 'BEGIN { exit !(g > r + 0.2) }' ||
    e2e_fail "the wall is not green under the user's slide (green $green, red $red)"

e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
grep -v -x -e 'lumevra: first frame presented' -e 'lumevra: screenshot saved as .*' \
    -e 'lumevra: pipeline: .*' \
    "$e2e_tmp/program.log" | grep -q '^lumevra:' &&
    e2e_fail "a failure was reported"
exit 0
