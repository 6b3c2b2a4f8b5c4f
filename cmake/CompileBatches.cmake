# Compiling a target's files in batches: each batch is one generated file
# that includes the files of the batch, compiled as one unit.
#
# Most of a file's compile time goes into the headers it shares with the
# others of its target (GoogleTest, nlohmann/json.hpp, the standard library,
# the model's headers), parsed, instantiated and compiled again in every file;
# the sanitizers make the generated code large. A batch compiles them once.
# The generated files include the files by their path below the repository
# root and hold no path of the checkout, so the compiler cache serves them to
# any checkout (CMake's own unity build writes absolute paths).
#
# Off (1) by default, so that a changed file rebuilds alone and every file
# builds on its own includes; scripts/test.sh turns it on. A file that cannot
# share a unit with others (file-local names that clash) is listed below or
# marked with the source property SKIP_UNITY_BUILD_INCLUSION and compiled
# alone, as is a file with compile options or definitions of its own.
set(TARVEX_TEST_BATCH 1 CACHE STRING "Test files compiled together as one unit (1: each on its own)")
set(TARVEX_LIBRARY_BATCH 1 CACHE STRING "Library files compiled together as one unit (1: each on its own)")

# Files whose file-local names (or aliases of the headers they include)
# clash with those of another file of their target, below the repository root.
set(TARVEX_BATCH_ALONE
    strings/Strings_en_gb.cpp
    mesh/MeshService.cpp mesh/RoomWallsFromFace.cpp
    drawing/symbols/SymbolsHobs.cpp
    model/json/PlanJsonWrite.cpp model/json/PlanLoad.cpp
    persistence/RoomItemsXml.cpp
    editor/items/Cupboards.cpp
    tests/core/IntegerGeometryTest.cpp tests/core/RealGeometryTest.cpp
    tests/mesh/ApplyMeshToRoomsTest.cpp tests/mesh/CopyTest.cpp
    tests/drawing/MetaDrawReplayTests.cpp tests/drawing/SymbolDrawTests.cpp
    tests/Platforms/Gtk/FittingDrawingsGtkTest.cpp tests/Platforms/Gtk/OpeningsGtkTest.cpp
    tests/Platforms/Gtk/ReplayGtkTest.cpp
    tests/Platforms/Gtk/EndToEnd/PlanFilesEndToEndTest.cpp
    tests/Platforms/Gtk/EndToEnd/CurvedWallsEndToEndTest.cpp)

# Compiles the C++ files of TARGET in batches of SIZE, once the calling
# folder's list has been read (so properties set after the target count).
function(tarvex_compile_in_batches target size)
  if(size LESS_EQUAL 1)
    return()
  endif()
  # A deferred call reads its arguments' variables when it runs: pass values.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_CURRENT_SOURCE_DIR}]]
                 CALL _tarvex_make_batches [[${target}]] [[${size}]])")
endfunction()

function(_tarvex_make_batches target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(kept)
  set(batched)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
      list(APPEND kept "${source}")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE path)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    get_source_file_property(alone "${path}" SKIP_UNITY_BUILD_INCLUSION)
    if(relative IN_LIST TARVEX_BATCH_ALONE)
      set(alone ON)
    endif()
    get_source_file_property(options "${path}" COMPILE_OPTIONS)
    get_source_file_property(definitions "${path}" COMPILE_DEFINITIONS)
    if(alone OR options OR definitions)
      list(APPEND kept "${source}")
    else()
      list(APPEND batched "${path}")
    endif()
  endforeach()
  list(SORT batched)
  list(LENGTH batched total)
  set(text)
  set(count 0)
  set(number 0)
  set(index 0)
  foreach(path IN LISTS batched)
    math(EXPR index "${index} + 1")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL size OR index EQUAL total)
      set(file "${CMAKE_BINARY_DIR}/batches/${target}_${number}.cpp")
      file(GENERATE OUTPUT "${file}" CONTENT "// Files compiled as one unit (cmake/CompileBatches.cmake).\n${text}")
      list(APPEND kept "${file}")
      math(EXPR number "${number} + 1")
      set(text)
      set(count 0)
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()
