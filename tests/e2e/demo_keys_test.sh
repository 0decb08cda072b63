#!/bin/bash
# The demonstration driven by its keys: F saves the frame as screen00.raw of exactly
# 3 x 800 x 600 bytes with the stained glass near the centre; Space and Backspace walk all
# nine models; U, L and P act (P's wireframe shows in the next screenshot as a mostly black
# frame); F1 twice asks for fullscreen, which this screen refuses, and goes on in a window each
# time; Esc ends the program with status 0.
source "$(dirname "$0")/e2e_lib.sh"
command -v convert >/dev/null || e2e_fail "missing tool: convert (imagemagick)"
e2e_start_xvfb
e2e_workdir
e2e_settings $'fullscreen = n\nwidth = 800\nheight = 600'
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_ready) || exit 1

screenshot_size=$((3 * 800 * 600))

e2e_press "$window" F
e2e_wait_file "$e2e_work/screen00.raw" "$screenshot_size"
# The stained glass is saturated colour; the grey stone around it is not.
saturation=$(e2e_region_mean "$e2e_work/screen00.raw" 300x200+250+200 'mean.saturation')
awk -v s="$saturation" 'BEGIN { exit !(s > 0.3) }' ||
    e2e_fail "no stained-glass colours near the centre (mean saturation $saturation)"

for step in $(seq 9); do e2e_press "$window" space; done
for step in $(seq 9); do e2e_press "$window" BackSpace; done
e2e_press "$window" u l l
kill -0 "$e2e_program_pid" 2>/dev/null || e2e_fail "the program ended while walking the models"

e2e_press "$window" p F
e2e_wait_file "$e2e_work/screen01.raw" "$screenshot_size"
# In wireframe only the edges are drawn over the black clear colour.
brightness=$(e2e_region_mean "$e2e_work/screen01.raw" 800x560+0+40 'mean')
awk -v b="$brightness" 'BEGIN { exit !(b < 0.2) }' ||
    e2e_fail "the frame after P is not a wireframe (mean brightness $brightness)"
e2e_press "$window" p

for round in 1 2; do
    e2e_press "$window" F1
    e2e_answer "Chyba pri inicializacii grafickeho rezimu" Return
    e2e_answer Chyba Return
    window=$(e2e_wait_ready) || exit 1
done
[ "$(e2e_client_size "$window")" = 800x600 ] || e2e_fail "the window after F1 is not 800x600"

e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
