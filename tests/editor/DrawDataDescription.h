/*
 * Turns a draw data tree into text, so that two trees compare as strings and a failed comparison
 * shows the lines that differ. DescribeDrawData walks from the root's lists to the floor records
 * and then to their rooms, while the small helpers above it give numbers, points, lines, boxes and
 * item records one fixed form. Nothing is sorted, so the same records in another order give
 * another text. Model objects are reached through weak pointers, and one that no longer exists is
 * written as gone.
 */
#pragma once

// A text of everything a frame's draw data holds, for comparing two trees:
// the root's lists and item numbers, and per floor record its overlay lists
// and its room records with their item records, in the order they were made.
// Records are named by their model objects' ids, points to a thousandth.

#include <memory>
#include <string>
#include <vector>

#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "core/NumberFormat.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "render/DrawDataInEditor.h"

namespace tarvex_test {

namespace description {

inline std::string Number(double value) { return FormatDecimalPlaces(value, 3); }

inline std::string Point(const CRealPoint& point) { return std::string("(") + Number(point.m_x) + " " + Number(point.m_y) + ")"; }

// Writes the stored origin and direction as they are, so the same geometric line held with another
// origin gives a different text.
inline std::string Line(const CRealLine& line) { return Point(line.m_origin) + Point(line.m_direction); }

inline std::string Item(const std::shared_ptr<Tarvex::DrawDataForItem>& record)
{
    // A record that was never made reads "none", while a record whose model item has been
    // destroyed reads "gone item", so the two cases stay distinct in a comparison.
    if (!record)
        return "none";
    const auto item = record->m_item.lock();
    return item ? "item " + std::to_string(item->m_id) : "gone item";
}

inline std::string Box(const Tarvex::editor::PlanBox& box)
{
    return Number(box[0]) + " " + Number(box[1]) + " " + Number(box[2]) + " " + Number(box[3]);
}

} // namespace description

inline std::string DescribeDrawData(const Tarvex::editor::DrawDataInEditor& root)
{
    using namespace description;
    std::string text;
    for (const auto& label : root.m_itemLabels)
        text += std::string("item label ") + label.text + " " + Point(label.position) + " " + Number(label.angle) + "\n";
    for (const auto& label : root.m_windowLabels)
        text += std::string("window label ") + label.text + " " + Point(label.position) + "\n";
    // Only the number of outlines is written: two trees with equally many outlines of different
    // shapes give the same text here.
    text += std::string("mesh outlines ") + std::to_string(root.m_meshOutlines.size()) + "\n";
    for (const auto& [id, number] : root.m_GetItemNumbers())
        text += std::string("number ") + std::to_string(id) + " " + std::to_string(number) + "\n";
    text += std::string("extra ") + Item(root.m_extraItem) + "\n";
    // These four lists also go in by size alone, so a moved label or leader does not show up as a
    // difference.
    text += std::string("heat-loss labels ") + std::to_string(root.m_heatLossLengthLabels.size()) + " "
        + std::to_string(root.m_heatLossHeightLabels.size()) + " leaders " + std::to_string(root.m_leaders.size())
        + " section lines " + std::to_string(root.m_sectionLines.size()) + "\n";
    for (const auto& floorRecord : root.m_floors) {
        // The cast gives null for a null record as well as for one of another class, and both end
        // in the same line of text below.
        const auto floorData = std::dynamic_pointer_cast<Tarvex::editor::DrawDataForFloorInEditor>(floorRecord);
        if (!floorData) {
            text += "floor record of another kind\n";
            continue;
        }
        const auto floor = floorData->m_floor.lock();
        // The room count comes from the live floor in the model, not from the record's own list; a
        // floor with two rooms begins "floor of 2 rooms". The rooms that were really prepared
        // follow further down.
        text += std::string("floor of ") + (floor ? std::to_string(floor->m_rooms.size()) + " rooms" : std::string("gone")) + " title " + Item(floorData->m_floorItem)
            + "\n";
        for (const auto& mark : floorData->m_splitMarks)
            text += std::string(" split ") + Line(mark.line) + "\n";
        for (const auto& label : floorData->m_cornerAngleLabels)
            text += std::string(" angle ") + Point(label.first) + Point(label.corner) + Point(label.second) + " "
                + std::to_string(label.colour) + "\n";
        text += std::string(" out of line ") + std::to_string(floorData->m_outOfLineEdges.size()) + "\n";
        for (const auto& label : floorData->m_runLabels)
            text += std::string(" run ") + std::to_string(label.length) + " " + Box(label.rect) + " " + Line(label.leader) + "\n";
        text += std::string(" labelled walls ") + std::to_string(floorData->m_labelledWalls.size()) + "\n";
        for (const auto& label : floorData->m_wallSizeLabels)
            text += std::string(" size ") + label.text + " " + Point(label.centre) + (label.mismatch ? " mismatch" : "") + "\n";
        for (const auto& line : floorData->m_fineTuneLines)
            text += std::string(" fine-tune ") + Line(line.line) + " " + Box(line.plusButton) + " " + Box(line.minusButton) + "\n";
        for (const auto& label : floorData->m_outOfScaleLabels)
            text += std::string(" out of scale ") + std::to_string(label.outline.size()) + (label.done ? " done" : "") + "\n";
        for (const auto& roomRecord : floorData->m_rooms) {
            // A null room record and a record whose room has been destroyed both read "gone", but
            // the items are read only when there is a record.
            const auto room = roomRecord ? roomRecord->m_room.lock() : nullptr;
            text += std::string(" room ") + (room ? std::to_string(room->m_id) : std::string("gone")) + ":";
            if (roomRecord)
                for (const auto& item : roomRecord->m_items)
                    text += std::string(" ") + Item(item);
            // Casting a null record is harmless and gives null. A room record of the plain class
            // gets no bumps entry at all, which keeps it apart from an editor record with "bumps
            // 0".
            if (const auto inEditor = std::dynamic_pointer_cast<Tarvex::editor::DrawDataForRoomInEditor>(roomRecord))
                text += std::string(" bumps ") + std::to_string(inEditor->m_bumps.size());
            text += "\n";
        }
    }
    return text;
}

} // namespace tarvex_test
