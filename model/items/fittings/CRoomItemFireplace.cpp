/*
 * Turns a fireplace's surround width and chimney width into room counts, EPC totals, wall
 * measures, JSON members and two drawings. m_CreateMetaDraw hands the stored sizes and flags to
 * CalculateFireplaceOutline, which works in item-local coordinates, and then draws the parts it
 * marks; m_CreateExtraMetaDraw works out its own shapes from the same fields. A chimney width of
 * 1000 is the shared limit for a large breast, here and in m_IsWallOpening, so those tests have to
 * change together.
 */
#include "model/items/fittings/CRoomItemFireplace.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/EpcTotals.h"
#include "model/RoomDescriptionCounts.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/WallItemConstruction.h"
#include "model/items/fittings/FittingDrawing.h"

using nlohmann::json;
using Tarvex::DocumentOfWall;
using Tarvex::RoomOfWall;
using Tarvex::fittings::LocalPoint;
using Tarvex::fittings::LocalRect;

namespace {

void DrawOpenOutline(CMetaDraw& drawing, const ItemDrawTransform& transform, const std::vector<CMPoint>& points)
{
    // The list must hold at least one point, since front() on an empty vector is undefined. No
    // line returns to the first point, so the side between the last point and the first stays
    // open.
    drawing.m_SetCurrentPoint(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        drawing.m_LineTo(transform, points[i]);
}

void DrawClosedPolygon(CMetaDraw& drawing, const ItemDrawTransform& transform, const std::vector<CMPoint>& points)
{
    // The count includes the closing point: the eight-point breast is announced as 9, one start
    // and eight lines.
    drawing.m_StartPolygon(static_cast<int32_t>(points.size()) + 1);
    DrawOpenOutline(drawing, transform, points);
    drawing.m_LineTo(transform, points.front());
    drawing.m_EndPolygon(transform);
}

// The flue opening (hatched) and the breast around it, open to the room.
void DrawChimneyBreast(CMetaDraw& drawing, const ItemDrawTransform& transform, const CMRect& flue,
                       const std::vector<CMPoint>& breast)
{
    drawing.m_AddPen(0x010000, 3);
    drawing.m_SetFill(1, 0x010000);
    drawing.m_AddRect(transform, flue);
    drawing.m_AddPen(0, 0);
    drawing.m_SetFill(1, 0x010101);
    DrawClosedPolygon(drawing, transform, breast);
}

} // namespace

void CalculateFireplaceOutline(FireplaceOutline& outline, int32_t surroundWidth, int32_t wallThickness,
                               bool hearthFlag, bool chimneyFlag, int32_t chimneyWidth)
{
    // Widened to 64 bits so that sums such as 2 * t + 600 cannot overflow for large int32_t
    // inputs.
    const int64_t a = hearthFlag ? surroundWidth : 0;
    const int64_t t = wallThickness;
    const int64_t c = chimneyWidth;
    outline.drawHearth = hearthFlag && a > 250;
    outline.drawChimney = chimneyFlag && c > 0;

    // Widths from 251 to 499 are raised to 500, so 300 gives ha 250 and a hearth from -250 to 250.
    // The rectangle is filled in even when it is not to be drawn, so a caller has to look at
    // drawHearth first.
    const int64_t ha = ((a > 250 && a < 500) ? 500 : a) / 2;
    outline.hearth = LocalRect(-ha, 0, ha, 500);

    // With t 100 and c 400, smallest is 800, width is raised to 800 and hc is 300: the flue spans
    // -300 to 300, the breast -400 to 400 and back to -300.
    const int64_t smallest = 2 * t + 600;
    const int64_t width = (c > 0 && c < smallest) ? smallest : c;
    const int64_t hc = (width - 2 * t) / 2;
    outline.chimneyBreast = LocalRect(-hc - t, -2 * t - 100, t + hc, 0);
    outline.flue = LocalRect(-hc, -t - 100, hc, 0);
}

CRoomItemFireplace::CRoomItemFireplace(const std::shared_ptr<CWall>& wall, int32_t subType)
    : CRoomItem(RoomOfWall(wall), DocumentOfWall(wall), subType)
{
    m_SetWall(wall);
}

void CRoomItemFireplace::m_SetDefaultSize()
{
    // Below the 250 limit for a hearth, so m_CreateMetaDraw draws none at this size even when
    // m_hasHearth is set.
    m_size = 200;
    m_depth = 500;
}

void CRoomItemFireplace::m_AddToRoomCounts(RoomDescriptionCounts& counts)
{
    // Type 0 is left out of the counts by type, but the base class still counts the item.
    if (m_fireplaceType != 0)
        ++counts.m_fireplacesByType[m_fireplaceType];
    CRoomItem::m_AddToRoomCounts(counts);
}

void CRoomItemFireplace::m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const
{
    // The lower bound also keeps a negative type from turning into a huge index in the cast.
    if (m_fireplaceType >= 1 && m_fireplaceType < EpcTotals::s_fireplaceTypeCount)
        AddEpcCount(totals.m_fireplacesByType[static_cast<std::size_t>(m_fireplaceType)], 1);
    CRoomItem::m_AddToEpcTotals(totals, heatLoss);
}

void CRoomItemFireplace::m_AddToDescriptionText(std::string& text) const { text += m_contentsMarked; }

int32_t CRoomItemFireplace::m_HasFeature(const std::string& name) const
{
    return name == "OpenFireplace" && m_hasOpenFireplace != 0 ? 1 : 0;
}

int32_t CRoomItemFireplace::m_GetCountFlag(bool force) const
{
    if (force)
        return 1;
    // Gives 0 just for a large breast with a surround under 500: size 200 gives 0 with chimney
    // 1200 and 1 with chimney 0. m_CreateExtraMetaDraw leaves out its hearth in the same case.
    return (m_size >= 500 || m_chimney < 1000) ? 1 : 0;
}

int32_t CRoomItemFireplace::m_GetOwnMeasureLeft() const
{
    if (m_chimney < 1000)
        return CRoomItem::m_GetOwnMeasureLeft();
    // The breast is centred on m_onSide: 3000 with a chimney of 1200 gives 2400.
    return CMPoint::m_ClampCoordinate(int64_t(m_onSide) - m_chimney / 2);
}

int32_t CRoomItemFireplace::m_GetOwnMeasureRight() const
{
    // Adding the whole width to the left edge keeps an odd width exact: m_onSide 3000 and chimney
    // 1201 give 2400 on the left and 3601 on the right.
    if (m_chimney >= 1000)
        return CMPoint::m_ClampCoordinate(int64_t(m_chimney) + m_GetOwnMeasureLeft());
    return CRoomItem::m_GetOwnMeasureRight();
}

void CRoomItemFireplace::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader)
{
    loader.m_ReadFireplace(*this);
}

