/*
 * Builds the simpler room items on their wall and gives some of them their own counting, size
 * limits, JSON members or drawing. Each constructor passes the base class a room and a document,
 * then attaches the wall through m_SetWall. The overrides for counts, totals and JSON add their
 * own part and also call the CRoomItem version, which must stay or the common part is lost. The
 * drawings lay out shapes in item-local coordinates, x centred on the item and y running from the
 * wall into the room, and pass them on with the item's draw transform. Later shapes cover earlier
 * ones, so the order of drawing calls matters.
 */
#include "model/items/fittings/CRoomItemFittings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/ItemDrawTransform.h"
#include "core/PointJson.h"
#include "core/TextHelpers.h"
#include "drawing/CMetaDraw.h"
#include "model/EpcTotals.h"
#include "model/RoomDescriptionCounts.h"
#include "model/items/AnnotationJson.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/WallItemConstruction.h"
#include "model/items/fittings/FittingDrawing.h"

using nlohmann::json;
using Tarvex::DocumentOfWall;
using Tarvex::RoomOfWall;
using Tarvex::fittings::CircleSquare;
using Tarvex::fittings::LocalPoint;
using Tarvex::fittings::LocalRect;

// ---- basin -------------------------------------------------------------------

namespace {

CQVRData* DocumentOfApp(Tarvex::ItemContext* app, const std::shared_ptr<CWall>& wall)
{
    // Both a null app and an app without data fall back to the wall's document.
    if (app && app->m_GetData())
        return app->m_GetData();
    return DocumentOfWall(wall);
}

} // namespace

CRoomItemBasin::CRoomItemBasin(Tarvex::ItemContext* app, const std::shared_ptr<CWall>& wall, int32_t styleFlag)
    : CRoomItem(RoomOfWall(wall), DocumentOfApp(app, wall), styleFlag)
{
    m_special = 1;
    m_SetWall(wall);
}

// ---- bath ----------------------------------------------------------------------

CRoomItemBath::CRoomItemBath(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), subType)
{
    m_SetWall(wall);
}

void CRoomItemBath::m_AddToRoomCounts(RoomDescriptionCounts& counts)
{
    // A bath counts as a mixer only with type 2, while a shower does so with type 1, so the two
    // tests cannot be shared. m_AddToEpcTotals has to keep the same value.
    if (m_mixerType == 2)
        ++counts.m_mixerBaths;
    CRoomItem::m_AddToRoomCounts(counts);
}

void CRoomItemBath::m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const
{
    if (m_mixerType == 2)
        AddEpcCount(totals.m_mixersOverBaths, 1);
    CRoomItem::m_AddToEpcTotals(totals, heatLoss);
}

void CRoomItemBath::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) { loader.m_ReadBath(*this); }

void CRoomItemBath::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    members["roomItemBath"] = {{"vSize", PointToJsonCxCy(m_vSize)}};
}

void CRoomItemBath::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItem::m_ReadJson(loadContext, object);
    const json* bath = Tarvex::FindClassObject(object, "roomItemBath");
    // Without its own object a bath keeps the m_vSize it already had.
    if (!bath)
        return;
    Tarvex::ReadJsonCxCy(*bath, "vSize", m_vSize);
}

// ---- custom symbol ------------------------------------------------------------

CRoomItemCustom::CRoomItemCustom(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), subType)
{
    m_SetWall(wall);
}

void CRoomItemCustom::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) { loader.m_ReadCustom(*this); }

void CRoomItemCustom::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    json custom = json::object();
    // Values outside 1 to 3 are saved as 0, so 7 is written as 0; the member itself is not
    // changed.
    custom["showOnWhat"] = (m_showOnPlanType >= 1 && m_showOnPlanType <= 3) ? m_showOnPlanType : 0;
    // The key is written for a fill alone, because m_ReadJson takes its mere presence as the flag.
    if (m_wallFill)
        custom["wallFill"] = m_outline.m_ToJson();
    members["roomItemCustom"] = std::move(custom);
}

void CRoomItemCustom::m_ReadJson(CQVRData* loadContext, const json& object)
{
    // This has to come first: the test for energy symbols at the end needs m_scriptName, which
    // nothing else here fills. That test stands outside the block for the item's own object, so it
    // also applies when the object is absent.
    CRoomItem::m_ReadJson(loadContext, object);
    if (const json* custom = Tarvex::FindClassObject(object, "roomItemCustom")) {
        Tarvex::ReadJsonNumberInt(*custom, "showOnWhat", m_showOnPlanType);
        // The wall-fill flag is not saved: a saved fill is what tells that
        // the outline is one, so reading it sets the flag again.
        if (const json* fill = Tarvex::FindJsonValue(*custom, "wallFill")) {
            m_outline.m_FromJson(*fill);
            m_wallFill = 1;
        }
    }
    // Energy symbols belong on the EPC plan only, whatever was saved.
    if (StartsWith(m_scriptName, "energy_"))
        m_showOnPlanType = 2;
}

