#!/bin/bash
# Every test's name, as ctest lists it, is readable and selectable with ctest -R: under 100
# characters, and a parameterised case is named after its case, not by a number or by the
# bytes of its parameter (which hold addresses that change from build to build).
#   test_names_test.sh BUILD_DIR
set -u
names=$(timeout 60 ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "FAIL: ctest -N lists no tests" >&2; exit 1; }
bad=$(awk 'length($0) >= 100 || /GetParam|\/[0-9]+$/' <<<"$names")
[ -z "$bad" ] || { echo "FAIL: unreadable test names:" >&2; sed 's/^/    /' <<<"$bad" >&2; exit 1; }
exit 0