void CRoomItemFireplace::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    json fireplace = {{"chimney", m_chimney},
                      {"fireplaceType", m_fireplaceType},
                      {"hasHearth", m_hasHearth},
                      {"hasOpenFireplace", m_hasOpenFireplace}};
    // "hasHearth": 0 reads back with no surround width. A fireplace without a
    // hearth that has a width all the same (a chimney breast alone as made,
    // or one read without its own object) leaves the key out: it then reads
    // back without a hearth and with its width, as it was.
    if (m_hasHearth == 0 && m_size != 0)
        fireplace.erase("hasHearth");
    members["roomItemFireplace"] = std::move(fireplace);
}

void CRoomItemFireplace::m_ReadJson(CQVRData* loadContext, const json& object)
{
    // The base goes first because m_size is its field, and the reset to 0 below must have the last
    // word. Without an object of its own, the fireplace's fields stay as they were.
    CRoomItem::m_ReadJson(loadContext, object);
    const json* fireplace = Tarvex::FindClassObject(object, "roomItemFireplace");
    if (!fireplace)
        return;
    // A fireplace saved without a hearth has no surround width.
    if (Tarvex::ReadJsonInt(*fireplace, "hasHearth", m_hasHearth) && m_hasHearth == 0)
        m_size = 0;
    Tarvex::ReadJsonInt(*fireplace, "chimney", m_chimney);
    Tarvex::ReadJsonInt(*fireplace, "hasOpenFireplace", m_hasOpenFireplace);
    Tarvex::ReadJsonInt(*fireplace, "fireplaceType", m_fireplaceType);
    // This flag is not saved, so it is rebuilt from the width; m_CreateMetaDraw draws no breast
    // without it.
    m_hasChimney = m_chimney > 0 ? 1 : 0;
}

