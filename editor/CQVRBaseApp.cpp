/*
 * Applies what needs no editor window: command-line switches, default texts and the spread of a
 * new standard wall thickness through a whole plan. Arguments are matched against one word table
 * and can only turn switches on, on top of the defaults set by the constructor. A thickness change
 * is stored in the document first, then moves walls (internal rule only), then recalculates rooms,
 * meshes and cached drawings floor by floor, and ends with m_RefreshPlan. The calculator, the
 * refresh and the font names go through virtual methods, so an overriding class changes the result
 * without repeating these steps.
 */
#include "editor/CQVRBaseApp.h"

#include <algorithm>
#include <climits>

#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/RoomCalculator.h"
#include "model/items/CRoomItem.h"
#include "model/items/SvgSymbol.h"
#include "strings/Strings_en_gb.h"

namespace {

// The words of each switch, in switch order.
const std::array<std::vector<std::string_view>, CQVRBaseApp::s_featureSwitchCount>& SwitchWords()
{
    // The position in the table is the switch number, so moving an entry changes which switch a
    // word turns on. A word may stand under several switches; an empty list marks a switch that no
    // argument reaches.
    static const std::array<std::vector<std::string_view>, CQVRBaseApp::s_featureSwitchCount> words = {{
        {"useNewListPlansApi"},
        {"singleDoorDimensionsMenuShowsDefault"},
        {},
        {"showNewAddRoomButtons", "fineTunePlusMinus"},
        {"showHeatLossWallHeights"},
        {"keepScaleAfterQuickDraw", "fineTunePlusMinus"},
        {"showQuickDrawPlanScale", "fineTunePlusMinus"},
        {"fewerAutoRooms", "addBumps"},
        {},
        {},
        {"largerYellowToolbarsOnTablets"},
        {"allowLidar"},
        {"allowRoomDragging"},
        {},
        {"showSvgItems", "testmode"},
        {"fineTunePlusMinus"},
        {},
        {},
        {"addBumps"},
    }};
    return words;
}

// Both limits are themselves accepted: 50 and 1000 are applied, 49 and 1001 leave the plan
// untouched.
constexpr int32_t kThinnest = 50;
constexpr int32_t kThickest = 1000;

// A wall between two rooms: more than one section, or one section with a
// wall on its other side.
bool IsInternal(const CNormalWall& wall)
{
    // A wall without sections counts as not internal, so it starts no shift.
    return wall.m_sections.size() > 1 || (wall.m_sections.size() == 1 && wall.m_CountExteriorSections() == 0);
}

bool HasCustomThickness(const CNormalWall& wall)
{
    // One section with its own thickness exempts the whole wall from starting a shift; lines
    // before it can still move it.
    return std::any_of(wall.m_sections.begin(), wall.m_sections.end(),
                       [](const auto& section) { return section && section->m_customThickness > 0; });
}

// Moves every wall after the shifting wall in `walls` (sorted by the
// coordinate) whose coordinate is greater, once per distinct line.
template <typename Coordinate, typename Shifts>
void ShiftWalls(std::vector<CNormalWall*> walls, int32_t delta, Coordinate coordinate, Shifts shifts)
{
    // Sorting puts the walls that may have to move behind the one at hand. The vector is a copy,
    // but its pointers lead to the plan's own walls.
    std::stable_sort(walls.begin(), walls.end(),
                     [&](CNormalWall* a, CNormalWall* b) { return coordinate(*a) < coordinate(*b); });
    if (walls.empty())
        return;
    // One below the smallest coordinate, so the first wall passes the test below; 64 bits keep the
    // subtraction from overflowing at the lowest int32_t.
    int64_t lastShift = int64_t(coordinate(*walls.front())) - 1;
    for (size_t i = 0; i < walls.size(); ++i) {
        CNormalWall& wall = *walls[i];
        const int32_t at = coordinate(wall);
        // lastShift advances only on a real shift, so when the first wall on a line does not
        // qualify, a later one on the same line still can.
        if (at <= lastShift || !IsInternal(wall) || HasCustomThickness(wall) || !shifts(wall))
            continue;
        // With delta 20 and qualifying walls at 0, 0, 4000 and 5000, the first moves the last two
        // to 4020 and 5020, the second is skipped because 0 is not above lastShift, and the third,
        // now at 4020, moves the last to 5040.
        for (size_t j = i + 1; j < walls.size(); ++j)
            if (coordinate(*walls[j]) > at)
                coordinate(*walls[j]) += delta;
        lastShift = at;
    }
}

} // namespace

