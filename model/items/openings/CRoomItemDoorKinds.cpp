/*
 * Supplies what differs between the door kinds on top of CRoomItemDoor. Each constructor passes
 * the base its kind number, frame and step flags, default openings and two drawing helpers.
 * Fitting a width starts from one shared gap calculation, while the measured sizes of single and
 * double doors are recomputed on each call from a symbol layout, so they follow the door's present
 * fields and the plan's thicknesses. Positions hang on m_onSide, which is the middle of the first
 * leaf for a double door and the centre for single and patio doors. Bifold doors also save and
 * read two panel counts.
 */
#include "model/items/openings/CRoomItemDoorKinds.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/FloorHeatLossQueries.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/ItemTypes.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/openings/OpeningCoordinates.h"

using Tarvex::ItemKind;
using Tarvex::ToInt;

namespace {

using Tarvex::openings::C;

// Takes the allowance off both ends of the gap, in 64 bits so that large inputs can't overflow. A
// gap too small for both allowances gives 0, never a negative width.
int64_t Available(int32_t gap, int64_t allowance)
{
    const int64_t available = int64_t(gap) - 2 * allowance;
    return available < 0 ? 0 : available;
}

// Patio, opening and bifold doors count as two glazed openings of their
// glazing when they stand on a room wall whose heat-loss run there reaches a
// room and is not glazed itself.
std::pair<int32_t, int32_t> GlazedPair(const CRoomItemDoor& door, const Tarvex::FloorHeatLossQueries* heatLoss)
{
    // A door without a wall, a wall that isn't a normal one, or a missing heatLoss gives {0, 0},
    // so callers may pass null.
    auto wall = door.m_GetWall();
    if (!wall || !wall->m_IsNormalWall() || !heatLoss)
        return {0, 0};
    // The run is looked up at the door's own position, because one wall can have different
    // heat-loss runs along its length.
    const Tarvex::HeatLossRunAt run = heatLoss->m_FindHeatLossRunAt(*wall, door.m_onSide);
    if (!run.found || !run.reachesRoom || run.heatLossType == 6)
        return {0, 0};
    // Only glazing codes 4 to 7 count. A door with code 5 gives {5, 2}: the code first, then the
    // number of openings.
    if (door.m_glazed < 4 || door.m_glazed > 7)
        return {0, 0};
    return {door.m_glazed, 2};
}

// Falls back to default-built StandardThicknesses when the item has no room or the room has no
// plan, so layouts can still be computed for a door that isn't placed yet.
StandardThicknesses PlanThicknesses(const CRoomItem& item)
{
    auto room = item.m_GetRoom();
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    return plan ? plan->m_GetThicknesses() : StandardThicknesses{};
}

// An item without a wall counts as not being on an extra wall.
bool OnExtraWall(const CRoomItem& item)
{
    auto wall = item.m_GetWall();
    return wall && wall->m_GetWallKind() == 0;
}

} // namespace

// ---- single ----------------------------------------------------------------------

CRoomItemDoorSingle::CRoomItemDoorSingle(const std::shared_ptr<CWall>& wall)
    : CRoomItemDoor(wall, Single, true, true, 1, std::make_unique<Tarvex::MetaDrawDoorSingle>(),
                    std::make_unique<Tarvex::MetaDrawGlazingDoorSingle>())
{
}

int32_t CRoomItemDoorSingle::m_GetItemType() const { return ToInt(ItemKind::DoorSingle); }

// Picks the widest of the steps 600, 400 and 250 that fits, or 0 when none does. Thickness and
// allowance are both kept free at each end: a gap of 900 with thickness 100 and allowance 50
// leaves 600 and gives 600, while a gap of 899 leaves 599 and gives 400.
int32_t CRoomItemDoorSingle::m_GetWidthToFit(int32_t gap, int32_t thickness, int32_t allowance) const
{
    const int64_t available = Available(gap, int64_t(thickness) + allowance);
    if (available < 250)
        return 0;
    if (available < 400)
        return 250;
    if (available < 600)
        return 400;
    return 600;
}

int32_t CRoomItemDoorSingle::m_GetMeasureLeft(int32_t thickness) const
{
    // Measuring starts outside the frame, or a quarter of the wall thickness outside the opening
    // when there is no frame. With m_onSide 1000 and size 600, a framed door gives 600; without a
    // frame and with thickness 100 it gives 675.
    return C(int64_t(m_onSide) - m_size / 2 - (m_hasDoorFrame ? 100 : thickness / 4));
}

