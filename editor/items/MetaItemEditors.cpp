/*
 * Replays a display list record by record, handing each record to the editor that the table holds
 * for its kind number. The editors keep no state: pen, fill and polygon progress live in the list,
 * so records must be drawn in list order. A replay measures first, then prepares the list's replay
 * state, and then draws either on the screen or in plan units. The drawing itself is done by
 * ReplayMetaRecord; the editors here decide with which options it is reached.
 */
#include "editor/items/MetaItemEditors.h"

#include "drawing/CMetaDraw.h"
#include "drawing/CMetaItem.h"
#include "drawing/Drawing.h"
#include "drawing/MetaColour.h"

namespace Tarvex {

namespace {

// Works on a copy because the caller's options are shared by the whole replay; the other fields,
// such as the list facts, pass through unchanged.
MetaReplayOptions OnScreen(const MetaReplayOptions& options)
{
    MetaReplayOptions screen = options;
    screen.inPlan = false;
    return screen;
}

MetaReplayOptions InPlan(const MetaReplayOptions& options)
{
    MetaReplayOptions plan = options;
    plan.inPlan = true;
    return plan;
}

} // namespace

void MetaItemShapeEditor::m_Draw(Drawing& surface, CMetaItem& record, CMetaDraw& list,
                                 const MetaReplayOptions& options) const
{
    ReplayMetaRecord(surface, list, record, OnScreen(options));
}

void MetaItemShapeEditor::m_DrawSelected(Drawing& surface, CMetaItem& record, CMetaDraw& list,
                                         const MetaReplayOptions& options) const
{
    ReplayMetaRecord(surface, list, record, InPlan(options));
}

// The options go on untouched, and m_DrawSelected falls back to this method, so the caller's
// inPlan reaches the replay either way.
void MetaItemFillEditor::m_Draw(Drawing& surface, CMetaItem& record, CMetaDraw& list,
                                const MetaReplayOptions& options) const
{
    ReplayMetaRecord(surface, list, record, options);
}

void MetaItemPenEditor::m_Draw(Drawing& surface, CMetaItem& record, CMetaDraw& list,
                               const MetaReplayOptions& options) const
{
    ReplayMetaRecord(surface, list, record, options);
}

CMPolygon MetaItemStartPolygonEditor::m_GetHitPolygon(const CMetaItem& record) const
{
    // The unchecked cast relies on the record being of the start polygon kind, which holds when
    // the editor was found through the table by that record's kind.
    return static_cast<const CMetaItemStartPolygon&>(record).m_polygon;
}

void MetaItemStartPolygonEditor::m_Draw(Drawing& surface, CMetaItem& record, CMetaDraw& list,
                                        const MetaReplayOptions& options) const
{
    ReplayMetaRecord(surface, list, record, options);
}

void MetaItemTextEditor::m_Measure(CMetaItem& record, CQVRDrawTextMeasurer* measurer, CMetaDraw& /*list*/,
                                   const CQVRMapping& mapping, bool drawEveryRecord) const
{
    auto& text = static_cast<CMetaItemText&>(record);
    // Without a measurer the text keeps the width it already has; the null test must come first,
    // as the measurer is dereferenced below.
    if (measurer == nullptr || (!drawEveryRecord && text.m_colour == MetaColour::LightGrey))
        return;
    MeasureMetaText(text, *measurer, mapping);
}

void MetaItemEditorTable::m_Create()
{
    // The kind numbers index the array without a bounds check, so a new kind needs s_kindCount
    // raised along with its entry here.
    m_editors[MetaKindArc] = std::make_unique<MetaItemArcEditor>();
    m_editors[MetaKindCircle] = std::make_unique<MetaItemCircleEditor>();
    m_editors[MetaKindEllipse] = std::make_unique<MetaItemEllipseEditor>();
    m_editors[MetaKindEndPolygon] = std::make_unique<MetaItemEndPolygonNoCurvesEditor>();
    m_editors[MetaKindFill] = std::make_unique<MetaItemFillEditor>();
    m_editors[MetaKindHitPoly] = std::make_unique<MetaItemHitPolyEditor>();
    m_editors[MetaKindLine] = std::make_unique<MetaItemLineEditor>();
    m_editors[MetaKindPen] = std::make_unique<MetaItemPenEditor>();
    m_editors[MetaKindRect] = std::make_unique<MetaItemRectEditor>();
    m_editors[MetaKindStartPolygon] = std::make_unique<MetaItemStartPolygonEditor>();
    m_editors[MetaKindText] = std::make_unique<MetaItemTextEditor>();
}

const IMetaItemEditorExtender* MetaItemEditorTable::m_Find(int kind) const
{
    // Negative kinds are refused before the conversion to an unsigned index; with eleven entries,
    // 0 to 10 are accepted, while -1 and 11 give null.
    if (kind < 0 || std::size_t(kind) >= s_kindCount)
        return nullptr;
    return m_editors[std::size_t(kind)].get();
}

const IMetaItemEditorExtender* MetaItemEditorTable::m_Find(const CMetaItem& record) const
{
    return m_Find(record.m_GetKind());
}

void ReplayThroughMetaEditors(const MetaItemEditorTable& table, Drawing& surface, CMetaDraw& list,
                              CQVRDrawTextMeasurer* measurer, const MetaReplayOptions& options)
{
    for (const auto& record : list.m_GetItems())
        if (const IMetaItemEditorExtender* editor = table.m_Find(*record))
            editor->m_Measure(*record, measurer, list, surface.m_mapping, options.drawEveryRecord);
    // The replay state starts unset; the marks the caller gave stay.
    PrepareMetaDrawForReplay(list, nullptr, surface.m_mapping, list.m_selected != 0, list.m_secondMark != 0);
    // The item's answers for every record of the list, asked once.
    const MetaReplayListFacts facts = options.listFacts ? *options.listFacts : TakeMetaReplayListFacts(list, options);
    MetaReplayOptions withFacts = options;
    // The pointer refers to the local facts above, so these options must not outlive this call.
    withFacts.listFacts = &facts;
    for (const auto& record : list.m_GetItems()) {
        const IMetaItemEditorExtender* editor = table.m_Find(*record);
        if (editor == nullptr)
            continue;
        // The pen colour is read anew for each record, since a pen record drawn earlier in this
        // loop may have changed it. Pens answer false to m_UsesPen and so still run under a hidden
        // colour; otherwise a hidden pen could not be replaced by a visible one.
        if (!options.drawEveryRecord && editor->m_UsesPen()
            && (list.m_penColour == MetaColour::Marker1 || list.m_penColour == MetaColour::LightGrey))
            continue;
        if (options.inPlan)
            editor->m_DrawSelected(surface, *record, list, withFacts);
        else
            editor->m_Draw(surface, *record, list, withFacts);
    }
}

} // namespace Tarvex
