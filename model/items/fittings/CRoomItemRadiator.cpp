/*
 * Draws a wall emitter as a symbol chosen by its type number, and passes its valve, columns,
 * convectors and finish to the saved JSON, the EPC record and the count tables. The constructor
 * picks the starting column count, and m_ReadJson then overwrites only the values it finds.
 * m_CreateMetaDraw works with m_GetWidth, not the raw m_size, and leaves the measured stretch in
 * m_measureLeft and m_measureSize. The saving, loading and counting methods also call the base
 * class's version, so the common item data goes through with them.
 */
#include "model/items/fittings/CRoomItemRadiator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/CRealPoint.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/MetaColour.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/EpcTotals.h"
#include "model/RoomDescriptionCounts.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemJson.h"
#include "model/items/ItemJsonMembers.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/fittings/FittingDrawing.h"

using nlohmann::json;
using Tarvex::fittings::CircleSquare;
using Tarvex::fittings::LocalPoint;
using Tarvex::fittings::LocalRect;

namespace {

// Repeated strokes (the storage heater's bars, the dashes of the other
// types) stop after this many, so that a corrupt width cannot make a drawing
// of millions of records.
constexpr int s_maxStrokes = 10000;

// A count as saved: any number (a fraction cut off) or a boolean; a value
// above the 32-bit range keeps its low 32 bits as the unsigned field does.
uint32_t JsonToCount(const json& value)
{
    // The JSON parser stores a non-negative whole number as unsigned, so such counts are taken at
    // 64 bits and cut here: 4294967301 gives 5. Negative numbers, fractions and booleans go
    // through JsonToInt.
    if (value.is_number_unsigned())
        return static_cast<uint32_t>(value.get<uint64_t>());
    return static_cast<uint32_t>(Tarvex::JsonToInt(value));
}

} // namespace

CRoomItemRadiator::CRoomItemRadiator(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t radiatorType)
    : CRoomItem(room, document, radiatorType)
{
    m_columnCount = radiatorType == 8 ? 2 : 0;
}

std::pair<std::string, json> CRoomItemRadiator::m_GetEpcJson() const
{
    // A finish code other than 0 or 1 leaves the word empty; the record is still written with it.
    std::string finish;
    if (m_finishType == 0)
        finish = "White";
    else if (m_finishType == 1)
        finish = "Other";
    json record = {{"hasTRV", m_hasTRV != 0},
                   {"columnCount", m_columnCount},
                   {"convectorCount", m_convectorCount},
                   {"finishType", finish}};
    return {"radiator", std::move(record)};
}

void CRoomItemRadiator::m_AddToRoomCounts(RoomDescriptionCounts& counts)
{
    ++counts.m_emittersByRadiatorType[m_subType];
    if (m_HasFeature("TRV"))
        ++counts.m_trvsByRadiatorType[m_subType];
    CRoomItem::m_AddToRoomCounts(counts);
}

void CRoomItemRadiator::m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const
{
    AddEpcCount(totals.m_radiatorsByType[m_subType], 1);
    if (m_hasTRV == 1)
        AddEpcCount(totals.m_trvsByRadiatorType[m_subType], 1);
    CRoomItem::m_AddToEpcTotals(totals, heatLoss);
}

void CRoomItemRadiator::m_AddToDescriptionText(std::string& text) const { text += m_contentsMarked; }

bool CRoomItemRadiator::m_IsShownOnMarketingPlan() const
{
    // Without a room, or with a room that has no plan, the emitter is not shown.
    auto room = m_GetRoom();
    CQVRData* plan = room ? room->m_GetData() : nullptr;
    return plan && plan->m_showRadsOnMarketingPlan;
}

int32_t CRoomItemRadiator::m_HasFeature(const std::string& name) const
{
    return name == "TRV" && m_hasTRV != 0 ? 1 : 0;
}

void CRoomItemRadiator::m_SetDefaultSize()
{
    // Replaces whatever size was there; 500 is also the least width m_GetWidth gives.
    m_size = 500;
    m_depth = 70;
}

// Narrower emitters are drawn and measured as 500 wide while m_size keeps its value: 300 gives
// 500, 1200 stays 1200.
int32_t CRoomItemRadiator::m_GetWidth() const { return std::max(m_size, 500); }

void CRoomItemRadiator::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader)
{
    loader.m_ReadRadiator(*this);
}

bool CRoomItemRadiator::m_HasHeight() const
{
    // A stored height decides alone, so a negative one means no height even where there is a
    // default; only 0 falls back to m_GetDefaultHeight.
    if (m_actualHeight != 0)
        return m_actualHeight > 0;
    return m_GetDefaultHeight() > 0;
}

CRealPoint CRoomItemRadiator::m_AdjustLabelPoint(const CQVRMapping&, const CRealPoint&) const
{
    // Widening to double before adding keeps large bounds from overflowing and keeps the half: 0
    // and 501 give 250.5.
    return CRealPoint((double(m_bounds.m_left) + m_bounds.m_right) / 2.0,
                      (double(m_bounds.m_top) + m_bounds.m_bottom) / 2.0);
}

void CRoomItemRadiator::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    members["roomItemRadiator"] = {{"hasTRV", m_hasTRV != 0},
                                  {"convectorCount", m_convectorCount},
                                  {"columnCount", m_columnCount},
                                  {"finishType", m_finishType}};
}