void CRoomItemFireplace::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                                          Tarvex::RecreateItemMetaDraw*)
{
    const int32_t t = m_GetWallThickness(app);
    FireplaceOutline outline;
    CalculateFireplaceOutline(outline, m_size, t, m_hasHearth != 0, m_hasChimney != 0, m_chimney);
    const ItemDrawTransform transform = m_GetDrawTransform(app);

    if (outline.drawHearth) {
        const CMRect& h = outline.hearth;
        drawing.m_AddPen(0, 0);
        DrawOpenOutline(drawing, transform,
                        {CMPoint(h.m_left, h.m_top), CMPoint(h.m_left, h.m_bottom), CMPoint(h.m_right, h.m_bottom),
                         CMPoint(h.m_right, h.m_top)});
        // These go round the rectangle and are shifted by m_position, unlike the drawn points.
        // They are written only when the hearth is drawn; otherwise the earlier corners stay.
        const CMPoint corners[4] = {CMPoint(h.m_left, h.m_top), CMPoint(h.m_right, h.m_top),
                                    CMPoint(h.m_right, h.m_bottom), CMPoint(h.m_left, h.m_bottom)};
        for (int i = 0; i < 4; ++i)
            m_hearthCorners[i] = transform.m_TransformPoint(corners[i]) + m_position;
    }
    if (outline.drawChimney) {
        // Taking the half width from the flue carries over its minimum width of 600. The hatching
        // runs on to 100 inside the room, while the eight breast points trace a U round the flue.
        const int64_t hc = outline.flue.m_right;
        const int64_t tt = t;
        DrawChimneyBreast(drawing, transform, LocalRect(-hc, -tt - 100, hc, 100),
                          {LocalPoint(-hc - tt, 0), LocalPoint(-hc - tt, -2 * tt - 100), LocalPoint(tt + hc, -2 * tt - 100),
                           LocalPoint(tt + hc, 0), LocalPoint(hc, 0), LocalPoint(hc, -tt - 100),
                           LocalPoint(-hc, -tt - 100), LocalPoint(-hc, 0)});
    }
}

void CRoomItemFireplace::m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing)
{
    if (m_subType != 0)
        return;
    int64_t e = m_size;
    // m_hasHearth plays no part here. Size 300 gives a 500 wide hearth with chimney 0 and none
    // with chimney 1200; size 800 keeps its 800 either way.
    bool drawHearth = m_size >= 500;
    if (m_size < 500 && m_chimney < 1000) {
        drawHearth = true;
        e = 500;
    }
    const int64_t t = m_GetWallThickness(app);
    const int64_t w = m_chimney;
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    if (drawHearth) {
        drawing.m_AddPen(0, 0);
        DrawOpenOutline(drawing, transform,
                        {LocalPoint(-e / 2, 0), LocalPoint(-e / 2, 500), LocalPoint(e / 2, 500), LocalPoint(e / 2, 0)});
    }
    if (m_chimney >= 1000) {
        // The breast is 500 deep whatever the wall's thickness. With w 1200 and t 100 it spans
        // -600 to 600, and the flue spans -500 to 500 across and -400 to 100 in y.
        DrawChimneyBreast(drawing, transform, LocalRect(t - w / 2, t - 500, w / 2 - t, t),
                          {LocalPoint(-w / 2, 0), LocalPoint(-w / 2, -500), LocalPoint(w / 2, -500),
                           LocalPoint(w / 2, 0), LocalPoint(w / 2 - t, 0), LocalPoint(w / 2 - t, t - 500),
                           LocalPoint(t - w / 2, t - 500), LocalPoint(t - w / 2, 0)});
    }
}
