#!/bin/bash
# The program configures and builds on a machine without the test tools: OSMesa (its
# pkg-config file hidden), GoogleTest, Google Benchmark and FreeType (their find_package
# calls disabled). The tests, benchmarks and generators are then left out, which one line of
# the configure says with no "not found" before it, and asking for them with LUMEVRA_TESTS=ON
# fails the configure instead of building nothing.
#   configure_without_test_tools_test.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/log" ] && tail -n 30 "$work/log" | sed 's/^/    /' >&2
    exit 1
}

# Every pkg-config file of the system except OSMesa's.
mkdir "$work/pc"
for directory in $(pkg-config --variable pc_path pkg-config | tr : ' '); do
    for file in "$directory"/*.pc; do
        [ -e "$file" ] || continue
        case "$(basename "$file")" in
            osmesa.pc) ;;
            *) ln -sf "$file" "$work/pc/" ;;
        esac
    done
done
PKG_CONFIG_LIBDIR=$work/pc pkg-config --exists osmesa && fail "osmesa is still visible"

hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
        -DCMAKE_DISABLE_FIND_PACKAGE_Freetype=ON)

PKG_CONFIG_LIBDIR=$work/pc timeout 120 cmake -S "$source_dir" -B "$work/build" "${hidden[@]}" \
    >"$work/log" 2>&1 || fail "the configure without the test tools failed"
# One short line says what is left out; no tool is reported "not found" on the way.
[ "$(grep -c "Left out" "$work/log")" = 1 ] || fail "not one line for what is left out"
grep -q "Left out for want of their tools (make test installs them): .*tests" "$work/log" ||
    fail "no note that the tests are left out"
grep -i -e "not found" -e "could not find" "$work/log" && fail "the configure reports a missing test tool"
targets=$(timeout 60 cmake --build "$work/build" --target help 2>&1)
grep -qw lumevra <<<"$targets" || fail "no target for the program"
for absent in main_loop_test sdl_platform_test make_assets lumevra_test_support; do
    grep -qw "$absent" <<<"$targets" && fail "$absent is configured although its tools are hidden"
done
timeout 600 cmake --build "$work/build" --target lumevra -j 4 >"$work/log" 2>&1 ||
    fail "the program does not build without the test tools"
[ -x "$work/build/lumevra" ] || fail "no program was built"

PKG_CONFIG_LIBDIR=$work/pc timeout 120 cmake -S "$source_dir" -B "$work/required" \
    "${hidden[@]}" -DLUMEVRA_TESTS=ON >"$work/log" 2>&1 &&
    fail "LUMEVRA_TESTS=ON configured although the test tools are hidden"
exit 0
