// The note item: its layout, bounds, arrow start and JSON.

#include "model/items/ItemJsonMembers.h"
#include "model/items/RoomItemNote.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/PointJson.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/CQVRMapping.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/AnnotationJson.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemJson.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "strings/Strings.h"

using nlohmann::json;

namespace {

// A box size that does not fit the integer geometry takes its substitute.
int32_t BoxSize(int64_t value)
{
    // The test is made on the 64-bit value, before the cast could change it: 3000000000 becomes
    // 100000.
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return 100000;
    return static_cast<int32_t>(value);
}

// The shown text when the note has none.
std::string PlaceholderText(const Tarvex::ItemContext* context)
{
    // A missing context and a context without strings both end at the fixed English text.
    if (context) {
        if (const auto* strings = context->m_GetStrings())
            return strings->m_TextGoesHere();
    }
    return "(Text goes here)";
}

} // namespace

RoomItemNote::RoomItemNote(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : CRoomItem(room, document, subType)
{
}

CMRect RoomItemNote::m_GetBoxRect() const
{
    const CMPoint centre = m_GetBoxCentre();
    // Whole-number halves make an odd size one unit smaller: a width of 1001 gives a box 1000
    // wide. The 64-bit type lets the sums below pass the int32_t range before they are clamped. A
    // default box of 1000 by 500 at offset (0, 400) spans -500 to 500 across and 150 to 650 down,
    // relative to the anchor.
    const int64_t halfWidth = m_boxWidth / 2;
    const int64_t halfHeight = m_boxHeight / 2;
    return CMRect(CMPoint::m_ClampCoordinate(centre.m_x - halfWidth), CMPoint::m_ClampCoordinate(centre.m_y - halfHeight),
                  CMPoint::m_ClampCoordinate(centre.m_x + halfWidth),
                  CMPoint::m_ClampCoordinate(centre.m_y + halfHeight));
}

CMRect RoomItemNote::m_GetBounds(const CQVRMapping& mapping) const
{
    CMRect bounds = m_GetBoxRect();
    // The anchor's square is 16 screen pixels in half side; at scale 0 it
    // has no size.
    const int64_t half = mapping.m_scale == 0 ? 0 : 1600000 / mapping.m_scale;
    // At scale 10000 the half side is 160 plan units. As the union is a rectangle holding both the
    // box and the tip, the straight arrow between them lies inside it as well.
    const CMRect anchor(CMPoint::m_ClampCoordinate(m_absAnchor.m_x - half),
                        CMPoint::m_ClampCoordinate(m_absAnchor.m_y - half),
                        CMPoint::m_ClampCoordinate(m_absAnchor.m_x + half),
                        CMPoint::m_ClampCoordinate(m_absAnchor.m_y + half));
    bounds.m_Union(anchor);
    return bounds;
}

CMRect RoomItemNote::m_GetDeviceRect(const CQVRMapping& mapping) const
{
    // Relies on the box size from the last m_PrepareForMapping, so a changed text affects this
    // rectangle only after the next layout.
    return mapping.m_PlanToScreenRect(m_GetBounds(mapping));
}

void RoomItemNote::m_PrepareForMapping(Tarvex::ItemContext* context, const CQVRMapping& mapping)
{
    // The placeholder serves the measuring only; m_text stays empty, so it is not saved as the
    // note's text.
    const std::string shown = m_text.empty() ? PlaceholderText(context) : m_text;
    CQVRDrawTextMeasurer::Size size;
    if (CQVRDrawTextMeasurer* measurer = context ? context->m_GetTextMeasurer() : nullptr) {
        size = measurer->m_MeasureTextInWidth(shown, s_fontName, m_textSize, false, false, false, s_wrapWidth);
    } else {
        // Without a measurer: half the text size per byte on lines of the
        // wrap width.
        const double width = 0.5 * m_textSize * static_cast<double>(shown.size());
        // At least one line, so the box keeps a height even for an empty placeholder. With text
        // size 190, 40 bytes give a width of 3800, hence two lines and a size of 2500 by 380.
        // Bytes are counted, not characters, so text with multi-byte characters is estimated
        // wider.
        const double lines = std::max(1.0, std::ceil(width / s_wrapWidth));
        size.width = static_cast<int32_t>(std::min<double>(width, s_wrapWidth));
        size.height = static_cast<int32_t>(lines * m_textSize);
    }

    const CMPoint centre = m_GetBoxCentre();
    // The text rectangle includes only the text margin; the box margin is added to the box size
    // below. Both are centred on the same point.
    const double halfWidth = size.width / 2.0 + m_textMargin;
    const double halfHeight = size.height / 2.0 + m_textMargin;
    m_textRect = CRealRect(centre.m_x - halfWidth, centre.m_y - halfHeight, centre.m_x + halfWidth,
                           centre.m_y + halfHeight);
    // The margins come to 2 * (10 + 50) = 120. A text of 2500 by 380 gets a text rectangle of 2520
    // by 400 and a box of 2620 by 500, which leaves 50 units between them on each side.
    const int64_t margins = 2 * (int64_t(static_cast<int32_t>(m_textMargin)) + m_boxMargin);
    m_boxWidth = BoxSize(int64_t(size.width) + margins);
    m_boxHeight = BoxSize(int64_t(size.height) + margins);

    // Has to come last, because m_GetBounds reads the box width and height set just above.
    m_bounds = m_GetBounds(mapping);
}

void RoomItemNote::m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw&, Tarvex::RecreateItemMetaDraw*)
{
    // The note editor draws the note from its layout; the list only keeps
    // the bounds current.
    CQVRData* data = app ? app->m_GetData() : nullptr;
    // The context's document goes first, then that of the note's room.
    if (!data) {
        if (auto room = m_GetRoom())
            data = room->m_GetData();
    }
    // Without a document there is no scale for the anchor's square, so the bounds are the box
    // alone. The text is not measured here; the box size is the one already stored.
    m_bounds = data ? m_GetBounds(data->m_mapping) : m_GetBoxRect();
}

