/*
 * Keeps a door in a wall: how it is drawn, what it tells the energy assessment and which room it
 * leads to. Both drawings run through m_DrawPass, and the drawer object given to the constructor
 * makes the symbol itself. The glazing code in m_glazed is shared by the label, the EPC text and
 * the totals, and m_ReadJson can also fill it from an older key. The destination is held weakly
 * and fetched through m_GetLeadsToRoom, so its users allow for a room that is gone.
 * m_SetPositionAndWidth and m_CentreOnWall clear the cached drawing after changing the door.
 */
#include "model/items/openings/CRoomItemDoor.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/ItemDrawTransform.h"
#include "core/NumberFormat.h"
#include "drawing/CMetaDraw.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/EpcTotals.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/ItemTypes.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/openings/OpeningTexts.h"
#include "model/items/WallItemConstruction.h"

namespace {

using Tarvex::DocumentOfWall;
using Tarvex::RoomOfWall;

// A room that takes part in the EPC totals: its main named area has a room
// type and it is not an extension excluded from them.
bool TakesPartInEpc(const CRoom& room)
{
    // The list may be empty or its first entry null; either way the room does not count.
    const CNamedArea* area = room.m_namedAreas.empty() ? nullptr : room.m_namedAreas.front().get();
    return area && area->m_roomType != 0 && room.m_extension != 4;
}

// The name the title of the room's first named area shows; empty without one.
std::string RoomName(const CRoom& room)
{
    if (room.m_namedAreas.empty() || !room.m_namedAreas.front())
        return {};
    // A missing title, or one of another class, fails the cast and gives the empty name.
    const auto* title = dynamic_cast<const CRoomItemTitleRoom*>(room.m_namedAreas.front()->m_titleItem.get());
    return title ? title->m_GetRoomName() : std::string();
}

} // namespace

// Takes ownership of the two drawing objects; without a drawer, m_DrawDoorSymbol adds nothing. A
// new door starts with draught proofing 1, the code the EPC totals count as ignored, and with its
// depth equal to its width.
CRoomItemDoor::CRoomItemDoor(const std::shared_ptr<CWall>& wall, int32_t kind, bool hasDoorFrame, bool hasDoorStep,
                             int32_t defaultOpenings, std::unique_ptr<Tarvex::MetaDrawDoor> drawer,
                             std::unique_ptr<Tarvex::MetaDrawGlazingDoor> glazing)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), kind),
      m_hasDoorFrame(hasDoorFrame),
      m_hasDoorStep(hasDoorStep),
      m_defaultOpenings(defaultOpenings),
      m_drawer(std::move(drawer)),
      m_glazing(std::move(glazing))
{
    m_wall = wall;
    m_draftProofing = 1;
    m_size = s_defaultWidth;
    m_depth = s_defaultWidth;
}

// Defined here because unique_ptr needs the complete type of what it deletes.
CRoomItemDoor::~CRoomItemDoor() = default;

int32_t CRoomItemDoor::m_GetDoorMenuKind() const { return 1; }

// Null when no destination was set or the room has since been destroyed.
std::shared_ptr<CRoom> CRoomItemDoor::m_GetLeadsToRoom() const { return m_leadsToRoom.lock(); }

void CRoomItemDoor::m_DrawDoorSymbol(CMetaDraw& list, const ItemDrawTransform& transform,
                                     const Tarvex::DoorDrawArguments& arguments)
{
    if (m_drawer)
        m_drawer->Draw(*this, list, transform, arguments);
}

// With false, m_CentreOnWall puts m_onSide at the wall's middle without a shift.
bool CRoomItemDoor::m_IsPositionAtFirstLeaf() const { return false; }

std::string CRoomItemDoor::DoorGlazingText(int32_t glazed)
{
    switch (glazed) {
    case 2:
        return "Half";
    case 3:
        return "Part";
    case 4:
        return "Single";
    case 5:
        return "Double";
    case 6:
        return "Triple";
    case 7:
        return "Secondary";
    // Codes 0 and 1 and unknown ones give no text; the totals likewise count only 2 to 7.
    default:
        return {};
    }
}

std::string CRoomItemDoor::m_GetGlazingText(int32_t) const { return DoorGlazingText(m_glazed); }

