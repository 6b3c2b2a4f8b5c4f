#pragma once
// Replaying a display list onto a drawing surface.
//
// Before a list is drawn its texts are measured again at the current scale
// and its replay state is set to values no record carries, so the first pen
// and fill always take effect (PrepareMetaDrawForReplay). The replay then
// visits the records in order: pens and fills change the current state,
// shapes are drawn with it, lines between a polygon's start and end records
// collect the polygon's points, and hit polygons are not drawn. Shapes drawn
// while the pen colour is one of the hidden codes (0x010000, 0x020000) and
// texts in 0x020000 are left out unless every record is asked for.

#include <cstdint>
#include <memory>

#include "core/CMPoint.h"
#include "drawing/IMetaDrawItem.h"

class CMetaDraw;
class CMetaItem;
class CMetaItemText;
class CQVRDrawTextMeasurer;
class CQVRMapping;

namespace Tarvex {

class Drawing;

// What the replay of a list reads of the list's item, the same for each of
// its records: where the records are placed from and what the item's colour
// codes depend on. Taken once for a list that is replayed record by record
// (TakeMetaReplayListFacts), so that each record does not ask the item again.
struct MetaReplayListFacts {
    // CMetaDraw::m_GetItemOrigin.
    CMPoint origin;
    // The list's item while it is alive, held for the replay.
    std::shared_ptr<IMetaDrawItem> item;
    // Ink is drawn grey on the plan kind of the options the facts were
    // taken for.
    bool dimmed = false;

    // Whether the item belongs to a room: asked of the item the first time
    // a marker code needs it (its room lies elsewhere in memory).
    bool m_InRoom() const
    {
        if (m_inRoom < 0)
            m_inRoom = item && item->m_IsDrawnInRoom() ? 1 : 0;
        return m_inRoom != 0;
    }

private:
    mutable int8_t m_inRoom = -1;
};

struct MetaReplayOptions {
    // Draw the hidden records too.
    bool drawEveryRecord = false;
    // true: in plan units under the surface's plan transform; false: every
    // point mapped to the screen through the surface's mapping.
    bool inPlan = true;
    // The colour that code 0x010101 stands for.
    int32_t givenColour = 0;
    // The kind of plan being drawn (set: the energy plan, with its value).
    int planKindFlag = 0;
    int planKindValue = 0;
    // The item's rotation in radians, which upright texts undo.
    double itemAngle = 0.0;
    // Texts are drawn at this percentage of their size, their positions
    // drawn in towards the centre of the item's bounds likewise.
    int32_t textScalePercent = 100;
    // The centre of the item's bounds, about which scaled texts are placed.
    CMPoint textScaleCentre;
    // The list's facts taken for these options; null: each replay step asks
    // the list's item itself.
    const MetaReplayListFacts* listFacts = nullptr;
};

// The facts of the list as a replay with the options reads them.
MetaReplayListFacts TakeMetaReplayListFacts(const CMetaDraw& list, const MetaReplayOptions& options);

// Re-measures every text at the mapping's scale (storing the width in plan
// units when it changed), sets the replay state (pen width -1, pen and fill
// colour 0x030201, pen style 4, fill flag 8) and the two marks.
void PrepareMetaDrawForReplay(CMetaDraw& list, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                              bool selected, bool secondMark);

// Measures the text at the mapping's scale and stores its width in plan
// units when it changed (nothing at a scale of 0 or below).
void MeasureMetaText(CMetaItemText& text, CQVRDrawTextMeasurer& measurer, const CQVRMapping& mapping);

// Draws the list's records onto the surface.
void ReplayMetaDraw(Drawing& surface, CMetaDraw& list, const MetaReplayOptions& options);

// One step of the replay: the record, which belongs to the list, changes the
// list's replay state or is drawn with it. The item editors replay lists
// record by record through this step.
void ReplayMetaRecord(Drawing& surface, CMetaDraw& list, CMetaItem& record, const MetaReplayOptions& options);

} // namespace Tarvex
