/*
 * Builds the text of a room title, decides whether it is shown and keeps its anchor near the room.
 * m_BuildTitleLines joins the parts: the name lines, then either the EPC texts or the size lines,
 * depending on the kind of plan. The result goes to the caller and into one of two caches, one for
 * each kind. The room and the named area are looked up through m_namedArea when it is set and
 * through the weak m_room link otherwise, so most methods must cope with finding neither.
 */
#include "model/items/CRoomItemTitleRoom.h"

#include <algorithm>
#include <cstdlib>

#include "core/CXArchive.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "drawing/CQVRMapping.h"
#include "model/CRoom.h"
#include "model/ExtensionInfo.h"
#include "model/Measures.h"
#include "model/items/RoomTitleText.h"
#include "strings/Strings.h"

namespace {

// Changes only a to z, so the bytes of accented UTF-8 letters pass through unharmed.
std::string ToUpperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// std::clamp requires low not to exceed high; the caller has to ensure that.
int32_t Clamp(int32_t value, int64_t low, int64_t high)
{
    return CMPoint::m_ClampCoordinate(std::clamp<int64_t>(value, low, high));
}

} // namespace

RoomTitleSettings MakeRoomTitleSettings(const CQVRData& plan, const Tarvex::editor::Strings* strings)
{
    RoomTitleSettings settings;
    // Only the pointer is kept, so the strings must outlive the settings. It may be null;
    // m_BuildNameLines then uses a built-in word.
    settings.strings = strings;
    settings.units.showsMetres = plan.m_settings.floorPlanShowsMetres;
    settings.units.showsFeet = plan.m_settings.floorPlanShowsFeet;
    settings.units.largestSizeFirst = plan.m_largestSizeFirst;
    settings.units.shortForm = plan.m_sizeShortForm;
    settings.units.unitSetting = plan.m_GetUnitSetting();
    return settings;
}

CRoomItemTitleRoom::CRoomItemTitleRoom(CNamedArea* namedArea, const std::shared_ptr<CRoom>& room, CQVRData* document)
    : CRoomItemTitle(room, document, 0),
      m_namedArea(namedArea),
      m_marketingLines(std::make_unique<RoomTitleLines>()),
      m_epcLines(std::make_unique<RoomTitleLines>())
{
}

// When the title belongs to a named area, that area's room is the answer and m_room is ignored,
// even if the area's room is gone.
std::shared_ptr<CRoom> CRoomItemTitleRoom::m_GetRoom() const
{
    if (!m_namedArea)
        return m_room.lock();
    return m_namedArea->m_room.lock();
}

// A title made without its area finds it by searching the room for the area that holds this very
// object. The result is null when the room is gone or no area holds the title.
CNamedArea* CRoomItemTitleRoom::m_GetNamedArea() const
{
    if (m_namedArea)
        return m_namedArea;
    auto room = m_room.lock();
    if (!room)
        return nullptr;
    for (const auto& area : room->m_namedAreas) {
        if (area && area->m_titleItem.get() == this)
            return area.get();
    }
    return nullptr;
}

CMRect CRoomItemTitleRoom::m_GetDeviceRect(const CQVRMapping& mapping) const
{
    // A title whose bounds are still empty is given a rectangle without size at its anchor, so it
    // has a place on the screen all the same.
    if (m_bounds.m_IsEmpty())
        return mapping.m_PlanToScreenRect(CMRect(m_absAnchor.m_x, m_absAnchor.m_y, m_absAnchor.m_x, m_absAnchor.m_y));
    return mapping.m_PlanToScreenRect(m_bounds);
}

bool CRoomItemTitleRoom::m_ReadFromArchive(CXArchive& archive, CQVRData* plan, const std::shared_ptr<CRoom>& room,
                                           int32_t fileVersion)
{
    bool result = CRoomItemTitle::m_ReadFromArchive(archive, plan, room, fileVersion);
    // The value is dropped but must still be read, or whatever follows in the archive would start
    // four bytes early.
    if (fileVersion >= 3009)
        archive.m_ReadInt(); // a value later versions no longer use
    return result;
}

