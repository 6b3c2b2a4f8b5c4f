# Precompiled headers for the clang builds (scripts/test.sh turns them on for
# the sanitizer build).
#
# Most of a unit's compile time under the sanitizers goes into headers every
# unit shares: the standard library, nlohmann/json (reached through the
# model's headers by almost every file) and, in the test programs,
# GoogleTest. Two headers are precompiled once per build:
#   libraries: the standard library and nlohmann/json, for the libraries,
#     programs and benchmarks;
#   tests:     the same and GoogleTest, for the test programs.
# Each is compiled by a target of its own (tarvex_pch_libraries,
# tarvex_pch_tests) with the flags every unit gets, and every other C++ unit
# loads one of them with the compiler driver's `-include-pch <file>` (the
# pass at the end of the top CMakeLists.txt: no source or header of the
# project names them).
#
# The compiler cache: CMake's REUSE_FROM passes the file as
# `-Xclang -include-pch -Xclang <absolute path>`, which ccache cannot make
# relative to its base folder, so no other checkout would ever hit. The
# driver's option it rewrites like any include path. ccache then hashes
# `<file>.sum` (scripts/pch-sum.sh: the compiler, the header list and the
# path and content of every header the file was made from) instead of the
# file's bytes, which hold the build folder's paths; the file is made without
# timestamps. The compiler runs through ccache with the settings it needs for
# precompiled headers (see below), in these builds only.
#
# clang refuses a precompiled header whose language settings differ from the
# unit's. Every unit here shares the top CMakeLists' options; `-pthread`
# (which GTK's and GoogleTest's flags add to some targets only) is given to
# all. A source file with options of its own that clang would refuse (another
# optimisation level, another sanitizer) is marked SKIP_PRECOMPILE_HEADERS
# and compiled without one.

option(TARVEX_PRECOMPILED_HEADERS "Compile the shared headers once (clang only)" OFF)

set(TARVEX_PCH_STANDARD_HEADERS
    <algorithm> <array> <atomic> <charconv> <chrono> <climits> <cmath> <cstddef> <cstdint>
    <cstdio> <cstdlib> <cstring> <ctime> <deque> <exception> <filesystem> <fstream>
    <functional> <iterator> <limits> <map> <memory> <mutex> <numbers> <optional> <random>
    <set> <sstream> <stdexcept> <string> <string_view> <thread> <tuple> <unordered_map>
    <unordered_set> <utility> <vector>
    <nlohmann/json.hpp>)

set(_tarvex_pch_enabled OFF)
if(TARVEX_PRECOMPILED_HEADERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(STATUS "Precompiled headers: only with clang, off for ${CMAKE_CXX_COMPILER_ID}")
  elseif(TARVEX_BUILD_FUZZERS)
    # The fuzz targets add a sanitizer of their own.
    message(STATUS "Precompiled headers: off for the fuzz targets' build")
  else()
    set(_tarvex_pch_enabled ON)
  endif()
endif()

if(_tarvex_pch_enabled AND CCACHE_PROGRAM)
  # ccache caches units that load a precompiled header only with these
  # (sloppiness time_macros is required for direct hits; pch_defines lets
  # it cache the header's own compile; the include file times because the
  # build makes the header file just before the units read it).
  # pch_external_checksum: hash <file>.sum instead of the file.
  find_program(TARVEX_ENV_PROGRAM env REQUIRED)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      "${TARVEX_ENV_PROGRAM}"
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_PCH_EXTSUM=true"
      "${CCACHE_PROGRAM}")
endif()

