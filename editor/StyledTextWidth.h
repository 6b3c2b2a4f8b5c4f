#pragma once

// The width of a text as the editor's text measurer lays it out in a text
// style: what dialogs, panels and links size their columns by.

#include <cstdint>
#include <string>

class CQVRBaseApp_Edit;
struct TextStyle;

// Pixels the text takes in the style's font, size, weight, slant and
// underline; 0 when the editor has no text measurer (a run without a
// display).
int32_t MeasureStyledTextWidth(CQVRBaseApp_Edit& app, const std::string& text, const TextStyle& style);
