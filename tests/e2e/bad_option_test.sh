#!/bin/bash
# A command line that cannot be read: exit status 2 at once, one line on standard error that
# names the argument and gives the usage, and no window. --help and --version exit with 0, or
# with 1 when their output cannot be written.
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
e2e_workdir
e2e_settings "fullscreen = n"

check_refused() {
    local expected=$1
    shift
    local status=0
    (cd "$e2e_work" && timeout 20 "$E2E_PROGRAM" "$@" >"$e2e_tmp/out.log" 2>"$e2e_tmp/err.log") ||
        status=$?
    [ "$status" = 2 ] || e2e_fail "$* gave exit status $status, not 2"
    [ "$(wc -l <"$e2e_tmp/err.log")" = 1 ] || e2e_fail "$* printed: $(cat "$e2e_tmp/err.log")"
    grep -qF -- "$expected" "$e2e_tmp/err.log" || e2e_fail "$* does not name $expected"
    grep -qF -- "usage: lumevra [--data DIR]" "$e2e_tmp/err.log" || e2e_fail "$* gives no usage"
    [ ! -s "$e2e_tmp/out.log" ] || e2e_fail "$* wrote to standard output"
}

check_refused "'--bogus'" --windowed --bogus
check_refused "'--model'" --model
check_refused "'--slide'" --slide --windowed
check_refused "'stray'" stray
[ -z "$(e2e_windows | grep -v -e '^$')" ] || e2e_fail "a window appeared: $(e2e_windows)"

(cd "$e2e_work" && timeout 20 "$E2E_PROGRAM" --help >"$e2e_tmp/out.log") ||
    e2e_fail "--help failed"
grep -q -- '--model FILE' "$e2e_tmp/out.log" || e2e_fail "--help lists no --model"
version=$(cd "$e2e_work" && timeout 20 "$E2E_PROGRAM" --version) || e2e_fail "--version failed"
[[ "$version" =~ ^Lumevra\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || e2e_fail "--version printed: $version"

# Output that cannot be written (a full disk) is a failure, not a success.
for option in --help --version; do
    status=0
    (cd "$e2e_work" && timeout 20 "$E2E_PROGRAM" "$option" >/dev/full 2>"$e2e_tmp/err.log") ||
        status=$?
    [ "$status" = 1 ] || e2e_fail "$option >/dev/full gave exit status $status, not 1"
    grep -qF "lumevra: cannot write to standard output: No space left on device" \
        "$e2e_tmp/err.log" || e2e_fail "$option >/dev/full printed: $(cat "$e2e_tmp/err.log")"
done
exit 0
