#!/usr/bin/env bash
# Times the generation of the whole Assets/ tree from nothing on two cores
# (taskset -c 0,1, two build jobs), the generators already compiled, in its
# own build folder so the usual build/ is left alone:
#   bash scripts/bench-content.sh [RUNS]      (3 runs by default)
# Prints the wall, user and system time of each run and the machine's load
# average before it: on a shared machine the wall time follows the load.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VK_CONTENT_BUILD_DIR:-$ROOT/build-content}"
RUNS="${1:-3}"
CORES="0,1"
JOBS=2

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release > /dev/null
# the generators themselves (and a first generation, not timed)
cmake --build "$BUILD" --target assets -j "$JOBS" > /dev/null
for ((run = 1; run <= RUNS; ++run)); do
    # every generated file and every generator's stamp goes, so each one runs
    rm -rf "$BUILD/Assets"
    find "$BUILD" -name '*.stamp' -delete
    TIMEFORMAT="run $run: wall %R s, user %U s, system %S s (load before: $(cut -d' ' -f1 /proc/loadavg))"
    time taskset -c "$CORES" cmake --build "$BUILD" --target assets -j "$JOBS" > /dev/null
done