CQVRBaseApp::CQVRBaseApp()
    : m_strings(std::make_unique<Tarvex::editor::Strings_en_gb>()), m_svgSymbols(std::make_unique<SvgSymbolTable>())
{
    AddBuiltInSvgSymbols(*m_svgSymbols);
    // Switches 0, 3 and 9 start on; 9 has no word in the table, so the command line plays no part
    // in it.
    m_featureSwitches[0] = true;
    m_featureSwitches[3] = true;
    m_featureSwitches[9] = true;
}

// Defined here because the header only declares Strings and SvgSymbolTable, and unique_ptr needs
// the complete types to destroy them.
CQVRBaseApp::~CQVRBaseApp() = default;

std::vector<std::string_view> CQVRBaseApp::m_GetSwitchWords(std::size_t index)
{
    if (index >= s_featureSwitchCount)
        return {};
    return SwitchWords()[index];
}

bool CQVRBaseApp::m_HasFeatureWord(std::string_view word) const
{
    // "fineTunePlusMinus" stands under four switches but is the only word of 15, so 15 answers for
    // it; "testmode" shares its entry with another word and gives false.
    for (std::size_t index = 0; index < s_featureSwitchCount; ++index) {
        const std::vector<std::string_view>& words = SwitchWords()[index];
        if (words.size() == 1 && words.front() == word)
            return m_HasFeature(index);
    }
    return false;
}

bool CQVRBaseApp::m_IsSwitchArgument(std::string_view argument, std::string_view word)
{
    // At most one lead character is dropped, so "-addBumps" matches "addBumps" and "--addBumps"
    // does not.
    if (!argument.empty() && (argument.front() == '/' || argument.front() == '-'))
        argument.remove_prefix(1);
    return !word.empty() && argument == word;
}

void CQVRBaseApp::m_ApplyCommandLine(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        // The search goes on after a match, since one word can turn on several switches:
        // "addBumps" sets both 7 and 18.
        for (std::size_t index = 0; index < s_featureSwitchCount; ++index)
            for (std::string_view word : SwitchWords()[index])
                if (m_IsSwitchArgument(argument, word))
                    m_featureSwitches[index] = true;
        if (m_IsSwitchArgument(argument, "skiaPolygons"))
            m_useSkiaPolygons = true;
    }
}

std::vector<std::string> CQVRBaseApp::m_GetFloorNames() { return m_strings->m_LowerFloor(); }

std::string CQVRBaseApp::m_GetUnnamedText() { return m_strings->m_Unnamed2(); }

std::string CQVRBaseApp::m_GetTextGoesHere() { return m_strings->m_TextGoesHere(); }

Tarvex::editor::AreaFormatStrings CQVRBaseApp::m_GetAreaFormats() { return m_strings->m_ApproxSqMetresSqFeet(); }

std::string CQVRBaseApp::m_GetHeatLossWallTypeName(int32_t type)
{
    const Tarvex::editor::Strings& texts = *m_strings;
    switch (type) {
    case 0:
        return texts.m_HeatLoss();
    case 1:
        return texts.m_PartyWall();
    case 2:
        return texts.m_Alternative();
    case 3:
        return texts.m_HeatedCorridor();
    case 4:
        return texts.m_UHCorrAltWall();
    case 5:
        return texts.m_Excluded();
    case 6:
        return texts.m_Glazed();
    default:
        return texts.m_Unknown3();
    }
}

std::array<int32_t, 4> CQVRBaseApp::m_GetVersion() { return {9, 6, 4, 23643}; }

std::string CQVRBaseApp::m_GetVersionText()
{
    const auto version = m_GetVersion();
    std::string text;
    for (size_t i = 0; i < version.size(); ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(version[i]);
    }
    return text;
}

std::string CQVRBaseApp::m_GetFontName(int32_t fontId)
{
    switch (fontId) {
    case 0:
        return "Tahoma";
    case 2:
        return "Segoe UI";
    case 3:
        return "Courier New";
    default:
        return "Arial";
    }
}

FontNameProvider CQVRBaseApp::m_GetFontNameProvider()
{
    // The returned function keeps a pointer to this object and must not be called after it is
    // gone.
    return [this](int32_t fontId) { return m_GetFontName(fontId); };
}

std::unique_ptr<Tarvex::RoomCalculator> CQVRBaseApp::m_CreateRoomCalculator()
{
    return std::make_unique<Tarvex::RoomCalculator>();
}

