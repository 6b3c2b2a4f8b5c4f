#!/usr/bin/env bash
# Installs what is missing, builds the optimised editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_BUILD_TESTS=OFF
cmake --build build/release
if [ -x build/release/Platforms/Gtk/tarvex ]; then
  exec build/release/Platforms/Gtk/tarvex "$@"
fi
echo "Tarvex built; the editor window does not exist yet, so there is nothing to start."
