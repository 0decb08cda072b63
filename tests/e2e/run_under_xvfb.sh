#!/bin/bash
# Runs a command on a private X server of its own and returns the command's exit status.
#   run_under_xvfb.sh COMMAND [ARGUMENTS...]
source "$(dirname "$0")/e2e_lib.sh"
e2e_start_xvfb
"$@"
