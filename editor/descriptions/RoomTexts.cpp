// Room contents sentences, house-side texts and description blocks.

#include "editor/descriptions/RoomTexts.h"

#include <cctype>
#include <optional>

#include "core/TextHelpers.h"
#include "editor/descriptions/ItemDescriptionTable.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemPhrase.h"
#include "model/items/openings/CRoomItemDoor.h"

namespace Tarvex::editor {

namespace {

// Composes room sentences from item texts and area texts. Items of one kind are gathered into a
// counted list, ResolvePluralMarkers turns its markup into words, the parts are joined with ", "
// in the order of s_contentsOrder, and TidySentence cleans the result. Doors into the following
// room are held back from those parts and fetched again at the end, where they can yield "door
// to:" for the next block to continue. BuildRoomDescriptionBlock puts heading and text together,
// using typed contents or the house-side text, while BuildRoomContentsText gives the composed
// sentence.
std::string ReplaceEvery(std::string text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return text;
    std::string result;
    std::size_t pos = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
        result.append(text, pos, at - pos);
        result.append(to);
        pos = at + from.size();
    }
    result.append(text, pos);
    return result;
}

bool HasPart(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string UpperAscii(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Counts from ten up stay figures in the sentence: "*12*" becomes "12".
std::string UnmarkLargeCounts(std::string text)
{
    std::size_t pos = 0;
    while ((pos = text.find('*', pos)) != std::string::npos) {
        std::size_t end = pos + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // A distance above 2 means at least two digits: "*12*" has pos 0 and end 3 and is
        // unmarked, while "*2*" has end 2 and keeps its stars for ReplaceCountPlaceholders.
        if (end - pos > 2 && end < text.size() && text[end] == '*') {
            // The later star goes first so that pos stays valid. After both are gone, the
            // character that followed the closing star sits at end - 1.
            text.erase(end, 1);
            text.erase(pos, 1);
            pos = end - 1;
        } else {
            ++pos;
        }
    }
    return text;
}

// The description texts of items, read from the table for AddItemToPhrase.
class TableContext : public ItemContext {
public:
    // Keeps a reference, so the table must outlive the context; AppendAreaItemTexts holds it only
    // for one call.
    explicit TableContext(const ItemDescriptionTable& table) : m_table(table) { }
    CQVRData* m_GetData() const override { return nullptr; }
    std::optional<std::string> m_GetItemDescriptionText(const CRoomItem& item) const override
    {
        const IItemDescription* entry = m_table.m_Find(item);
        // No entry gives nullopt, which stays distinct from an entry whose text is empty.
        if (!entry)
            return std::nullopt;
        return entry->GetItemText(m_table, item);
    }

private:
    const ItemDescriptionTable& m_table;
};

const CNamedArea* FirstArea(const CRoom& room)
{
    return room.m_namedAreas.empty() ? nullptr : room.m_namedAreas.front().get();
}

std::string AreaName(const CNamedArea& area)
{
    const auto* title = dynamic_cast<const CRoomItemTitleRoom*>(area.m_titleItem.get());
    return title ? title->m_GetRoomName() : std::string();
}

// One of the 20 parts: the items of a contents kind, or the hyper texts of
// a section.
struct ContentsPart {
    // Decides how number is read: as an item type code when true, as a sub-type for
    // m_ListItemDescriptions when false. The same number can therefore occur once for each, as 0
    // does.
    bool items;
    int32_t number;
};

// The order here is the order of the words in the sentence, for areas and for the room summary
// alike.
constexpr ContentsPart s_contentsOrder[20] = {
    {true, 28}, {false, 6}, {false, 8}, {false, 0}, {false, 1},  {false, 9}, {false, 10},
    {true, 0},  {false, 5}, {false, 7}, {true, 1},  {true, 4},   {true, 2},  {true, 7},
    {false, 2}, {false, 3}, {false, 4}, {false, 15}, {true, 3},  {true, 6}};

// The 20 parts of one area, with doors into the next room left out.
std::vector<std::string> AreaParts(const ItemDescriptionTable& table, const CRoom& room, const CRoom* next,
                                   const CNamedArea& area)
{
    // Holds an entry for every part, empty ones included; JoinWithCommaPrefixes skips those.
    std::vector<std::string> parts;
    for (const ContentsPart& part : s_contentsOrder) {
        if (part.items)
            parts.push_back(BuildAreaItemKindText(table, room, part.number, true, next, &area));
        else
            parts.push_back(ResolvePluralMarkers(area.m_ListItemDescriptions(part.number)));
    }
    return parts;
}

} // namespace

std::string ResolvePluralMarkers(std::string text)
{
    if (text.empty())
        return text;
    // Dropping "*1*(" takes the opening bracket from single entries, so a remaining "(" marks a
    // plural. "*1*(window*p*), *2*(radiator*p*)" becomes "window*p*, *2*(radiator*p*" once the
    // closing brackets go too. The leading star keeps "*11*(" from matching.
    text = ReplaceEvery(std::move(text), "*1*(", "");
    text = ReplaceEvery(std::move(text), ")", "");
    while (text.size() > 1 && HasPart(text, "**"))
        text = ReplaceEvery(std::move(text), "**", "*");
    text += ' ';
    std::size_t at;
    while (text.size() >= 3 && (at = text.find("*p*")) != std::string::npos) {
        std::string before = text.substr(0, at);
        const std::string after = text.substr(at + 3);
        // A bracket before the marker means the entry is counted more than once and takes an "s".
        // Turning the bracket into a blank also stops it from making later single entries plural.
        // The example above ends as "window, *2* radiators".
        if (HasPart(before, "(")) {
            before = ReplaceEvery(std::move(before), "(", " ");
            text = before + "s" + after;
        } else {
            text = before + after;
        }
    }
    text = ReplaceEvery(std::move(text), "(", "");
    // Must follow the bracket removal, or the brackets of "(s)" would be lost. For the same reason
    // a resolved text must not be passed through this function again.
    text = ReplaceEvery(std::move(text), "~s~", "(s)");
    return Trim(UnmarkLargeCounts(std::move(text)));
}

std::string JoinWithCommaPrefixes(const std::vector<std::string>& texts)
{
    // The first text gets the prefix too, so "a", "" and "b" give ", a, b"; callers strip the
    // leading comma later.
    std::string joined;
    for (const std::string& text : texts)
        if (!text.empty())
            joined += ", " + text;
    return joined;
}

std::string TidySentence(std::string text, bool ending)
{
    text = Trim(text);
    if (text.size() >= 2) {
        // Loops because an empty start can leave several commas with blanks between them.
        while (!text.empty() && text.front() == ',')
            text = TrimLeft(std::string_view(text).substr(1));
        // The inner calls run first: counts from ten up lose their stars before the placeholders
        // become words, and the capital comes last so that it falls on the count word, as in "Two
        // radiators".
        text = CapitaliseFirstLetter(ReplaceCountPlaceholders(UnmarkLargeCounts(std::move(text))));
    }
    text = ReplaceEvery(std::move(text), "*p*", "");
    text = ReplaceEvery(std::move(text), "*w*", "");
    static const std::pair<const char*, const char*> tidy[] = {
        {").", ")"},   {" .", "."},     {":,", ":"},    {":.", "."}, {"\r\n.", "\r\n"},
        {"..", "."},   {".,", ". "},    {" ,", ","},    {"  ", " "}, {",,", ","},
        {", with", " with"}, {"with with", "with"}};
    // One replacement can expose another: "end  ." becomes "end ." in the first round and "end."
    // in the second. The loop ends because every rule shortens the text except ".,", which uses up
    // a comma, and no rule adds one.
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& [from, to] : tidy) {
            if (HasPart(text, from)) {
                text = ReplaceEvery(std::move(text), from, to);
                changed = true;
            }
        }
    }
    // A closing colon is kept so that "door to:" can lead into the next room's block.
    if (ending && !text.empty() && text.back() != '.' && text.back() != ':')
        text += '.';
    return text;
}