# The target that compiles one precompiled header, and the target that
# writes its checksum file.
function(_tarvex_pch_host name)
  set(folder "${CMAKE_BINARY_DIR}/pch")
  file(GENERATE OUTPUT "${folder}/${name}.cpp"
       CONTENT "// Compiles the precompiled header ${name} (cmake/PrecompiledHeaders.cmake).\n")
  # Only its precompiled header is built (the checksum below needs it), not
  # the empty file's object.
  add_library(${name} OBJECT EXCLUDE_FROM_ALL "${folder}/${name}.cpp")
  target_precompile_headers(${name} PRIVATE ${ARGN})
  target_compile_options(${name} PRIVATE -pthread "SHELL:-Xclang -fno-pch-timestamp")
  get_target_property(binary ${name} BINARY_DIR)
  set(pch "${binary}/CMakeFiles/${name}.dir/cmake_pch.hxx.pch")
  set(header "${binary}/CMakeFiles/${name}.dir/cmake_pch.hxx")
  # The include folders and definitions the header was compiled with, to
  # list the headers it reads.
  set(includes "$<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>")
  set(definitions "$<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>")
  add_custom_command(
    OUTPUT "${pch}.sum"
    COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/pch-sum.sh" "${pch}.sum" "${header}" "${CMAKE_BINARY_DIR}"
            "${CMAKE_CXX_COMPILER}" -std=c++${CMAKE_CXX_STANDARD} -pthread
            "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
            "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
            "$<TARGET_PROPERTY:${name},INTERFACE_COMPILE_OPTIONS>"
    DEPENDS "${pch}" "${PROJECT_SOURCE_DIR}/scripts/pch-sum.sh"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${name}_sum DEPENDS "${pch}.sum")
  set(_tarvex_pch_file_${name} "${pch}" PARENT_SCOPE)
endfunction()

function(_tarvex_pch_targets folder out)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    _tarvex_pch_targets("${subfolder}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called last in the top CMakeLists.txt, once every target exists.
function(tarvex_use_precompiled_headers)
  if(NOT _tarvex_pch_enabled)
    return()
  endif()
  _tarvex_pch_targets("${PROJECT_SOURCE_DIR}" targets)

  _tarvex_pch_host(tarvex_pch_libraries ${TARVEX_PCH_STANDARD_HEADERS})
  set(libraries_pch "${_tarvex_pch_file_tarvex_pch_libraries}")
  set(tests_pch)
  if(TARVEX_BUILD_TESTS)
    find_package(GTest QUIET)
  endif()
  if(TARGET GTest::gtest)
    _tarvex_pch_host(tarvex_pch_tests ${TARVEX_PCH_STANDARD_HEADERS} <gtest/gtest.h>)
    # GoogleTest's definitions (GTEST_HAS_PTHREAD) as in the test programs.
    target_link_libraries(tarvex_pch_tests PRIVATE GTest::gtest)
    set(tests_pch "${_tarvex_pch_file_tarvex_pch_tests}")
  endif()

  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(units)
    set(skipped OFF)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE path)
      get_source_file_property(skip "${path}" DIRECTORY "${folder}" SKIP_PRECOMPILE_HEADERS)
      if(skip)
        set(skipped ON)
      else()
        list(APPEND units "${path}")
      endif()
    endforeach()
    if(NOT units)
      continue()
    endif()
    # Test programs (and their shared main) load GoogleTest's too.
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(tests_pch AND ("GTest::gtest" IN_LIST libraries OR "tarvex_test_main" IN_LIST libraries))
      set(pch "${tests_pch}")
      set(host tarvex_pch_tests)
    else()
      set(pch "${libraries_pch}")
      set(host tarvex_pch_libraries)
    endif()
    set(option "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include-pch ${pch}>")
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-pthread>")
    if(skipped)
      set_property(SOURCE ${units} DIRECTORY "${folder}" APPEND PROPERTY COMPILE_OPTIONS "${option}")
      set_property(SOURCE ${units} DIRECTORY "${folder}" APPEND PROPERTY OBJECT_DEPENDS "${pch}.sum")
    else()
      target_compile_options(${target} PRIVATE "${option}")
      set_property(SOURCE ${units} DIRECTORY "${folder}" APPEND PROPERTY OBJECT_DEPENDS "${pch}.sum")
    endif()
    add_dependencies(${target} ${host}_sum)
  endforeach()
endfunction()
