# Test programs and benchmarks checked by the compiler without being built.
#
# scripts/test.sh builds the tree twice: with clang under the sanitizers,
# where every test is compiled, linked and run, and with g++ in Release, so
# that nothing g++ reports and clang does not goes unseen. In the second
# build, generating optimised code for the test programs and benchmarks
# (GoogleTest, Google Benchmark and the tests' fixtures) was about half of the
# time. With TARVEX_TEST_SYNTAX_ONLY on, every
# test program and benchmark of a folder gets a twin instead: an object
# library of the same sources, include folders, definitions, options and
# linked libraries (for the include folders and definitions they bring),
# whose files the compiler only parses, instantiates and checks
# (-fsyntax-only, through scripts/syntax-only.sh), in batches of
# TARVEX_SYNTAX_BATCH files a unit (cmake/CompileBatches.cmake). The
# programs themselves leave the default build; each is still built when it
# is named as a target. The libraries, the program, the tools and the tests'
# stand-in libraries are compiled in full as before.
#
# What the check does not see: the warnings g++ gives from its optimiser
# (-Wmaybe-uninitialized, -Wrestrict, -Warray-bounds, -Wstringop-overflow,
# -Wdangling-pointer and the like) are not reported for test and benchmark
# files; they still are for all the code the product is built from.
option(TARVEX_TEST_SYNTAX_ONLY
       "Only check the test programs and benchmarks (-fsyntax-only); build them when named" OFF)
set(TARVEX_SYNTAX_BATCH 8 CACHE STRING "Test files checked together as one unit with TARVEX_TEST_SYNTAX_ONLY")
# The test programs that need no display are still built and run in the
# second build: the same test compiled by g++ and by clang has disagreed
# where the product code or a test read an order of evaluation or a value
# the language leaves open (a test that locked a mutex twice in one
# expression hung only under g++), and only running both finds that. The
# tests' own files are compiled without optimisation (-O0), which costs far
# less than optimising them and keeps what matters: the product code they
# call is the Release code users run. The window and end-to-end programs
# (tests/Platforms/) and the benchmarks stay checked only.
option(TARVEX_HEADLESS_TESTS_BUILT
       "With TARVEX_TEST_SYNTAX_ONLY, still build the test programs outside tests/Platforms/, at -O0" OFF)

# Gives every program of the calling folder its syntax-checked twin
# (<program>_syntax) and takes the program out of the default build. Called
# at the end of a folder's list, once the programs have all their sources,
# options and libraries.
function(tarvex_check_syntax_only)
  if(NOT TARVEX_TEST_SYNTAX_ONLY)
    return()
  endif()
  get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    if(TARVEX_HEADLESS_TESTS_BUILT AND target MATCHES "^tarvex_.*_tests$"
       AND NOT target MATCHES "^tarvex_Platforms_")
      target_compile_options(${target} PRIVATE -O0)
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # See the twin's options below: a batch is one unit g++ takes for a header.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endif()
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    # Objects of other targets ($<TARGET_OBJECTS:...>): nothing to check here.
    list(FILTER sources EXCLUDE REGEX "^\\$<")
    set(twin ${target}_syntax)
    add_library(${twin} OBJECT ${sources})
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES LINK_LIBRARIES)
      get_target_property(value ${target} ${property})
      if(value)
        set_property(TARGET ${twin} PROPERTY ${property} "${value}")
      else()
        set_property(TARGET ${twin} PROPERTY ${property})
      endif()
    endforeach()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # A batch of test files is one unit that g++ takes for a header file,
      # and it would warn about every type of the batch built on a test
      # fixture of an anonymous namespace.
      target_compile_options(${twin} PRIVATE -Wno-subobject-linkage)
    endif()
    get_target_property(launcher ${target} CXX_COMPILER_LAUNCHER)
    if(NOT launcher)
      set(launcher)
    endif()
    set_property(TARGET ${twin} PROPERTY CXX_COMPILER_LAUNCHER
                 "${PROJECT_SOURCE_DIR}/scripts/syntax-only.sh" ${launcher})
    tarvex_compile_in_batches(${twin} ${TARVEX_SYNTAX_BATCH})
    set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL ON)
  endforeach()
  # The test programs' files of folder paths are compiled for the programs.
  foreach(target IN LISTS targets)
    string(REGEX REPLACE "_paths$" "" program "${target}")
    get_target_property(excluded ${program} EXCLUDE_FROM_ALL)
    if(target MATCHES "_tests_paths$" AND excluded)
      set_property(TARGET ${target} PROPERTY EXCLUDE_FROM_ALL ON)
    endif()
  endforeach()
endfunction()
