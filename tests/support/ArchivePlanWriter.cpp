/*
 * Serialises a plan held in memory into the byte layout that a chosen archive version uses, so
 * tests can obtain old-format files without keeping samples. PlanWriter appends everything to a
 * single buffer in strict file order: header, plan settings, floors with their rooms, walls, items
 * and named areas, then the closing values and the optional trailing blocks. The layout has no
 * field tags, so each version test must add or drop exactly the values that the version has, or
 * everything after it shifts. Item-specific fields come from ItemWriter, which writes into the
 * same buffer. Options can override some counts and indexes, and the result also lists where each
 * block ends.
 */
#include "tests/support/ArchivePlanWriter.h"

#include <map>
#include <memory>

#include "mesh/Mesh.h"
#include "model/CExtraWall.h"
#include "model/CFloor.h"
#include "model/CMeasureLine.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/Measures.h"
#include "model/Perimeter.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemSize.h"
#include "model/items/CRoomItemTitle.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemFittings.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/fittings/CRoomItemWorktop.h"
#include "model/items/fittings/RoomItemHeatPumps.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "model/items/stairs/CRoomItemStairsCurved.h"
#include "model/items/stairs/CRoomItemStairsSpiral.h"
#include "model/items/stairs/RoomItemStairsNormal.h"
#include "strings/RoomTypeVocabulary.h"
#include "tests/support/ArchiveBytes.h"

namespace tarvex_test {

namespace {

// Translates the in-memory glazing value to the number stored for doors. The order is not
// monotonic: 3 becomes 4 while 4 becomes 2 and 5 becomes 3. Values without a case, such as 0, 1
// and 6, are all stored as 0.
int32_t DoorCode(int32_t glazed)
{
    switch (glazed) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    case 3:
        return 4;
    case 7:
        return 5;
    default:
        return 0;
    }
}

// Windows use their own numbering, so this table can't be merged with DoorCode: glazing 4 is
// stored as 1 here but as 2 for a door. Values outside 4 to 7 become 0.
int32_t WindowCode(int32_t glazed)
{
    switch (glazed) {
    case 4:
        return 1;
    case 5:
        return 2;
    case 6:
        return 3;
    case 7:
        return 4;
    default:
        return 0;
    }
}

// Shared by curved walls and curved stairs. Each control point is stored as a direction followed
// by a size, not as x and y.
void WriteCurve(ArchiveBytes& out, const CWallCurve& curve, int32_t v)
{
    out.Double(curve.m_control1.m_radDirection).Double(curve.m_control1.m_nSize);
    out.Double(curve.m_control2.m_radDirection).Double(curve.m_control2.m_nSize);
    if (v >= 530002)
        out.Int(curve.m_controlLinkedCurve ? 1 : 0);
    // Tests two exact versions, not a range. Version 530401 has no such pair, and writing it there
    // would push the rest of the file along by 16 bytes.
    if (v == 530400 || v == 532000)
        out.Double(0).Double(0);
}

// Writes each item's own fields by taking the reader's place: the item's
// class picks the operation it would be read with.
class ItemWriter : public Tarvex::OldLoader_RoomItem_Interface {
public:
    // Keeps a reference to the caller's buffer, so the fields land directly behind the item header
    // that m_Room has just written.
    ItemWriter(ArchiveBytes& out, int32_t version) : m_out(out), v(version) { }

