#!/bin/bash
# `cpack -G DEB` makes a Debian package of the install: its control fields name the shared
# libraries the program needs (found by dpkg-shlibdeps) and describe it; unpacked into a
# scratch root (dpkg -x) it holds the program, the whole data folder, the desktop entry, the
# icon, the manual page and the README under /usr, and the unpacked program, started from /,
# shows the demo.
#   debian_package_test.sh SOURCE_DIR BUILD_DIR
source_dir=$(cd "$1" && pwd)
build_dir=$2
source "$source_dir/tests/e2e/e2e_lib.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || e2e_fail "missing tool: $tool"
done

timeout 300 cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$e2e_tmp/package" \
    >"$e2e_tmp/cpack.log" 2>&1 || e2e_fail "cpack failed: $(tail -n 10 "$e2e_tmp/cpack.log")"
packages=("$e2e_tmp"/package/lumevra_*.deb)
[ ${#packages[@]} = 1 ] && [ -f "${packages[0]}" ] || e2e_fail "cpack made no lumevra_*.deb"
package=${packages[0]}

fields=$(dpkg-deb -f "$package" Package Depends Description)
for wanted in '^Package: lumevra$' 'libsdl2-2.0-0' 'libgl1' 'libglu1' 'libjpeg' 'libpng16' \
    'libstb0' 'libtinyobjloader' '^Description: real-time demonstration of projective texture mapping$'; do
    grep -q -- "$wanted" <<<"$fields" || e2e_fail "the control fields lack $wanted: $fields"
done

root=$e2e_tmp/root
dpkg -x "$package" "$root" || e2e_fail "dpkg -x failed"
echo "the package's files:"
(cd "$root" && find . -type f | sort | sed 's/^/    /')
for file in usr/bin/lumevra usr/share/applications/lumevra.desktop \
    usr/share/icons/hicolor/256x256/apps/lumevra.png usr/share/man/man6/lumevra.6 \
    usr/share/doc/lumevra/README.md; do
    [ -f "$root/$file" ] || e2e_fail "the package holds no /$file"
done
diff -r "$source_dir/data" "$root/usr/share/lumevra/data" >"$e2e_tmp/diff.log" ||
    e2e_fail "the packaged data differs from data/: $(head -n 5 "$e2e_tmp/diff.log")"
outside=$(cd "$root" && find . -type f ! -path './usr/*')
[ -z "$outside" ] || e2e_fail "files outside /usr: $outside"

e2e_start_xvfb
e2e_work=/
e2e_start "$root/usr/bin/lumevra"
window=$(e2e_wait_ready) || exit 1
e2e_wait_drawn "$window"
e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
exit 0
