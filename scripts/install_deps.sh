#!/bin/sh
# Installs the Debian packages that are missing for building (build) or for testing (test).
# Uses sudo when not root; does nothing when everything is present.
set -e

build_packages="cmake make g++ pkg-config libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev
  libjpeg62-turbo-dev libpng-dev libfreetype-dev fonts-dejavu-core libosmesa6-dev libgtest-dev
  libgmock-dev"
test_packages="$build_packages clang libclang-rt-14-dev libbenchmark-dev xvfb xauth xdotool
  x11-utils assimp-utils imagemagick"

case "${1:-build}" in
    build) wanted=$build_packages ;;
    test) wanted=$test_packages ;;
    *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $package" ;;
    esac
done
[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
