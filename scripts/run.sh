#!/usr/bin/env bash
# Installs what is missing, builds the optimised editor and starts it. The
# arguments go to the editor (a plan file to open, switches). Without a
# display the editor starts on a virtual one (Xvfb), where it runs unseen
# until stopped with Ctrl+C.
set -euo pipefail

# Prints the arguments, each ended by a NUL byte, with every path relative to
# the caller's folder made absolute: the script changes folder before it
# starts the editor. A path is an argument with a "/" or a "." in it (switch
# words have neither, and a plan file has its extension); one that begins
# with "/" or "-" stays as it is.
editor_arguments() {
  local argument
  for argument in "$@"; do
    if [[ "$argument" != /* && "$argument" != -* && ( "$argument" == */* || "$argument" == *.* ) ]]; then
      argument="$PWD/$argument"
    fi
    printf '%s\0' "$argument"
  done
}

arguments=()
if [ $# -gt 0 ]; then
  mapfile -d '' -t arguments < <(editor_arguments "$@")
fi
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_BUILD_TESTS=OFF
cmake --build build/release
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting Tarvex on a virtual display (Xvfb); stop it with Ctrl+C."
  exec xvfb-run -a build/release/Platforms/Gtk/tarvex "${arguments[@]}"
fi
exec build/release/Platforms/Gtk/tarvex "${arguments[@]}"
