#!/usr/bin/env bash
# Regenerates the kept play-through, tests/e2e/playthrough.txt: vk-autopilot
# plays a new game with the shipped settings to the credits and back to the
# main menu, deciding each frame from the game's state; the script it writes
# is then replayed headless and checked like the e2e_playthrough test does,
# and only a script that passes replaces the kept one.
#   bash scripts/playthrough.sh             # after scripts/setup.sh has built
# Run it when content changes (rooms, enemies, the hero's moves) break
# e2e_playthrough, and commit the new script with the content change.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VK_BUILD_DIR:-$ROOT/build}"
WORK="$BUILD/playthrough-work"
MAX_FRAMES=${VK_PLAYTHROUGH_MAX_FRAMES:-150000}  # 42 minutes of play at most
export ALSOFT_DRIVERS=null

cmake --build "$BUILD" -j6 --target vk-autopilot vk-playthrough-check vaelor-sim assets
rm -rf "$WORK"
mkdir -p "$WORK"
# the autopilot plays in its own scratch folder beside the build's Assets/
(cd "$BUILD" && xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ./vk-autopilot --frames "$MAX_FRAMES" \
    --script "$WORK/playthrough.txt" --trace "$WORK/pilot.jsonl" 2> "$WORK/pilot.log") ||
    { echo "vk-autopilot failed, see $WORK/pilot.log" >&2; exit 1; }
grep -a "vk-autopilot:" "$WORK/pilot.log" | grep -av "cloud jump\|run jump" || true
cmake -DSIM="$BUILD/vaelor-sim" -DCHECK="$BUILD/vk-playthrough-check" -DASSETS="$BUILD/Assets" \
    -DSETTINGS="$ROOT/content/settings" -DSCRIPT="$WORK/playthrough.txt" -DWORK="$WORK/replay" \
    -P "$ROOT/tests/e2e/CheckPlaythrough.cmake" ||
    { echo "the new run does not pass the check; tests/e2e/playthrough.txt is unchanged" >&2; exit 1; }
cp "$WORK/playthrough.txt" "$ROOT/tests/e2e/playthrough.txt"
echo "tests/e2e/playthrough.txt: $(head -1 "$ROOT/tests/e2e/playthrough.txt" | grep -o -- '--frames [0-9]*')"
