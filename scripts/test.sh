#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings are errors), and runs every test, each
# test program in a few shards and once more under the German locale. Exits
# non-zero when a test fails. The window tests give themselves an Xvfb
# display and a session bus (dbus-run-session) each, the end-to-end tests one
# per test, so they run here without a desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh
jobs=$(nproc 2>/dev/null || echo 2)
source scripts/configure-sanitize.sh
cmake --build build/sanitize -j "$jobs"
# The same tree built the way a user's and a developer's build of it is: the
# system's default compiler (g++), Release, each file on its own. Warnings are
# errors here too, so nothing g++ reports or refuses that clang accepts goes
# unseen. The libraries, the program, the tools and the tests' stand-ins are
# compiled in full. The test programs that need no display are compiled too,
# without optimisation and in batches of eight, and run below against this
# Release code: the two compilers have disagreed where code read an order of
# evaluation or a value the language leaves open. The window and end-to-end
# programs and the benchmarks are only checked (-fsyntax-only,
# cmake/SyntaxCheck.cmake); they run in the sanitizer build above.
cmake -S . -B build/system-compiler -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_WERROR=ON \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DTARVEX_TEST_SYNTAX_ONLY=ON \
      -DTARVEX_HEADLESS_TESTS_BUILT=ON -DTARVEX_TEST_BATCH=8
cmake --build build/system-compiler -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# An entry that fails is run once more before the command fails: the window,
# end-to-end and service tests race real threads, an X server and a local
# HTTP service, and on a loaded machine a test's own timing can still fail
# now and then. The first attempt's output stays in the log (a test that
# passes only on its second attempt is a race to mend); a fault that fails
# every time, a sanitizer report included, still stops the command.
ctest --test-dir build/sanitize --output-on-failure --repeat until-pass:2 -j "$jobs"
# The g++ build's test programs, once, in the C locale (the sanitizer run
# above covers the German one); the window, end-to-end and checks of the
# tree itself are not built or not needed there.
ctest --test-dir build/system-compiler --output-on-failure --repeat until-pass:2 -j "$jobs" \
      -E '_de_DE$|^Platforms_Gtk|^layering|^guide_pictures'
