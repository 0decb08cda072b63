#!/bin/sh
# Installs what is missing for building the program (build), for packaging it as well
# (package: dpkg-shlibdeps and file, which CPack's Debian packager runs) or for testing it
# (test): the test set adds to the package set OSMesa, GoogleTest, Google Benchmark, FreeType
# and its fonts, clang with libFuzzer, the X tools of the end-to-end tests and the checkers of
# the installed desktop entry and manual page and of the package. Each piece is probed on the
# machine itself (pkg-config, a command, a file), so the script does nothing when everything is
# there. With apt-get the missing Debian/Ubuntu packages are installed, by root or through sudo
# (when it needs no password, or has a terminal to ask for it); where neither can, the script
# names the packages and the command that installs them, and fails. Without apt-get nothing is
# installed and the missing pieces are listed by pkg-config name (or by command or file) for
# the machine's own package manager.
set -e

# One piece a line: how it is probed, and the package that has it on both Debian and Ubuntu.
build_pieces="
cmd:cmake cmake
cmd:make make
cmd:g++ g++
cmd:pkg-config pkg-config
pc:sdl2 libsdl2-dev
pc:gl libgl-dev
pc:glu libglu1-mesa-dev
pc:libjpeg libjpeg-dev
pc:libpng libpng-dev
pc:stb libstb-dev
pc:tinyobjloader libtinyobjloader-dev
"
package_pieces="$build_pieces
cmd:dpkg-shlibdeps dpkg-dev
cmd:file file
"
test_pieces="$package_pieces
pc:osmesa libosmesa6-dev
pc:gtest libgtest-dev
pc:gmock libgmock-dev
pc:benchmark libbenchmark-dev
pc:freetype2 libfreetype-dev
file:/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf fonts-dejavu-core
cmd:clang clang
cmd:Xvfb xvfb
cmd:xauth xauth
cmd:xdotool xdotool
cmd:xwininfo x11-utils
cmd:assimp assimp-utils
cmd:import imagemagick
cmd:desktop-file-validate desktop-file-utils
cmd:lintian lintian
cmd:man man-db
"

case "${1:-build}" in
    build) pieces=$build_pieces ;;
    package) pieces=$package_pieces ;;
    test) pieces=$test_pieces ;;
    *) echo "usage: $0 [build|package|test]" >&2; exit 2 ;;
esac

present() {
    case "$1" in
        pc:*) pkg-config --exists "${1#pc:}" 2>/dev/null ;;
        cmd:*) command -v "${1#cmd:}" >/dev/null 2>&1 ;;
        file:*) [ -e "${1#file:}" ] ;;
    esac
}

# clang's libFuzzer runtime, which the fuzz targets link.
fuzzer_present() {
    command -v clang >/dev/null 2>&1 || return 1
    ls "$(clang -print-runtime-dir 2>/dev/null)"/libclang_rt.fuzzer-*.a >/dev/null 2>&1
}

missing_pieces=""
missing_packages=""
collect_missing() {
    missing_pieces=""
    missing_packages=""
    while read -r probe package; do
        [ -n "$probe" ] || continue
        present "$probe" && continue
        missing_pieces="$missing_pieces ${probe#*:}"
        missing_packages="$missing_packages $package"
    done <<EOF
$pieces
EOF
}

sudo=""
updated=""

# Whether this user can install packages: as root, or through sudo when it asks no password or
# has a terminal to ask for one on (sudo -v asks once, and sudo remembers it for the installs).
can_install() {
    [ "$(id -u)" -eq 0 ] && return 0
    command -v sudo >/dev/null 2>&1 || return 1
    sudo="sudo"
    sudo -n true 2>/dev/null && return 0
    [ -t 0 ] && sudo -v
}

# The one message for a user who cannot install: the packages and the command, for root.
cannot_install() {
    echo "Missing Debian packages: $*" >&2
    echo "Installing them needs root or sudo, and neither is at hand; as root, run:" >&2
    echo "    apt-get install $*" >&2
    exit 1
}

