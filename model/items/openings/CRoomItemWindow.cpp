/*
 * Turns the codes stored on a window into texts, EPC and export JSON and description counts, and
 * looks after the extra walls that outline a bay. Loading fills the integer codes and m_corners;
 * the text functions translate the codes when a report is written. The bay helpers share
 * m_corners, kept in the wall's frame: m_UpdateBayCorners refills the list, m_CornerOnPlan turns
 * an entry into a plan point, and walls are created or moved between neighbouring points. Lengths
 * and areas are read back from those walls, so they are current only after the walls have followed
 * the corners.
 */
#include "model/items/openings/CRoomItemWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "core/Angles.h"
#include "core/CMLine.h"
#include "core/IntegerGeometry.h"
#include "core/NumberFormat.h"
#include "core/PointJson.h"
#include "model/CExtraWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/FloorHeatLossQueries.h"
#include "model/RoomDescriptionCounts.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/ItemTypes.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/openings/OpeningTexts.h"
#include "model/items/WallItemConstruction.h"
#include "model/ModelGeometry.h"

namespace {

using Tarvex::DocumentOfWall;
using Tarvex::RoomOfWall;

} // namespace

std::string WindowFrameTypeText(int32_t frameType)
{
    switch (frameType) {
    case 1:
        return "PVCu";
    case 2:
        return "Wood";
    case 3:
        return "Metal";
    default:
        return "Unknown";
    }
}

std::string WindowShutterTypeText(int32_t shutterType)
{
    switch (shutterType) {
    case 1:
        return "Insulated";
    case 2:
        return "Uninsulated";
    default:
        return "None";
    }
}

// Used for the export attributes; m_GetEpcJson writes the same code as a bare number, so a new
// code needs a text here but no change there.
std::string WindowAgeBandText(int32_t age)
{
    switch (age) {
    case 1:
        return "England/Wales - pre-2002";
    case 2:
        return "England/Wales - 2002 or later";
    case 3:
        return "England/Wales - 2022 or later";
    case 4:
        return "Scotland - pre-2003";
    case 5:
        return "Scotland - 2003 or later";
    case 6:
        return "Scotland - 2023 or later";
    case 7:
        return "Northern Ireland - pre-2006";
    case 8:
        return "Northern Ireland - 2006 or later";
    case 9:
        return "Northern Ireland - 2022 or later";
    default:
        return "Any period";
    }
}

// The base class gets its room and document from the wall, so a wall is all that is needed to
// construct a window.
CRoomItemWindow::CRoomItemWindow(const std::shared_ptr<CWall>& wall, int32_t kind)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), kind)
{
    m_wall = wall;
    m_draftProofing = 1;
}

int32_t CRoomItemWindow::m_GetDefaultWidth() const { return 0; }

// An int used as a flag: m_GetAspectText returns an empty text for a kind that answers 0.
int32_t CRoomItemWindow::m_HasAspect() const { return 1; }

// Empty so that m_CreateBayWalls can call it on whatever kind it runs for; the bay kinds override
// it to refill m_corners.
void CRoomItemWindow::m_UpdateBayCorners(Tarvex::ItemContext*) { }

int32_t CRoomItemWindow::m_GetItemTypeCode() const { return Tarvex::ToInt(Tarvex::ItemTypeCode::Window); }

// Codes 7 and 8 share the text "Secondary" below s_attributesVersion and part from that version
// on: 7 gives "SecondaryNormal" at 2025052600 and "Secondary" at 2025052599. Codes without a case,
// 0 among them, give an empty text.
std::string CRoomItemWindow::WindowGlazingText(int32_t glazed, int32_t version)
{
    switch (glazed) {
    case 1:
        return "None";
    case 4:
        return "Single";
    case 5:
        return "Double";
    case 6:
        return "Triple";
    case 7:
        return version < s_attributesVersion ? "Secondary" : "SecondaryNormal";
    case 8:
        return version < s_attributesVersion ? "Secondary" : "SecondaryLow";
    default:
        return {};
    }
}

std::string CRoomItemWindow::m_GetGlazingText(int32_t version) const { return WindowGlazingText(m_glazed, version); }