const CRoom* FindNextRoom(const CRoom& room, bool skipOutside)
{
    const CFloor* floor = room.m_GetFloor();
    if (!floor)
        return nullptr;
    const auto& rooms = floor->m_rooms;
    std::size_t index = 0;
    // Rooms are matched by id. If the room is not in the list, index reaches the size, the second
    // loop does not run and the result is null.
    while (index < rooms.size() && rooms[index]->m_id != room.m_id)
        ++index;
    for (std::size_t i = index + 1; i < rooms.size(); ++i)
        if (!skipOutside || rooms[i]->m_outside == 0)
            return rooms[i].get();
    return nullptr;
}

ItemListText AppendAreaItemTexts(const ItemDescriptionTable& table, const CRoom& room, std::string list, int32_t kind,
                                 bool leaveNext, const CRoom* next, const CNamedArea* area)
{
    const TableContext context(table);
    ItemListText result{std::move(list), false};
    for (const auto& item : room.m_items) {
        // Items flagged as pre-room are left out of the contents here.
        if (!item || item->m_isPreRoom != 0 || item->m_GetItemTypeCode() != kind)
            continue;
        // m_describeInArea is a position in m_namedAreas. The negative test must come before the
        // cast to size_t, and both tests before the lookup; an item with a position out of range
        // appears in no area.
        const int32_t index = item->m_describeInArea;
        if (index < 0 || static_cast<std::size_t>(index) >= room.m_namedAreas.size()
            || room.m_namedAreas[static_cast<std::size_t>(index)].get() != area)
            continue;
        // The list so far goes in and the extended one comes back, so it must be stored before the
        // next item is added.
        ItemPhraseResult added = AddItemToPhrase(context, *item, result.list, next, leaveNext);
        result.list = std::move(added.phrase);
        // For the door ending only a door into the next room counts: a door
        // elsewhere, left out there, does not make the sentence end "door to:".
        if (added.doorWithoutText && !leaveNext && next) {
            const auto* door = dynamic_cast<const CRoomItemDoor*>(item.get());
            added.doorWithoutText = door && door->m_GetLeadsToRoom().get() == next;
        }
        // Once set the flag stays set, so one such door is enough whatever items follow.
        result.door = result.door || added.doorWithoutText;
    }
    return result;
}

