# Writes the phrase book's template texts as constants of a C++ source. Run
# as: cmake -DTEMPLATE_DIR=<folder of KEY.txt files> -DOUTPUT=<file.cpp> -P
# EmbedTemplates.cmake. Each text is taken byte for byte (tabs, LF line ends),
# less one final line break that an editor may have added.

file(GLOB files "${TEMPLATE_DIR}/*.txt")
list(SORT files)
set(delimiter "tarvexbook")
set(entries "")
foreach(file IN LISTS files)
  get_filename_component(key "${file}" NAME_WE)
  file(READ "${file}" text)
  string(REGEX REPLACE "\r?\n$" "" text "${text}")
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the raw-string delimiter )${delimiter}\"")
  endif()
  string(APPEND entries "    { \"${key}\", R\"${delimiter}(${text})${delimiter}\" },\n")
endforeach()

set(source "// Made by EmbedTemplates.cmake from the phrase book's templates; do not edit.

#include \"editor/descriptions/PhraseBookTemplates.h\"

namespace Tarvex::editor {

namespace {

const PhraseBookTemplate kTemplates[] = {
${entries}};

} // namespace

std::span<const PhraseBookTemplate> PhraseBookTemplates()
{
    return kTemplates;
}

} // namespace Tarvex::editor
")
file(WRITE "${OUTPUT}" "${source}")
