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
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$fifo_dir/display" 2>"$fifo_dir/log" &
xvfb=$!
for _ in $(seq 1 100); do
    [ -s "$fifo_dir/display" ] && break
    sleep 0.05
done
if [ ! -s "$fifo_dir/display" ]; then
    echo "with-xvfb: Xvfb did not start" >&2
    cat "$fifo_dir/log" >&2
    exit 1
fi
DISPLAY=":$(head -n1 "$fifo_dir/display")" "$@"