int32_t CRoomItemDoorSingle::m_GetOpeningLeft(int32_t) const { return C(int64_t(m_onSide) - m_size / 2); }

// The thickness argument is ignored here; the layout takes its thicknesses from the plan.
int32_t CRoomItemDoorSingle::m_GetMeasureSize(int32_t) const
{
    Tarvex::DoorSingleLayout layout;
    Tarvex::ComputeDoorSingleLayout(layout, *this, m_GetWidth(), m_hasDoorFrame, OnExtraWall(*this),
                                    PlanThicknesses(*this));
    return C(layout.cutOut.m_Width());
}

int32_t CRoomItemDoorSingle::m_GetOpeningSize(int32_t) const
{
    Tarvex::DoorSingleLayout layout;
    Tarvex::ComputeDoorSingleLayout(layout, *this, m_GetWidth(), m_hasDoorFrame, OnExtraWall(*this),
                                    PlanThicknesses(*this));
    // Without jambs the opening is the whole cut-out. Otherwise it is the distance between the
    // jambs' facing edges.
    if (layout.leftJamb.m_IsEmpty())
        return C(layout.cutOut.m_Width());
    return C(int64_t(layout.rightJamb.m_left) - layout.leftJamb.m_right);
}

int32_t CRoomItemDoorSingle::m_GetClearWidth(int32_t) const { return m_size; }

void CRoomItemDoorSingle::m_SetPositionAndWidth(int32_t position, int32_t width)
{
    CRoomItemDoor::m_SetPositionAndWidth(position, width);
    // Placing the door this way always resets the mirror flag, whatever it was before. It comes
    // after the base call so that its value is the one that stays.
    m_isMirrorImage = 1;
}

// ---- double ----------------------------------------------------------------------

CRoomItemDoorDouble::CRoomItemDoorDouble(const std::shared_ptr<CWall>& wall)
    : CRoomItemDoor(wall, Double, true, true, 2, std::make_unique<Tarvex::MetaDrawDoorDouble>(),
                    std::make_unique<Tarvex::MetaDrawGlazingDoorDouble>())
{
}

int32_t CRoomItemDoorDouble::m_GetItemType() const { return ToInt(ItemKind::DoorDouble); }

// Same method as for the single door, with the steps 1200, 800 and 500. A gap of 1400 with
// thickness 100 and allowance 50 leaves 1100 and gives 800.
int32_t CRoomItemDoorDouble::m_GetWidthToFit(int32_t gap, int32_t thickness, int32_t allowance) const
{
    const int64_t available = Available(gap, int64_t(thickness) + allowance);
    if (available < 500)
        return 0;
    if (available < 800)
        return 500;
    if (available < 1200)
        return 800;
    return 1200;
}

int32_t CRoomItemDoorDouble::m_GetLeafWidth() const { return m_size < 250 ? 250 : m_size / 2; }

// A quarter of the size is half a leaf, which leads from the first leaf's middle to the opening's
// left edge. With m_onSide 1700 and size 1200 that edge is 1400; a frame moves the result left by
// the plan's internal thickness, no frame by a quarter of it. The argument is not used.
int32_t CRoomItemDoorDouble::m_GetMeasureLeft(int32_t) const
{
    const int32_t internal = PlanThicknesses(*this).internal;
    return C(int64_t(m_onSide) - m_size / 4 - (m_hasDoorFrame ? internal : internal / 4));
}

int32_t CRoomItemDoorDouble::m_GetOpeningLeft(int32_t) const { return C(int64_t(m_onSide) - m_size / 4); }

int32_t CRoomItemDoorDouble::m_GetMeasureSize(int32_t thickness) const
{
    Tarvex::DoorDoubleLayout layout;
    Tarvex::ComputeDoorDoubleLayout(layout, *this, m_GetLeafWidth(), m_hasDoorFrame, OnExtraWall(*this),
                                    PlanThicknesses(*this));
    // The cut-out's right edge is relative to m_onSide, so m_onSide is added before subtracting
    // the absolute left edge. Left plus size therefore ends exactly at the cut-out's right edge; a
    // change to m_GetMeasureLeft changes this size too.
    return C(int64_t(m_onSide) + layout.cutOut.m_right - m_GetMeasureLeft(thickness));
}