std::pair<std::string, nlohmann::json> CRoomItemDoor::m_GetEpcJson() const
{
    nlohmann::json object = nlohmann::json::object();
    object["draftProofing"] = Tarvex::DraughtProofingText(m_draftProofing);
    object["glazingType"] = m_GetGlazingText(static_cast<int32_t>(VersionStringToNumber(Tarvex::s_epcFormatVersion)));
    object["glazingDepth"] = Tarvex::DecimalText(m_glazedSecond);
    object["insulation"] = m_IsInsulated() ? "Insulated" : "";
    object["openings"] = m_GetOpeningsForEpc();
    return {"door", object};
}

int32_t CRoomItemDoor::m_GetItemTypeCode() const { return Tarvex::ToInt(Tarvex::ItemTypeCode::Door); }

// Only class 1 reports its proofing this way. For classes 0 and 2 it is counted in
// m_AddOpeningToEpcTotals instead.
int32_t CRoomItemDoor::m_GetDraftProofing() const { return m_GetEpcOpeningClass() == 1 ? m_draftProofing : 0; }

int32_t CRoomItemDoor::m_GetOpeningsForEpc() const
{
    // -1 marks a figure that was not given, so a stored 0 is a real answer and does not fall back
    // to the constructor's default.
    return m_openingsForEPCActual == -1 ? m_defaultOpenings : m_openingsForEPCActual;
}

int32_t CRoomItemDoor::m_GetWallSectionInfo() const
{
    auto wall = m_GetWall();
    // The neighbour is looked up at the door's own place along the wall; with no room there, the
    // door counts no openings.
    auto across = wall ? wall->m_GetRoomAcross(m_onSide) : nullptr;
    return across && TakesPartInEpc(*across) ? m_GetOpeningsForEpc() : 0;
}

int32_t CRoomItemDoor::m_GetOpeningsIntoCountedRoom() const { return m_GetWallSectionInfo(); }

int64_t CRoomItemDoor::m_GetOpeningArea() const
{
    // The product is made in 64 bits, as it can pass the 32-bit range: 50000 by 50000 is
    // 2500000000.
    const int64_t height = m_actualHeight != 0 ? m_actualHeight : m_GetDefaultHeight();
    return height * m_GetOpeningSize(m_size);
}

void CRoomItemDoor::m_AddOpeningToEpcTotals(const Tarvex::FloorHeatLossQueries& heatLoss, EpcTotals& totals) const
{
    // The range check keeps other codes from being used as an index into the table.
    if (m_glazed >= 2 && m_glazed <= 7)
        AddEpcCount(totals.m_doorsByGlazing[m_glazed], 1);
    const int32_t openingClass = m_GetEpcOpeningClass();
    // A proofing code outside 1 to 3 adds to none of the three counts.
    if (openingClass == 0 || openingClass == 2) {
        if (m_draftProofing == 1)
            AddEpcCount(totals.m_doorsDraftProofingIgnored, 1);
        else if (m_draftProofing == 2)
            AddEpcCount(totals.m_doorsNotDraftProofed, 1);
        else if (m_draftProofing == 3)
            AddEpcCount(totals.m_doorsDraftProofed, 1);
    }
    if (m_IsInsulated())
        AddEpcCount(totals.m_insulatedDoors, 1);
    CRoomItem::m_AddOpeningToEpcTotals(heatLoss, totals);
}

bool CRoomItemDoor::m_IsShownOnEpcPlan() const
{
    // Wall kind 0 is what m_DrawPass hands on as an extra wall; doors there, and doors without a
    // wall, stay off the plan.
    auto wall = m_GetWall();
    return wall && wall->m_GetWallKind() != 0;
}

int32_t CRoomItemDoor::m_GetCountFlag(bool) const { return m_isOuter == 0 ? 1 : 0; }

void CRoomItemDoor::m_GetLeadsToText(std::string& text, const CRoom* room, bool flag) const
{
    // The text is edited in place, and an empty result means there is nothing to say. With no room
    // given, "door" leading to Kitchen becomes "door to Kitchen"; with that room and flag clear it
    // becomes "door to:"; with that room and flag set it is emptied.
    auto leadsTo = m_GetLeadsToRoom();
    if (room) {
        // Keep only the doors that lead to the room (flag clear) or away
        // from it (flag set).
        const bool leadsToRoom = leadsTo.get() == room;
        if (leadsToRoom == flag)
            text.clear();
    }
    if (room || leadsTo) {
        // This one text survives only when no room is asked for and the door leads nowhere.
        if (text == "door*p*")
            text.clear();
    }
    // A door that leads nowhere passes the filter when flag is set, and its text then stays
    // without an ending.
    if (text.empty() || !leadsTo)
        return;
    // A text that already names a destination is not given a second one.
    if (text.find(" to ") != std::string::npos)
        return;
    // With a room given and flag clear, the doors still here lead to that room, so its name is
    // left out.
    if (!room || flag)
        text += " to " + RoomName(*leadsTo);
    else
        text += " to:";
}

