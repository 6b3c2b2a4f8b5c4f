# Fails when a source file includes what its layer must not depend on
# (the table in the layering guide). Run as:
#   cmake -DROOT=<source tree> -P cmake/CheckLayering.cmake
#
# Every folder below is one layer; a file may include its own layer and the
# layers before it in this list, never one after it. A path belongs to the
# longest folder of the list it lies in, so editor/items/X.h is in
# editor/items and editor/X.h in editor. Folders that do not exist yet are
# checked from their first file. Tests of a folder (tests/<folder>/) follow
# the folder's rule; tools/ and fuzz/ sit above everything.
cmake_minimum_required(VERSION 3.25)

set(layers
  core strings drawing model mesh persistence render
  editor ui api
  # Editor features, in this order.
  editor/catalogue editor/items editor/menus editor/rooms editor/mesh editor/descriptions editor/epc
  # Cloud plans before the partner-app calls.
  api/cloud api/partner
  # Account dialogs, toolbars, life-cycle dialogs, export and styles, in
  # this order.
  ui/account ui/toolbars ui/dialogs ui/export ui/styles
  # Maintenance jobs (built only with their option): free of GTK, below the
  # program that starts them.
  Platforms/Gtk/Maintenance
  Platforms/Gtk)
set(scanned core strings drawing model mesh persistence render editor ui api Platforms tests tools fuzz)

# Cairo, Pango, GLib, GObject, GIO, GDK, GTK, libpng and libjpeg headers belong to
# the platform layer and the tests that drive its surface (the replay
# benchmark, the raw twin of the painting benchmarks and the start screen's
# raw twin among them: they draw with Cairo beside the surface). The image
# placeholder tool (tools/) draws with Cairo and Pango too: it is a build
# tool linked with the platform layer.
set(toolkit_header "^(cairo[^/]*\\.h|cairo/.*|pango[^/]*/.*|glib[^/]*\\.h|glib/.*|gobject/.*|gio/.*|gdk[^/]*/.*|gdk[^/]*\\.h|gtk[^/]*/.*|gtk[^/]*\\.h|png\\.h|pngconf\\.h|libpng[^/]*/.*|jpeglib\\.h|jerror\\.h)$")
set(toolkit_allowed "^(Platforms/Gtk/|tests/Platforms/Gtk/|tests/benchmarks/ReplayBenchmark\\.cpp$|tests/benchmarks/RawCairoTwin\\.cpp$|tests/benchmarks/StartScreenBenchmark\\.cpp$|tools/)")
# Except the maintenance jobs, which the headless editor's tests link.
set(toolkit_refused "^(tests/)?Platforms/Gtk/Maintenance/")
# The polygon clipping library is reached only through core's bridge (and
# the bridge's own test, which compares its paths).
set(clipper_header "(^|/)clipper\\.hpp$|^polyclipping/")
set(clipper_allowed "^(core/ClipperBridge\\.cpp|tests/core/ClipperBridgeTest\\.cpp)$")

# Forward declarations of classes that a higher layer defines tie the lower
# layer to it. These are the ones the lower headers must carry: the editor
# object and the widget a model object or the drawing surface hands over
# (file|class).
set(forward_exceptions
  "core/CQVRObject.h|CQVRBaseApp_Edit"
  "core/CQVRObject.h|CppUIElement2"
  "drawing/Drawing.h|CQVRBaseApp_Edit"
  "drawing/Drawing.h|CurrentCycle"
  # The model holds meshes and hands their edges and heat-loss runs on; it
  # names those mesh classes only.
  "model/ModelForward.h|Mesh"
  "model/CWall.h|MeshEdge"
  "model/FloorMeshService.h|MeshEdge"
  "model/HeatLossEdgeMap.h|MeshEdge"
  "model/FloorHeatLossQueries.h|MeshHeatLossInfo"
  # The editor keeps the open item menu in its slot and closes it; the item
  # menus define the menu.
  "editor/AppState.h|ItemMenu"
  "editor/CQVRBaseApp_Edit.h|ItemMenu")

if(NOT ROOT OR NOT IS_DIRECTORY "${ROOT}")
  message(FATAL_ERROR "CheckLayering: set ROOT to the source tree")
endif()
get_filename_component(ROOT "${ROOT}" REALPATH)

list(LENGTH layers layer_count)
math(EXPR top "${layer_count}")

