#!/usr/bin/env bash
# Set up and build as scripts/play.sh does, then run the whole test suite under
# a virtual X server with OpenAL Soft's null audio driver.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VK_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"
export ALSOFT_DRIVERS=null
JOBS="$(nproc)"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --test-dir "$BUILD" --output-on-failure --timeout 1800 -j "$JOBS"