void CRoomItemDoor::m_SetDefaultSize()
{
    // A size of 0 stands for not set; the depth is then replaced too, whatever it held.
    if (m_size == 0) {
        m_size = s_defaultWidth;
        m_depth = s_defaultWidth;
    }
}

int32_t CRoomItemDoor::m_GetWidth() const
{
    // A negative size counts by its amount; 64 bits leave room to negate even the lowest 32-bit
    // value.
    const int64_t width = std::llabs(int64_t(m_size));
    auto wall = m_GetWall();
    // An outsize value falls back to the default: on a wall of 2000, 4000 is kept but 4001 is not,
    // and nothing above 10000 passes.
    if (width > 10000 || (wall && width > 2 * int64_t(wall->m_GetRealSize())))
        return s_defaultWidth;
    return static_cast<int32_t>(width);
}

void CRoomItemDoor::m_DrawPass(Tarvex::ItemContext* app, CMetaDraw& drawing, bool second)
{
    // Drawing needs the door held by a shared pointer.
    auto self = m_GetShared();
    CQVRData* plan = app ? app->m_GetData() : nullptr;
    auto room = m_GetRoom();
    // The room's plan stands in when the context gives none; with neither, the arguments taken
    // from the plan keep their defaults.
    if (!plan && room)
        plan = room->m_GetData();
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    const int32_t width = m_GetWidth();
    // The checked width is written back, so drawing changes the item itself: a size of -900
    // becomes 900.
    m_size = width;

    auto wall = m_GetWall();
    Tarvex::DoorDrawArguments arguments;
    arguments.width = width;
    arguments.thickness = m_GetWallThickness(app);
    arguments.isExtraWall = wall && wall->m_GetWallKind() == 0;
    arguments.exterior = wall && wall->m_IsExteriorAt(m_onSide);
    if (plan && room) {
        auto mainFloor = plan->m_GetMainFloor();
        arguments.mainFloor = mainFloor && mainFloor.get() == room->m_GetFloor();
    }
    arguments.simplified = second;
    // A scale of 0 would divide by zero. At scale 100 the length is 20000, and a larger scale
    // shortens it.
    if (plan && plan->m_mapping.m_scale != 0)
        arguments.hitLength = CMPoint::m_ClampCoordinate(2000000 / plan->m_mapping.m_scale);
    if (plan)
        arguments.thicknesses = plan->m_GetThicknesses();
    m_DrawDoorSymbol(drawing, transform, arguments);

    // The first pass ends with the symbol; the second goes on to label the glazing, if there is
    // any.
    if (!second || m_glazed == 0)
        return;
    const int32_t height = Tarvex::OpeningTextHeight(plan);
    // A door in an internal wall that leads outside labels itself as on an
    // external wall.
    int32_t labelThickness = arguments.thickness;
    if (labelThickness == arguments.thicknesses.internal) {
        auto leadsTo = m_GetLeadsToRoom();
        if ((room && room->m_IsExcluded()) || (leadsTo && leadsTo->m_IsExcluded()))
            labelThickness = arguments.thicknesses.external;
    }
    // A text height of 150 gives a label 100 high, and a thickness of 300 puts it 75 from the
    // local origin.
    drawing.m_AddText(transform, CMPoint(0, labelThickness / 4), Tarvex::OpeningGlazingLabel(m_glazed),
                      static_cast<int32_t>(2 * int64_t(height) / 3), false, false, 0, 64, 1);
}

void CRoomItemDoor::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    m_DrawPass(app, drawing, false);
}

void CRoomItemDoor::m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing)
{
    m_DrawPass(app, drawing, true);
}

void CRoomItemDoor::m_UpdateMainWallLink()
{
    // Set before the room check, so the door counts as outer even without a room, and
    // m_GetCountFlag then gives 0.
    m_isOuter = 1;
    auto room = m_GetRoom();
    if (!room)
        return;
    const CNamedArea* main = room->m_GetMainArea();
    // m_describeInArea is an index into the room's areas and keeps its former value if the main
    // area is not listed.
    for (std::size_t i = 0; i < room->m_namedAreas.size(); ++i) {
        if (room->m_namedAreas[i].get() == main) {
            m_describeInArea = static_cast<int32_t>(i);
            break;
        }
    }
}

