# Fails when a file includes something its layer must not depend on.
#   - only Platforms/ may include GTK or GDK;
#   - core/ includes nothing from the other layers;
#   - drawing/ includes only core/ and strings/;
#   - model/ never includes editor/, ui/, api/ or Platforms/.
set(failures "")

function(check_folder folder pattern why)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" hits REGEX "${pattern}")
    if(hits)
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      set(failures "${failures}\n  ${rel}: ${why}: ${hits}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

foreach(folder core strings model mesh persistence drawing editor ui api)
  check_folder(${folder} "#include *[<\"](gtk|gdk)/" "window toolkit outside Platforms/")
endforeach()
check_folder(core "#include *\"(model|persistence|mesh|drawing|strings|editor|ui|api|Platforms)/" "core depends on a higher layer")
# The display lists, symbols, surface interfaces and the plan-to-screen mapping
# sit below the model: model items draw into them.
check_folder(drawing "#include *\"(model|persistence|mesh|editor|ui|api|Platforms)/" "drawing depends on a higher layer")
check_folder(model "#include *\"(editor|ui|api|Platforms)/" "model depends on editor, UI or platform")

if(failures)
  message(FATAL_ERROR "Layering violations:${failures}")
endif()
message(STATUS "layering ok")