// ---- garage door --------------------------------------------------------------

CRoomItemGarageDoor::CRoomItemGarageDoor(const std::shared_ptr<CWall>& wall)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), 0)
{
    m_SetWall(wall);
}

void CRoomItemGarageDoor::m_AddToDescriptionText(std::string& text) const { text += m_contentsMarked; }

// The minimum is applied on each call and m_size keeps its stored value, so code that needs the
// drawn width must ask here rather than read the field.
int32_t CRoomItemGarageDoor::m_GetWidth() const { return std::max(m_size, 1000); }

int32_t CRoomItemGarageDoor::m_GetDepth() const { return std::max(m_depth, 300); }

void CRoomItemGarageDoor::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                                           Tarvex::RecreateItemMetaDraw*)
{
    const int64_t w = m_GetWidth();
    const int64_t d = m_GetDepth();
    const int64_t t = m_GetWallThickness(app);
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    CMRect band;
    if (t > 200) {
        // Through a thick wall the band covers the wall and reaches at least
        // 100 beyond each of its faces.
        const int64_t t2 = t / 2;
        // The band is centred on the middle of the wall, at y -t2. With t 600 and d 300, t2 is 300
        // and m is 400, so it runs from -700 to 100, 100 past each face. With t 300, m stays 300
        // and it runs from -450 to 150. The right edge w - w / 2 keeps an odd width whole: 1001
        // spans -500 to 501.
        const int64_t m = std::max(d, t2 + 100);
        band = LocalRect(-w / 2, -t2 - m, w - w / 2, m - t2);
    } else {
        // Up to a thickness of 200 the band is centred on the wall's room-side face instead, and
        // the thickness does not change it.
        band = LocalRect(-w / 2, -d, w - w / 2, d);
    }
    drawing.m_AddPen(0, 0);
    drawing.m_SetFill(1, 0x080000);
    drawing.m_AddRect(transform, band);
    // Drawing also updates the measures, so they follow the width used for the band and not
    // m_size: size 800 at m_onSide 2500 gives a left edge of 2000 and a size of 1000.
    m_measureLeft = CMPoint::m_ClampCoordinate(int64_t(m_onSide) - w / 2);
    m_measureSize = static_cast<int32_t>(w);
}

// ---- hob -----------------------------------------------------------------------

CRoomItemHob::CRoomItemHob(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), subType)
{
    m_SetWall(wall);
}

void CRoomItemHob::m_SetDefaultSize()
{
    m_size = 500;
    m_depth = 500;
}

int32_t CRoomItemHob::m_GetWidth() const { return std::max(m_size, 500); }

int32_t CRoomItemHob::m_GetDepth() const { return std::max(m_depth, 500); }

void CRoomItemHob::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    const int64_t w = m_GetWidth();
    const int64_t d = m_GetDepth();
    // Ring sizes follow the shorter side, so that they stay in proportion on a long hob. At 500 by
    // 500, small is 71 and large is 83.
    const int64_t m = std::min(w, d);
    const int64_t small = m / 7;
    const int64_t large = m / 6;
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    drawing.m_AddPen(0, 0);
    drawing.m_SetFill(1, 0xffffff);
    drawing.m_AddRect(transform, LocalRect(-w / 2, 0, w / 2, d));
    // Ring centres lie a quarter in from each edge, at x -125 and 125 and y 125 and 375 for a 500
    // square. Equal sizes sit on opposite corners. The white rectangle comes before them, as its
    // fill would otherwise cover them.
    drawing.m_AddCircle(transform, CircleSquare(-w / 2 + w / 4, d / 4, small));
    drawing.m_AddCircle(transform, CircleSquare(w / 2 - w / 4, d / 4, large));
    drawing.m_AddCircle(transform, CircleSquare(-w / 2 + w / 4, d - d / 4, large));
    drawing.m_AddCircle(transform, CircleSquare(w / 2 - w / 4, d - d / 4, small));
    if (m_subType == 1)
        drawing.m_AddCircle(transform, CircleSquare(0, d / 2, m / 9));
}

// ---- shower --------------------------------------------------------------------

CRoomItemShower::CRoomItemShower(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), subType)
{
    m_SetWall(wall);
}

void CRoomItemShower::m_AddToRoomCounts(RoomDescriptionCounts& counts)
{
    if (m_mixerType == 1)
        ++counts.m_mixerShowers;
    CRoomItem::m_AddToRoomCounts(counts);
}

void CRoomItemShower::m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const
{
    if (m_mixerType == 1)
        AddEpcCount(totals.m_mixersInCubicles, 1);
    CRoomItem::m_AddToEpcTotals(totals, heatLoss);
}

