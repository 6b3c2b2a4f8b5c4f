#!/usr/bin/env bash
# Installs what is missing, builds the optimised editor and starts it. The
# arguments go to the editor (a plan file to open, switches). Without a
# display the editor starts on a virtual one (Xvfb), where it runs unseen
# until stopped with Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_BUILD_TESTS=OFF
cmake --build build/release
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting Tarvex on a virtual display (Xvfb); stop it with Ctrl+C."
  exec xvfb-run -a build/release/Platforms/Gtk/tarvex "$@"
fi
exec build/release/Platforms/Gtk/tarvex "$@"
