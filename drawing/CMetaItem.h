#pragma once
// The records of a display list (CMetaDraw).
//
// A display list holds eleven kinds of record: shapes (arc, circle, ellipse,
// line, rectangle, polygon, text), two state records (pen and fill) that
// govern the shapes after them, the start and end markers of a polygon, and
// hit polygons that are never drawn but widen the area that answers clicks.
// Every point a record holds is in plan units relative to the origin of its
// list (the position of the owning item), already turned and mirrored by the
// item's placement. The records form one family and are kept together here.

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMPolygon.h"
#include "core/CMQuad.h"
#include "core/CMRect.h"

class CMetaDraw;
class CQVRDrawTextMeasurer;

// Kind numbers of the records, as CMetaItem::m_GetKind reports them.
enum MetaItemKind : int {
    MetaKindArc = 0,
    MetaKindCircle = 1,
    MetaKindEllipse = 2,
    MetaKindEndPolygon = 3,
    MetaKindFill = 4,
    MetaKindHitPoly = 5,
    MetaKindLine = 6,
    MetaKindPen = 7,
    MetaKindRect = 8,
    MetaKindStartPolygon = 9,
    MetaKindText = 10,
};

class CMetaItem {
public:
    CMetaItem() = default;
    CMetaItem(const CMetaItem&) = delete;
    CMetaItem& operator=(const CMetaItem&) = delete;
    virtual ~CMetaItem() = default;

    virtual int m_GetKind() const = 0;
    // Box of the record relative to the list's origin; the all-zero
    // rectangle for records that have no extent. The measurer may be null.
    virtual CMRect m_GetBounds(CQVRDrawTextMeasurer* measurer);
    virtual bool m_IsPolygonStart() const { return false; }
    virtual bool m_IsStyle() const { return false; }
    // Whether the plan point hits the record; the point is taken relative
    // to the list's origin first.
    virtual bool m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer);
};

// An arc about a centre between two points, or (shape flag 1) the closed
// shape of that arc and its chord.
class CMetaItemArc : public CMetaItem {
public:
    int m_GetKind() const override { return MetaKindArc; }
    CMRect m_GetBounds(CQVRDrawTextMeasurer* measurer) override;
    bool m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer) override;

    CMPoint m_first;
    CMPoint m_second;
    CMPoint m_centre;
    // 0: from the first point to the second by increasing angle; 1: from the
    // second to the first.
    int32_t m_direction = 0;
    // 0 open arc, 1 arc shape.
    int32_t m_shape = 0;
};

class CMetaItemCircle : public CMetaItem {
public:
    int m_GetKind() const override { return MetaKindCircle; }
    CMRect m_GetBounds(CQVRDrawTextMeasurer* measurer) override;
    bool m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer) override;

    // The bounding square of the circle.
    CMRect m_square;
};

class CMetaItemEllipse : public CMetaItem {
public:
    int m_GetKind() const override { return MetaKindEllipse; }
    CMRect m_GetBounds(CQVRDrawTextMeasurer* measurer) override;
    bool m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer) override;

    // The four mapped corners of the item-local rectangle.
    CMQuad m_quad;
    // The rectangle before it was turned, normalised.
    CMRect m_rect;
    // The turn, radians.
    double m_angle = 0.0;
};

class CMetaItemStartPolygon;

class CMetaItemEndPolygon : public CMetaItem {
public:
    explicit CMetaItemEndPolygon(CMetaItemStartPolygon* start) : m_start(start) { }
    int m_GetKind() const override { return MetaKindEndPolygon; }
    CMRect m_GetBounds(CQVRDrawTextMeasurer* measurer) override;

    // The start record this closes (owned by the same list).
    CMetaItemStartPolygon* m_start = nullptr;
};

class CMetaItemFill : public CMetaItem {
public:
    CMetaItemFill(int32_t colour, int32_t fill) : m_colour(colour), m_fill(fill) { }
    int m_GetKind() const override { return MetaKindFill; }
    bool m_IsStyle() const override { return true; }

    int32_t m_colour = 0;
    // 0 or 1.
    int32_t m_fill = 0;
};

