# Helpers shared by the folder CMakeLists files.

include("${CMAKE_CURRENT_LIST_DIR}/CompileBatches.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/SyntaxCheck.cmake")

# Every folder of the layout is one static library whose sources are the
# .cpp files below it; headers are included from the repository root
# ("core/CMPoint.h"), so a newcomer reads an include as a path.

# EXCLUDE: a regular expression of source paths that belong to another target
# of the folder (a subfolder built as a library or program of its own).
function(tarvex_add_library name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # A folder that holds only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  tarvex_compile_in_batches(${name} ${TARVEX_LIBRARY_BATCH})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# One GoogleTest executable per tests/ subfolder. CTest runs each program as
# SHARDS entries (GoogleTest's own sharding: every entry runs a disjoint part of
# the program's tests), so that `ctest -j` spreads the work without starting one
# process per test case; a failing entry's output names the failing test.
# With TARVEX_TEST_LOCALE set (tests/CMakeLists.txt), each shard runs once more
# under that locale. The two runs of one shard share a resource lock, so they
# never write the same files in the test output folder at the same time, and
# every entry has data and settings folders of its own.
# EXCLUDE: a regular expression of test sources that another program holds.
# LAUNCHER: a command each entry runs the program through (for example one
# that gives it a display of its own).
# TIMEOUT: seconds after which CTest stops an entry and reports it failed
# under its own name, so that a hung test cannot stop the whole run. The
# default is many times what the slowest such entry takes on two loaded
# cores; the window and end-to-end programs pass their own.
function(tarvex_add_tests folder)
  cmake_parse_arguments(ARG "" "SHARDS;EXCLUDE;TIMEOUT" "LIBS;LAUNCHER" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 900)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  string(REPLACE "/" "_" name "${folder}")
  set(exe "tarvex_${name}_tests")
  # The folder paths, in a file of the program's own (tests/TestPaths.h).
  add_library(${exe}_paths OBJECT "${CMAKE_CURRENT_SOURCE_DIR}/TestPaths.cpp")
  target_compile_definitions(${exe}_paths PRIVATE
    TARVEX_TEST_DATA_PATH="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data"
    TARVEX_TEST_OUTPUT_PATH="${CMAKE_BINARY_DIR}/test-output")
  add_executable(${exe} ${sources} $<TARGET_OBJECTS:${exe}_paths>)
  tarvex_compile_in_batches(${exe} ${TARVEX_TEST_BATCH})
  target_include_directories(${exe} PRIVATE "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  target_compile_options(${exe} PRIVATE -include TestPaths.h)
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} tarvex_test_main GTest::gtest GTest::gmock)

  set(locales "C.UTF-8")
  if(TARVEX_TEST_LOCALE)
    list(APPEND locales "${TARVEX_TEST_LOCALE}")
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    math(EXPR number "${shard} + 1")
    foreach(locale IN LISTS locales)
      set(test "${name}_${number}of${ARG_SHARDS}")
      set(second "")
      if(NOT locale STREQUAL "C.UTF-8")
        string(REGEX REPLACE "\\..*" "" short "${locale}")
        set(test "${test}_${short}")
        # Seeded properties take a sample of their seeds in this run
        # (tests/support/SeedStep.h).
        set(second ";TARVEX_TEST_SECOND_LOCALE=1")
      endif()
      set(home "${CMAKE_BINARY_DIR}/test-home/${test}")
      add_test(NAME ${test} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${exe}>)
      set_tests_properties(${test} PROPERTIES
        RESOURCE_LOCK "${exe}_${number}"
        TIMEOUT ${ARG_TIMEOUT}
        LABELS "${name};${locale}"
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard};TARVEX_DATA_DIR=${home}/data;TARVEX_CONFIG_DIR=${home}/config;LC_ALL=${locale};LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0${second}")
      if(ARG_LAUNCHER)
        # A launcher that cannot give the program what it needs (no display
        # server installed) ends with 77: the entry is reported as skipped.
        set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
      endif()
    endforeach()
  endforeach()
endfunction()