# Sets <out> to the index of the layer that the path (relative to the root)
# lies in, "top" for tools/ and fuzz/, or -1 outside every layer.
function(layer_of path out)
  string(REGEX REPLACE "^tests/" "" path "${path}")
  set(best -1)
  set(best_length 0)
  set(index 0)
  foreach(layer IN LISTS layers)
    string(LENGTH "${layer}" length)
    if(path MATCHES "^${layer}/" AND length GREATER best_length)
      set(best ${index})
      set(best_length ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  if(best EQUAL -1 AND path MATCHES "^(tools|fuzz|Platforms)/")
    set(best ${top})
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(files "")
foreach(folder IN LISTS scanned)
  if(IS_DIRECTORY "${ROOT}/${folder}")
    file(GLOB_RECURSE found
         "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp"
         "${ROOT}/${folder}/*.c" "${ROOT}/${folder}/*.inc")
    list(APPEND files ${found})
  endif()
endforeach()

set(include_line "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
set(class_line "^[ \t]*(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*(final[ \t]*)?([:{].*)?$")
set(forward_line "^[ \t]*(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*;")

# First pass: which layer defines each class (the lowest, where two do).
foreach(f IN LISTS files)
  if(NOT f MATCHES "\\.(h|hpp)$")
    continue()
  endif()
  file(RELATIVE_PATH rel "${ROOT}" "${f}")
  layer_of("${rel}" layer)
  if(layer LESS 0 OR rel MATCHES "^tests/")
    continue()
  endif()
  file(STRINGS "${f}" lines REGEX "${class_line}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${class_line}" _ "${line}")
    set(name "${CMAKE_MATCH_2}")
    if(NOT DEFINED defined_in_${name} OR defined_in_${name} GREATER layer)
      set(defined_in_${name} ${layer})
    endif()
  endforeach()
endforeach()

set(failures "")
foreach(f IN LISTS files)
  file(RELATIVE_PATH rel "${ROOT}" "${f}")
  get_filename_component(dir "${f}" DIRECTORY)
  layer_of("${rel}" layer)
  file(STRINGS "${f}" lines REGEX "(${include_line})|(${forward_line})")
  foreach(line IN LISTS lines)
    if(line MATCHES "${forward_line}")
      set(name "${CMAKE_MATCH_2}")
      if(layer GREATER_EQUAL 0 AND DEFINED defined_in_${name} AND defined_in_${name} GREATER layer
         AND NOT "${rel}|${name}" IN_LIST forward_exceptions)
        list(GET layers ${defined_in_${name}} owner)
        string(APPEND failures "\n  ${rel}: declares ${name}, a class of ${owner}/")
      endif()
      continue()
    endif()
    string(REGEX MATCH "${include_line}" _ "${line}")
    set(opener "${CMAKE_MATCH_1}")
    set(included "${CMAKE_MATCH_2}")
    string(STRIP "${line}" shown)

    if(included MATCHES "${toolkit_header}" AND (NOT rel MATCHES "${toolkit_allowed}" OR rel MATCHES "${toolkit_refused}"))
      string(APPEND failures "\n  ${rel}: window toolkit, Cairo, Pango or libpng header outside Platforms/Gtk/: ${shown}")
      continue()
    endif()
    if(included MATCHES "${clipper_header}" AND NOT rel MATCHES "${clipper_allowed}")
      string(APPEND failures "\n  ${rel}: Clipper outside core/ClipperBridge.cpp: ${shown}")
      continue()
    endif()
    if(layer LESS 0)
      continue()
    endif()

    # A quoted include that names a file beside the including one is taken
    # from there (as the compiler does); anything else from the root.
    set(target "${included}")
    if(opener STREQUAL "\"" AND EXISTS "${dir}/${included}")
      get_filename_component(resolved "${dir}/${included}" ABSOLUTE)
      file(RELATIVE_PATH target "${ROOT}" "${resolved}")
    elseif(included MATCHES "^\\.\\./|/\\.\\./")
      get_filename_component(resolved "${dir}/${included}" ABSOLUTE)
      file(RELATIVE_PATH target "${ROOT}" "${resolved}")
    endif()
    layer_of("${target}" included_layer)
    if(included_layer GREATER layer)
      if(included_layer EQUAL top)
        set(owner "the top")
      else()
        list(GET layers ${included_layer} owner)
        set(owner "${owner}/")
      endif()
      string(APPEND failures "\n  ${rel}: includes ${owner}, a higher layer: ${shown}")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "Layering violations:${failures}")
endif()
message(STATUS "layering ok")