    // Prefix that comes before the fields of every item kind except the reserved one, which writes
    // nothing. Below version 4938 it is empty; from 7010100 it is five integers, the leading zero
    // included.
    void m_Common(CRoomItem& item)
    {
        if (v >= 4938)
            m_out.Int(0);
        if (v >= 7010100)
            m_out.Int(item.m_actualHeight).Int(item.m_mixerType).Int(item.m_draftProofing).Int(
                item.m_openingsForEPCActual);
    }
    // Block shared by plain and bifold doors, written straight after m_Common. Its size depends on
    // the version: 4909 gives three integers (12 bytes), while 2021120800 gives two bytes, two
    // integers and one byte (11 bytes).
    void m_Door(CRoomItemDoor& door)
    {
        // From 2021120800 the frame flag shrinks from an integer to a byte and the step flag joins
        // it. Older versions have no place for the step flag, so it is lost there.
        if (v < 2021120800) {
            if (v < 4910)
                m_out.Int(0);
            m_out.Int(door.m_hasDoorFrame ? 1 : 0);
        } else {
            m_out.Byte(door.m_hasDoorFrame ? 1 : 0).Byte(door.m_hasDoorStep ? 1 : 0);
        }
        if (v >= 4904) {
            // The door holds only a weak link to the room it leads to. If that room is gone or was
            // never set, 0 is stored as the id.
            auto leads = door.m_leadsToRoom.lock();
            m_out.Int(leads ? leads->m_id : 0);
        }
        if (v >= 510500)
            m_out.Int(DoorCode(door.m_glazed));
        if (v >= 7010200)
            m_out.Byte(door.m_isInsulated ? 1 : 0);
    }
    void m_ReadWorktop(CRoomItemWorktop& item) override
    {
        m_Common(item);
        m_out.Int(item.m_size2);
    }
    void m_ReadWindow(CRoomItemWindow& item) override
    {
        m_Common(item);
        // The format has no corner count, so four points are written whatever the window holds.
        // Missing corners are filled with a default point, and the index test keeps the loop from
        // reading past a shorter list.
        for (std::size_t i = 0; i < 4; ++i) {
            CMPoint corner = i < item.m_corners.size() ? item.m_corners[i] : CMPoint();
            m_out.Int(corner.m_x).Int(corner.m_y);
        }
        // Four layouts meet here. Below 510307 nothing follows; 510307 to 510309 have a single
        // zero; 510310 to 510699 have a zero and then the glazing code; from 510700 only the code
        // remains.
        if (v >= 510307) {
            if (v < 510700) {
                m_out.Int(0);
                if (v < 510310)
                    return;
            }
            m_out.Int(WindowCode(item.m_glazed));
        }
    }
    void m_ReadStairsSpiral(CRoomItemStairsSpiral& item) override
    {
        m_Common(item);
        m_out.Double(item.m_spiralBottom).Double(item.m_spiralTop);
    }
    void m_ReadStairsNormal(Tarvex::RoomItemStairsNormal& item) override
    {
        m_Common(item);
        // The number of control points must come before the points, as it is the only sign of
        // where the list ends and the break values start.
        m_out.Int(item.m_foldback).Int(item.m_width).Int(static_cast<int32_t>(item.m_controls.size()));
        for (const CMPoint& point : item.m_controls)
            m_out.Int(point.m_x).Int(point.m_y);
        m_out.Int(item.m_breakAt).Int(item.m_breakOtherAt);
        bool more = true;
        // Versions 4363 to 4942 carry one extra zero here, with 4397 as the single exception
        // inside that range.
        if (v >= 4363 && v <= 4942) {
            if (v == 4397)
                more = false;
            else
                m_out.Int(0);
        }
        if (more && v >= 530000)
            m_out.Int(item.m_angledTurn).Int(item.m_innerRail).Int(item.m_firstStep).Int(item.m_isTShaped);
    }
    void m_ReadStairsCurved(CRoomItemStairsCurved& item) override
    {
        m_Common(item);
        m_out.Int(item.m_breakAtStep).Int(item.m_breakOtherAtStep);
        WriteCurve(m_out, item.m_curvedline, v);
    }
    // Fields accumulate by version: 510305 stores nothing beyond the common prefix, 510306 adds
    // one integer, 2021120800 a second, and 2022031500 two more.
    void m_ReadRadiator(CRoomItemRadiator& item) override
    {
        m_Common(item);
        if (v >= 510306)
            m_out.Int(item.m_hasTRV);
        if (v >= 2021120800)
            m_out.Int(static_cast<int32_t>(item.m_convectorCount));
        if (v >= 2022031500)
            m_out.Int(static_cast<int32_t>(item.m_columnCount)).Int(item.m_finishType);
    }
    void m_ReadReserved(CRoomItem&) override { }
    void m_ReadNote(RoomItemNote& item) override
    {
        m_Common(item);
        // The note record has no version tests of its own; only the common prefix varies. Flags
        // and the background alpha are single bytes while the other numbers take four, so widths
        // matter as much as order.
        m_out.Int(0).String(item.m_text).Byte(item.m_backgroundAlpha).Int(item.m_arrowheadZ).Int(item.m_targetItemId);
        m_out.Int(item.m_boxCenterFromAnchor.m_x).Int(item.m_boxCenterFromAnchor.m_y).Float(item.m_textSize);
        m_out.Byte(item.m_showOnMarketingPlan ? 1 : 0).Byte(item.m_showOnEPCPlan ? 1 : 0);
        m_out.Int(int32_t(item.m_textColour)).Int(int32_t(item.m_boxColour)).Int(int32_t(item.m_borderColour));
        m_out.Int(int32_t(item.m_arrowColour)).Int(item.m_noteType).Int(item.m_boxStyle);
    }
    void m_ReadLine(Tarvex::RoomItemLine& item) override
    {
        m_Common(item);
        const Tarvex::LineStyle& style = item.m_style;
        m_out.Int(0).Int(item.m_fromZ).Int(item.m_toZ);
        m_out.Byte(style.showOnMarketingPlan ? 1 : 0).Byte(style.showOnEPCPlan ? 1 : 0).Int(style.thickness);
        m_out.Byte(style.underWalls ? 1 : 0).Byte(style.hopOverOtherLines ? 1 : 0).Byte(style.showSize ? 1 : 0);
        // The end point is stored relative to the anchor, which is already in the item header.
        m_out.Int(item.m_GetEndFromAnchor().m_x).Int(item.m_GetEndFromAnchor().m_y);
        m_out.Int(int32_t(style.colour)).Int(style.arrows).Int(style.type);
    }
    void m_ReadFireplace(CRoomItemFireplace& item) override
    {
        m_Common(item);
        m_out.Int(item.m_chimney);
        if (v >= 510310)
            m_out.Int(item.m_hasOpenFireplace);
        if (v >= 7010100)
            m_out.Int(item.m_fireplaceType);
    }
    void m_ReadDoorBifold(RoomItemDoorBifold& item) override
    {
        m_Common(item);
        m_Door(item);
        m_out.Int(int32_t(item.m_leftPanels)).Int(int32_t(item.m_rightPanels));
    }
    void m_ReadDoor(CRoomItemDoor& item) override
    {
        m_Common(item);
        m_Door(item);
    }
    void m_ReadCustom(CRoomItemCustom& item) override
    {
        m_Common(item);
        if (v >= 510701)
            m_out.Byte(static_cast<uint8_t>(item.m_showOnPlanType));
        if (v >= 7010100) {
            m_out.Int(item.m_wallFill);
            // The outline follows only when the item reports a wall fill; otherwise the fill value
            // is the last one written.
            if (item.m_HasWallFill() != 0) {
                const CMPolygon& fill = item.m_outline;
                m_out.Int(static_cast<int32_t>(fill.m_points.size()));
                // An empty outline is just a zero count, with no bounds. When there are points,
                // the bounds go y before x, the reverse of the points that follow.
                if (!fill.m_points.empty()) {
                    m_out.Int(fill.m_minY).Int(fill.m_minX).Int(fill.m_maxY).Int(fill.m_maxX);
                    for (const CMPoint& point : fill.m_points)
                        m_out.Int(point.m_x).Int(point.m_y);
                }
            }
        }
    }
    void m_ReadCupboard(CRoomItemCupboard& item) override
    {
        m_Common(item);
        // No count is written, so the number of corners has to be the one the reader expects.
        for (const CMPoint& corner : item.m_corners)
            m_out.Int(corner.m_x).Int(corner.m_y);
    }
    void m_ReadBath(CRoomItemBath& item) override
    {
        m_Common(item);
        m_out.Int(item.m_vSize.m_x).Int(item.m_vSize.m_y);
    }
    void m_ReadASHP(RoomItemASHP& item) override
    {
        m_Common(item);
        if (v >= 510701)
            m_out.Byte(static_cast<uint8_t>(item.m_showOnPlanType));
    }
    void m_ReadItem(CRoomItem& item) override { m_Common(item); }

private:
    // Borrowed from PlanWriter, not owned, so an ItemWriter must not outlive that buffer.
    ArchiveBytes& m_out;
    int32_t v;
};

// Holds the state of one write: the plan, the options, the growing buffer and the block ends. The
// methods depend on call order, since each one appends at the current end of the buffer.
class PlanWriter {
public:
    PlanWriter(CQVRData& plan, const ArchiveWriteOptions& options) : m_plan(plan), m_options(options), v(options.version)
    {
    }