std::string BuildAreaItemKindText(const ItemDescriptionTable& table, const CRoom& room, int32_t kind, bool leaveNext,
                                  const CRoom* next, const CNamedArea* area)
{
    ItemListText list = AppendAreaItemTexts(table, room, std::string(), kind, leaveNext, next, area);
    // Used only when no door gave words of its own; a list with text is kept as it is.
    if (!leaveNext && next && list.door && list.list.empty())
        list.list = "door to:";
    return ResolvePluralMarkers(std::move(list.list));
}

std::string BuildRoomItemKindText(const ItemDescriptionTable& table, const CRoom& room, int32_t kind,
                                  const CRoom* next)
{
    // One list runs through all areas and is resolved once at the end, so the markup must stay in
    // place until then.
    ItemListText list;
    for (const auto& area : room.m_namedAreas) {
        ItemListText more = AppendAreaItemTexts(table, room, std::move(list.list), kind, false, next, area.get());
        list.list = std::move(more.list);
        list.door = list.door || more.door;
    }
    if (next && list.door && list.list.empty())
        list.list = "door to:";
    return ResolvePluralMarkers(std::move(list.list));
}

std::string BuildRoomHyperText(const CRoom& room, int32_t subType)
{
    std::string text;
    for (const auto& area : room.m_namedAreas)
        text += area->m_ListItemDescriptions(subType);
    return ResolvePluralMarkers(std::move(text));
}

std::string BuildAreaContentsList(const ItemDescriptionTable& table, const CRoom& room, const CRoom* next,
                                  const CNamedArea* area)
{
    if (!area)
        return {};
    return JoinWithCommaPrefixes(AreaParts(table, room, next, *area));
}

std::string BuildRoomContentsSummary(const ItemDescriptionTable& table, const CRoom& room)
{
    // Doors inside the summary keep their plain texts (see m_summaryDepth).
    struct Depth {
        const ItemDescriptionTable& table;
        // The count is raised for the whole function and lowered by the destructor, also when an
        // exception leaves it. A count instead of a flag lets summaries nest.
        explicit Depth(const ItemDescriptionTable& t) : table(t) { ++table.m_summaryDepth; }
        ~Depth() { --table.m_summaryDepth; }
    } depth(table);
    std::vector<std::string> parts;
    for (const ContentsPart& part : s_contentsOrder) {
        // With no next room passed, the summary cannot end in "door to:".
        if (part.items)
            parts.push_back(BuildRoomItemKindText(table, room, part.number, nullptr));
        else
            parts.push_back(BuildRoomHyperText(room, part.number));
    }
    return JoinWithCommaPrefixes(parts);
}

std::string BuildSingleAreaContentsText(const ItemDescriptionTable& table, const CRoom& room)
{
    const CNamedArea* area = FirstArea(room);
    if (!area || !room.m_GetFloor())
        return {};
    // Outside rooms are passed over here, whereas BuildMultiAreaContentsText accepts one as the
    // next room.
    const CRoom* next = FindNextRoom(room, true);
    std::string text = BuildAreaContentsList(table, room, next, area);
    if (next) {
        // The contents list left out doors into the next room, so they are fetched here with
        // leaveNext clear and placed last, as in "Fireplace, two radiators, door to:".
        const std::string doors = BuildAreaItemKindText(table, room, 6, false, next, area);
        if (!doors.empty())
            text += ", " + doors;
    }
    return TidySentence(std::move(text), true);
}

