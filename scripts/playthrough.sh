#!/usr/bin/env bash
# Regenerates the kept play-throughs: vk-autopilot plays with the shipped
# settings to the credits and back to the main menu, deciding each frame from
# the game's state, and the script it writes is replayed headless and
# checked as the tests do; only a script that passes replaces the kept one.
#   tests/e2e/playthrough.txt         a new game, the whole game (e2e_playthrough)
#   tests/e2e/playthrough-room13.txt  from room 13's statue with the dash and
#                                     the run (e2e_playthrough_from_room13)
#   bash scripts/playthrough.sh             # after scripts/setup.sh has built
# Run it when content changes (rooms, enemies, the hero's moves, the fights)
# break those tests, and commit the new scripts with the content change.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VK_BUILD_DIR:-$ROOT/build}"
WORK="$BUILD/playthrough-work"
MAX_FRAMES=150000  # 42 minutes of play at most
export ALSOFT_DRIVERS=null

cmake --build "$BUILD" -j6 --target vk-autopilot vk-playthrough-check vaelor-sim assets || exit 1
rm -rf "$WORK"
mkdir -p "$WORK"

# generate NAME SCRIPT [ROOM ABILITIES]
generate() {
    local name=$1 script=$2 room=${3:-} abilities=${4:-} dir="$WORK/$1"
    local from=() start=()
    mkdir -p "$dir"
    if [ -n "$room" ]; then
        # the save a statue of that room writes, as the test's own (SimFolder.cmake's vk_write_save)
        local owned=(0 0 0) n
        for n in 0 1 2; do [ "$n" -lt "$abilities" ] && owned[$n]=1; done
        printf '////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID %d\n////////////////////\nABILITIES DATA :\ncanDash %d\ncanRun %d\nCanCreatePlatform %d\npotionCount 3\n' \
            "$room" "${owned[0]}" "${owned[1]}" "${owned[2]}" > "$dir/save.txt"
        from=(--from-save "$dir/save.txt")
        start=(-DSTART_ROOM="$room" -DSTART_ABILITIES="$abilities")
    fi
    # the autopilot plays in its own scratch folder beside the build's Assets/
    (cd "$BUILD" && xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ./vk-autopilot --frames "$MAX_FRAMES" \
        --script "$dir/script.txt" --trace "$dir/pilot.jsonl" "${from[@]}" 2> "$dir/pilot.log") ||
        { echo "$name: vk-autopilot failed, see $dir/pilot.log" >&2; return 1; }
    grep -a -o "vk-autopilot: .*" "$dir/pilot.log" | grep -a "used the\|over at\|did not" || true
    echo "$name: $(grep -a -c "respawned in room" "$dir/pilot.log") deaths on the way"
    if ! xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" cmake -DSIM="$BUILD/vaelor-sim" \
        -DCHECK="$BUILD/vk-playthrough-check" -DASSETS="$BUILD/Assets" -DSETTINGS="$ROOT/content/settings" \
        -DSCRIPT="$dir/script.txt" -DROUTE="$ROOT/tests/support/autopilot/Route.txt" -DWORK="$dir/replay" "${start[@]}" -P "$ROOT/tests/e2e/CheckPlaythrough.cmake"; then
        echo "$name: the new run does not pass its check; tests/e2e/$script is unchanged" >&2
        return 1
    fi
    cp "$dir/script.txt" "$ROOT/tests/e2e/$script"
    echo "tests/e2e/$script: $(head -1 "$ROOT/tests/e2e/$script" | grep -o -- '--frames [0-9]*')"
}

status=0
generate room13 playthrough-room13.txt 13 2 || status=1
generate new-game playthrough.txt || status=1
exit $status
