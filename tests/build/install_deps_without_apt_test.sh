#!/bin/bash
# On a machine without apt-get the install script installs nothing, exits 0 and lists what is
# missing by pkg-config name: here the pkg-config files are hidden (an empty search path) and
# so is apt-get (a PATH of every other command).
#   install_deps_without_apt_test.sh SOURCE_DIR
set -u
script=$1/scripts/install_deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    sed 's/^/    /' "$work/output" >&2
    exit 1
}

mkdir "$work/bin" "$work/pc"
for directory in /usr/local/bin /usr/bin /bin; do
    for command in "$directory"/*; do
        name=$(basename "$command")
        case "$name" in apt-get | sudo) continue ;; esac
        [ -e "$work/bin/$name" ] || ln -s "$command" "$work/bin/$name"
    done
done

for set in build test; do
    PATH=$work/bin PKG_CONFIG_LIBDIR=$work/pc timeout 60 sh "$script" "$set" >"$work/output" 2>&1 ||
        fail "the $set set ended with a failure"
    grep -q "No apt-get here" "$work/output" || fail "no list of the missing pieces ($set)"
    for name in sdl2 gl glu libjpeg; do
        grep -qw -- "$name" "$work/output" || fail "$name is not listed as missing ($set)"
    done
done
for name in osmesa gtest benchmark freetype2; do
    grep -qw -- "$name" "$work/output" || fail "$name is not listed as missing (test)"
done
PATH=$work/bin PKG_CONFIG_LIBDIR=$work/pc sh "$script" build >"$work/output" 2>&1
grep -qw osmesa "$work/output" && fail "the build set lists a test tool"
exit 0
