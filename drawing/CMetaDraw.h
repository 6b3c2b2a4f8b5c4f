#pragma once
// CMetaDraw: the recorded drawing (display list) of one model object.
//
// Drawing code never paints a room item, free wall or plan symbol directly:
// it appends records to the object's list once, when the object is made or
// changes, and the painter replays the list on every paint, asks it for its
// bounds and hit-tests it on clicks. Callers pass item-local points and
// rectangles together with the item's ItemDrawTransform; the appending
// operations map them, so every stored point is relative to the item's
// position (plain plan coordinates for a list without an item).
//
// Colours in records are logical codes (0x00BBGGRR layout) resolved only when
// the list is replayed (see MetaColour.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMPolygon.h"
#include "core/CMRect.h"
#include "drawing/CMetaItem.h"
#include "drawing/IMetaDrawItem.h"

class ItemDrawTransform;
class CQVRDrawTextMeasurer;

// One point of a flagged polygon.
struct MetaFlaggedPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t flag = 0;
};

// A line from T(from) to T(to), made for the caller to append.
std::unique_ptr<CMetaItemLine> MakeMetaItemLine(const ItemDrawTransform& transform, const CMPoint& from,
                                                const CMPoint& to);

class CMetaDraw {
public:
    // Bounds grow by this much on every side.
    static constexpr int32_t s_boundsPadding = 125;

    // owner: the application that made the list (stored, never read);
    // item: the owning room item, may be empty; transform: kept for the
    // list's life (every maker passes an identity transform).
    CMetaDraw(void* owner, const std::shared_ptr<Tarvex::IMetaDrawItem>& item,
              std::unique_ptr<ItemDrawTransform> transform);
    CMetaDraw(const CMetaDraw&) = delete;
    CMetaDraw& operator=(const CMetaDraw&) = delete;
    virtual ~CMetaDraw();

    // Union of the records' bounds grown by 125 on each side; cached in the
    // list. The measurer may be null.
    virtual CMRect m_CalculateBounds(CQVRDrawTextMeasurer* measurer);
    // Empty for a plain list.
    virtual std::string m_GetSvgName() const;
    // Empty for a plain list.
    virtual std::shared_ptr<Tarvex::IMetaDrawItem> m_GetSvgSource() const;

    // The owning item's position while the item exists, else (0, 0).
    CMPoint m_GetItemOrigin() const;
    // The owning item; empty without one or once it is gone.
    std::shared_ptr<Tarvex::IMetaDrawItem> m_GetItem() const { return m_item.lock(); }
    void* m_GetOwner() const { return m_owner; }
    const ItemDrawTransform& m_GetTransform() const { return *m_transform; }

    // True when a record, taken in list order, reports a hit.
    bool m_HitTest(const CMPoint& planPoint, CQVRDrawTextMeasurer* measurer) const;

    // --- the records ---------------------------------------------------------

    const std::vector<std::unique_ptr<CMetaItem>>& m_GetItems() const { return m_items; }
    std::size_t m_GetCount() const { return m_items.size(); }
    CMetaItem* m_GetAt(std::size_t index) const { return m_items.at(index).get(); }
    // Appends an owned record; returns it.
    CMetaItem* m_Append(std::unique_ptr<CMetaItem> record);
    // Appends a pen record (colour code, style, width).
    CMetaItemPen* m_AddPen(int32_t colour, int32_t style = 0, int32_t width = 0);

    // --- appending operations ------------------------------------------------

    // A line from the current point to the point; the point becomes current.
    // While a polygon is open the line also feeds it.
    void m_LineTo(const ItemDrawTransform& transform, const CMPoint& point);
    // Opens a polygon with room for count points. The caller sets the
    // current point to the first vertex, then calls m_LineTo for the others.
    CMetaItemStartPolygon* m_StartPolygon(int32_t count);
    // A zero-length line at the last vertex and the end record.
    void m_EndPolygon(const ItemDrawTransform& transform);
    // A whole polygon (at least one point).
    void m_AddPolygon(const ItemDrawTransform& transform, const std::vector<CMPoint>& points);
    // A whole polygon with a flag bit per point.
    void m_AddFlaggedPolygon(const ItemDrawTransform& transform, const std::vector<MetaFlaggedPoint>& points);
    // A fill state record; only the low byte of the flag counts.
    CMetaItemFill* m_SetFill(int32_t fill, int32_t colour);
    CMetaItemRect* m_AddRect(const ItemDrawTransform& transform, const CMRect& rect);
    void m_AddCircle(const ItemDrawTransform& transform, const CMRect& rect);
    void m_AddEllipse(const ItemDrawTransform& transform, const CMRect& rect);
    // An arc about the centre; the direction flips once for each mirror
    // flag of an item's transform.
    void m_AddArc(const ItemDrawTransform& transform, const CMPoint& first, const CMPoint& second,
                  const CMPoint& centre, int32_t direction);
    CMetaItemArc* m_AddArcShape(const ItemDrawTransform& transform, const CMPoint& first, const CMPoint& second,
                                const CMPoint& centre);
    void m_AddText(const ItemDrawTransform& transform, const CMPoint& position, const std::string& text, int32_t height,
                   bool bold, bool italic, int32_t colour, int32_t placement, int32_t styleValue);
    void m_AddHitPolygon(const ItemDrawTransform& transform, const CMPolygon& polygon);

    // The current point (item-local, not mapped).
    const CMPoint& m_GetCurrentPoint() const { return m_currentPoint; }
    void m_SetCurrentPoint(const CMPoint& point) { m_currentPoint = point; }
    // The polygon opened last and not yet ended; null otherwise.
    CMetaItemStartPolygon* m_GetOpenPolygon() const { return m_openPolygon; }

    // --- state written by the replay -----------------------------------------

    // Selection marks: the selected list draws in red, the second mark in
    // green.
    uint8_t m_selected = 0;
    uint8_t m_secondMark = 0;
    // Written by m_CalculateBounds.
    CMRect m_bounds;
    // The polygon being collected while a replay runs.
    std::unique_ptr<CMPolygon> m_replayPolygon;
    int32_t m_fillColour = 0;
    int32_t m_fillFlag = 0;
    int32_t m_penColour = 0;
    int32_t m_penStyle = 0;
    int32_t m_penWidth = 0;

private:
    void* m_owner = nullptr;
    std::vector<std::unique_ptr<CMetaItem>> m_items;
    std::weak_ptr<Tarvex::IMetaDrawItem> m_item;
    CMPoint m_currentPoint;
    CMetaItemStartPolygon* m_openPolygon = nullptr;
    std::unique_ptr<ItemDrawTransform> m_transform;
};
