#!/usr/bin/env bash
# Takes the README's screenshots with the scripted runner, from the build
# folder's content, into docs/screenshots/ (committed: they are documentation).
# Run it again when the look of the game changes:
#   bash scripts/screenshots.sh            # after scripts/setup.sh has built
# Each scene runs in its own scratch folder with the shipped settings and, where
# it starts from a statue, a save like one the game writes there.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VK_BUILD_DIR:-$ROOT/build}"
OUT="$ROOT/docs/screenshots"
WORK="$BUILD/screenshots-work"
SIM="$BUILD/vaelor-sim"
mkdir -p "$OUT"
export ALSOFT_DRIVERS=null

# scene NAME ROOM(0 = new game) FRAMES SHOT_FRAME < script
scene() {
    local name=$1 room=$2 frames=$3 shot=$4 dir="$WORK/$1"
    rm -rf "$dir"
    mkdir -p "$dir/Assets/Saves/Elevator" "$dir/Assets/Settings"
    for entry in "$BUILD/Assets"/*; do
        case "$(basename "$entry")" in Saves|Settings) ;; *) ln -s "$entry" "$dir/Assets/" ;; esac
    done
    cp "$ROOT"/content/settings/*.txt "$dir/Assets/Settings/"
    if [ "$room" -ne 0 ]; then
        printf '////////////////////\nCHECKPOINT DATA :\ncheckpointID 0\nroomID %d\n////////////////////\nABILITIES DATA :\ncanDash 1\ncanRun 1\nCanCreatePlatform 1\npotionCount 3\n' \
            "$room" > "$dir/Assets/Saves/PlayerSave.txt"
    fi
    cat > "$dir/script.txt"
    (cd "$dir" && "$SIM" --frames "$frames" --script script.txt --shot "$shot:$OUT/$name.png" > run.txt 2>&1) ||
        { echo "screenshot $name failed, see $dir/run.txt" >&2; exit 1; }
    echo "docs/screenshots/$name.png"
}

run_all() {
    # the main menu
    scene main-menu 0 20 15 < /dev/null

    # the first fight of a new game: room 1's Trash, with the lesson's parry plate
    scene forest-fight 0 360 335 < "$ROOT/tests/e2e/FirstRooms.txt"

    # PLAY (the cursor on PLAY, a click) opens the saved room; the rest walks
    local play='3 mouse move 262 602
5 mouse down left
7 mouse up left'

    # the City: from room 16's statue, a few steps along the street
    scene city 16 150 140 <<<"$play
60 key down A
100 key up A"

    # the King: from room 13's statue into his arena, striking at him
    scene boss-king 13 820 810 < "$ROOT/tests/bosses/sim/KingFightRoom14.txt"

    # the minimap, opened at room 13's statue
    scene minimap 13 140 130 <<<"$play
80 key down M
82 key up M"

    # the blacksmith's shop in room 13: walk the 15 tiles to him, talk, BUY
    scene shop 13 300 290 <<<"$play
60 key down A
183 key up A
200 key down E
202 key up E
250 mouse move 678 493
260 mouse down left
262 mouse up left"
}

# the runner opens a real window: give it a virtual screen when there is none
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
run_all