std::pair<std::string, nlohmann::json> CRoomItemWindow::m_GetEpcJson() const
{
    nlohmann::json object = nlohmann::json::object();
    object["age"] = m_age;
    object["aspect"] = m_GetAspectText();
    object["draftProofing"] = Tarvex::DraughtProofingText(m_draftProofing);
    object["frameType"] = WindowFrameTypeText(m_frameType);
    object["insulation"] = "";
    // The EPC format has a version of its own, converted to a number here, and that number decides
    // how secondary glazing is worded.
    object["glazingType"] = m_GetGlazingText(static_cast<int32_t>(VersionStringToNumber(Tarvex::s_epcFormatVersion)));
    object["glazingDepth"] = Tarvex::DecimalText(m_glazedSecond);
    object["shutterType"] = WindowShutterTypeText(m_shutterType);
    auto room = m_GetRoom();
    const CQVRData* plan = room ? room->m_GetData() : nullptr;
    // Without a compass on the plan the key "orientation" is left out altogether, since a
    // direction could not be related to north.
    if (plan && plan->m_compass)
        object["orientation"] = m_GetCompassPoint(plan->m_radNorth);
    return {"window", object};
}

// Returns the glazing code and the number of openings to count. A window off a normal wall gives
// {0, 0}. One on a heat loss run that reaches the room, of a type other than 6, gives its glazing
// and 1. The rest give {0, 1}: still counted, but without a glazing code.
std::pair<int32_t, int32_t> CRoomItemWindow::m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries* heatLoss) const
{
    auto wall = m_GetWall();
    if (!wall || !wall->m_IsNormalWall())
        return {0, 0};
    Tarvex::HeatLossRunAt run;
    if (heatLoss)
        run = heatLoss->m_FindHeatLossRunAt(*wall, m_onSide);
    if (run.found && run.reachesRoom && run.heatLossType != 6)
        return {m_glazed, 1};
    return {0, 1};
}

nlohmann::json CRoomItemWindow::m_GetExportAttributes(int32_t version,
                                                      const std::map<int32_t, int32_t>& windowNumbers) const
{
    // Older formats get a null JSON value, which a caller can tell from an object without members.
    if (version < s_attributesVersion)
        return nlohmann::json();
    auto found = windowNumbers.find(m_id);
    nlohmann::json object = nlohmann::json::object();
    object["age"] = WindowAgeBandText(m_age);
    object["frameType"] = WindowFrameTypeText(m_frameType);
    object["shutterType"] = WindowShutterTypeText(m_shutterType);
    // Index 0 stands for a window that has no entry in windowNumbers.
    object["windowIndex"] = Tarvex::DecimalText(found == windowNumbers.end() ? 0 : found->second);
    return object;
}

bool CRoomItemWindow::m_HasSizeLabel() const
{
    const int32_t type = m_GetItemType();
    if (type == Tarvex::ToInt(Tarvex::ItemKind::WindowSkylight))
        return true;
    return type == Tarvex::ToInt(Tarvex::ItemKind::WindowNormal) && m_size != 0 && m_GetActualHeight() > 0;
}

// Builds a prefix for the window's text: number 3 gives "W3: ", with the trailing space included.
// A window missing from the map gets no prefix.
std::string CRoomItemWindow::m_GetTextForId(const std::map<int32_t, int32_t>& windowNumbers) const
{
    auto found = windowNumbers.find(m_id);
    if (found == windowNumbers.end())
        return {};
    std::string text = "W";
    text += Tarvex::DecimalText(found->second);
    text += ": ";
    return text;
}

int64_t CRoomItemWindow::m_GetOpeningArea() const
{
    // A stored height of 0 means none was given, so the default of 600 is used: size 1000 then
    // gives 600000. The product is formed in 64 bits because two int32_t factors can overflow 32.
    const int64_t height = m_actualHeight != 0 ? m_actualHeight : s_defaultHeight;
    return int64_t(m_size) * height;
}

