#!/bin/bash
# The projector on the real program's screenshots: the sphere's shadow darkens a ring of the
# far wall about it and T gives the image back there; turned round to face the wall behind the
# light (Right held for about half a turn), the picture holds no stained-glass colour.
source "$(dirname "$0")/e2e_lib.sh"
command -v convert >/dev/null || e2e_fail "missing tool: convert (imagemagick)"
e2e_start_xvfb
e2e_workdir
e2e_settings $'fullscreen = n\nwidth = 800\nheight = 600'
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_ready) || exit 1

screenshot_size=$((3 * 800 * 600))

brightness() { e2e_region_mean "$1" "$2" mean; }

# Mean chroma of a region, 0 to 1: the stone is nearly grey (about 0.06), the glass is not.
chroma() {
    convert -size 800x600 -depth 8 "rgb:$1" -crop "$2" +repage -colorspace HCL -channel G \
        -separate +channel -format '%[fx:mean]' info:
}

# The sphere (radius 2 at the origin) hides the wall up to 103 pixels from the centre and
# shades it up to 131: the patches lie in that ring, left, right, below and above the sphere.
ring_brightness() {
    local sum=0 patch
    for patch in 12x12+502+294 12x12+286+294 12x12+394+186 12x12+394+402; do
        sum=$(awk -v a="$sum" -v b="$(brightness "$1" $patch)" 'BEGIN { print a + b }')
    done
    echo "$sum"
}
# A key and the F after it may reach the same frame, and a frame may show its keys' effect
# only in the next one; an F pressed once the screenshot of the first is written falls in a
# later frame, so that second screenshot is the one looked at.
shot=0
screenshot_after() {
    e2e_press "$window" "$@" F
    e2e_wait_file "$e2e_work/$(printf 'screen%02d.raw' $shot)" "$screenshot_size"
    e2e_press "$window" F
    e2e_wait_file "$e2e_work/$(printf 'screen%02d.raw' $((shot + 1)))" "$screenshot_size"
    shown=$e2e_work/$(printf 'screen%02d.raw' $((shot + 1)))
    shot=$((shot + 2))
}
screenshot_after space
with_shadow=$(ring_brightness "$shown")
screenshot_after t
without_shadow=$(ring_brightness "$shown")
awk -v a="$with_shadow" -v b="$without_shadow" 'BEGIN { exit !(b > a + 0.3) }' ||
    e2e_fail "T did not bring the image back (brightness $with_shadow with the shadow, $without_shadow without)"

# 1.5 radians a second: about half a turn.
E2E_HOLD=2.1 e2e_press "$window" Right
screenshot_after
behind=$(chroma "$shown" 400x300+200+150)
awk -v c="$behind" 'BEGIN { exit !(c < 0.1) }' ||
    e2e_fail "the wall behind the light has stained-glass colours (mean chroma $behind)"

kill -0 "$e2e_program_pid" 2>/dev/null || e2e_fail "the program ended"
e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
