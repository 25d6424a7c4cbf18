#!/usr/bin/env bash
# Runs the server's main job from a build folder: the main window with the
# terminal library started. Without a display it runs offscreen and says so.
set -euo pipefail
build=${1:?build folder}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the server offscreen (QT_QPA_PLATFORM=offscreen)."
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/bin/servidor-varev"
