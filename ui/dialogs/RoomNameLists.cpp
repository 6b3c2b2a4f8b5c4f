/*
 * Turns room types into sorted name lists and spreads them over five columns. MakeSortedRoomNames
 * supplies the entries, InsertLetterHeadings puts headings between them, and SplitIntoNameColumns
 * calls FillNameColumns with growing row counts until one fits; SplitPageIntoColumns splits with a
 * fixed row count instead. A result without columns means the entries did not fit, which differs
 * from five empty columns. No state is kept between calls.
 */
#include "ui/dialogs/RoomNameLists.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/TextStyle.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "strings/RoomTypeVocabulary.h"

namespace Tarvex::editor::ui {

namespace room_name_lists {

bool ByteLess(const std::string& a, const std::string& b)
{
    // Where plain char is signed, a byte such as 0xC4 would compare as -60 and sort before "A";
    // the casts put it after the ASCII letters.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

} // namespace room_name_lists

bool IsRoomNameHeading(const RoomNameEntry& entry) { return entry.name.size() == 1; }

std::vector<int32_t> GetCommonRoomTypes() { return {2, 3, 14, 17, 20, 27, 36, 39, 45, 49, 50, 53, 56, 67, 78, 83, 86}; }

std::vector<int32_t> GetAllRoomTypes(int32_t /*language*/)
{
    std::vector<int32_t> types;
    for (int32_t type = 0; type < kHeadingRoomType; ++type)
        types.push_back(type);
    return types;
}

RoomNameList MakeSortedRoomNames(const std::vector<int32_t>& roomTypes, int32_t language)
{
    const std::map<int32_t, std::string> names = language == 1 ? GetRoomTypeNamesGerman() : GetRoomTypeNamesEnglish();
    RoomNameList entries;
    entries.reserve(roomTypes.size());
    for (const int32_t type : roomTypes) {
        const auto found = names.find(type);
        entries.push_back({type, found == names.end() ? std::string() : found->second});
    }
    std::sort(entries.begin(), entries.end(),
              [](const RoomNameEntry& a, const RoomNameEntry& b) { return room_name_lists::ByteLess(a.name, b.name); });
    return entries;
}

RoomNameList InsertLetterHeadings(const RoomNameList& sorted)
{
    RoomNameList out;
    std::string current = "*";
    for (const RoomNameEntry& entry : sorted) {
        const std::string initial = entry.name.substr(0, 1);
        // Only neighbours are compared, so unsorted input repeats headings: Bar, Attic, Bath would
        // give B, A, B.
        if (initial != current) {
            out.push_back({kHeadingRoomType, initial});
            current = initial;
        }
        out.push_back(entry);
    }
    return out;
}

RoomNameColumns FillNameColumns(const RoomNameList& entries, int32_t rows)
{
    if (rows < 1)
        return entries.empty() ? RoomNameColumns(kNameColumnCount) : RoomNameColumns();
    RoomNameColumns columns(kNameColumnCount);
    size_t column = 0;
    for (size_t i = 0; i < entries.size();) {
        const RoomNameEntry& entry = entries[i];
        // With 10 rows, a heading that meets a column of 9 entries moves to the next column, so it
        // stays with its first name. The entry is not used up here: i stays put and the next pass
        // places it.
        if (IsRoomNameHeading(entry) && static_cast<int32_t>(columns[column].size()) == rows - 1) {
            if (++column >= columns.size())
                return {};
            continue;
        }
        columns[column].push_back(entry);
        ++i;
        if (static_cast<int32_t>(columns[column].size()) == rows && ++column >= columns.size())
            return {};
    }
    return columns;
}

RoomNameColumns SplitIntoNameColumns(const RoomNameList& entries)
{
    // Fewer rows than this cannot hold the entries. 50 names without headings start at 10 rows,
    // which is refused because the fifth column fills up, and end at 11. The search ends because a
    // row count above the number of entries puts them all in the first column.
    int32_t rows = static_cast<int32_t>(std::floor(static_cast<float>(entries.size()) / 5.0f));
    for (;;) {
        RoomNameColumns columns = FillNameColumns(entries, rows);
        if (!columns.empty())
            return columns;
        ++rows;
    }
}

RoomNameColumns SplitPageIntoColumns(const RoomNameList& entries)
{
    RoomNameColumns columns(kNameColumnCount);
    size_t column = 0;
    for (const RoomNameEntry& entry : entries) {
        columns[column].push_back(entry);
        if (static_cast<int32_t>(columns[column].size()) == kPageRows && ++column >= columns.size())
            return {};
    }
    return columns;
}

std::vector<int32_t> CalculateNameColumnWidths(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer,
                                               const TextStyle& style, const RoomNameColumns& columns,
                                               int32_t availableWidth)
{
    const std::string font = editor.m_GetFontName(style.m_fontId);
    const float size = static_cast<float>(style.m_size);
    std::vector<int32_t> widths;
    int32_t total = 0;
    for (const RoomNameList& column : columns) {
        int32_t widest = 0;
        if (measurer)
            for (const RoomNameEntry& entry : column)
                widest = std::max(widest,
                                  measurer
                                      ->m_MeasureText(entry.name, font, size, style.m_weight == 1, style.m_italic != 0,
                                                      style.m_underline != 0)
                                      .width);
        widths.push_back(widest);
        total += widest;
    }
    // Reached without a measurer too; it keeps the ratio from dividing by zero.
    if (total == 0)
        return std::vector<int32_t>(widths.size(), 0);
    const float ratio = static_cast<float>(availableWidth) / static_cast<float>(total);
    // Rounding up can push the sum past the available width: three columns of 10 in a width of 100
    // become 34 each, 102 together.
    for (int32_t& width : widths)
        width = static_cast<int32_t>(std::ceil(static_cast<float>(width) * ratio));
    return widths;
}

} // namespace Tarvex::editor::ui
