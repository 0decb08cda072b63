#!/bin/bash
# With apt-get, for a user who is not root: the install script runs apt-get through sudo as
# `sudo env DEBIAN_FRONTEND=noninteractive apt-get …`, so the variable survives sudo's clean
# environment, and shows apt's progress one line a package instead of dpkg's many or none; a
# failing apt-get fails the script. Stand-ins for id, sudo (which drops the environment as the
# real one does, and needs no password), apt-get and apt-cache record what they are given; the
# pkg-config files are hidden, so every library counts as missing.
#   install_deps_with_apt_test.sh SOURCE_DIR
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
        case "$name" in apt-get | apt-cache | sudo | id) continue ;; esac
        [ -e "$work/bin/$name" ] || ln -s "$command" "$work/bin/$name"
    done
done
cat >"$work/bin/id" <<'END'
#!/bin/sh
echo 1000
END
# A sudo that needs no password: -n (never ask) changes nothing for it.
cat >"$work/bin/sudo" <<'END'
#!/bin/sh
echo "sudo $*" >>"$FAKE_LOG"
[ "$1" = -n ] && shift
exec /usr/bin/env -i PATH="$PATH" FAKE_LOG="$FAKE_LOG" FAKE_STATUS="$FAKE_STATUS" "$@"
END
cat >"$work/bin/apt-cache" <<'END'
#!/bin/sh
exit 0
END
# Three packages, as apt-get -q and dpkg print them.
cat >"$work/bin/apt-get" <<'END'
#!/bin/sh
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset})" >>"$FAKE_LOG"
[ "$1" = install ] || exit 0
cat <<OUT
Reading package lists...
Building dependency tree...
The following NEW packages will be installed:
  liba libb libc
0 upgraded, 3 newly installed, 0 to remove and 0 not upgraded.
Need to get 1234 kB of archives.
After this operation, 5678 kB of additional disk space will be used.
Get:1 http://deb.debian.org/debian bookworm/main amd64 liba amd64 1.0-1 [100 kB]
Get:2 http://deb.debian.org/debian bookworm/main amd64 libb amd64 2.0-1 [200 kB]
Get:3 http://deb.debian.org/debian bookworm/main amd64 libc all 3.0-1 [934 kB]
Fetched 1234 kB in 1s (1234 kB/s)
Selecting previously unselected package liba:amd64.
Preparing to unpack .../liba_1.0-1_amd64.deb ...
Unpacking liba:amd64 (1.0-1) ...
Selecting previously unselected package libb:amd64.
Preparing to unpack .../libb_2.0-1_amd64.deb ...
Unpacking libb:amd64 (2.0-1) ...
Selecting previously unselected package libc.
Preparing to unpack .../libc_3.0-1_all.deb ...
Unpacking libc (3.0-1) ...
Setting up liba:amd64 (1.0-1) ...
Setting up libb:amd64 (2.0-1) ...
Setting up libc (3.0-1) ...
Processing triggers for libc-bin (2.36-9) ...
OUT
exit "${FAKE_STATUS:-0}"
END
chmod +x "$work/bin/id" "$work/bin/sudo" "$work/bin/apt-cache" "$work/bin/apt-get"

run() {
    : >"$work/log"
    PATH=$work/bin PKG_CONFIG_LIBDIR=$work/pc FAKE_LOG=$work/log FAKE_STATUS=$1 TMPDIR=$work \
        timeout 60 sh "$script" build >"$work/output" 2>&1
}

run 0 || fail "the script failed with a working apt-get"
grep -q '^sudo env DEBIAN_FRONTEND=noninteractive apt-get install ' "$work/log" ||
    fail "apt-get install was not run through sudo env: $(cat "$work/log")"
grep -q '^apt-get install .*libsdl2-dev.* (DEBIAN_FRONTEND=noninteractive)$' "$work/log" ||
    fail "apt-get did not see DEBIAN_FRONTEND=noninteractive: $(cat "$work/log")"
expected="  (1/3) liba 1.0-1 [100 kB]
  (2/3) libb 2.0-1 [200 kB]
  (3/3) libc 3.0-1 [934 kB]
  unpacking and setting up the packages"
[ "$(grep '^  (\|^  unpacking' "$work/output")" = "$expected" ] || fail "not one line a package"
[ "$(wc -l <"$work/output")" -le 8 ] || fail "more than the progress lines"
[ -z "$(ls "$work" | grep lumevra-install-deps)" ] || fail "the log of a good install was kept"

run 100 && fail "a failing apt-get did not fail the script"
grep -q "apt-get install failed (status 100); its output is in $work/lumevra-install-deps" \
    "$work/output" || fail "no line saying apt-get failed and where its output is"
exit 0