    ArchiveWriteResult m_Write();

private:
    // Stores the running size of the buffer, so an entry is an offset from the start of the file,
    // not the length of a block. A block's length is its entry minus the one before it.
    void m_End() { m_result.blockEnds.push_back(m_out.Size()); }
    // Writes a complete record even for a null item, using empty texts and zeros, because the
    // format has no flag for a missing title. An item that is not a title still gets its texts
    // written, with 0 for the moved flag.
    void m_Title(const CRoomItem* item)
    {
        auto* title = dynamic_cast<const CRoomItemTitle*>(item);
        m_out.Int(item ? item->m_id : 0).String(item ? item->m_contentsMarked : "").String(
            item ? item->m_description : "");
        m_out.Int(title ? title->m_movedByUser : 0).Int(item ? item->m_hasTypedDescription : 0);
        m_out.String(item ? item->m_caption : "").Int(item ? item->m_describeInArea : 0);
        m_out.Int(item ? item->m_absAnchor.m_x : 0).Int(item ? item->m_absAnchor.m_y : 0);
        if (v >= 4102)
            m_out.String(item ? item->m_tags : "");
    }
    void m_Hyper(const CRoomItem* item)
    {
        auto* hyper = dynamic_cast<const CRoomItemHyper*>(item);
        std::string description = item ? item->m_description : "";
        // This record has no field for a typed description, so the fact is carried in the text:
        // "Large" becomes "(user)Large". Title records use a separate integer instead.
        if (item && item->m_hasTypedDescription)
            description = "(user)" + description;
        m_out.Int(item ? item->m_id : 0).String(item ? item->m_contentsMarked : "").String(description);
        m_out.String(item ? item->m_caption : "");
        if (v >= 4008)
            m_out.Int(hyper ? hyper->m_hyperKind : 0);
        if (v >= 4941)
            m_out.String(item ? item->m_tags : "");
    }
    // A hyper record followed, from 7010400, by one byte. It is 0 only for a size item whose
    // m_autoMax is off; a missing item or one of another class gives 1.
    void m_SizeItem(const CRoomItem* item)
    {
        m_Hyper(item);
        if (v >= 7010400) {
            auto* size = dynamic_cast<const CRoomItemSize*>(item);
            m_out.Byte(size && !size->m_autoMax ? 0 : 1);
        }
    }
    // Geometry shared by normal and extra walls. Both callers have already written the wall id in
    // their own header, so from 2022032300 the id appears twice in each wall.
    void m_WallBase(const CWall& wall)
    {
        m_out.String("");
        if (v >= 2022032300)
            m_out.Int(wall.m_id);
        m_out.Int(wall.m_start.m_x).Int(wall.m_start.m_y).Int(wall.m_vector.m_x).Int(wall.m_vector.m_y);
        if (v <= 4904)
            m_out.Int(0);
    }
    void m_NormalWall(const CNormalWall& wall);
    // Takes 44 bytes whether or not the line exists: one integer for the size, then five for each
    // of the two points. A missing point, or one without a wall, stores -1 as the wall id, since 0
    // would read as an id.
    void m_MeasureLine(const CMeasureLine* line)
    {
        m_out.Int(line ? line->m_size : 0);
        for (const CMeasurePoint* point : {line ? line->m_from.get() : nullptr, line ? line->m_to.get() : nullptr}) {
            CWall* wall = point ? point->m_GetWall() : nullptr;
            m_out.Int(point ? point->m_isModified : 0).Int(point ? point->m_type : 0);
            m_out.Int(point ? point->m_measurePoint.m_x : 0).Int(point ? point->m_measurePoint.m_y : 0);
            m_out.Int(wall ? wall->m_id : -1);
        }
    }
    void m_NamedArea(const CNamedArea& area);
    void m_Room(CRoom& room);
    // A house side with nothing on it, for files whose main floor always
    // lists four.
    void m_EmptySide(int32_t id)
    {
        // Must follow m_Room field by field for a room with no walls, items or areas; a change to
        // the old layout there is needed here too. The first -1 is the main wall index, the second
        // the current named area. Only floors below 4911 use it, so m_Room's later fields do not
        // appear.
        m_out.String("").Int(id).Int(0).Int(-1).Int(0).Int(0).Int(0).Int(-1);
        if (v < 4911)
            m_out.Int(0);
        m_out.Int(1).Int(0);
        if (v < 4922)
            m_out.Int(0);
        m_out.Int(0).Int(0).Int(0);
        if (v < 4901)
            m_out.Int(0);
        m_out.Int(0);
        m_Hyper(nullptr);
        m_out.String("").String("").String("");
        if (v < 4902)
            return;
        if (v >= 4907)
            for (int i = 0; i < 5; ++i)
                m_out.Int(0);
        m_out.Int(0);
        if (v >= 4913)
            m_out.Int(0);
    }
    void m_Plot(const std::vector<std::shared_ptr<CRoom>>& rooms);
    void m_Floor(CFloor& floor);
    void m_Mesh(const CFloor& floor);

