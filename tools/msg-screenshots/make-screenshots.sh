#!/usr/bin/env bash
# Draws the message dialog and the progress window under a virtual X server
# and saves them in docs/screenshots.
#   tools/msg-screenshots/make-screenshots.sh <build folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target msg-screenshots
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/bin/msg-screenshots" "$root/docs/screenshots"