void RoomItemNote::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) { loader.m_ReadNote(*this); }

void RoomItemNote::m_AddJsonMembers(ItemJsonMembers& members) const
{
    CRoomItem::m_AddJsonMembers(members);
    json style = json::object();
    style["arrowColour"] = m_arrowColour;
    style["borderColour"] = m_borderColour;
    style["boxColour"] = m_boxColour;
    style["boxStyle"] = m_boxStyle;
    style["noteType"] = m_noteType;
    style["showOnEPCPlan"] = m_showOnEPCPlan;
    style["showOnMarketingPlan"] = m_showOnMarketingPlan;
    style["textColour"] = m_textColour;
    style["textSize"] = static_cast<double>(m_textSize);

    // The text rectangle and box size are left out because the layout computes them. A note that
    // was just loaded has its default box size until m_PrepareForMapping runs.
    json note = json::object();
    note["arrowheadZ"] = m_arrowheadZ;
    note["backgroundAlpha"] = m_backgroundAlpha;
    note["boxCenterFromAnchor"] = PointToJsonCxCy(m_boxCenterFromAnchor);
    note["style"] = std::move(style);
    note["targetItemId"] = m_targetItemId;
    note["text"] = m_text;
    note["version"] = s_jsonVersion;
    members["note"] = std::move(note);
}

void RoomItemNote::m_ReadJson(CQVRData* loadContext, const json& object)
{
    CRoomItem::m_ReadJson(loadContext, object);
    const json* note = Tarvex::FindClassObject(object, "note");
    // A file without a "note" object leaves the note's own fields as they are, after the base
    // members have been read.
    if (!note)
        return;
    Tarvex::ReadJsonInt(*note, "arrowheadZ", m_arrowheadZ);
    // The cast drops a fraction: 127.9 becomes 127.
    if (const json* alpha = Tarvex::FindJsonValue(*note, "backgroundAlpha")) {
        // Any number; one outside the byte's range is clamped to it rather
        // than wrapped (256 would otherwise make the box invisible).
        m_backgroundAlpha = static_cast<uint8_t>(std::clamp(Tarvex::JsonToDouble(*alpha), 0.0, 255.0));
    }
    Tarvex::ReadJsonCxCy(*note, "boxCenterFromAnchor", m_boxCenterFromAnchor);
    // The style block is optional. Without it the colours, text size and flags keep their values,
    // while the target and text below are still read.
    if (const json* style = Tarvex::FindClassObject(*note, "style")) {
        Tarvex::ReadJsonColour(*style, "arrowColour", m_arrowColour);
        Tarvex::ReadJsonColour(*style, "borderColour", m_borderColour);
        Tarvex::ReadJsonColour(*style, "boxColour", m_boxColour);
        Tarvex::ReadJsonInt(*style, "boxStyle", m_boxStyle);
        Tarvex::ReadJsonInt(*style, "noteType", m_noteType);
        Tarvex::ReadJsonBool(*style, "showOnEPCPlan", m_showOnEPCPlan);
        Tarvex::ReadJsonBool(*style, "showOnMarketingPlan", m_showOnMarketingPlan);
        Tarvex::ReadJsonColour(*style, "textColour", m_textColour);
        // The reader needs a double, while the field is a float; the field is assigned only when
        // the reader reports success.
        double textSize = m_textSize;
        if (Tarvex::ReadJsonDouble(*style, "textSize", textSize))
            m_textSize = static_cast<float>(textSize);
    }
    Tarvex::ReadJsonInt(*note, "targetItemId", m_targetItemId);
    Tarvex::ReadJsonString(*note, "text", m_text);
}