// A click area that is never drawn.
class CMetaItemHitPoly : public CMetaItem {
public:
    int m_GetKind() const override { return MetaKindHitPoly; }
    bool m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer) override;

    // The mapped points; the bounding box stays that of the item-local
    // polygon and only sizes the ray of the hit test.
    CMPolygon m_polygon;
};

class CMetaItemLine : public CMetaItem {
public:
    CMetaItemLine(const CMPoint& start, const CMPoint& end) : m_start(start), m_end(end) { }
    int m_GetKind() const override { return MetaKindLine; }
    CMRect m_GetBounds(CQVRDrawTextMeasurer* measurer) override;

    CMPoint m_start;
    CMPoint m_end;
};

class CMetaItemPen : public CMetaItem {
public:
    CMetaItemPen(int32_t colour, int32_t style, int32_t width) : m_colour(colour), m_style(style), m_width(width) { }
    int m_GetKind() const override { return MetaKindPen; }
    bool m_IsStyle() const override { return true; }

    int32_t m_colour = 0;
    // Dash style of rectangle outlines: 0 solid, 1 and 2 dashed, 3 no
    // outline.
    int32_t m_style = 0;
    // Plan units; 0 means 5.
    int32_t m_width = 0;
};

class CMetaItemRect : public CMetaItem {
public:
    int m_GetKind() const override { return MetaKindRect; }
    CMRect m_GetBounds(CQVRDrawTextMeasurer* measurer) override;
    bool m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer) override;

    CMQuad m_quad;
};

// Opens a polygon; the lines up to its end record give its points.
class CMetaItemStartPolygon : public CMetaItem {
public:
    int m_GetKind() const override { return MetaKindStartPolygon; }
    CMRect m_GetBounds(CQVRDrawTextMeasurer* measurer) override;
    bool m_IsPolygonStart() const override { return true; }
    bool m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer) override;

    // One flag bit per point (set by flagged polygons).
    std::vector<bool> m_flags;
    // Number of points room was reserved for.
    int32_t m_reserved = 0;
    // Box of the collected points.
    CMRect m_bounds;
    // The collected, mapped points.
    CMPolygon m_polygon;
};

class CMetaItemText : public CMetaItem {
public:
    // Result of m_GetUprightRotation.
    struct UprightRotation {
        CMPoint offset;
        // Tenths of a degree.
        int32_t angle = 0;
    };

    // Placement code of the texts of plan symbols (centred).
    static constexpr int32_t s_placementCentred = 6;
    // Placement code of texts that turn with their item and stay upright.
    static constexpr int32_t s_placementUpright = 64;
    // Texts are measured in this font.
    static constexpr const char* s_fontName = "Arial";

    int m_GetKind() const override { return MetaKindText; }
    CMRect m_GetBounds(CQVRDrawTextMeasurer* measurer) override;
    bool m_HitTest(const CMPoint& planPoint, const CMetaDraw& list, CQVRDrawTextMeasurer* measurer) override;

    // The offset and angle at which the text is drawn so that it reads
    // upright when its item is turned by the angle (radians); a text on a
    // wall item also turns with the wall.
    UprightRotation m_GetUprightRotation(const CMetaDraw& list, double angle) const;

    int32_t m_bold = 0;
    int32_t m_italic = 0;
    int32_t m_colour = 0;
    int32_t m_placement = 0;
    // Kept for the caller; not read when the list is drawn.
    int32_t m_styleValue = 0;
    std::string m_text;
    CMPoint m_position;
    // Width in plan units; 0 until measured.
    int32_t m_width = 0;
    // Height in plan units.
    int32_t m_height = 0;

    // What the width was last measured from before a replay: the text, its
    // font, the scale, the kind of measurer and the width it gave. A repaint
    // measures the text again only when one of them changed.
    struct MeasuredFrom {
        std::string text;
        int32_t bold = 0;
        int32_t italic = 0;
        int32_t height = 0;
        int64_t scale = 0;
        const std::type_info* measurer = nullptr;
        int32_t width = 0;
    };
    MeasuredFrom m_measuredFrom;
};
