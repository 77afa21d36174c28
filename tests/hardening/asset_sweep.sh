#!/usr/bin/env bash
# Broken content: each chosen file under Assets/ is, in a scratch copy of the
# tree, removed, cut to half its size, or garbled (every 7th byte from the
# middle on flipped), and the real game is started on it through vaelor-sim:
# the menu, PLAY, two seconds of play. Each case must end either with the run
# carrying on to its last frame, or with a clean exit (status 1, a message
# printed) — never a signal, never a hang.
#
#   asset_sweep.sh <vaelor-sim> <built Assets> <shipped settings> <work> <mode> <count> <seed>
#   mode: remove | halve | garble | all;  count: files per mode, 0 for every file
set -uo pipefail
SIM="$(realpath "$1")" ASSETS="$(realpath "$2")" SETTINGS="$(realpath "$3")" WORK="$4" MODE="$5" COUNT="$6" SEED="$7"
FRAMES=150
TIME_LIMIT=90  # s per case; a hang runs into it

rm -rf "$WORK" && mkdir -p "$WORK" && WORK="$(realpath "$WORK")"
mapfile -t files < <(cd "$ASSETS" && find . -type f ! -path './Saves/*' ! -path './Settings/*' | sort)
# A sample: the files the first seconds of a new game surely read (room 1's
# map and tileset, the hero's AnimData, the menu font), then COUNT drawn by SEED.
if [ "$COUNT" -gt 0 ] && [ "$COUNT" -lt "${#files[@]}" ]; then
    always=(./Maps/Rooms/Room1.json ./Maps/Tilesets/Tileset-Forest.json ./Sprites/Player/Hero1AnimData.txt
            ./Fonts/alagard.ttf)
    mapfile -t files < <(printf '%s\n' "${always[@]}"
        printf '%s\n' "${files[@]}" | grep -vxF -f <(printf '%s\n' "${always[@]}") |
            shuf -n "$COUNT" --random-source=<(yes "$SEED"))
fi
modes=("$MODE")
[ "$MODE" = all ] && modes=(remove halve garble)
printf '3 mouse move 262 602\n4 mouse down left\n5 mouse up left\n' > "$WORK/play.txt"

failures=0 cases=0
for mode in "${modes[@]}"; do
    for file in "${files[@]}"; do
        case_dir="$WORK/case"
        rm -rf "$case_dir" && mkdir -p "$case_dir"
        cp -rs "$ASSETS" "$case_dir/Assets"               # a tree of links to the built files
        rm -rf "$case_dir/Assets/Saves" "$case_dir/Assets/Settings"
        mkdir -p "$case_dir/Assets/Saves/Elevator" "$case_dir/Assets/Settings"
        cp "$SETTINGS"/*.txt "$case_dir/Assets/Settings/"
        target="$case_dir/Assets/${file#./}"
        rm -f "$target"
        size=$(stat -c %s "$ASSETS/$file")
        case "$mode" in
            remove) ;;
            halve) head -c $((size / 2)) "$ASSETS/$file" > "$target" ;;
            garble)
                cp "$ASSETS/$file" "$target"
                # flip bytes through the second half: headers stay, data does not
                for ((offset = size / 2; offset < size; offset += size / 64 + 7)); do
                    printf '\x5a' | dd of="$target" bs=1 seek="$offset" conv=notrunc status=none
                done ;;
        esac
        # headless, so a loaded machine does not push a slow windowed run into
        # the hang limit; the last frame is still drawn, so drawing with the
        # broken file is tried too
        (cd "$case_dir" && timeout -s KILL "$TIME_LIMIT" "$SIM" --frames "$FRAMES" --script "$WORK/play.txt" \
            --headless --shot "$((FRAMES - 1)):last.png" --trace trace.jsonl > out.txt 2>&1)
        rc=$?
        cases=$((cases + 1))
        last_frame=$(tail -n 1 "$case_dir/trace.jsonl" 2>/dev/null | grep -o '"frame":[0-9]*' | head -1 | cut -d: -f2)
        verdict=""
        if [ "$rc" -eq 137 ]; then
            verdict="hang (killed after ${TIME_LIMIT} s)"
        elif [ "$rc" -gt 128 ]; then
            verdict="signal $((rc - 128))"
        elif [ "$rc" -eq 0 ] && [ "${last_frame:-}" != "$((FRAMES - 1))" ]; then
            verdict="exit 0 before the last frame (frame ${last_frame:-none})"
        elif [ "$rc" -ne 0 ] && [ "$rc" -ne 1 ]; then
            verdict="exit $rc"
        elif [ "$rc" -eq 1 ] && [ ! -s "$case_dir/out.txt" ]; then
            verdict="exit 1 without a message"
        fi
        if [ -n "$verdict" ]; then
            failures=$((failures + 1))
            echo "FAIL $mode $file: $verdict"
            tail -n 5 "$case_dir/out.txt"
        else
            echo "ok   $mode $file: exit $rc"
        fi
    done
done
echo "$cases cases, $failures failures"
[ "$failures" -eq 0 ]