CRealPoint GetBoxEdgePointTowards(const CRealRect& box, const CRealPoint& point)
{
    const CRealPoint centre((box.m_left + box.m_right) / 2.0, (box.m_top + box.m_bottom) / 2.0);
    const CRealPoint delta = point - centre;
    // The crossing with a horizontal edge at y, when it lies on the edge.
    const auto horizontal = [&](double y, CRealPoint& crossing) {
        // Follows the line from the centre to the given height. The division is sound because this
        // is called only for a point strictly above or below the box, where delta.m_y is not zero.
        // A crossing exactly on a corner counts as a hit.
        const double x = centre.m_x + (y - centre.m_y) / delta.m_y * delta.m_x;
        if (x < box.m_left || x > box.m_right)
            return false;
        crossing = CRealPoint(x, y);
        return true;
    };
    const auto vertical = [&](double x, CRealPoint& crossing) {
        const double y = centre.m_y + (x - centre.m_x) / delta.m_x * delta.m_y;
        if (y < box.m_top || y > box.m_bottom)
            return false;
        crossing = CRealPoint(x, y);
        return true;
    };
    CRealPoint crossing;
    // A point beyond two edges may miss the first one and hit the second. For a box from (0, 0) to
    // (100, 50) and the point (250, 75), the bottom edge would be crossed at x = 150, outside the
    // box, so the right edge answers with (100, 37.5).
    if (point.m_y > box.m_bottom && horizontal(box.m_bottom, crossing))
        return crossing;
    if (point.m_y < box.m_top && horizontal(box.m_top, crossing))
        return crossing;
    if (point.m_x > box.m_right && vertical(box.m_right, crossing))
        return crossing;
    if (point.m_x < box.m_left && vertical(box.m_left, crossing))
        return crossing;
    return centre;
}

Tarvex::NoteStyle RoomItemNote::m_GetStyle() const
{
    // m_SetStyle copies the same fields back. A field added to the style must go into both
    // methods, or it is lost when a style is carried from one note to another.
    Tarvex::NoteStyle style;
    style.textSize = m_textSize;
    style.textColour = m_textColour;
    style.boxColour = m_boxColour;
    style.borderColour = m_borderColour;
    style.arrowColour = m_arrowColour;
    style.backgroundAlpha = m_backgroundAlpha;
    style.boxStyle = m_boxStyle;
    style.noteType = m_noteType;
    style.showOnMarketingPlan = m_showOnMarketingPlan;
    style.showOnEPCPlan = m_showOnEPCPlan;
    return style;
}

void RoomItemNote::m_SetStyle(const Tarvex::NoteStyle& style)
{
    // Only the fields change here. A new text size reaches the box size and bounds with the next
    // m_PrepareForMapping.
    m_textSize = style.textSize;
    m_textColour = style.textColour;
    m_boxColour = style.boxColour;
    m_borderColour = style.borderColour;
    m_arrowColour = style.arrowColour;
    m_backgroundAlpha = style.backgroundAlpha;
    m_boxStyle = style.boxStyle;
    m_noteType = style.noteType;
    m_showOnMarketingPlan = style.showOnMarketingPlan;
    m_showOnEPCPlan = style.showOnEPCPlan;
}
