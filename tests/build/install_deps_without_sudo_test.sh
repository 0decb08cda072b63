#!/bin/bash
# A user who is not root and has no sudo that works without a password or a terminal gets one
# short message from the install script, naming the missing Debian packages and the apt-get
# command that installs them, and a failure; apt-get is never run. The script runs as an
# unprivileged user (nobody, through setpriv, when the test runs as root), with the pkg-config
# files hidden, so that every library counts as missing, and lintian hidden from its PATH.
# Two cases: no sudo at all, and a sudo that wants a password with no terminal to ask on.
#   install_deps_without_sudo_test.sh SOURCE_DIR
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$work/install_deps.sh
cp "$1/scripts/install_deps.sh" "$script"

fail() {
    echo "FAIL: $*" >&2
    sed 's/^/    /' "$work/output" >&2
    exit 1
}

mkdir "$work/bin" "$work/pc"
for directory in /usr/local/bin /usr/bin /bin /usr/sbin /sbin; do
    for command in "$directory"/*; do
        name=$(basename "$command")
        case "$name" in apt-get | sudo | lintian) continue ;; esac
        [ -e "$work/bin/$name" ] || ln -s "$command" "$work/bin/$name"
    done
done
# Any run of apt-get is recorded: none may happen.
cat >"$work/bin/apt-get" <<'END'
#!/bin/sh
echo "apt-get $*" >>"$FAKE_LOG"
exit 100
END
# A sudo that needs a password: without a terminal it can only refuse, as the real one does.
cat >"$work/password_sudo" <<'END'
#!/bin/sh
echo "sudo $*" >>"$FAKE_LOG"
echo "sudo: a terminal is required to read the password" >&2
exit 1
END
chmod +x "$work/bin/apt-get" "$work/password_sudo"
chmod -R a+rX "$work"
touch "$work/log"
chmod a+w "$work/log"

# As nobody when the test runs as root, else as the user running it.
unprivileged() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
    else
        "$@"
    fi
}

run() {
    : >"$work/log"
    unprivileged env -i PATH="$work/bin" PKG_CONFIG_LIBDIR="$work/pc" FAKE_LOG="$work/log" \
        TMPDIR="$work" HOME="$work" timeout 60 sh "$script" "$1" </dev/null >"$work/output" 2>&1
}

for sudo_kind in none password; do
    rm -f "$work/bin/sudo"
    [ "$sudo_kind" = password ] && ln -s "$work/password_sudo" "$work/bin/sudo"
    for set in build test; do
        case_name="$set set, sudo: $sudo_kind"
        run "$set" && fail "the script did not fail ($case_name)"
        [ "$(unprivileged id -u)" -ne 0 ] || fail "the script ran as root"
        grep -q '^Missing Debian packages: .*libsdl2-dev' "$work/output" ||
            fail "no line naming the missing packages ($case_name)"
        grep -q '^    apt-get install .*libsdl2-dev' "$work/output" ||
            fail "no command that installs them ($case_name)"
        [ "$(wc -l <"$work/output")" -le 3 ] || fail "more than one short message ($case_name)"
        grep -q '^apt-get' "$work/log" && fail "apt-get was run ($case_name): $(cat "$work/log")"
        grep '^sudo' "$work/log" | grep -qv '^sudo -n true$' &&
            fail "sudo was asked more than whether it needs a password ($case_name)"
    done
    # The last run was of the test set: the test tools are named too.
    for package in libgl-dev libosmesa6-dev libgtest-dev lintian; do
        grep -qw -- "$package" "$work/output" || fail "$package is not named (sudo: $sudo_kind)"
    done
done
exit 0
