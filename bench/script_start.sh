# The start every benchmark script shares, sourced after its `set -euo pipefail`:
#
#   start_script MINIMUM "USAGE" "$@"
#
# ends with the usage line (status 2) when fewer than MINIMUM arguments are given, and without
# a display runs the script itself again under a private X server (xvfb-run).
start_script() {
    local minimum=$1 usage=$2
    shift 2
    if [ $# -lt "$minimum" ]; then
        echo "usage: $0 $usage" >&2
        exit 2
    fi
    if [ -z "${DISPLAY:-}" ]; then
        exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "$@"
    fi
}
