#pragma once

// The arrangement of a description section's phrases: the rows of a group
// (one per template line), the lines within a row (an optional word stays on
// the line of the word it belongs to) and the placing of one row.
// CContentsGroup::m_Layout and CContentsSection::m_Layout build on these.

#include <cstdint>
#include <vector>

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class CContentsGroup;
class CContentsItemBase;

// Phrases that stay side by side, with their summed width and the tallest
// phrase's height once measured.
struct DescriptionLine {
    std::vector<CContentsItemBase*> phrases;
    int32_t width = 0;
    int32_t height = 0;
};

struct DescriptionRow {
    int32_t templateLine = 0;
    std::vector<DescriptionLine> lines;
};

// The group's phrases with a text, in list order, as rows by template line.
std::vector<DescriptionRow> BuildDescriptionRows(const CContentsGroup& group);

// Measures the row's phrases and places them at the top within the width:
// one line is centred; more lines are spread with a gap of at least 2 and at
// most width / 6 between them, the whole centred; the phrases of a line
// follow each other one pixel apart. Every phrase gets its line's height.
// Lines that do not fit side by side within the width go on below, 5/4 of
// the first line's height lower, each part of the row placed as a row of its
// own; a line wider than the width stands alone. Returns the top of the next
// row: the top of the row's last part plus 5/4 of its first line's height.
int32_t LayoutDescriptionRow(CQVRBaseApp_Edit& editor, DescriptionRow& row, int32_t top, int32_t width);

} // namespace Tarvex::editor