void CRoomItemRadiator::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItem::m_ReadJson(loadContext, object);
    const json* radiator = Tarvex::FindClassObject(object, "roomItemRadiator");
    // An item without its own object keeps what the constructor set; likewise a missing
    // columnCount leaves a type 8 its two columns.
    if (!radiator)
        return;
    Tarvex::ReadJsonInt(*radiator, "hasTRV", m_hasTRV);
    if (const json* value = Tarvex::FindJsonValue(*radiator, "convectorCount"))
        m_convectorCount = JsonToCount(*value);
    if (const json* value = Tarvex::FindJsonValue(*radiator, "columnCount"))
        m_columnCount = JsonToCount(*value);
    Tarvex::ReadJsonInt(*radiator, "finishType", m_finishType);
}

// Sets pen and fill, draws the body for the type, then adds pipes and valve from the top, bottom
// and pipeReach that the case left. Local x is counted from the middle of the item, and y from the
// wall at 0.
void CRoomItemRadiator::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing, Tarvex::RecreateItemMetaDraw*)
{
    const int64_t w = m_GetWidth();
    const int64_t d = m_GetDepth();
    const int64_t left = -w / 2;
    const int64_t right = w / 2;
    const ItemDrawTransform transform = m_GetDrawTransform(app);
    const bool epcView = app && app->m_IsEpcViewOn();

    // The light grey colour code: drawn 0xC0C0C0 where the energy view
    // draws every record of a list.
    drawing.m_AddPen(epcView ? MetaColour::LightGrey : MetaColour::Black, 0);
    drawing.m_SetFill(1, 0xFFFFFF);

    auto across = [&](int64_t y) { drawing.m_Append(MakeMetaItemLine(transform, LocalPoint(left, y), LocalPoint(left + w, y))); };
    int64_t top = 0;
    int64_t bottom = 0;
    // Starting value for the types drawn at four thirds of the depth; cases 0, 1 and 7 replace it
    // with the plain depth.
    int64_t pipeReach = (4 * d) / 3;
    switch (m_subType) {
    case 0:
        top = 2 * d / 5;
        bottom = top + d;
        pipeReach = d;
        drawing.m_AddRect(transform, LocalRect(left, top, right, bottom));
        break;
    case 1:
        // The body's place is fixed here and in case 7, whatever the depth. The pipes still follow
        // the depth: at 70 they reach 28 and meet this top.
        top = 28;
        bottom = 109;
        pipeReach = d;
        drawing.m_AddRect(transform, LocalRect(left, top, right, bottom));
        across(67);
        break;
    case 7:
        top = 28;
        bottom = 148;
        pipeReach = d;
        drawing.m_AddRect(transform, LocalRect(left, top, right, bottom));
        across(68);
        across(108);
        break;
    case 3: {
        // Storage heater: upright bars across the body.
        const int64_t D = (4 * d) / 3;
        // With d = 70, D is 93, the top 37 and the bottom 93 + 260 / 5 = 145; the bars then stand
        // 72 apart.
        const int64_t T = (2 * D) / 5;
        top = T;
        bottom = D + (2 * (T + D)) / 5;
        drawing.m_AddRect(transform, LocalRect(left, top, right, bottom));
        const int64_t s = (2 * (bottom - top)) / 3;
        // At a very small depth the spacing rounds to 0 and x would stand still, so no bars are
        // drawn.
        if (s > 0) {
            int strokes = 0;
            // Starts one step in from the left edge: at width 500 and spacing 72 the bars stand at
            // -178, -106, -34, 38, 110 and 182.
            for (int64_t x = s - w / 2; x < right && strokes < s_maxStrokes; x += s, ++strokes)
                drawing.m_Append(MakeMetaItemLine(transform, LocalPoint(x, top), LocalPoint(x, bottom)));
        }
        break;
    }
    default: {
        // Every other emitter, listed or not: a box with a dashed centre line.
        const int64_t D = (4 * d) / 3;
        top = 0;
        bottom = D;
        drawing.m_AddRect(transform, LocalRect(left, top, right, bottom));
        const int64_t s = (2 * D) / 3;
        if (s > 0) {
            int strokes = 0;
            // Each dash is as long as the gap after it. With d = 70 and width 500, s is 62 and the
            // dashes start at -188, -64, 60 and 184.
            for (int64_t x = s - w / 2; x < right && strokes < s_maxStrokes; x += 2 * s, ++strokes)
                drawing.m_Append(MakeMetaItemLine(transform, LocalPoint(x, D / 2), LocalPoint(x + s, D / 2)));
        }
        break;
    }
    }

    if (m_subType != 2) {
        // The two pipes from the wall; a warm air vent has none.
        const int64_t reach = (2 * pipeReach) / 5;
        // The pipes stand at four fifths of each half width: -200 and 200 for a width of 500.
        for (int64_t x : {(4 * left) / 5, (4 * right) / 5})
            drawing.m_Append(MakeMetaItemLine(transform, LocalPoint(x, 0), LocalPoint(x, reach)));
    }
    if (m_hasTRV) {
        // The valve is two concentric circles level with the middle of the body. Their centre lies
        // one outer radius past the right edge, so the larger circle just touches the body.
        const int64_t middle = (top + bottom) / 2;
        drawing.m_AddCircle(transform, CircleSquare(right + 60, middle, 60));
        drawing.m_AddCircle(transform, CircleSquare(right + 60, middle, 30));
    }

    // onSide marks the emitter's middle, so the measured stretch starts half a width before it:
    // 1000 with width 600 gives 700 to 1300.
    m_measureLeft = CMPoint::m_ClampCoordinate(int64_t(m_onSide) - w / 2);
    m_measureSize = static_cast<int32_t>(w);
}