void CQVRBaseApp::m_SetStandardInternalThickness(CQVRData& document, int32_t thickness)
{
    if (thickness < kThinnest || thickness > kThickest)
        return;
    // Taken in 64 bits, before the old value is overwritten, so an extreme stored thickness cannot
    // overflow the subtraction. Going from 100 to 120 gives a change of 20.
    int64_t change = int64_t(thickness) - document.m_settings.thicknesses.internal;
    document.m_settings.thicknesses.internal = thickness;
    // A change that does not fit the coordinates is applied as 100000.
    const int32_t delta = change < INT32_MIN + 1 || change > INT32_MAX ? 100000 : static_cast<int32_t>(change);

    // Walls of all floors go into one list, so a line on one floor also moves walls further along
    // on the others, and a line shared by several floors counts once.
    std::vector<CNormalWall*> walls;
    for (const auto& floor : document.m_floors)
        for (const auto& room : floor->m_rooms)
            for (const auto& wall : room->m_walls)
                if (wall)
                    walls.push_back(wall.get());

    // Walls running down shift everything to their right; walls running
    // left shift everything below them.
    ShiftWalls(
        walls, delta, [](CNormalWall& wall) -> int32_t& { return wall.m_start.m_x; },
        [](const CNormalWall& wall) { return wall.m_vector.m_x == 0 && wall.m_vector.m_y > 0; });
    ShiftWalls(
        walls, delta, [](CNormalWall& wall) -> int32_t& { return wall.m_start.m_y; },
        [](const CNormalWall& wall) { return wall.m_vector.m_y == 0 && wall.m_vector.m_x < 0; });

    // Read after the new value is stored, so the curves below are built with the new thickness.
    const StandardThicknesses thicknesses = document.m_GetThicknesses();
    for (const auto& floor : document.m_floors) {
        for (const auto& room : floor->m_rooms) {
            // Rooms are recalculated from the moved start points before their curved walls are
            // shaped again, and the floor's rooms and mesh follow once the walls are done.
            room->m_Recalculate(&document, document.m_mapping);
            for (const auto& wall : room->m_walls) {
                if (!wall || !wall->m_IsCurved())
                    continue;
                wall->m_CalcCurveShape();
                wall->m_CalcCurvePoints(wall->m_GetThicknessAt(0, thicknesses));
                wall->m_UpdateCurve(thicknesses);
            }
        }
        auto calculator = m_CreateRoomCalculator();
        floor->m_RecalculateRooms(*calculator, false, document.m_mapping);
        floor->m_RebuildMeshKeepingData();
    }
    m_RefreshPlan();
}

void CQVRBaseApp::m_SetStandardExternalThickness(CQVRData& document, int32_t thickness)
{
    if (thickness < kThinnest || thickness > kThickest)
        return;
    // No wall start is moved here, unlike the internal rule: the stored value changes and what is
    // derived from it is computed again.
    document.m_settings.thicknesses.external = thickness;
    const StandardThicknesses thicknesses = document.m_GetThicknesses();
    for (const auto& floor : document.m_floors) {
        auto calculator = m_CreateRoomCalculator();
        floor->m_RecalculateRooms(*calculator, false, document.m_mapping);
        // A floor may have no mesh yet; the outlines are then skipped, but its rooms and cached
        // drawings are still renewed.
        if (floor->m_mesh) {
            floor->m_mesh->m_CalculateOutlines();
            floor->m_mesh->m_RebuildSquareAreaGroupOutlines();
            floor->m_mesh->m_CalculateGeometry(thicknesses);
        }
        for (const auto& room : floor->m_rooms)
            room->m_Recalculate(&document, document.m_mapping);
        if (floor->m_titleItem)
            floor->m_titleItem->m_ClearCachedDrawing();
        for (const auto& room : floor->m_rooms) {
            room->m_InvalidateItemDrawings();
            room->m_drawRect = CMRect();
        }
        // An empty extent is the sign for m_GetFloorExtent to compute it anew on its next call.
        floor->m_drawExtent = CMRect();
        if (floor->m_HasExcludedRooms())
            floor->m_UpdateHeatLossMesh();
    }
    m_RefreshPlan();
}

CMRect CQVRBaseApp::m_GetFloorExtent(CFloor& floor, const CQVRMapping& mapping)
{
    if (floor.m_drawExtent.m_IsEmpty())
        floor.m_UpdateDrawExtent(mapping);
    CMRect extent = floor.m_drawExtent;
    if (floor.m_titleItem) {
        const CMRect title = floor.m_titleItem->m_bounds;
        // An empty rectangle on either side is left out of the union, so a floor with nothing
        // drawn yields just its title's bounds.
        if (!title.m_IsEmpty())
            extent = extent.m_IsEmpty() ? title : extent.m_UnionWith(title);
        // Asking for the extent also drops the title's cached drawing, so this call is not a pure
        // query.
        floor.m_titleItem->m_ClearCachedDrawing();
    }
    return extent;
}