    CQVRData& m_plan;
    // The options are copied but the plan is only referenced, so the plan has to stay alive until
    // m_Write returns.
    ArchiveWriteOptions m_options;
    // The version as a plain integer. Four-digit, six-digit and date-like numbers compare
    // correctly because each newer style is larger: 4950 < 510301 < 7010100 < 2018042600.
    int32_t v;
    ArchiveBytes m_out;
    ArchiveWriteResult m_result;
};

// Fields run in the order header, geometry, curve shape, sections, perimeter data, and the lists
// at the end each begin with their own count.
void PlanWriter::m_NormalWall(const CNormalWall& wall)
{
    m_out.String("<NW>").Int(wall.m_id).Int(wall.m_userSize);
    if (v >= 4907)
        m_out.Int(wall.m_deducedSize);
    // The deduced size is written exactly once in every version: 4906 takes it from the inner test
    // here, 4907 from the test above. Both then add a zero, which stops after 4923.
    if (v <= 4923) {
        if (v <= 4906)
            m_out.Int(wall.m_deducedSize);
        m_out.Int(0);
    }
    bool skip = false;
    // Worked through: 4908 writes three zeros and skips the moved flag; 4909 writes a zero, the
    // flag and two zeros; 4920 writes the flag alone; 4935 writes the flag and whether the wall is
    // curved.
    if (v < 4916) {
        m_out.Int(0);
        if (v < 4909) {
            m_out.Int(0).Int(0);
            skip = true;
        }
    }
    if (!skip) {
        m_out.Int(wall.m_movedTooFar);
        if (v >= 4935)
            m_out.Int(wall.m_curve ? 1 : 0);
        else if (v < 4916)
            m_out.Int(0).Int(0);
    }
    m_WallBase(wall);
    // The shape comes after the base geometry, apart from the flag that announces it, and only
    // from 530001.
    if (wall.m_curve && v >= 530001)
        WriteCurve(m_out, *wall.m_curve, v);
    if (v >= 2018042701) {
        m_out.Int(static_cast<int32_t>(wall.m_sections.size()));
        for (const auto& section : wall.m_sections)
            m_out.Int(section->m_customThickness).Int(section->m_wallType);
    }
    // Two nested counts: the number of perimeter infos, then for each one the number of its
    // entries. An info without entries still writes its zero.
    if (v >= 2022042800) {
        m_out.Int(static_cast<int32_t>(wall.m_wallPerimeterInfo.size()));
        for (const WallPerimeterInfo& info : wall.m_wallPerimeterInfo) {
            m_out.Int(static_cast<int32_t>(info.entries.size()));
            for (const WallPerimeterEntry& entry : info.entries)
                m_out.Int(entry.start).Int(entry.heatLossType);
        }
    }
}

// Writes one area of a room. Titles, size items and measure lines are written even when absent, as
// empty records, because only the hyper list has a count.
void PlanWriter::m_NamedArea(const CNamedArea& area)
{
    m_out.String("<NA>").Int(area.m_areaType);
    m_out.Int(area.m_showSizeInParticulars).Int(area.m_showSizeOnFloorPlan).Int(area.m_showTitleOnFloorPlan);
    m_out.Int(static_cast<int32_t>(area.m_hypers.size()));
    for (const auto& hyper : area.m_hypers)
        m_Hyper(hyper.get());
    m_Title(area.m_titleItem.get());
    // Room titles keep one more value after the title record.
    if (dynamic_cast<const CRoomItemTitleRoom*>(area.m_titleItem.get()))
        m_out.Int(0);
    // Always four size items: width and length of the main measures, then of the plus measures. An
    // area without plus measures still fills the last two.
    for (const auto* measures : {area.m_mainMeasures.get(), area.m_plusMeasures.get()}) {
        m_SizeItem(measures ? measures->m_widthItem.get() : nullptr);
        m_SizeItem(measures ? measures->m_lengthItem.get() : nullptr);
    }
    // Versions before 4943 have 22 zero integers here, 88 bytes in all.
    if (v < 4943)
        for (int i = 0; i < 22; ++i)
            m_out.Int(0);
    if (v >= 4005 && v <= 4911)
        m_out.Int(0);
    // The main pair of lines exists from 4937 and the plus pair from 4943, so 4940 writes two
    // lines and 4943 writes four.
    if (v >= 4937) {
        m_MeasureLine(area.m_mainMeasures ? area.m_mainMeasures->m_lines.m_width.get() : nullptr);
        m_MeasureLine(area.m_mainMeasures ? area.m_mainMeasures->m_lines.m_length.get() : nullptr);
        if (v >= 4943) {
            m_MeasureLine(area.m_plusMeasures ? area.m_plusMeasures->m_lines.m_width.get() : nullptr);
            m_MeasureLine(area.m_plusMeasures ? area.m_plusMeasures->m_lines.m_length.get() : nullptr);
        }
    }
    // The room type has three forms. From 2022072400 it is a number, from 2021121400 until then it
    // is the matching text from the vocabulary, and older files leave it out. A type the
    // vocabulary lacks becomes an empty text.
    if (v >= 2022072400) {
        m_out.Int(area.m_roomType);
    } else if (v >= 2021121400) {
        auto keys = Tarvex::editor::GetRoomTypeKeys();
        auto found = keys.find(area.m_roomType);
        m_out.String(found == keys.end() ? "" : found->second);
    }
}

// Writes a room or a house side. The order is walls, extra walls, items, named areas and then the
// room's own values, whose number grows with the version.
void PlanWriter::m_Room(CRoom& room)
{
    m_out.String("").Int(room.m_id);
    // The override changes only the number in the file; the loop below still writes every real
    // wall. A differing value therefore gives a count that disagrees with the data behind it.
    m_out.Int(m_options.wallCount.value_or(static_cast<int32_t>(room.m_walls.size())));
    for (const auto& wall : room.m_walls) {
        m_NormalWall(*wall);
        if (v < 4914)
            m_out.Int(0);
    }
    // Used when no wall matches: -1 for a house side, 0 (the first wall) for an ordinary room.
    int32_t mainWall = room.m_IsSide() ? -1 : 0;
    for (std::size_t i = 0; i < room.m_walls.size(); ++i)
        if (room.m_walls[i] == room.m_mainWall.lock())
            mainWall = static_cast<int32_t>(i);
    m_out.Int(m_options.mainWallIndex.value_or(mainWall));
    m_out.Int(static_cast<int32_t>(room.m_extraWalls.size()));
    for (const auto& wall : room.m_extraWalls) {
        m_out.String("").Int(wall->m_id).Int(wall->m_hidden);
        m_WallBase(*wall);
        auto item = wall->m_attachedTo.lock();
        // An extra wall stores the id of its item. A lost item and an item whose id is still 0
        // both become -1.
        m_out.Int(item && item->m_id != 0 ? item->m_id : -1);
    }
    // House sides hold no items in this format.
    std::vector<std::shared_ptr<CRoomItem>> items;
    for (const auto& item : room.m_items)
        if (item && item->m_GetItemTypeCode() >= 0 && !room.m_IsSide())
            items.push_back(item);
    // Counts the filtered list, not room.m_items, so the count, the type codes and the records
    // agree after null items and negative codes are dropped.
    m_out.Int(static_cast<int32_t>(items.size()));
    // All type codes come first and the records follow in a second pass. A record does not repeat
    // its code, so both loops must walk the same list in the same order.
    for (const auto& item : items)
        m_out.Int(item->m_GetItemTypeCode());
    for (const auto& item : items) {
        m_out.String("<RI>").Int(item->m_id).Int(item->m_hasTypedDescription).Int(item->m_isOuter);
        m_out.Int(item->m_isMirrorImage).Int(item->m_isPreRoom).String(item->m_caption);
        m_out.String(item->m_contentsMarked).String(item->m_description).Int(item->m_subType);
        auto wall = item->m_wall.lock();
        m_out.Int(item->m_describeInArea).Int(item->m_onSide).Int(item->m_measureDepth).Int(0);
        m_out.Int(item->m_measureSize).Int(0).Int(wall ? wall->m_id : -1).Int(0);
        if (v < 4904)
            m_out.Int(0);
        m_out.Int(item->m_size).Int(item->m_depth).Int(item->m_absAnchor.m_x).Int(item->m_absAnchor.m_y);
        m_out.String(item->m_tags);
        if (v >= 4907)
            m_out.String(item->m_scriptName);
        if (v >= 4925)
            m_out.Int(item->m_special);
        if (v >= 4933)
            m_out.Int(item->m_fromWall);
        if (v >= 4950)
            m_out.Double(item->m_rotate);
        // The item calls back the one writer operation for its class, which appends the class's
        // fields. This has to come last in the record, after the header shared by all items.
        ItemWriter writer(m_out, v);
        item->m_LoadFromArchive(writer);
    }
    m_out.Int(static_cast<int32_t>(room.m_namedAreas.size()));
    int32_t current = -1;
    // The current area is stored as an index, found by comparing addresses. It stays -1 if the
    // room has no current area or it is not in the list.
    for (std::size_t i = 0; i < room.m_namedAreas.size(); ++i) {
        m_NamedArea(*room.m_namedAreas[i]);
        if (room.m_namedAreas[i].get() == room.m_currentNamedArea)
            current = static_cast<int32_t>(i);
    }
    m_out.Int(m_options.currentNamedArea.value_or(current));
    if (v < 4911)
        m_out.Int(0);
    m_out.Int(room.m_outside).Int(room.m_describeWithSide);
    if (v < 4922)
        m_out.Int(0);
    m_out.Int(room.m_colorRoomFill).Int(0).Int(0);
    if (v < 4901)
        m_out.Int(0);
    m_out.Int(room.m_isCupboard);
    m_Hyper(room.m_shapeItem.get());
    m_out.String(room.m_userContents).String(room.m_userPreRoom).String(room.m_userSizeAndShape);
    // Records before 4902 end here, so anything added below is not written for them.
    if (v < 4902)
        return;
    if (v >= 4907)
        for (int i = 0; i < 5; ++i)
            m_out.Int(0);
    m_out.Int(room.m_priority);
    if (v >= 4913)
        m_out.Int(room.m_hideWallSizes);
    if (v >= 4918)
        m_out.Int(room.m_sizesInvalidated);
    if (v >= 4932)
        m_out.Int(0);
    if (v >= 4936)
        m_out.Int(-1);
    if (v >= 510301)
        m_out.Int(room.m_extension);
    if (v >= 510305)
        m_out.Int(room.m_ceilingHeight);
    // Packs two values into one integer. Habitable 0 to 255 with heated at -1 is stored as is. If
    // both lie in -1 to 14, each is raised by one to fit four bits and 256 is added: habitable 3
    // and heated 2 give 256 + 4 + 48 = 308. Packed results span 256 to 511, so they never collide
    // with the plain ones. In other cases only habitable is kept.
    if (v >= 510310) {
        bool small = room.m_habitable >= -1 && room.m_habitable < 15 && room.m_heated >= -1 && room.m_heated < 15;
        if (room.m_heated == -1 && room.m_habitable >= 0 && room.m_habitable < 256)
            m_out.Int(room.m_habitable);
        else if (small)
            m_out.Int(256 + (room.m_habitable + 1) + ((room.m_heated + 1) << 4));
        else
            m_out.Int(room.m_habitable);
    }
    if (v >= 510311)
        m_out.Int(room.m_lightsStandard).Int(room.m_lightsLowEnergy);
    if (v >= 530000)
        m_out.Int(room.m_isExternal);
    if (v >= 7010100)
        m_out.Int(room.m_isRoomInRoof);
    if (v >= 2018042600)
        m_out.Int(room.m_squareAreaGroup);
    if (v >= 2022110400)
        m_out.Int(room.m_flooringTypeFor3d);
}

// Writes the ids of all rooms before the first room body. From 4920 a zero follows each id, so
// three rooms then take six integers after the count.
void PlanWriter::m_Plot(const std::vector<std::shared_ptr<CRoom>>& rooms)
{
    m_out.Int(static_cast<int32_t>(rooms.size()));
    for (const auto& room : rooms) {
        m_out.Int(room->m_id);
        if (v >= 4920)
            m_out.Int(0);
    }
    for (const auto& room : rooms)
        m_Room(*room);
}

void PlanWriter::m_Floor(CFloor& floor)
{
    m_out.String("");
    int32_t current = -1;
    for (std::size_t i = 0; i < floor.m_rooms.size(); ++i)
        if (floor.m_rooms[i] == floor.m_currentRoom.lock())
            current = static_cast<int32_t>(i);
    // From 4911 rooms and sides are two separate lists, and the current room index counts within
    // the rooms alone.
    if (v >= 4911) {
        m_Plot(floor.m_rooms);
        m_Plot(floor.m_sides);
    } else {
        // Room, the four house sides (made up when the floor has fewer),
        // then the other rooms.
        std::vector<CRoom*> order;
        // With three rooms and two sides the order is room 0, side 0, side 1, two made-up sides,
        // room 1, room 2: seven entries. A floor without rooms lists only the four sides.
        if (!floor.m_rooms.empty())
            order.push_back(floor.m_rooms.front().get());
        for (std::size_t i = 0; i < 4; ++i)
            order.push_back(i < floor.m_sides.size() ? floor.m_sides[i].get() : nullptr);
        for (std::size_t i = 1; i < floor.m_rooms.size(); ++i)
            order.push_back(floor.m_rooms[i].get());
        m_out.Int(static_cast<int32_t>(order.size()));
        int32_t sideId = 90000;
        for (CRoom* room : order)
            m_out.Int(room ? room->m_id : sideId++);
        // Restarting the counter gives each made-up side the same id in its body as in the id list
        // above; in that example, 90000 and 90001 both times.
        sideId = 90000;
        for (CRoom* room : order) {
            if (room)
                m_Room(*room);
            else
                m_EmptySide(sideId++);
        }
        // In the merged list only the first room keeps its index, as later ones sit four places
        // further on. Any later current room is therefore stored as 0, while -1 stays -1.
        current = current > 0 ? 0 : current;
    }
    m_out.Int(m_options.currentRoomIndex.value_or(current));
    if (v < 4906)
        m_out.Int(0);
    m_Title(floor.m_titleItem.get());
    m_out.Int(0).Int(floor.m_isMainFloor ? 1 : 0);
    // Heat loss data belongs to the floor's perimeter up to 2022042699. From 2022042800
    // m_NormalWall writes it with each wall instead, and the versions in between store neither.
    if (v >= 510302 && v <= 2022042699) {
        const CPerimeter* perimeter = floor.m_perimeter.get();
        m_out.Int(perimeter ? 1 : 0);
        if (perimeter) {
            m_out.Int(static_cast<int32_t>(perimeter->m_walls.size()));
            for (const auto& wall : perimeter->m_walls) {
                m_out.Int(static_cast<int32_t>(wall->m_heatLossInfos.size()));
                for (const auto& info : wall->m_heatLossInfos)
                    m_out.Int(info->m_start).Int(info->m_end).Int(info->m_heatLossType);
            }
        }
    }
    if (v >= 510308) {
        // Versions 510308 to 7010099 end the floor with a single zero; from 7010100 the floor's id
        // takes that place.
        if (v < 7010100) {
            m_out.Int(0);
            return;
        }
        m_out.Int(floor.m_floorIDForXML);
    }
    if (v >= 2022110400)
        m_out.Int(floor.m_defaultFlooringTypeFor3d);
}

void PlanWriter::m_Mesh(const CFloor& floor)
{
    const Tarvex::mesh::Mesh* mesh = floor.m_mesh.get();
    if (!mesh) {
        // Three zero counts are exactly what a mesh without vertices, edges and faces would
        // produce, so a missing mesh needs no flag.
        m_out.Int(0).Int(0).Int(0);
        return;
    }
    // The file links mesh parts by position, so addresses are first mapped to indexes. Keys of
    // type const void* let one lookup serve vertices, edges and faces alike.
    std::map<const void*, int32_t> vertexIndex, edgeIndex, faceIndex;
    for (std::size_t i = 0; i < mesh->m_vertices.size(); ++i)
        vertexIndex[mesh->m_vertices[i].get()] = static_cast<int32_t>(i);
    for (std::size_t i = 0; i < mesh->m_edges.size(); ++i)
        edgeIndex[mesh->m_edges[i].get()] = static_cast<int32_t>(i);
    for (std::size_t i = 0; i < mesh->m_faces.size(); ++i)
        faceIndex[mesh->m_faces[i].get()] = static_cast<int32_t>(i);
    auto indexOf = [](const std::map<const void*, int32_t>& map, const void* key) {
        auto found = map.find(key);
        return found == map.end() ? -1 : found->second;
    };
    // Vertices, edges and faces are listed first, and most links between them follow at the end,
    // because they can point to parts listed later.
    m_out.Int(static_cast<int32_t>(mesh->m_vertices.size()));
    for (const auto& vertex : mesh->m_vertices)
        m_out.Double(vertex->m_point.m_x).Double(vertex->m_point.m_y);
    m_out.Int(static_cast<int32_t>(mesh->m_edges.size()));
    for (const auto& edge : mesh->m_edges)
        m_out.Double(edge->m_innerOffset).Double(edge->m_outerOffset).Int(indexOf(vertexIndex, edge->m_start));
    m_out.Int(static_cast<int32_t>(mesh->m_faces.size()));
    for (const auto& face : mesh->m_faces) {
        // Index into the floor's rooms, not a room id. It stays -1 when the face has no room or
        // its room is not on this floor.
        int32_t room = -1;
        auto owner = face->m_room.lock();
        for (std::size_t i = 0; i < floor.m_rooms.size(); ++i)
            if (floor.m_rooms[i] == owner)
                room = static_cast<int32_t>(i);
        m_out.Int(indexOf(edgeIndex, face->m_edge.lock().get())).Int(room);
    }
    for (const auto& vertex : mesh->m_vertices) {
        int32_t index = indexOf(edgeIndex, vertex->m_edge.lock().get());
        // A vertex without an edge stores the number of edges, one past the last valid index: 12
        // when there are 12 edges. The other links use -1 for a missing target.
        m_out.Int(index < 0 ? static_cast<int32_t>(mesh->m_edges.size()) : index);
    }
    for (const auto& edge : mesh->m_edges)
        m_out.Int(indexOf(edgeIndex, edge->m_next.lock().get()))
            .Int(indexOf(faceIndex, edge->m_face.lock().get()))
            .Int(indexOf(edgeIndex, edge->m_opposite.lock().get()));
}

// Closes a block after the header, the settings, each floor and the closing values. A plan with
// two floors has five block ends; the trailing blocks add five more and the meshes another two.
// Meant to run once per object, because the buffer is not cleared.
ArchiveWriteResult PlanWriter::m_Write()
{
    CQVRData& plan = m_plan;
    m_out.Int(0).Int(v);
    if (v >= 4007)
        m_out.Int(0);
    if (v >= 4009)
        m_out.String(plan.m_installationId);
    if (v >= 4100) {
        if (v < 4103)
            m_out.Int(0);
        m_out.String(plan.m_savedUsingSerial);
        if (v >= 4101)
            m_out.Int(0);
        if (v >= 4945)
            m_out.Int(0).Int(0);
        if (v >= 4948)
            m_out.String(plan.m_coreSignature);
        if (v >= 4946)
            m_out.Int(0);
    }
    m_End();
    m_out.String("Tarvex 7.1");
    m_out.String(plan.m_address).String(plan.m_town).String(plan.m_postCode).String(plan.m_price);
    m_out.String(plan.m_propertyType).String("").String("").String(plan.m_theirReference).Int(0).Int(0);
    m_out.Int(plan.m_settings.floorPlanShowsFeet ? 1 : 0).Int(plan.m_settings.floorPlanShowsMetres ? 1 : 0);
    // The display flag moved from here to the closing values. Version 4927 satisfies both tests
    // and so stores it twice.
    if (v < 4928)
        m_out.Int(m_options.planDisplayFlag);
    if (v < 4931)
        m_out.Int(0);
    m_out.Int(plan.m_settings.fontSize);
    // The base text height exists from 4397 to 4899 and again from 4926; versions 4900 to 4925
    // leave it out.
    if (v >= 4926 || (v >= 4397 && v <= 4899))
        m_out.Int(plan.m_settings.baseTextHeight);
    if (v >= 4930 && v <= 4946)
        m_out.Int(0);
    if (v >= 4362 && v <= 4930)
        m_out.Int(0);
    if (v < 4929)
        m_out.Int(0);
    else
        m_out.Int(0).Int(0);
    if (v >= 5101)
        m_out.Int(0);
    if (v >= 4931)
        m_out.Int(0).Int(0);
    m_out.Int(plan.m_IsMetric() ? 14 : 15).Int(0);
    // Like the wall count, the override affects only this number; all floors of the plan are still
    // written.
    m_out.Int(m_options.floorCount.value_or(static_cast<int32_t>(plan.m_floors.size())));
    m_End();
    for (const auto& floor : plan.m_floors) {
        m_Floor(*floor);
        m_End();
    }
    // Falls back to the first floor when the current one is not found, whereas a missing current
    // room is stored as -1.
    int32_t floorIndex = 0;
    for (std::size_t i = 0; i < plan.m_floors.size(); ++i)
        if (plan.m_floors[i] == plan.m_GetCurrentFloor())
            floorIndex = static_cast<int32_t>(i);
    auto room = plan.m_GetCurrentRoom();
    m_out.Int(floorIndex).Int(0).Double(plan.m_zoomLevel).Int(room ? room->m_id : -1);
    m_out.Int(0).Int(0);
    if (v >= 4915)
        m_out.Double(plan.m_radNorth);
    if (v >= 4921) {
        m_out.Int(plan.m_compass ? 1 : 0);
        if (plan.m_compass)
            m_out.Int(plan.m_compass->m_id).Int(plan.m_compass->m_size).Int(plan.m_compass->m_absAnchor.m_x).Int(
                plan.m_compass->m_absAnchor.m_y);
    }
    if (v >= 4927) {
        m_out.Int(m_options.planDisplayFlag);
        if (v < 4947)
            m_out.Int(0);
        m_out.Int(0).Int(0);
    }
    if (v >= 4939)
        m_out.Int(plan.m_showRadsOnMarketingPlan ? 1 : 0);
    if (v >= 4940)
        m_out.String("");
    if (v >= 510303)
        m_out.Int(0);
    // Each extension takes two integers. Versions below 531800 list five extensions (40 bytes),
    // later ones seven (56 bytes), whatever the plan uses.
    if (v >= 510309)
        for (int32_t e = 0; e < (v < 531800 ? 5 : 7); ++e)
            m_out.Int(plan.m_GetExtensionConstruction(e)).Int(plan.m_GetExtensionInsulation(e));
    if (v >= 510501)
        m_out.Int(0);
    if (v >= 7010100)
        m_out.Int(plan.m_largestSizeFirst ? 1 : 0).Int(0);
    // Closes the main part of the file. An override replaces this one value and leaves the bytes
    // before it unchanged.
    m_out.Int(m_options.endMarker.value_or(124356018));
    m_End();
    if (m_options.trailingBlocks) {
        // Before 2022040200 the plan's GUID is wrapped in a longer text with a key in front and a
        // JSON part behind it; later files store it alone.
        m_out.String(v < 2022040200 ? "guid=" + plan.m_planGUID + ";x=1//JSON//{}" : plan.m_planGUID);
        m_End();
        m_out.Int(plan.m_settings.thicknesses.internal).Int(plan.m_settings.thicknesses.external);
        m_End();
        // Custom title sizes carry no ids or counts: the floor's own title comes first, then each
        // named area, room by room. They can only be matched by walking floors, rooms and areas in
        // the order written above. House sides are left out, and an absent title gives 0.
        for (const auto& floor : plan.m_floors) {
            auto* title = dynamic_cast<const CRoomItemTitle*>(floor->m_titleItem.get());
            m_out.Int(title ? title->m_customTitleSize : 0);
            for (const auto& each : floor->m_rooms)
                for (const auto& area : each->m_namedAreas) {
                    auto* areaTitle = dynamic_cast<const CRoomItemTitle*>(area->m_titleItem.get());
                    m_out.Int(areaTitle ? areaTitle->m_customTitleSize : 0);
                }
        }
        m_End();
        m_out.String(plan.m_extappTheirId);
        m_End();
        m_out.Int(static_cast<int32_t>(plan.m_customSquareAreaGroups.size()));
        for (const std::string& group : plan.m_customSquareAreaGroups)
            m_out.String(group);
        m_End();
        // Nested in the trailing blocks, so asking for meshes alone has no effect. One mesh record
        // per floor follows, without a count, and all of them share one block.
        if (m_options.meshes) {
            for (const auto& floor : plan.m_floors)
                m_Mesh(*floor);
            m_End();
            m_out.String("").Int(plan.m_callingApp);
            m_out.Byte(plan.m_apply3dFlooringToAllFloors ? 1 : 0).Int(plan.m_defaultFlooringTypeFor3d);
            m_out.Byte(plan.m_showHeatPumpsOnMarketingPlan ? 1 : 0);
            m_End();
        }
    }
    m_result.bytes = m_out.Bytes();
    return m_result;
}

} // namespace

// Uses a new writer for each call, so neither bytes nor block ends carry over from one archive to
// the next.
ArchiveWriteResult WriteArchivePlan(CQVRData& plan, const ArchiveWriteOptions& options)
{
    return PlanWriter(plan, options).m_Write();
}

} // namespace tarvex_test