int32_t CRoomItemDoorDouble::m_GetOpeningSize(int32_t thickness) const
{
    // Without a frame the opening is the measured size; with one it runs from hinge to hinge.
    if (!m_hasDoorFrame)
        return m_GetMeasureSize(thickness);
    Tarvex::DoorDoubleLayout layout;
    Tarvex::ComputeDoorDoubleLayout(layout, *this, m_GetLeafWidth(), m_hasDoorFrame, OnExtraWall(*this),
                                    PlanThicknesses(*this));
    return C(int64_t(layout.rightHinge.m_x) - layout.leftHinge.m_x);
}

int32_t CRoomItemDoorDouble::m_GetClearWidth(int32_t) const { return m_size; }

void CRoomItemDoorDouble::m_SetPositionAndWidth(int32_t position, int32_t width)
{
    // The base call must come first, since the shift below works on the m_onSide it leaves. If
    // that is a centre of 2000, a width of 1200 moves it to 1700. Calling only the shift again
    // would move the door further each time.
    CRoomItemDoor::m_SetPositionAndWidth(position, width);
    // The reference point of a double door is the middle of its first leaf.
    m_onSide = C(int64_t(m_onSide) - width / 4);
}

// ---- patio ------------------------------------------------------------------------

CRoomItemDoorPatio::CRoomItemDoorPatio(const std::shared_ptr<CWall>& wall)
    : CRoomItemDoor(wall, Patio, true, false, 0, std::make_unique<Tarvex::MetaDrawDoorPatio>(),
                    std::make_unique<Tarvex::MetaDrawGlazingDoorPatio>())
{
}

int32_t CRoomItemDoorPatio::m_GetItemType() const { return ToInt(ItemKind::DoorPatio); }

// The pair holds the glazing code and the number of openings; {0, 0} means the door adds none.
std::pair<int32_t, int32_t> CRoomItemDoorPatio::m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries* heatLoss) const
{
    return GlazedPair(*this, heatLoss);
}

int32_t CRoomItemDoorPatio::m_GetMeasureLeft(int32_t) const { return C(int64_t(m_onSide) - m_size / 2); }

int32_t CRoomItemDoorPatio::m_GetMeasureSize(int32_t) const { return m_GetWidth(); }

// ---- opening ----------------------------------------------------------------------

CRoomItemDoorOpening::CRoomItemDoorOpening(const std::shared_ptr<CWall>& wall)
    : CRoomItemDoor(wall, Opening, false, false, 0, std::make_unique<Tarvex::MetaDrawDoorOpening>(),
                    std::make_unique<Tarvex::MetaDrawGlazingDoorOpening>())
{
}

int32_t CRoomItemDoorOpening::m_GetItemType() const { return ToInt(ItemKind::DoorOpening); }

std::pair<int32_t, int32_t>
CRoomItemDoorOpening::m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries* heatLoss) const
{
    return GlazedPair(*this, heatLoss);
}

// ---- sliding and folding ------------------------------------------------------------

CRoomItemDoorSliding::CRoomItemDoorSliding(const std::shared_ptr<CWall>& wall)
    : CRoomItemDoor(wall, Sliding, true, false, 2, std::make_unique<Tarvex::MetaDrawDoorSliding>(),
                    std::make_unique<Tarvex::MetaDrawGlazingDoorFoldingSliding>())
{
}

int32_t CRoomItemDoorSliding::m_GetItemType() const { return ToInt(ItemKind::DoorSliding); }

// Unlike single and double doors there are no fixed steps: the door takes all the space left, if
// that is at least 600. The wall thickness plays no part. A gap of 2000 with allowance 50 gives
// 1900; a gap of 699 leaves 599 and gives 0.
int32_t CRoomItemDoorSliding::m_GetWidthToFit(int32_t gap, int32_t, int32_t allowance) const
{
    const int64_t available = Available(gap, allowance);
    return available < 600 ? 0 : C(available);
}

CRoomItemDoorFolding::CRoomItemDoorFolding(const std::shared_ptr<CWall>& wall)
    : CRoomItemDoor(wall, Folding, true, false, 1, std::make_unique<Tarvex::MetaDrawDoorFolding>(),
                    std::make_unique<Tarvex::MetaDrawGlazingDoorFoldingSliding>())
{
}

