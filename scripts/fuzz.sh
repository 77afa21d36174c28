#!/usr/bin/env bash
# A longer fuzz campaign: every target for SECONDS (default 600) each, in
# parallel (at most JOBS at once, default 4), each growing its own corpus in
# build-fuzz/campaign/<target>/ from the shipped seeds. Crashes, timeouts and
# leaks are kept there as crash-*, timeout-*, leak-* files; the summary lists
# the inputs run per target and exits non-zero when any target found one.
#   bash scripts/fuzz.sh [seconds]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FUZZ_BUILD="$ROOT/build-fuzz"

# One target (the script runs itself per target under the display; xvfb-run
# goes through sh, which drops exported shell functions).
if [ "${1:-}" = --one ]; then
    target="$2" work="$FUZZ_BUILD/campaign/$2"
    mkdir -p "$work/corpus"
    cp -rn "$FUZZ_BUILD/seeds/$target/." "$work/corpus/" 2>/dev/null || true
    dict=()
    [ -f "$ROOT/fuzz/dict/$target.dict" ] && dict=(-dict="$ROOT/fuzz/dict/$target.dict")
    cd "$work"
    # the corpus by its full path: the targets work in a folder of their own
    "$FUZZ_BUILD/fuzz_$target" "$work/corpus" -max_total_time="$VK_FUZZ_SECONDS" -max_len=8192 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$work/" -print_final_stats=1 "${dict[@]}" >"$work/log.txt" 2>&1 || true
    exit 0
fi

export VK_FUZZ_SECONDS="${1:-600}"
JOBS="${JOBS:-4}"
if [ ! -d "$ROOT/build/Assets" ]; then
    "$ROOT/scripts/setup.sh"
fi
cmake -S "$ROOT/fuzz" -B "$FUZZ_BUILD" -DCMAKE_CXX_COMPILER=clang++ -DVK_ASSETS="$ROOT/build/Assets" >/dev/null
cmake --build "$FUZZ_BUILD" -j 6
export ALSOFT_DRIVERS=null
export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp:print_suppressions=0"
targets=(anim save sound_settings binding_settings elevator_states tiled_map tiled_tileset room_loader roomc)
# the room loader and the cloud reader need a display for their textures
printf '%s\n' "${targets[@]}" | xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
    xargs -P "$JOBS" -I{} bash "$ROOT/scripts/fuzz.sh" --one {}
found=0
for target in "${targets[@]}"; do
    work="$FUZZ_BUILD/campaign/$target"
    units="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$' || echo '?')"
    faults="$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'timeout-*' -o -name 'leak-*' -o -name 'oom-*' \) | wc -l)"
    printf '%-18s %12s inputs  %s findings\n' "$target" "$units" "$faults"
    [ "$faults" -eq 0 ] || found=1
    [ "$units" != '?' ] || { found=1; echo "  $target did not run: see $work/log.txt"; }
done
exit "$found"
