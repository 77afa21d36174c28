#!/usr/bin/env bash
# Set up and build as scripts/play.sh does, then run the whole test suite under
# a virtual X server with OpenAL Soft's null audio driver; then, when clang is
# installed, build the fuzz targets in build-fuzz/ and run their smoke (every
# fixture replayed, then a short run per target).
#
#   bash scripts/test.sh              the suite and the fuzz smoke
#   bash scripts/test.sh --sanitize   the suite built with ASan+UBSan+LSan in
#                                     build-sanitize/ (no fuzz smoke)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VK_BUILD_DIR:-$ROOT/build}"
SANITIZE=0
for arg in "$@"; do
    case "$arg" in
        --sanitize) SANITIZE=1 ;;
        *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
    esac
done
"$ROOT/scripts/setup.sh"
export ALSOFT_DRIVERS=null
JOBS="$(nproc)"
XVFB=(xvfb-run -a -s "-screen 0 1920x1080x24 -noreset")

if ((SANITIZE)); then
    SAN_BUILD="$ROOT/build-sanitize"
    # -Werror stays for the default build: the sanitizers make GCC warn about
    # libstdc++ itself (<regex>), not about our code.
    cmake -S "$ROOT" -B "$SAN_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVK_SANITIZE=address,undefined -DVK_WERROR=OFF
    cmake --build "$SAN_BUILD" -j "$JOBS"
    # Mesa's GL driver frees a few bytes only when it is unloaded, after the
    # leak check; each program pins it (tests/support/SanitizerGlPin.cpp) and
    # exactly that library is suppressed (fuzz/lsan.supp).
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0"
    "${XVFB[@]}" ctest --test-dir "$SAN_BUILD" --output-on-failure --timeout 3600 -j "$JOBS"
    exit 0
fi

"${XVFB[@]}" ctest --test-dir "$BUILD" --output-on-failure --timeout 1800 -j "$JOBS"

if command -v clang++ >/dev/null 2>&1; then
    FUZZ_BUILD="$ROOT/build-fuzz"
    cmake -S "$ROOT/fuzz" -B "$FUZZ_BUILD" -DCMAKE_CXX_COMPILER=clang++ -DVK_ASSETS="$BUILD/Assets"
    cmake --build "$FUZZ_BUILD" -j "$JOBS"
    "${XVFB[@]}" ctest --test-dir "$FUZZ_BUILD" --output-on-failure --timeout 600 -j "$JOBS"
else
    echo "clang++ is not installed: the fuzz smoke is skipped (scripts/packages.txt lists clang)" >&2
    exit 1
fi
