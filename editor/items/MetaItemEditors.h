#pragma once

// The per-kind behaviour of display-list records in the editor: one stateless
// object per record kind, found by the record's kind number. Drawing goes
// through the display-list replay one record at a time (ReplayMetaRecord),
// on the screen (m_Draw) or in plan units under the surface's plan transform
// (m_DrawSelected); the list carries the replay state from record to record.

#include <array>
#include <cstdint>
#include <memory>

#include "core/CMPolygon.h"
#include "drawing/MetaDrawReplay.h"

class CMetaDraw;
class CMetaItem;
class CQVRDrawTextMeasurer;
class CQVRMapping;

namespace Tarvex {

class Drawing;

class IMetaItemEditorExtender {
public:
    virtual ~IMetaItemEditorExtender() = default;

    // The record's outline for hit tests; empty by default.
    virtual CMPolygon m_GetHitPolygon(const CMetaItem& /*record*/) const { return {}; }
    virtual bool m_IsEditable() const { return false; }
    // Measures the record at the mapping's scale (texts store their width).
    virtual void m_Measure(CMetaItem& /*record*/, CQVRDrawTextMeasurer* /*measurer*/, CMetaDraw& /*list*/,
                           const CQVRMapping& /*mapping*/, bool /*drawEveryRecord*/) const
    {
    }
    // Draws the record on the screen through the surface's mapping.
    virtual void m_Draw(Drawing& /*surface*/, CMetaItem& /*record*/, CMetaDraw& /*list*/,
                        const MetaReplayOptions& /*options*/) const
    {
    }
    // Draws the record in plan units (the caller set the surface's plan
    // transform); by default as m_Draw does.
    virtual void m_DrawSelected(Drawing& surface, CMetaItem& record, CMetaDraw& list,
                                const MetaReplayOptions& options) const
    {
        m_Draw(surface, record, list, options);
    }
    // The record is a shape stroked with the current pen, left out while
    // the pen's colour is a hidden code.
    virtual bool m_UsesPen() const { return true; }
};

// Shapes: drawn through the replay, on the screen or in plan units.
class MetaItemShapeEditor : public IMetaItemEditorExtender {
public:
    void m_Draw(Drawing& surface, CMetaItem& record, CMetaDraw& list, const MetaReplayOptions& options) const override;
    void m_DrawSelected(Drawing& surface, CMetaItem& record, CMetaDraw& list,
                        const MetaReplayOptions& options) const override;
};

class MetaItemArcEditor : public MetaItemShapeEditor { };
class MetaItemCircleEditor : public MetaItemShapeEditor { };
class MetaItemEllipseEditor : public MetaItemShapeEditor { };
class MetaItemEndPolygonNoCurvesEditor : public MetaItemShapeEditor { };
class MetaItemLineEditor : public MetaItemShapeEditor { };
class MetaItemRectEditor : public MetaItemShapeEditor { };

// Pens and fills change the list's replay state.
class MetaItemFillEditor : public IMetaItemEditorExtender {
public:
    void m_Draw(Drawing& surface, CMetaItem& record, CMetaDraw& list, const MetaReplayOptions& options) const override;
    bool m_UsesPen() const override { return false; }
};

class MetaItemPenEditor : public IMetaItemEditorExtender {
public:
    void m_Draw(Drawing& surface, CMetaItem& record, CMetaDraw& list, const MetaReplayOptions& options) const override;
    bool m_UsesPen() const override { return false; }
};

// Hit polygons are never drawn.
class MetaItemHitPolyEditor : public IMetaItemEditorExtender { };

// Opens the list's polygon collector; its hit polygon is its own polygon.
class MetaItemStartPolygonEditor : public IMetaItemEditorExtender {
public:
    CMPolygon m_GetHitPolygon(const CMetaItem& record) const override;
    void m_Draw(Drawing& surface, CMetaItem& record, CMetaDraw& list, const MetaReplayOptions& options) const override;
};

class MetaItemTextEditor : public MetaItemShapeEditor {
public:
    // Stores the text's width in plan units at the mapping's scale; a hidden
    // text (light grey) keeps its width unless every record is drawn.
    void m_Measure(CMetaItem& record, CQVRDrawTextMeasurer* measurer, CMetaDraw& list, const CQVRMapping& mapping,
                   bool drawEveryRecord) const override;
    bool m_UsesPen() const override { return false; }
};

// The table of the eleven, indexed by CMetaItem::m_GetKind.
class MetaItemEditorTable {
public:
    static constexpr std::size_t s_kindCount = 11;

    MetaItemEditorTable() { m_Create(); }
    // Fills every entry with a new editor (replacing any held before).
    void m_Create();
    // The editor of the record's kind; null for a kind outside the table.
    const IMetaItemEditorExtender* m_Find(const CMetaItem& record) const;
    const IMetaItemEditorExtender* m_Find(int kind) const;

private:
    std::array<std::unique_ptr<IMetaItemEditorExtender>, s_kindCount> m_editors;
};

// Replays the list record by record through the table: every record is
// measured first, then shapes whose editor uses the pen are left out while
// the pen is a hidden code (unless every record is asked for), and each is
// drawn on the screen or, with inPlan, in plan units.
void ReplayThroughMetaEditors(const MetaItemEditorTable& table, Drawing& surface, CMetaDraw& list,
                              CQVRDrawTextMeasurer* measurer, const MetaReplayOptions& options);

} // namespace Tarvex
