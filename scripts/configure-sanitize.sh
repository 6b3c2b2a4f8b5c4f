#!/usr/bin/env bash
# Configures the test build (build/sanitize): clang with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors. Sourced by scripts/test.sh
# and scripts/make-pictures.sh, which build in it.
#
# clang compiles the sanitizer build of the test programs in about half the
# time g++ takes (the cost is code generation for GoogleTest and nlohmann/json
# under the sanitizers). Debug information of lines only (-g1): the
# sanitizers' stack traces still name file and line, and the build is faster
# than with full -g. The libraries and test programs compile their files in
# batches of eight (cmake/CompileBatches.cmake): the headers they share
# (GoogleTest, nlohmann/json, the model's) are compiled once a batch instead
# of once a file. The standard library, nlohmann/json and GoogleTest are
# moreover precompiled once for the whole build (cmake/PrecompiledHeaders.cmake,
# clang only), in a way the compiler cache still serves to other checkouts.
# The maintenance jobs (the plan repair job) are built and
# tested here only, against the stand-in service; the product builds (the
# README's, and the system-compiler build of scripts/test.sh) leave them out.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVEX_SANITIZE=ON -DTARVEX_WERROR=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTARVEX_TEST_BATCH=8 -DTARVEX_LIBRARY_BATCH=8 \
      -DTARVEX_MAINTENANCE_JOBS=ON -DTARVEX_PRECOMPILED_HEADERS=ON