std::string BuildMultiAreaContentsText(const ItemDescriptionTable& table, const CRoom& room)
{
    if (room.m_namedAreas.empty() || !room.m_GetFloor())
        return {};
    const CRoom* next = FindNextRoom(room, false);
    const CQVRData* plan = room.m_GetData();
    const bool shortForm = plan && plan->m_sizeShortForm;
    std::string result;
    for (std::size_t i = 0; i < room.m_namedAreas.size(); ++i) {
        const CNamedArea& area = *room.m_namedAreas[i];
        std::string text = JoinWithCommaPrefixes(AreaParts(table, room, next, area));
        // Each area is stripped and capitalised by itself, because the closing TidySentence only
        // reaches the start of the whole text.
        while (!text.empty() && text.front() == ',')
            text = TrimLeft(std::string_view(text).substr(1));
        text = CapitaliseFirstLetter(ReplaceCountPlaceholders(UnmarkLargeCounts(std::move(text))));
        // The first area gets no name, since the room's block already has that name as its
        // heading.
        if (i > 0) {
            std::string name = AreaName(area);
            if (!name.empty() && name.front() != '(')
                name = UpperAscii(std::move(name));
            // An area without measured sizes gets no blank after its name.
            const std::string size = area.m_GetSizeText(shortForm);
            // 1 shows the size, -1 shows it unless the area has the default type, and other values
            // hide it.
            if (!size.empty()
                && (area.m_showSizeInParticulars == 1
                    || (area.m_showSizeInParticulars == -1 && area.m_areaType != CNamedArea::s_areaDefault)))
                name += " " + size;
            text = name + ": " + text;
        }
        // Stray punctuation from this join is left to TidySentence: an area without contents gives
        // "DINING AREA:. ", which becomes "DINING AREA. ".
        if (!result.empty())
            result = TrimRight(result) + ". ";
        result += text;
    }
    bool ending = true;
    if (next) {
        // Doors are gathered from all areas, not just the last, and close the whole text. Its
        // ending is then left as the door text has it, without an added full stop.
        const std::string doors = BuildRoomItemKindText(table, room, 6, next);
        if (!doors.empty()) {
            result += ", " + doors;
            ending = false;
        }
    }
    return TidySentence(std::move(result), ending);
}

std::string BuildRoomContentsText(const ItemDescriptionTable& table, const CRoom& room)
{
    // Comes before the typed contents, so a room without an area or a floor gives nothing even
    // when text was typed.
    if (!FirstArea(room) || !room.m_GetFloor())
        return {};
    // Typed contents are returned as they are, without tidying or a door ending.
    if (!room.m_userContents.empty())
        return room.m_userContents;
    if (room.m_namedAreas.size() < 2)
        return BuildSingleAreaContentsText(table, room);
    return BuildMultiAreaContentsText(table, room);
}

std::string GetRoomDescriptionText(const CRoom& room)
{
    if (!FirstArea(room) || !room.m_GetFloor())
        return {};
    if (!room.m_userContents.empty())
        return room.m_userContents;
    // Composes no item texts, which is why this path needs no table.
    return BuildHouseSideText(room);
}

std::string BuildHouseSideText(const CRoom& room)
{
    const CNamedArea* area = FirstArea(room);
    if (!area || !room.m_GetFloor())
        return {};
    std::vector<std::string> parts;
    // Reads the first area only, and the sub-types appear in the order listed.
    for (int32_t subType : {11, 12, 13, 14})
        parts.push_back(ResolvePluralMarkers(area->m_ListItemDescriptions(subType)));
    return TidySentence(JoinWithCommaPrefixes(parts), true);
}

std::string BuildRoomDescriptionBlock(const CRoom& room)
{
    const CNamedArea* area = FirstArea(room);
    if (!area || !room.m_GetFloor())
        return {};
    const std::string name = AreaName(*area);
    const bool side = room.m_IsSide();
    // House sides skip this test, as they get no heading line and need no name.
    if (!side && (name.empty() || name.front() == '('))
        return {};
    const std::string pre = room.m_GetPreRoomText();
    const std::string title = room.m_GetTitleText();
    const std::string text = GetRoomDescriptionText(room);
    std::string block;
    // Finishes the lead-in with "to:" and a blank line, so the heading below reads as its
    // continuation.
    if (!pre.empty())
        block += pre + " to:\r\n\r\n";
    if (!side) {
        std::string shown = UpperAscii(name);
        // Only rooms that are not outside get the bold marks; outside names stay plain capitals.
        if (room.m_outside == 0)
            shown = "<+b>" + shown + "<-b>";
        block += shown + " " + title + "\r\n";
    }
    // Without a text the block ends after its heading, and for a house side it may be empty.
    if (!text.empty())
        block += text + "\r\n";
    return block;
}

} // namespace Tarvex::editor
