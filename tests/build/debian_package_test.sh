#!/bin/bash
# `cpack -G DEB` makes a Debian package of the install: its control fields name the shared
# libraries the program needs (found by dpkg-shlibdeps) and describe it; unpacked into a
# scratch root (dpkg -x) it holds the program, the data folder, the desktop entry, the icon,
# the compressed manual page and the documents under /usr, its changelog's last entry is the
# package's version, and the unpacked program, started from /, shows the demo. Where they are
# installed, desktop-file-validate and lintian (its pedantic and informational tags too) find
# nothing to say.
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
    usr/share/icons/hicolor/256x256/apps/lumevra.png usr/share/man/man6/lumevra.6.gz \
    usr/share/doc/lumevra/README.md usr/share/doc/lumevra/copyright \
    usr/share/doc/lumevra/changelog.gz; do
    [ -f "$root/$file" ] || e2e_fail "the package holds no /$file"
done
# The data as it is, but for its README, which is with the other documents.
diff -r -x README.md "$source_dir/data" "$root/usr/share/lumevra/data" >"$e2e_tmp/diff.log" ||
    e2e_fail "the packaged data differs from data/: $(head -n 5 "$e2e_tmp/diff.log")"
cmp "$source_dir/data/README.md" "$root/usr/share/doc/lumevra/data/README.md" ||
    e2e_fail "the data folder's README is not in /usr/share/doc/lumevra/data"
outside=$(cd "$root" && find . -type f ! -path './usr/*')
[ -z "$outside" ] || e2e_fail "files outside /usr: $outside"
version=$(dpkg-deb -f "$package" Version)
gunzip -c "$root/usr/share/doc/lumevra/changelog.gz" >"$e2e_tmp/changelog"
logged=$(dpkg-parsechangelog -l "$e2e_tmp/changelog" -S Version) ||
    e2e_fail "the changelog cannot be read"
[ "$logged" = "$version" ] || e2e_fail "the changelog's last entry is $logged, the package $version"

if command -v desktop-file-validate >/dev/null; then
    said=$(desktop-file-validate "$root/usr/share/applications/lumevra.desktop" 2>&1) ||
        e2e_fail "desktop-file-validate failed: $said"
    [ -z "$said" ] || e2e_fail "desktop-file-validate says: $said"
fi
if command -v lintian >/dev/null; then
    # Lintian warns that it runs as root; that line says nothing about the package.
    timeout 300 lintian --pedantic --info "$package" >"$e2e_tmp/lintian.log" 2>&1 ||
        e2e_fail "lintian failed: $(cat "$e2e_tmp/lintian.log")"
    said=$(grep -v '^running with root privileges' "$e2e_tmp/lintian.log")
    [ -z "$said" ] || e2e_fail "lintian says: $said"
fi

e2e_start_xvfb
e2e_work=/
e2e_start "$root/usr/bin/lumevra"
window=$(e2e_wait_ready) || exit 1
e2e_wait_drawn "$window"
e2e_quit_with_escape "$window"
[ "$e2e_status" = 0 ] || e2e_fail "exit status $e2e_status after Esc"
exit 0