// Works from the markers in m_contentsMarked, not from m_glazed or m_frameType. The total goes up
// first, for every window; without the "Glazed" marker the method then stops, so the PVCu count
// depends on that marker too.
void CRoomItemWindow::m_AddToDescriptionCounts(RoomDescriptionCounts& counts) const
{
    ++counts.m_windows;
    if (m_contentsMarked.find("{Window!Glazing!Glazed}") == std::string::npos)
        return;
    if (m_contentsMarked.find("{Window!Glazing!Triple}") != std::string::npos)
        ++counts.m_tripleGlazedWindows;
    if (m_contentsMarked.find("{Window!Glazing!Double}") != std::string::npos)
        ++counts.m_doubleGlazedWindows;
    if (m_contentsMarked.find("{Window!Material!PVCu}") != std::string::npos)
        ++counts.m_pvcuWindows;
}

void CRoomItemWindow::m_SetDefaultSize()
{
    m_size = 1000;
    // The square bay raises this to its minimum of 250 when it is laid out, through max(m_depth,
    // 250).
    m_depth = -1;
}

void CRoomItemWindow::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) { loader.m_ReadWindow(*this); }

std::string CRoomItemWindow::m_GetAspectText() const
{
    if (m_HasAspect() == 0)
        return {};
    // The added eighth of a turn centres each quarter on a main direction. A wall at 0 degrees
    // becomes 45 and is "to rear", one at 180 becomes 225 and is "to front", and one at 90 becomes
    // 135 and is "to side".
    const double degrees = NormaliseAnglePositive(m_GetWallAngle() + std::numbers::pi / 4) * 180.0 / std::numbers::pi;
    if (degrees < 90.0)
        return "to rear";
    if (degrees >= 180.0 && degrees < 270.0)
        return "to front";
    return "to side";
}

std::string CRoomItemWindow::m_GetCompassPoint(double northAngle) const
{
    static const char* const points[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    auto wall = m_GetWall();
    const double direction = wall ? wall->m_GetAngleAt(m_onSide) : 0.0;
    // Half a sector is added so that each point covers 22.5 degrees to both sides. A direction 90
    // degrees from north becomes 112.5, divided by 45 is 2.5, and index 2 is "E". A window without
    // a wall is taken as direction 0.
    const double turned = NormaliseAnglePositive(direction - northAngle) + std::numbers::pi / 8;
    // A north angle read from a plan may be anything: a value that is not a
    // finite angle counts as north.
    const double sector = turned / (std::numbers::pi / 4);
    const int64_t index = std::isfinite(sector) && std::fabs(sector) < 1e9 ? static_cast<int64_t>(sector) : 0;
    // Angles of 337.5 degrees and more reach index 8, which wraps round to "N"; 350 becomes 372.5
    // and 8.28. Adding 8 before the second remainder keeps a negative index inside the table.
    return points[((index % 8) + 8) % 8];
}

// Nothing to create for a window without a bay, which counts as success.
bool CRoomItemWindow::m_CreateAttachedWalls(Tarvex::ItemContext*, Tarvex::ItemFactory&) { return true; }

bool CRoomItemWindow::m_ReachesWallEnd() const
{
    auto wall = m_GetWall();
    auto room = m_GetRoom();
    if (!wall || !room || !room->m_FindWall(wall.get()))
        return false;
    // m_onSide is the window's middle, so half the size leads to its far end. On a wall of length
    // 3000, a window of size 1000 at 2500 ends at 3000 and passes the test against 2999.
    const int64_t end = int64_t(m_onSide) + m_size / 2;
    const int64_t length = wall->m_GetLength();
    if (end >= length - 1)
        return true;
    auto next = wall->m_next.lock();
    if (!next)
        return false;
    // The second test measures along the straight line to the next wall's start, which may differ
    // from the wall's own length. With a chord of 3000, an end projected to 2991 still counts as
    // reaching it.
    const CMLine chord(wall->m_start, next->m_start - wall->m_start);
    const int64_t along = chord.m_DistanceAlong(wall->m_GetPointAt(CMPoint::m_ClampCoordinate(end)));
    return along > int64_t(chord.m_Length()) - 10;
}

// ---- JSON ----------------------------------------------------------------------

void CRoomItemWindow::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    nlohmann::json corners = nlohmann::json::array();
    for (const CMPoint& corner : m_corners)
        corners.push_back(PointToJsonCxCy(corner));
    nlohmann::json window = nlohmann::json::object();
    window["glazed"] = m_glazed;
    window["glazingDepth"] = m_glazedSecond;
    // A placeholder under the older key; m_ReadJson looks at "glazing" only when "glazed" could
    // not be read.
    window["glazing"] = 0;
    window["corners"] = std::move(corners);
    window["shutterType"] = m_shutterType;
    window["frameType"] = m_frameType;
    window["age"] = m_age;
    members["roomItemWindow"] = std::move(window);
}

