#!/bin/bash
# F in a working directory where the screenshot cannot be written whole: on a full disk (a
# tmpfs of 256 KB, too small for the 1.4 MB raw file) and on a read-only one that is the home
# folder as well, so that nothing else takes the files. One line names the file and the cause,
# the HUD shows it, neither file of the pair is left, and the demo runs on. The file systems
# are mounted in a mount namespace of the program's own (unshare maps the user to root there),
# so the case needs no root rights where user namespaces exist.
source "$(dirname "$0")/e2e_lib.sh"
command -v unshare >/dev/null || e2e_fail "missing tool: unshare (util-linux)"
command -v convert >/dev/null || e2e_fail "missing tool: convert (imagemagick)"
# Whether a namespace of this kind can be made and a tmpfs mounted in it: some containers let
# the namespace be made but refuse the mount.
can_mount_in() {
    mkdir -p "$e2e_tmp/probe"
    "$@" sh -c 'mount -t tmpfs tmpfs "$1"' sh "$e2e_tmp/probe" 2>/dev/null
}
if can_mount_in unshare -rm; then
    namespace=(unshare -rm)
elif [ "$(id -u)" = 0 ] && can_mount_in unshare -m; then
    namespace=(unshare -m)
else
    e2e_skip "neither a user nor a mount namespace with a tmpfs can be made here"
fi
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = n"
mkdir "$e2e_work/shots"

# mount options | the cause the line must give
rows=(
    "size=256k|No space left on device"
    "ro|Read-only file system"
)

for row in "${rows[@]}"; do
    IFS='|' read -r options cause <<<"$row"
    listing=$e2e_tmp/listing
    rm -f "$listing"
    # The program runs in the mounted folder and, once it has ended, the folder's contents
    # are listed from inside the namespace, where the mount is seen.
    # The home folder is the mounted one too, and no pictures folder is named, so that a
    # read-only working directory leaves the program no other folder to write into.
    e2e_start "${namespace[@]}" sh -c 'mount -t tmpfs -o "$1" tmpfs "$2" && cd "$2" || exit 99
        HOME=$2 XDG_PICTURES_DIR= "$3" --data "$4" --windowed; status=$?; ls -A >"$5"
        exit $status' sh \
        "$options" "$e2e_work/shots" "$E2E_PROGRAM" "$e2e_work/data" "$listing"
    window=$(e2e_wait_ready) || exit 1
    e2e_capture "$window" "$e2e_tmp/before.png"
    e2e_press "$window" F
    line="lumevra: $e2e_work/shots/screen00.raw: $cause"
    for step in $(seq 100); do
        grep -qxF "$line" "$e2e_tmp/program.log" && break
        sleep 0.1
    done
    grep -qxF "$line" "$e2e_tmp/program.log" || e2e_fail "$options: no line \"$line\""
    # The third text row (16 pixels high, below the two numbers) holds the failure for a few
    # seconds: white letters over the wall, which was there before F.
    e2e_capture "$window" "$e2e_tmp/after.png"
    changed=$(convert "$e2e_tmp/before.png" "$e2e_tmp/after.png" -crop 400x16+0+32 +repage \
        -compose difference -composite -format '%[fx:maxima]' info:)
    awk -v m="$changed" 'BEGIN { exit !(m > 0.5) }' || e2e_fail "$options: the HUD shows no failure"
    e2e_quit_with_escape "$window"
    [ "$e2e_status" = 0 ] || e2e_fail "$options: exit status $e2e_status"
    [ -f "$listing" ] || e2e_fail "$options: the folder was not listed"
    [ ! -s "$listing" ] || e2e_fail "$options: files left: $(cat "$listing")"
done
exit 0