// Width and depth are judged separately, so a tray stored as 400 by 800 is reported as 1100 by
// 800. Exactly 500 is kept.
int32_t CRoomItemShower::m_GetWidth() const { return m_size < 500 ? 1100 : m_size; }

int32_t CRoomItemShower::m_GetDepth() const { return m_depth < 500 ? 1100 : m_depth; }

// ---- sink ------------------------------------------------------------------------

CRoomItemSink::CRoomItemSink(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), subType)
{
    m_SetWall(wall);
}

// A sink is never reported narrower than it is deep: size 400 with depth 600 gives 600 by 600. The
// depth is taken after its own minimum, so both results are at least 500.
int32_t CRoomItemSink::m_GetWidth() const { return std::max(std::max(m_size, 500), m_GetDepth()); }

int32_t CRoomItemSink::m_GetDepth() const { return std::max(m_depth, 500); }

// ---- space -----------------------------------------------------------------------

CRoomItemSpace::CRoomItemSpace(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), subType)
{
    m_SetWall(wall);
}

void CRoomItemSpace::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    // Halving drops an odd unit, so a size of 701 is drawn 700 wide. The stored size and depth are
    // used without a minimum, and a zero in either gives a flat box.
    const int64_t half = m_size / 2;
    const int64_t depth = m_depth;
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    drawing.m_AddPen(0, 1);
    drawing.m_SetFill(1, 0xffffff);
    drawing.m_AddRect(transform, LocalRect(-half, 0, half, depth));
    // The diagonals follow the filled box so that its white fill does not hide them.
    drawing.m_Append(MakeMetaItemLine(transform, LocalPoint(-half, 0), LocalPoint(half, depth)));
    drawing.m_Append(MakeMetaItemLine(transform, LocalPoint(half, 0), LocalPoint(-half, depth)));
}

// ---- splitter --------------------------------------------------------------------

CRoomItemSplitter::CRoomItemSplitter(const std::shared_ptr<CWall>& wall)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), -1)
{
    m_SetWall(wall);
}

// ---- toilet ----------------------------------------------------------------------

CRoomItemToilet::CRoomItemToilet(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), subType)
{
    m_SetWall(wall);
}

int32_t CRoomItemToilet::m_CisternMaskHalfWidth()
{
    // Where the bowl's ellipse (62 in from the sides, from 62 to the depth)
    // crosses the cistern's front edge at 186, scaled to the bowl's width.
    constexpr int64_t h = s_depth - 62;
    // The ellipse is h = 558 high with its centre at y 341, so g, the distance from there to the
    // cistern's edge, is 155.
    constexpr int64_t g = (s_depth + 62) / 2 - 186;
    // The root is that of 279 * 279 - 155 * 155 = 53816, rounded down to 231, and 231 * 376 / 558
    // gives 155. Rounding down keeps the mask inside the bowl's outline. s_depth must not fall
    // below 186, or the value under the root turns negative.
    const int64_t root = static_cast<int64_t>(std::floor(std::sqrt(double((h / 2) * (h / 2) - g * g))));
    return static_cast<int32_t>(root * (s_width - 124) / h);
}

void CRoomItemToilet::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    constexpr int32_t w = s_width;
    constexpr int32_t d = s_depth;
    const int32_t c = m_CisternMaskHalfWidth();
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    drawing.m_AddPen(0, 0);
    drawing.m_SetFill(1, 0xffffff);
    // The cistern reaches from the wall to y 186 and the bowl starts at 62, so the two overlap and
    // the bowl's upper arc crosses the cistern.
    drawing.m_AddRect(transform, CMRect(-w / 2, 0, w / 2, 186));
    drawing.m_AddEllipse(transform, CMRect(-w / 2 + 62, 62, w / 2 - 62, d));
    // The mask must come last: in white pen and fill it covers that arc, and also the cistern's
    // front edge between -155 and 155, so that the bowl runs into the cistern.
    drawing.m_AddPen(0xffffff, 0);
    drawing.m_SetFill(1, 0xffffff);
    drawing.m_AddRect(transform, CMRect(-c, 62, c, 186));
}

// ---- wall item ----------------------------------------------------------------------

CRoomItemWall::CRoomItemWall(const std::shared_ptr<CWall>& wall) : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), 0)
{
    m_SetWall(wall);
}

void CRoomItemWall::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    const int64_t half = m_size / 2;
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    drawing.m_AddPen(0, 0);
    drawing.m_SetFill(1, 0x010101);
    // The minimum depth of 200 applies to this drawing alone, since the class does not override
    // m_GetDepth. A depth of 50 is drawn as 200, standing out from the wall's face into the room.
    drawing.m_AddRect(transform, LocalRect(-half, 0, half, std::max(m_depth, 200)));
}
