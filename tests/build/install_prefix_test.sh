#!/bin/bash
# `cmake --install` into a scratch prefix lays out the program, its data, the desktop entry,
# the icon, the compressed manual page and the documents; the prefix is then moved elsewhere
# and the installed program, started from /, finds its data there and shows the demo. The
# desktop entry is checked by desktop-file-validate, which must have nothing to say, and the
# manual page by man, where they are present; the manual page gives the program's version.
#   install_prefix_test.sh SOURCE_DIR BUILD_DIR
source_dir=$(cd "$1" && pwd)
build_dir=$2
source "$source_dir/tests/e2e/e2e_lib.sh"

timeout 120 cmake --install "$build_dir" --prefix "$e2e_tmp/prefix" >"$e2e_tmp/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(tail -n 5 "$e2e_tmp/install.log")"
mv "$e2e_tmp/prefix" "$e2e_tmp/moved"
prefix=$e2e_tmp/moved
for file in bin/lumevra share/applications/lumevra.desktop \
    share/icons/hicolor/256x256/apps/lumevra.png share/man/man6/lumevra.6.gz \
    share/doc/lumevra/README.md share/doc/lumevra/data/README.md share/doc/lumevra/copyright \
    share/doc/lumevra/changelog.gz; do
    [ -f "$prefix/$file" ] || e2e_fail "the install holds no $file"
done
[ -x "$prefix/bin/lumevra" ] || e2e_fail "bin/lumevra is not executable"
# The whole data folder, byte for byte but for its README (with the documents), and nothing of
# the build folder (its marker).
diff -r -x README.md "$source_dir/data" "$prefix/share/lumevra/data" >"$e2e_tmp/diff.log" ||
    e2e_fail "the installed data differs from data/: $(head -n 5 "$e2e_tmp/diff.log")"
[ ! -e "$prefix/share/lumevra/data/README.md" ] || e2e_fail "the data's README is in the data"
[ -z "$(find "$prefix" -name 'lumevra_source_data.txt')" ] ||
    e2e_fail "the build's marker was installed"
grep -qx 'Exec=lumevra' "$prefix/share/applications/lumevra.desktop" || e2e_fail "no Exec=lumevra"

entry=$prefix/share/applications/lumevra.desktop
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" >"$e2e_tmp/validate.log" 2>&1 ||
        e2e_fail "desktop-file-validate: $(cat "$e2e_tmp/validate.log")"
    [ -s "$e2e_tmp/validate.log" ] &&
        e2e_fail "desktop-file-validate says: $(cat "$e2e_tmp/validate.log")"
fi
version=$("$prefix/bin/lumevra" --version) || e2e_fail "lumevra --version failed"
title=$(gunzip -c "$prefix/share/man/man6/lumevra.6.gz" | head -n 1)
grep -qF "\"$version\"" <<<"$title" || e2e_fail "the manual page is of another version: $title"
if command -v man >/dev/null; then
    manual=$prefix/share/man/man6/lumevra.6.gz
    page=$(MANWIDTH=80 timeout 30 man --warnings -l "$manual" 2>"$e2e_tmp/man.log") ||
        e2e_fail "man -l failed: $(cat "$e2e_tmp/man.log")"
    [ -s "$e2e_tmp/man.log" ] && e2e_fail "man warns: $(cat "$e2e_tmp/man.log")"
    for heading in OPTIONS KEYS 'SETTINGS FILE' 'EXIT STATUS'; do
        grep -q "^$heading" <<<"$page" || e2e_fail "the manual page has no $heading"
    done
fi

e2e_start_xvfb
e2e_work=/
e2e_start "$prefix/bin/lumevra"
window=$(e2e_wait_ready) || exit 1
e2e_wait_drawn "$window"
printed=$(grep -v -x -e 'lumevra: first frame presented' -e 'lumevra: pipeline: .*' \
    "$e2e_tmp/program.log" || true)
[ -z "$printed" ] || e2e_fail "the installed program printed: $printed"
e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
exit 0