void CRoomItemDoor::m_SetPositionAndWidth(int32_t position, int32_t width)
{
    m_onSide = position;
    m_UpdateMainWallLink();
    m_hasDoorFrame = false;
    m_hasDoorStep = false;
    m_size = width;
    m_ClearCachedDrawing();
}

void CRoomItemDoor::m_CentreOnWall(int32_t width)
{
    m_size = width;
    auto wall = m_GetWall();
    int64_t position = wall ? wall->m_GetRealSize() / 2 : 0;
    // On a wall of 4000 a door 1600 wide goes to 2000, or to 1600 when its position is that of the
    // first leaf.
    if (m_IsPositionAtFirstLeaf())
        position -= width / 4;
    m_onSide = CMPoint::m_ClampCoordinate(position);
    m_ClearCachedDrawing();
}

void CRoomItemDoor::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) { loader.m_ReadDoor(*this); }

bool CRoomItemDoor::m_HasHeight() const
{
    const int32_t height = m_actualHeight != 0 ? m_actualHeight : s_defaultHeight;
    auto wall = m_GetWall();
    // Where the wall is not exterior at the door's position there is no height to report, whatever
    // is stored.
    return height > 0 && wall && wall->m_IsExteriorAt(m_onSide);
}

// ---- JSON ----------------------------------------------------------------------

void CRoomItemDoor::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    nlohmann::json door = nlohmann::json::object();
    door["glazed"] = m_glazed;
    door["glazingDepth"] = m_glazedSecond;
    // m_ReadJson turns to this key only when "glazed" is missing, so the 0 does not override the
    // code written above.
    door["glazing"] = 0;
    door["hasDoorFrame"] = m_hasDoorFrame;
    door["hasDoorStep"] = m_hasDoorStep;
    door["isInsulated"] = m_isInsulated;
    // The id is written only while the destination exists, so a vanished room leaves no reference
    // behind.
    if (auto leadsTo = m_GetLeadsToRoom())
        door["leadsToRoomId"] = leadsTo->m_id;
    members["roomItemDoor"] = door;
}

// The glazing code of the older "glazing" key.
int32_t DoorGlazingFromOlderCode(int32_t code)
{
    // The two code lists differ in order: older 4 is Part, now 3, and older 2 is Single, now 4. No
    // older code gives 6, Triple.
    switch (code) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 5;
    case 4:
        return 3;
    case 5:
        return 7;
    default:
        return 0;
    }
}

void CRoomItemDoor::m_ReadJson(CQVRData* loadContext, const nlohmann::json& json)
{
    CRoomItem::m_ReadJson(loadContext, json);
    const nlohmann::json* door = Tarvex::FindClassObject(json, "roomItemDoor");
    if (!door)
        return;
    if (!Tarvex::ReadJsonNumberInt(*door, "glazed", m_glazed)) {
        int32_t older = 0;
        if (Tarvex::ReadJsonNumberInt(*door, "glazing", older))
            m_glazed = DoorGlazingFromOlderCode(older);
    }
    Tarvex::ReadJsonNumberInt(*door, "glazingDepth", m_glazedSecond);
    Tarvex::ReadJsonBool(*door, "hasDoorFrame", m_hasDoorFrame);
    Tarvex::ReadJsonBool(*door, "hasDoorStep", m_hasDoorStep);
    Tarvex::ReadJsonBool(*door, "isInsulated", m_isInsulated);
    int32_t leadsToId = 0;
    if (Tarvex::ReadJsonNumberInt(*door, "leadsToRoomId", leadsToId)) {
        // Cleared before the search, so an id that matches no room leaves the door without a
        // destination, while a missing key keeps the current one.
        m_leadsToRoom.reset();
        auto room = m_GetRoom();
        CFloor* floor = room ? room->m_GetFloor() : nullptr;
        // A room stored without an id holds kIdNotRead while the plan is
        // read: the door leads only to a room the file named.
        if (floor && leadsToId != Tarvex::kIdNotRead) {
            // Only rooms already in this floor's list can be found, so the destination must be
            // there with its id before the door is read.
            for (const auto& candidate : floor->m_rooms) {
                if (candidate && candidate->m_id == leadsToId) {
                    m_leadsToRoom = candidate;
                    break;
                }
            }
        }
    }
}