int32_t CRoomItemDoorFolding::m_GetItemType() const { return ToInt(ItemKind::DoorFolding); }

// Follows the same rule as the sliding door, so a change to one probably belongs in both.
int32_t CRoomItemDoorFolding::m_GetWidthToFit(int32_t gap, int32_t, int32_t allowance) const
{
    const int64_t available = Available(gap, allowance);
    return available < 600 ? 0 : C(available);
}

// ---- bifold -------------------------------------------------------------------------

RoomItemDoorBifold::RoomItemDoorBifold(const std::shared_ptr<CWall>& wall)
    : CRoomItemDoor(wall, Bifold, true, false, 0, std::make_unique<Tarvex::MetaDrawDoorBifold>(this),
                    std::make_unique<Tarvex::MetaDrawGlazingDoorPatio>())
{
}

int32_t RoomItemDoorBifold::m_GetItemType() const { return ToInt(ItemKind::DoorBifold); }

std::pair<int32_t, int32_t> RoomItemDoorBifold::m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries* heatLoss) const
{
    return GlazedPair(*this, heatLoss);
}

void RoomItemDoorBifold::m_AddJsonMembers(ItemJsonMembers& members) const
{
    // The base writes its members first; the panel counts go into an object of their own, under
    // the name m_ReadJson looks for.
    CRoomItemDoor::m_AddJsonMembers(members);
    members["roomItemDoorBifold"] = {{"leftPanels", m_leftPanels}, {"rightPanels", m_rightPanels}};
}

namespace {

// A panel count as an unsigned 32-bit value: whole numbers from -2^31 to
// 2^32 - 1 keep their bits, fractions are cut off within that range; any
// other number fails with the library's range error, anything but a number
// with its type error.
uint32_t JsonToPanelCount(const nlohmann::json& value)
{
    if (value.is_number()) {
        double number = 0.0;
        // The unsigned test has to come first, because is_number_integer() is also true for
        // unsigned values and reading a very large one as int64_t would change it.
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() <= std::numeric_limits<uint32_t>::max())
                return static_cast<uint32_t>(value.get<uint64_t>());
        } else if (value.is_number_integer()) {
            const int64_t whole = value.get<int64_t>();
            // Negative values keep their bit pattern, so -1 becomes 4294967295.
            if (whole >= std::numeric_limits<int32_t>::min() && whole <= int64_t(std::numeric_limits<uint32_t>::max()))
                return static_cast<uint32_t>(whole);
        } else {
            // Cutting off the fraction before the range checks lets 2.9 give 2 and -0.5 give 0.
            number = std::trunc(value.get<double>());
            if (number >= 0.0 && number <= double(std::numeric_limits<uint32_t>::max()))
                return static_cast<uint32_t>(number);
            // A negative double goes through int32_t because converting it straight to an unsigned
            // type is undefined in C++. For example, -1.5 becomes -1 and then 4294967295.
            if (number < 0.0 && number >= double(std::numeric_limits<int32_t>::min()))
                return static_cast<uint32_t>(static_cast<int32_t>(number));
        }
        // Reached by each number that passed none of the range checks above.
        throw nlohmann::json::out_of_range::create(
            406, "number overflow: " + value.dump() + " does not fit a panel count", nullptr);
    }
    return value.get<uint32_t>();
}

} // namespace

void RoomItemDoorBifold::m_ReadJson(CQVRData* loadContext, const nlohmann::json& json)
{
    CRoomItemDoor::m_ReadJson(loadContext, json);
    const nlohmann::json* bifold = Tarvex::FindClassObject(json, "roomItemDoorBifold");
    // Without the bifold object both counts keep their present values, which are 2 and 0 on a new
    // door. Each key is optional in the same way.
    if (!bifold)
        return;
    if (const nlohmann::json* left = Tarvex::FindJsonValue(*bifold, "leftPanels"))
        m_leftPanels = JsonToPanelCount(*left);
    // If this count can't be converted the exception leaves the method with the left count already
    // changed.
    if (const nlohmann::json* right = Tarvex::FindJsonValue(*bifold, "rightPanels"))
        m_rightPanels = JsonToPanelCount(*right);
}

// Passes the whole door to the loader's bifold reader and doesn't call the base method from here.
void RoomItemDoorBifold::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader)
{
    loader.m_ReadDoorBifold(*this);
}