// Shifts the older codes 1 to 4 to 4 to 7, so 2 becomes 5, "Double". No older code leads to 8, and
// unknown ones become 0.
int32_t WindowGlazingFromOlderCode(int32_t code)
{
    switch (code) {
    case 1:
        return 4;
    case 2:
        return 5;
    case 3:
        return 6;
    case 4:
        return 7;
    default:
        return 0;
    }
}

void CRoomItemWindow::m_ReadJson(CQVRData* loadContext, const nlohmann::json& json)
{
    CRoomItem::m_ReadJson(loadContext, json);
    const nlohmann::json* window = Tarvex::FindClassObject(json, "roomItemWindow");
    if (window) {
        if (!Tarvex::ReadJsonNumberInt(*window, "glazed", m_glazed)) {
            int32_t older = 0;
            if (Tarvex::ReadJsonNumberInt(*window, "glazing", older))
                m_glazed = WindowGlazingFromOlderCode(older);
        }
        Tarvex::ReadJsonNumberInt(*window, "glazingDepth", m_glazedSecond);
        Tarvex::ReadJsonNumberInt(*window, "shutterType", m_shutterType);
        Tarvex::ReadJsonNumberInt(*window, "frameType", m_frameType);
        Tarvex::ReadJsonNumberInt(*window, "age", m_age);
        if (const nlohmann::json* corners = Tarvex::FindJsonValue(*window, "corners")) {
            if (!corners->is_array())
                throw nlohmann::json::type_error::create(
                    302, std::string("type must be array, but is ") + corners->type_name(), nullptr);
            // Corners are gathered in a local list and moved over at the end, so a bad entry that
            // throws midway leaves m_corners as it was.
            std::vector<CMPoint> read;
            for (const nlohmann::json& corner : *corners) {
                Tarvex::RequireJsonObject(corner);
                read.push_back(PointFromJsonCxCy(corner));
            }
            m_corners = std::move(read);
        }
    }
    // Bays read corners 0 to 3: a shorter list from a file is padded.
    if (m_corners.size() < 4)
        m_corners.resize(4);
}

// ---- bays --------------------------------------------------------------------------

CQVRData* CRoomItemWindow::m_GetPlan(Tarvex::ItemContext* context) const
{
    // The context's plan comes first and the room's is the fallback. The result is null when
    // neither exists, so callers have to test it.
    CQVRData* plan = context ? context->m_GetData() : nullptr;
    if (!plan) {
        if (auto room = m_GetRoom())
            plan = room->m_GetData();
    }
    return plan;
}

int32_t CRoomItemWindow::m_GetExternalThickness(Tarvex::ItemContext* context) const
{
    CQVRData* plan = m_GetPlan(context);
    return plan ? plan->m_GetThicknesses().external : StandardThicknesses{}.external;
}

// For a wall at angle 0 starting at (100, 200), corner (500, -250) becomes (600, -50). A missing
// wall also gives (0, 0), which cannot be told from a real point there.
CMPoint CRoomItemWindow::m_CornerOnPlan(std::size_t index) const
{
    auto wall = m_GetWall();
    if (!wall || index >= m_corners.size())
        return CMPoint();
    CMPoint corner = m_corners[index];
    RotateVector(corner, wall->m_GetAngleAt(0));
    return wall->m_start + corner;
}

