#!/bin/bash
# Builds Velunor (Release) into build/velunor/ and starts it; says which display it uses.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELUNOR_TESTS=OFF -DVELUNOR_BENCH=OFF > /dev/null
cmake --build build
cd build/velunor
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  echo "Starting Velunor on display ${DISPLAY:-${WAYLAND_DISPLAY:-(platform $QT_QPA_PLATFORM)}}."
  exec ./Velunor "$@"
fi
# Without a display (a server, a container) the window opens on a virtual one,
# whose authority file is kept while it runs so that others can look at it.
auth=$(mktemp /tmp/velunor-xauth.XXXXXX)
trap 'rm -f "$auth"' EXIT
xvfb-run -a -f "$auth" -s "-screen 0 1024x768x24" sh -c '
  echo "No display: Velunor runs on the virtual X display $DISPLAY (stop it with Ctrl+C)."
  echo "Screenshot: XAUTHORITY=$XAUTHORITY DISPLAY=$DISPLAY import -window root shot.png"
  exec ./Velunor "$@"' velunor "$@"
