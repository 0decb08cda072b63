#!/bin/bash
# The first run as the README gives it: a fresh copy of the repository's files and `make run`
# in it, under a private X server. The program is built from nothing, opens the demo at once
# with the shipped settings, with no question and no other box, and Esc ends `make run` with
# status 0. The copy holds the files git tracks, as they are in the working tree, so the
# change under test is what is built.
#   fresh_clone_make_run_test.sh SOURCE_DIR
source_dir=$(cd "$1" && pwd)
source "$source_dir/tests/e2e/e2e_lib.sh"
for tool in git make tar; do
    command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool"
done

clone=$e2e_tmp/clone
mkdir "$clone"
(cd "$source_dir" && git ls-files -z | tar --null -T - -cf -) | tar -C "$clone" -xf - ||
    e2e_fail "could not copy the repository's files"
[ -f "$clone/Makefile" ] || e2e_fail "the copy holds no Makefile"

e2e_start_xvfb
e2e_work=$clone
e2e_start make run
# Building from nothing takes most of the wait.
window=$(e2e_wait_ready 600) || exit 1
others=$(e2e_windows | awk -F '\t' '$2 != "Lumevra" && $2 != "" { print $2 }' | grep -v -i -e '^xvfb' || true)
[ -z "$others" ] || e2e_fail "other windows were shown: $others"
[ -x "$clone/build/lumevra" ] || e2e_fail "make run built no build/lumevra"

e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "make run ended with status $e2e_status after Esc"
exit 0