# apt's progress, one line a package: each download as apt reports it, numbered against the
# count apt announces, then one line when dpkg unpacks and sets them up (dpkg's own five lines
# a package are left out). apt's errors and warnings go to standard error, untouched.
apt_progress() {
    awk '
        / newly installed/ { total = $3 }
        /^Need to get / { print "  " $0; fflush() }
        /^Get:[0-9]+ / {
            count++
            printf "  (%d/%s) %s %s %s %s\n", count, total ? total : "?", $(NF - 4), $(NF - 2),
                $(NF - 1), $NF
            fflush()
        }
        /^(Selecting previously|Preparing to unpack|Unpacking) / && !unpacking {
            print "  unpacking and setting up the packages"
            unpacking = 1
            fflush()
        }
    '
}

apt_install() {
    echo "Installing missing packages:$*"
    if [ -z "$updated" ]; then
        echo "  updating the package lists"
        $sudo apt-get update -qq
        updated=yes
    fi
    # sudo hands no environment on to apt-get, so env sets the variable on its far side, where
    # debconf reads it and asks no questions. The whole output is kept for a failure.
    status_file=$(mktemp)
    apt_log=$(mktemp "${TMPDIR:-/tmp}/lumevra-install-deps.XXXXXX")
    {
        status=0
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o Dpkg::Use-Pty=0 "$@" ||
            status=$?
        echo "$status" >"$status_file"
    } | tee "$apt_log" | apt_progress
    status=$(cat "$status_file")
    rm -f "$status_file"
    if [ "$status" != 0 ]; then
        echo "apt-get install failed (status $status); its output is in $apt_log" >&2
        exit 1
    fi
    rm -f "$apt_log"
}

# The runtime's package is named after clang's major version, and Ubuntu before LLVM 15 kept
# it in libclang-common-N-dev: the first name the package lists know is taken.
fuzzer_package() {
    version=$(clang -dumpversion | cut -d. -f1)
    for package in "libclang-rt-$version-dev" "libclang-common-$version-dev"; do
        if apt-cache show "$package" >/dev/null 2>&1; then
            echo "$package"
            return
        fi
    done
}

collect_missing
if ! command -v apt-get >/dev/null 2>&1; then
    wants_fuzzer=""
    [ "${1:-build}" = test ] && ! fuzzer_present && wants_fuzzer=" libFuzzer (clang's compiler-rt)"
    if [ -n "$missing_pieces$wants_fuzzer" ]; then
        echo "No apt-get here; install these with the system's package manager:" \
            "${missing_pieces# }$wants_fuzzer"
    fi
    exit 0
fi

wants_fuzzer=""
[ "${1:-build}" = test ] && ! fuzzer_present && wants_fuzzer=yes
[ -n "$missing_packages$wants_fuzzer" ] || exit 0
if ! can_install; then
    # The package lists as they are name the runtime; without clang, clang's own package
    # brings it (or this message names it on the next run).
    if [ -n "$wants_fuzzer" ] && command -v clang >/dev/null 2>&1; then
        package=$(fuzzer_package)
        [ -n "$package" ] || package=libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev
        missing_packages="$missing_packages $package"
    fi
    # shellcheck disable=SC2086  # one package a word
    cannot_install $missing_packages
fi

# shellcheck disable=SC2086  # one package a word
[ -z "$missing_packages" ] || apt_install $missing_packages
# clang's own package may have brought the runtime.
if [ -n "$wants_fuzzer" ] && ! fuzzer_present; then
    [ -n "$updated" ] || { $sudo apt-get update -qq; updated=yes; }
    package=$(fuzzer_package)
    [ -n "$package" ] || { echo "No package of the package lists has clang's libFuzzer" >&2; exit 1; }
    apt_install "$package"
fi
exit 0