std::vector<std::shared_ptr<CExtraWall>> CRoomItemWindow::m_GetOwnExtraWalls() const
{
    auto room = m_GetRoom();
    return room ? room->m_GetExtraWallsAttachedTo(this) : std::vector<std::shared_ptr<CExtraWall>>();
}

bool CRoomItemWindow::m_CreateBayWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory)
{
    auto room = m_GetRoom();
    if (!room)
        return false;
    // Must come before the loop, because m_CornerOnPlan reads m_corners. The three walls then join
    // corners 0-1, 1-2 and 2-3.
    m_UpdateBayCorners(app);
    std::shared_ptr<CRoomItem> self = m_GetShared();
    for (std::size_t k = 0; k < 3; ++k) {
        auto extra = factory.m_CreateWall(room);
        if (!extra)
            continue;
        extra->m_start = m_CornerOnPlan(k);
        extra->m_farCorner = m_CornerOnPlan(k + 1);
        extra->m_vector = extra->m_farCorner - extra->m_start;
        extra->m_attachedTo = self;
        extra->m_attachedToItemId = m_id;
        extra->m_madeByItem = true;
        room->m_extraWalls.push_back(extra);
    }
    // True as soon as the room lists one wall for this window, even if the factory failed to make
    // the others.
    return !m_GetOwnExtraWalls().empty();
}

// Works with m_corners as they stand, so after a change of size or depth they have to be refreshed
// first. Walls are matched to corners by index, which relies on the room returning them in the
// order m_CreateBayWalls added them.
bool CRoomItemWindow::m_MoveBayWalls()
{
    auto walls = m_GetOwnExtraWalls();
    if (walls.empty())
        return false;
    std::shared_ptr<CRoomItem> self = m_GetShared();
    for (std::size_t k = 0; k < walls.size() && k < 3; ++k) {
        walls[k]->m_start = m_CornerOnPlan(k);
        walls[k]->m_farCorner = m_CornerOnPlan(k + 1);
        walls[k]->m_vector = walls[k]->m_farCorner - walls[k]->m_start;
        walls[k]->m_attachedTo = self;
    }
    return true;
}

int32_t CRoomItemWindow::m_GetBayWallsExtent() const
{
    int64_t sum = 0;
    for (const auto& wall : m_GetOwnExtraWalls())
        sum += wall->m_GetRealSize();
    // Walls of 500, 1000 and 500 around a window of size 1000 give 1000. The result is negative
    // when the walls are shorter than the window.
    return CMPoint::m_ClampCoordinate(sum - m_size);
}

// The middle wall supplies both front points, as neighbouring walls share a corner. Only three
// walls give the four points that the area methods ask for.
std::vector<CMPoint> CRoomItemWindow::m_CollectBayOutline() const
{
    auto walls = m_GetOwnExtraWalls();
    std::vector<CMPoint> points;
    if (walls.size() >= 1)
        points.push_back(walls[0]->m_start);
    if (walls.size() >= 2) {
        points.push_back(walls[1]->m_start);
        points.push_back(walls[1]->m_GetEndPoint());
    }
    if (walls.size() >= 3)
        points.push_back(walls[2]->m_GetEndPoint());
    return points;
}

int64_t CRoomItemWindow::m_GetBayWallsArea() const
{
    const std::vector<CMPoint> points = m_CollectBayOutline();
    return points.size() == 4 ? Tarvex::model_geometry::DoubleArea(points) / 2 : 0;
}

// Corners 1 and 3 lie diagonally opposite in a rectangular bay, so they fix the box. The box
// follows the plan's axes: points (0, -250) and (1500, 0) give left 0, top -250, right 1500 and
// bottom 0, whichever comes first.
CMPolygon CRoomItemWindow::m_GetBayOutlineFromCorners() const
{
    const CMPoint a = m_CornerOnPlan(1);
    const CMPoint b = m_CornerOnPlan(3);
    const int32_t left = std::min(a.m_x, b.m_x);
    const int32_t right = std::max(a.m_x, b.m_x);
    const int32_t top = std::min(a.m_y, b.m_y);
    const int32_t bottom = std::max(a.m_y, b.m_y);
    return CMPolygon(std::vector<CMPoint>{{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}
