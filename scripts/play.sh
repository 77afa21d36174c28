#!/usr/bin/env bash
# Set up, build, generate the content and start the game from the build folder,
# which holds the Assets/ tree (saves and settings live there too).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VK_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
cd "$BUILD"
exec ./vaelor-keth
