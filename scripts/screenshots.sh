#!/usr/bin/env bash
# Takes the documentation screenshots under Xvfb, with a tray host running:
#   scripts/screenshots.sh <build folder>
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/docs/screenshots"
mkdir -p "$out"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  trayer --expand false --widthtype request --align right >/dev/null 2>&1 &
  tray=$!
  sleep 1
  status=0
  for shot in "$0"/bin/*-shot; do
    "$shot" "$1" || status=$?
  done
  kill $tray 2>/dev/null || true
  exit $status
' "$build" "$out"
echo "Screenshots in $out"