std::string CRoomItemTitleRoom::m_GetRoomName() const
{
    // A cupboard is called that whatever its description says.
    auto room = m_GetRoom();
    if (room && room->m_isCupboard)
        return "(Cupboard)";
    std::string name = RemoveFirstCrLf(m_description);
    if (name.empty())
        return "(No_Title)";
    return name;
}

std::vector<std::string> CRoomItemTitleRoom::m_BuildNameLines(const RoomTitleSettings& settings, bool epcPlan) const
{
    std::string name = m_GetRoomName();
    // Both placeholders are replaced: the first can be stored as the description, the second is
    // what m_GetRoomName returns for an empty one.
    if (name == "(New_Room)" || name == "(No_Title)")
        name = settings.strings ? settings.strings->m_Unnamed2() : std::string("Unnamed");

    if (epcPlan) {
        std::string prefix;
        if (auto room = m_GetRoom()) {
            // A first named area with room type 0 takes precedence over the room's own extension.
            // A room with neither gets no prefix.
            if (!room->m_namedAreas.empty() && room->m_namedAreas.front()->m_roomType == 0)
                prefix = ExtensionCode(4);
            else if (room->m_extension != 0)
                prefix = ExtensionCode(room->m_extension);
        }
        if (!prefix.empty())
            name = ToUpperAscii(prefix) + ": " + name;
    }
    return SplitTitleNameLines(name);
}

void CRoomItemTitleRoom::m_AddEpcTexts(const CRoom& room, std::vector<std::string>& lines) const
{
    if (room.m_isRoomInRoof)
        lines.push_back("room in roof");
    // An external room can still have been marked as a room in roof above, but is never listed as
    // habitable or heated.
    if (room.m_isExternal)
        return;
    bool habitable = room.m_habitable == 1;
    // A value of -1 leaves the question open, and the type of the first named area decides;
    // without an area the room counts as not habitable. m_heated works the same way below, with
    // the room's heat sources deciding.
    if (room.m_habitable == -1 && !room.m_namedAreas.empty()) {
        int32_t areaType = room.m_namedAreas.front()->m_areaType;
        habitable = areaType == 1 || areaType == 6 || areaType == 8;
    }
    if (!habitable)
        return;
    lines.push_back("habitable");
    bool heated = room.m_heated == 1;
    if (room.m_heated == -1) {
        heated = std::any_of(room.m_items.begin(), room.m_items.end(),
                             [](const std::shared_ptr<CRoomItem>& item) { return item && item->m_IsHeatSource(); });
    }
    if (heated)
        lines.push_back("heated");
}

void CRoomItemTitleRoom::m_AddSizeLines(const CRoom& room, const RoomTitleSettings& settings,
                                        std::vector<std::string>& lines) const
{
    // Only the room's main named area shows the room's sizes.
    CNamedArea* area = m_GetNamedArea();
    if (!area || room.m_namedAreas.empty() || room.m_namedAreas.front().get() != area)
        return;
    const Tarvex::Measures* measures = area->m_mainMeasures.get();
    if (!measures)
        return;
    // A missing measure counts as size 0, so one of the two can be formatted without the other.
    int32_t width = measures->m_lines.m_width ? measures->m_lines.m_width->m_size : 0;
    int32_t length = measures->m_lines.m_length ? measures->m_lines.m_length->m_size : 0;
    std::string widthText = measures->m_GetWidthText();
    std::string lengthText = measures->m_GetLengthText();
    std::vector<std::string> sizeLines;
    // One typed or "max" text is enough to choose the variant with texts; the other text may then
    // be empty.
    if (!widthText.empty() || !lengthText.empty())
        sizeLines = FormatRoomSizeLinesWithTexts(length, width, lengthText, widthText, settings.units);
    else
        sizeLines = FormatRoomSizeLines(length, width, settings.units);
    lines.insert(lines.end(), sizeLines.begin(), sizeLines.end());
}

