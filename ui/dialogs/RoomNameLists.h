#pragma once

// The lists of built-in room names the room-name dialogs offer: which room
// types are listed and emphasised, the names sorted byte by byte, the letter
// headings of the large list, the spread over five columns (the large list
// with the fewest rows that fit, the small dialog's pages of ten rows) and
// the widths of the columns. Plain functions: each returns new containers.

#include <cstdint>
#include <string>
#include <vector>

class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
struct TextStyle;

namespace Tarvex::editor::ui {

// One entry of a list: a room type (0-92) and its name, or a letter heading
// (room type kHeadingRoomType, a one-byte text).
struct RoomNameEntry {
    int32_t roomType = 0;
    std::string name;
    bool operator==(const RoomNameEntry& other) const = default;
};

using RoomNameList = std::vector<RoomNameEntry>;
// Always five columns, some maybe empty; no columns at all when the entries
// did not fit.
using RoomNameColumns = std::vector<RoomNameList>;

inline constexpr int32_t kHeadingRoomType = 93;
inline constexpr int32_t kNameColumnCount = 5;
inline constexpr int32_t kPageRows = 10;

// An entry whose text is exactly one byte long is a heading, whatever its
// room type.
bool IsRoomNameHeading(const RoomNameEntry& entry);

// The 17 room types drawn emphasised, in their fixed order.
std::vector<int32_t> GetCommonRoomTypes();
// 0 to 92; the language makes no difference.
std::vector<int32_t> GetAllRoomTypes(int32_t language);
// One entry per type, named in German for language 1 and in English for any
// other value (a type the table lacks gets an empty name), sorted by name
// as unsigned bytes.
RoomNameList MakeSortedRoomNames(const std::vector<int32_t>& roomTypes, int32_t language);
// A heading of the first byte before the first entry and before each entry
// whose first byte differs from the one before.
RoomNameList InsertLetterHeadings(const RoomNameList& sorted);
// The large list's five columns with the fewest rows that fit.
RoomNameColumns SplitIntoNameColumns(const RoomNameList& entries);
// The entries in five columns of the row count; a heading never takes a
// column's last row. No columns when they do not fit, which includes the
// fifth column filling up with the last entry (it always keeps a free row)
// and, for a list that is not empty, a row count below 1.
RoomNameColumns FillNameColumns(const RoomNameList& entries, int32_t rows);
// One page of the small dialog: five columns of at most ten entries; no
// columns for more than 49 entries (the fifth column's tenth row holds the
// page link).
RoomNameColumns SplitPageIntoColumns(const RoomNameList& entries);
// Each column as wide as its widest text measured in the style, scaled so
// that the columns share the available width (rounded up). All 0 when no
// column has any width.
std::vector<int32_t> CalculateNameColumnWidths(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer,
                                               const TextStyle& style, const RoomNameColumns& columns,
                                               int32_t availableWidth);

} // namespace Tarvex::editor::ui
