#!/usr/bin/env bash
# Makes the pictures of the user's guide (docs/*.png) from the program itself:
# builds the program and its end-to-end tests in the test build (as
# scripts/test.sh does), then walks the surveyor's whole road once on a
# virtual display of its own, against the stand-in service, saving the screen
# at the guide's steps at three fifths of its size. Run it again when the
# window's look changes; no desktop is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh
jobs=$(nproc 2>/dev/null || echo 2)
source scripts/configure-sanitize.sh
cmake --build build/sanitize -j "$jobs" --target tarvex tarvex_Platforms_Gtk_EndToEnd_tests
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TARVEX_DOCS_PICTURES="$PWD/docs"
mkdir -p docs
build/sanitize/tests/tarvex_Platforms_Gtk_EndToEnd_tests \
    --gtest_filter='ProgramEndToEnd.TheSurveyorsRoadFromAFirstStartToTheDownloadedPlanImage'
ls -l docs/*.png
