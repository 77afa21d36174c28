#!/usr/bin/env bash
# Runs a command on a virtual screen of its own size:
#   with-xvfb.sh WIDTHxHEIGHT command [args...]
# Xvfb picks a free display number itself (-displayfd), so runs started at
# the same moment cannot take the same one (xvfb-run -a can race).
set -euo pipefail
screen=$1
shift
fifo_dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
# -noreset: without it the server resets each time its last client leaves,
# and the runner (which opens and closes connections as it starts) can knock
# during the reset
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$fifo_dir/display" 2>"$fifo_dir/log" &
xvfb=$!
# a loaded machine can take seconds to start a server; the number is whole
# once its line has ended, and the server answers once xdpyinfo gets through
display=""
for _ in $(seq 1 600); do
    if [ "$(wc -l < "$fifo_dir/display")" -ge 1 ]; then
        display=":$(head -n1 "$fifo_dir/display")"
        xdpyinfo -display "$display" >/dev/null 2>&1 && break
    fi
    sleep 0.05
done
if [ -z "$display" ] || ! xdpyinfo -display "$display" >/dev/null 2>&1; then
    echo "with-xvfb: Xvfb did not start" >&2
    cat "$fifo_dir/log" >&2
    exit 1
fi
DISPLAY="$display" "$@"