// Returns the name lines joined by spaces, the same string it leaves in nameText: "Living" and
// "Room" become "Living Room". Detail lines are never part of it. Both vectors are replaced, not
// appended to.
std::string CRoomItemTitleRoom::m_BuildTitleLines(std::string& nameText, const RoomTitleSettings& settings,
                                                  std::vector<std::string>& nameLines,
                                                  std::vector<std::string>& detailLines, bool epcPlan)
{
    nameLines = m_BuildNameLines(settings, epcPlan);
    detailLines.clear();
    if (auto room = m_GetRoom()) {
        if (epcPlan)
            m_AddEpcTexts(*room, detailLines);
        else
            m_AddSizeLines(*room, settings, detailLines);
    }
    // A single blank line keeps the title from having no lines at all.
    if (nameLines.empty() && detailLines.empty())
        nameLines.push_back(" ");

    // Each kind of plan has its own cache, so building the title for one does not overwrite the
    // lines of the other.
    RoomTitleLines& cache = epcPlan ? *m_epcLines : *m_marketingLines;
    cache.nameLines = nameLines;
    cache.detailLines = detailLines;

    nameText.clear();
    for (std::size_t i = 0; i < nameLines.size(); ++i) {
        if (i)
            nameText += ' ';
        nameText += nameLines[i];
    }
    return nameText;
}

bool CRoomItemTitleRoom::m_IsTitleShown() const
{
    CNamedArea* area = m_GetNamedArea();
    if (!area || !area->m_showTitleOnFloorPlan || !area->m_HasUserTitle())
        return false;
    auto room = m_GetRoom();
    return !(room && room->m_isCupboard);
}

// An unmoved title is anchored at the middle of titleRect, a quarter of its height down: top 1000
// and bottom 1400 give 1100. A title the user moved stays put while it is within 500 of the room's
// bounds, and is otherwise brought to the nearest edge of that area. With a room from 0 to 3000,
// an anchor at 4200 comes back to 3500.
void CRoomItemTitleRoom::m_PlaceAnchor(CRoom& room, const CMRect& titleRect)
{
    if (!m_movedByUser) {
        m_absAnchor.m_x = CMPoint::m_ClampCoordinate((int64_t(titleRect.m_left) + titleRect.m_right) / 2);
        m_absAnchor.m_y = CMPoint::m_ClampCoordinate(int64_t(titleRect.m_top)
                                                     + std::llabs(int64_t(titleRect.m_bottom) - titleRect.m_top) / 4);
        return;
    }
    if (room.m_bounds.m_IsEmpty())
        room.m_CalcBounds();
    // Normalising puts left before right and top before bottom, as the range test and Clamp below
    // need.
    CMRect box = room.m_bounds.m_Normalised();
    int64_t left = int64_t(box.m_left) - 500;
    int64_t top = int64_t(box.m_top) - 500;
    int64_t right = int64_t(box.m_right) + 500;
    int64_t bottom = int64_t(box.m_bottom) + 500;
    if (m_absAnchor.m_x >= left && m_absAnchor.m_x <= right && m_absAnchor.m_y >= top && m_absAnchor.m_y <= bottom)
        return;
    m_absAnchor.m_x = Clamp(m_absAnchor.m_x, left, right);
    m_absAnchor.m_y = Clamp(m_absAnchor.m_y, top, bottom);
}

void SetRoomTitleFromType(CRoomItemTitleRoom& title, const std::string& key, Tarvex::ItemFactory*)
{
    RoomTypeChoice choice = ParseRoomTypeKey(key);
    auto room = title.m_GetRoom();
    // This comes before the test for a side, so a side takes over the habitable choice although
    // its area type is not changed. A key that says nothing about it leaves m_habitable as it was.
    if (room && choice.habitable)
        room->m_habitable = *choice.habitable;
    if (room && room->m_IsSide())
        return;
    // The named area rebuilds its hyper items for the new type.
    if (CNamedArea* area = title.m_GetNamedArea())
        area->m_SetAreaType(choice.areaType);
}
