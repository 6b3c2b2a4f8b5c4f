#!/bin/sh
# Runs a test program with an X display (a new Xvfb) and a session bus of its
# own, so that window tests never meet another program's windows or bus.
# Exits 77 (the test is skipped) when Xvfb is not installed.
set -eu
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: window tests skipped"
  exit 77
fi
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
# No accessibility bus: it is not part of what is tested and slows start-up.
export NO_AT_BRIDGE=1
export XDG_RUNTIME_DIR="$work"
status=0
if command -v dbus-run-session >/dev/null 2>&1; then
  dbus-run-session -- "$@" || status=$?
else
  "$@" || status=$?
fi
exit "$status"
