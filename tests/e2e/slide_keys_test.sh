#!/bin/bash
# ] and [ on the real program: ] casts the next slide, passing over one that cannot be read
# with one line on standard error and no message box, and [ gives the stained glass back. A
# part of the far wall that the slide covers is compared between window captures, each
# awaited within a bound. The model is put away first (Backspace from the ring is "none"), so
# that nothing moves over that part of the wall however slowly the frames come.
source "$(dirname "$0")/e2e_lib.sh"
command -v compare >/dev/null || e2e_fail "missing tool: compare (imagemagick)"
e2e_start_xvfb
e2e_workdir
# Before grid.bmp by name: the first slide after stained.bmp, and not an image at all.
printf '\x89PNG\r\n\x1a\nnot a picture' >"$e2e_work/data/slides/0_cut.png"
e2e_settings $'fullscreen = n\nwidth = 800\nheight = 600'
e2e_start "$E2E_PROGRAM"
window=$(e2e_wait_ready) || exit 1

region=100x100+180+100  # the rose window's upper left, the grid's second heavy line
middle=100x100+350+250  # where the ring turns
capture() { e2e_crop "$window" "$1" "${2:-$region}"; }
await() { e2e_await_crop "$window" "$1" "$2" "${3:-$region}"; }

capture ring "$middle"
e2e_press "$window" BackSpace
await ring "d > 0.1" "$middle"
capture stained
e2e_press "$window" bracketright
await stained "d > 0.1"
skipped=$(grep -c "^lumevra: slide skipped: .*/data/slides/0_cut.png: " "$e2e_tmp/program.log")
[ "$skipped" = 1 ] || e2e_fail "$skipped lines for the unreadable slide: $(cat "$e2e_tmp/program.log")"
[ "$(e2e_windows | wc -l)" = 1 ] || e2e_fail "a window besides the program's own: $(e2e_windows)"

e2e_press "$window" bracketleft
await stained "d < 0.02"

kill -0 "$e2e_program_pid" 2>/dev/null || e2e_fail "the program ended"
e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
