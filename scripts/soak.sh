#!/usr/bin/env bash
# The long random-input soak: a new game and a save in each of the 23 rooms,
# FRAMES frames each (default 20000, about 5.5 minutes of play), checking every
# frame that the hero is finite and inside its room; and the full content
# sweep (every built file removed, halved and garbled in turn).
#   bash scripts/soak.sh [frames]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VK_BUILD_DIR:-$ROOT/build}"
FRAMES="${1:-20000}"
"$ROOT/scripts/setup.sh"
export ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash -c "
    cd '$BUILD' && VK_SOAK_FRAMES=$FRAMES ctest -R 'Soak\\.' -j 6 --output-on-failure --timeout 36000 &&
    bash '$ROOT/tests/hardening/asset_sweep.sh' '$BUILD/vaelor-sim' '$BUILD/Assets' '$ROOT/content/settings' \
        '$BUILD/hardening/sweep-all' all 0 1"
