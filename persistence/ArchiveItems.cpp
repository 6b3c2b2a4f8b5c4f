// Reading the items of one room of an older plan archive. Four type numbers
// stand for records of old releases that are read and dropped; every other
// type makes an item through the plan's item factory, whose class picks the
// reader of its own fields (OldLoader_RoomItem_Interface).

#include <stdexcept>
#include <string>

#include "core/CWallCurve.h"
#include "core/CXArchive.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/PlanItemFactory.h"
#include "model/items/CRoomItem.h"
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
#include "model/json/PlanJson.h"
#include "persistence/ArchiveReaders.h"

namespace Tarvex {

using plan_json::Limits;

// The readers of the item classes' own fields, for the item being read.
class OldLoader_RoomItem_Concrete : public OldLoader_RoomItem_Interface {
public:
    // The loader keeps references to state, header and placement, so all three must outlive it;
    // LoadRoomItems makes one loader per item and uses it within the same pass of its loop. The
    // version is copied because almost every reader branches on it.
    OldLoader_RoomItem_Concrete(archive::LoadState& state, const std::shared_ptr<CRoom>& room,
                                const OldArchiveItemRecord& header, const OldArchivePlacementRecord& placement)
        : m_state(state), m_archive(state.archive), m_room(room), m_header(header), m_placement(placement),
          m_version(state.version)
    {
    }

    // Every reader except m_ReadReserved calls this first, because these fields come before the
    // class's own fields in the archive. The header and placement were already taken from the
    // archive by LoadRoomItems; here they are only applied to the item, and reading goes on behind
    // them.
    void m_LoadCommon(CRoomItem& item)
    {
        item.m_ApplyOldArchiveRecords(m_header, m_placement);
        // The flag exists only from 4938 on, and the short circuit keeps older archives from
        // losing an int that belongs to the next field. A drawing follows only a flag that isn't
        // zero.
        if (m_version >= 4938 && m_archive.m_ReadInt() != 0)
            m_archive.m_SkipLegacyDrawing(m_version);
        // Versions are compared as plain int32_t numbers although their style changes: 4938 <
        // 510306 < 7010100 < 2021120800, and the largest used here, 2022031500, still fits below
        // INT32_MAX.
        if (m_version >= 7010100) {
            item.m_actualHeight = m_archive.m_ReadInt();
            item.m_mixerType = m_archive.m_ReadInt();
            item.m_draftProofing = m_archive.m_ReadInt();
            item.m_openingsForEPCActual = m_archive.m_ReadInt();
        }
        CQVRData& plan = m_state.plan;
        // Keeps the plan's counter above each id read: with a counter of 10, id 14 moves it to 15
        // and id 9 leaves it alone. INT32_MAX is left out because adding 1 to it would not fit in
        // an int32_t.
        if (item.m_id >= plan.m_itemCounter && item.m_id < INT32_MAX)
            plan.m_itemCounter = item.m_id + 1;
    }

    // Shared by m_ReadDoor and m_ReadDoorBifold. It must follow m_LoadCommon and come before the
    // panel counts of a bifold door, since the order of the calls is the order of the data.
    void m_LoadDoorBody(CRoomItemDoor& door)
    {
        // Before 2021120800 a single int decides both frame and step, so the two are equal for
        // such doors; later archives hold one byte for each. Below 4910 another int stands before
        // it and is read only to get past it.
        if (m_version < 2021120800) {
            if (m_version < 4910)
                m_archive.m_ReadInt();
            bool framed = m_archive.m_ReadInt() != 0;
            door.m_hasDoorFrame = framed;
            door.m_hasDoorStep = framed;
        } else {
            door.m_hasDoorFrame = m_archive.m_ReadByte() != 0;
            door.m_hasDoorStep = m_archive.m_ReadByte() != 0;
        }
        // The room id is read whether or not it can be resolved, so the position stays right.
        // Without a floor, or with an id that no room in the floor's list has at this moment, the
        // door is left leading to no room.
        if (m_version >= 4904) {
            int32_t roomId = m_archive.m_ReadInt();
            door.m_leadsToRoom.reset();
            CFloor* floor = m_room ? m_room->m_GetFloor() : nullptr;
            if (floor)
                if (auto room = m_state.roomsById.m_Find(*floor, roomId))
                    door.m_leadsToRoom = room;
        }
        if (m_version >= 510500)
            door.m_glazed = DoorGlazingFromOlderCode(m_archive.m_ReadInt());
        if (m_version >= 7010200)
            door.m_isInsulated = m_archive.m_ReadByte() != 0;
    }

    // The two reads are separate statements because C++ doesn't fix the order in which function
    // arguments are evaluated, and x must be taken before y. The text in what names the point for
    // the range check.
    CMPoint m_ReadPoint(const char* what)
    {
        int32_t x = m_archive.m_ReadInt();
        int32_t y = m_archive.m_ReadInt();
        plan_json::CheckCoordinate(x, what);
        plan_json::CheckCoordinate(y, what);
        return CMPoint(x, y);
    }

    void m_ReadWorktop(CRoomItemWorktop& item) override
    {
        m_LoadCommon(item);
        item.m_size2 = m_archive.m_ReadInt();
    }

    void m_ReadWindow(CRoomItemWindow& item) override
    {
        m_LoadCommon(item);
        // Sets the list to exactly four corners whatever the item held before, so the loop below
        // reads four points, eight ints in all.
        item.m_corners.assign(4, CMPoint());
        for (auto& corner : item.m_corners)
            corner = m_ReadPoint("a window corner");
        // Four layouts meet here: below 510307 nothing follows the corners; 510307 to 510309 hold
        // one int that is dropped; 510310 to 510699 hold that int and then the glazing code; from
        // 510700 on there is only the glazing code.
        if (m_version >= 510307) {
            if (m_version < 510700) {
                m_archive.m_ReadInt();
                if (m_version < 510310)
                    return;
            }
            item.m_glazed = WindowGlazingFromOlderCode(m_archive.m_ReadInt());
        }
    }

    void m_ReadStairsSpiral(CRoomItemStairsSpiral& item) override
    {
        m_LoadCommon(item);
        item.m_spiralBottom = m_archive.m_ReadDouble();
        item.m_spiralTop = m_archive.m_ReadDouble();
        plan_json::CheckMagnitude(item.m_spiralBottom, 1e6, "a spiral stair angle");
        plan_json::CheckMagnitude(item.m_spiralTop, 1e6, "a spiral stair angle");
    }

    void m_ReadStairsNormal(RoomItemStairsNormal& item) override
    {
        m_LoadCommon(item);
        item.m_foldback = m_archive.m_ReadInt();
        item.m_width = m_archive.m_ReadInt();
        // A stored -1 becomes a width of 1000 and has to be replaced before the range check, which
        // is meant for the width the item will really use.
        if (item.m_width == -1)
            item.m_width = 1000;
        plan_json::CheckMagnitude(item.m_width, Limits::s_coordinate, "a stair width");
        // Points the item already had are removed, so only those from the archive remain.
        item.m_controls.clear();
        // The 8 is the size in bytes of one control point, two ints of four bytes, as m_ReadPoint
        // takes them.
        std::size_t count = archive::ReadCount(m_archive, 8, Limits::s_pointsPerList, "stair control points");
        for (std::size_t i = 0; i < count; ++i)
            item.m_controls.push_back(m_ReadPoint("a stair control point"));
        item.m_breakAt = m_archive.m_ReadInt();
        item.m_breakOtherAt = m_archive.m_ReadInt();
        bool more = true;
        // Versions 4363 to 4942 hold a flag here, followed by two more ints when it isn't zero.
        // All of it is dropped, so such a record moves the position by one int or by three.
        // Version 4397 lies in that range but has none of them.
        if (m_version >= 4363 && m_version <= 4942) {
            if (m_version == 4397) {
                more = false;
            } else if (m_archive.m_ReadInt() != 0) {
                m_archive.m_ReadInt();
                m_archive.m_ReadInt();
            }
        }
        if (more && m_version >= 530000) {
            item.m_angledTurn = m_archive.m_ReadInt();
            item.m_innerRail = m_archive.m_ReadInt();
            item.m_firstStep = m_archive.m_ReadInt();
            item.m_isTShaped = m_archive.m_ReadInt();
        }
        // Runs last, when width, control points and breaks are in place. A false result doesn't
        // end the load: it is noted in the plan with the item's id and the stairs are kept.
        if (!item.m_FixShortFirstFlight())
            m_state.plan.m_AddLoadIssue("KnownLoadIssue-StairsFirstFlightLeftShortAtTheEdge", item.m_id);
    }

    void m_ReadStairsCurved(CRoomItemStairsCurved& item) override
    {
        m_LoadCommon(item);
        item.m_breakAtStep = m_archive.m_ReadInt();
        item.m_breakOtherAtStep = m_archive.m_ReadInt();
        archive::LoadWallCurveFromArchive(item.m_curvedline, m_archive, m_version);
    }

    // Fields were added in three steps, so a radiator from 510306 has only the TRV value, while
    // one from 2022031500 has all four. What an archive lacks keeps the value the item already
    // had.
    void m_ReadRadiator(CRoomItemRadiator& item) override
    {
        m_LoadCommon(item);
        if (m_version >= 510306)
            item.m_hasTRV = m_archive.m_ReadInt();
        if (m_version >= 2021120800)
            item.m_convectorCount = static_cast<uint32_t>(m_archive.m_ReadInt());
        if (m_version >= 2022031500) {
            item.m_columnCount = static_cast<uint32_t>(m_archive.m_ReadInt());
            item.m_finishType = m_archive.m_ReadInt();
        }
    }

    // Doesn't call m_LoadCommon: the header and placement read for this item are not applied to
    // it, and its id doesn't move the plan's item counter. Only the legacy record is passed over.
    void m_ReadReserved(CRoomItem&) override { m_archive.m_SkipLegacyRecord(m_version); }

    void m_ReadNote(RoomItemNote& item) override
    {
        m_LoadCommon(item);
        // This int has no field in the item, but it must be read for the text behind it to be
        // found.
        m_archive.m_ReadInt();
        item.m_text = archive::ReadText(m_archive);
        item.m_backgroundAlpha = m_archive.m_ReadByte();
        item.m_arrowheadZ = m_archive.m_ReadInt();
        item.m_targetItemId = m_archive.m_ReadInt();
        item.m_boxCenterFromAnchor = m_ReadPoint("a note box");
        item.m_textSize = m_archive.m_ReadFloat();
        plan_json::CheckMagnitude(double(item.m_textSize), double(Limits::s_coordinate), "a note text size");
        item.m_showOnMarketingPlan = m_archive.m_ReadByte() != 0;
        item.m_showOnEPCPlan = m_archive.m_ReadByte() != 0;
        item.m_textColour = static_cast<uint32_t>(m_archive.m_ReadInt());
        item.m_boxColour = static_cast<uint32_t>(m_archive.m_ReadInt());
        item.m_borderColour = static_cast<uint32_t>(m_archive.m_ReadInt());
        item.m_arrowColour = static_cast<uint32_t>(m_archive.m_ReadInt());
        item.m_noteType = m_archive.m_ReadInt();
        item.m_boxStyle = m_archive.m_ReadInt();
    }

    void m_ReadLine(RoomItemLine& item) override
    {
        m_LoadCommon(item);
        m_archive.m_ReadInt();
        item.m_fromZ = m_archive.m_ReadInt();
        item.m_toZ = m_archive.m_ReadInt();
        // Starts from a copy of the item's own style, so whatever the archive doesn't set is kept,
        // and the item takes the new style only after every value has been read and the thickness
        // checked.
        LineStyle style = item.m_style;
        style.showOnMarketingPlan = m_archive.m_ReadByte() != 0;
        style.showOnEPCPlan = m_archive.m_ReadByte() != 0;
        style.thickness = m_archive.m_ReadInt();
        plan_json::CheckMagnitude(style.thickness, Limits::s_coordinate, "a line thickness");
        style.underWalls = m_archive.m_ReadByte() != 0;
        style.hopOverOtherLines = m_archive.m_ReadByte() != 0;
        style.showSize = m_archive.m_ReadByte() != 0;
        // The end point lies between the style's values in the archive, so it is held here and
        // given to the item only after the style is set.
        CMPoint end = m_ReadPoint("a line end");
        style.colour = static_cast<uint32_t>(m_archive.m_ReadInt());
        style.arrows = m_archive.m_ReadInt();
        style.type = m_archive.m_ReadInt();
        item.m_style = style;
        item.m_SetEndFromAnchor(end);
    }

    void m_ReadFireplace(CRoomItemFireplace& item) override
    {
        m_LoadCommon(item);
        item.m_chimney = m_archive.m_ReadInt();
        if (m_version >= 510310) {
            item.m_hasOpenFireplace = m_archive.m_ReadInt();
            // From 510310 the type follows from the open flag: 1 if it isn't zero, otherwise 2.
            // From 7010100 this is only provisional, as the stored type read at the end replaces
            // it.
            item.m_fireplaceType = item.m_hasOpenFireplace != 0 ? 1 : 2;
        }
        // Hearth and chimney flags are not stored but derived from the sizes: with m_size 0 and
        // m_chimney 300 the item has a chimney and no hearth. A negative size counts as none.
        item.m_hasHearth = item.m_size > 0 ? 1 : 0;
        item.m_hasChimney = item.m_chimney > 0 ? 1 : 0;
        if (m_version >= 7010100)
            item.m_fireplaceType = m_archive.m_ReadInt();
    }

    void m_ReadDoorBifold(RoomItemDoorBifold& item) override
    {
        m_LoadCommon(item);
        m_LoadDoorBody(item);
        item.m_leftPanels = static_cast<uint32_t>(m_archive.m_ReadInt());
        item.m_rightPanels = static_cast<uint32_t>(m_archive.m_ReadInt());
    }

    void m_ReadDoor(CRoomItemDoor& item) override
    {
        m_LoadCommon(item);
        m_LoadDoorBody(item);
    }

    void m_ReadCustom(CRoomItemCustom& item) override
    {
        m_LoadCommon(item);
        if (m_version >= 510701)
            item.m_showOnPlanType = m_archive.m_ReadByte();
        if (m_version >= 7010100) {
            item.m_wallFill = m_archive.m_ReadInt();
            // The item itself is asked whether the value just read means a fill, so m_wallFill
            // must be set first. Without a fill the archive holds no point count, and the outline
            // is left as it was.
            if (item.m_HasWallFill() != 0) {
                item.m_outline = CMPolygon();
                std::size_t count = archive::ReadCount(m_archive, 8, Limits::s_pointsPerList, "wall fill points");
                // The box is present only when there are points; a count of zero ends the record
                // here and leaves the outline empty.
                if (count > 0) {
                    // The box is kept as stored, not derived from the points.
                    int32_t minY = m_archive.m_ReadInt();
                    // The box is stored with y before x, the reverse of the points that follow,
                    // which m_ReadPoint takes as x and then y.
                    int32_t minX = m_archive.m_ReadInt();
                    int32_t maxY = m_archive.m_ReadInt();
                    int32_t maxX = m_archive.m_ReadInt();
                    for (std::size_t i = 0; i < count; ++i)
                        item.m_outline.m_points.push_back(m_ReadPoint("a wall fill point"));
                    item.m_outline.m_minX = minX;
                    item.m_outline.m_minY = minY;
                    item.m_outline.m_maxX = maxX;
                    item.m_outline.m_maxY = maxY;
                }
            }
        }
    }

    void m_ReadCupboard(CRoomItemCupboard& item) override
    {
        m_LoadCommon(item);
        // Reads as many points as the item already has corners; unlike the window reader, it
        // doesn't set their number itself.
        for (auto& corner : item.m_corners)
            corner = m_ReadPoint("a cupboard corner");
    }

    void m_ReadBath(CRoomItemBath& item) override
    {
        m_LoadCommon(item);
        item.m_vSize = m_ReadPoint("a bath size");
    }

    void m_ReadASHP(RoomItemASHP& item) override
    {
        m_LoadCommon(item);
        if (m_version >= 510701)
            item.m_showOnPlanType = m_archive.m_ReadByte();
    }

    void m_ReadItem(CRoomItem& item) override { m_LoadCommon(item); }

private:
    archive::LoadState& m_state;
    // The same archive as the one in m_state, so whatever a reader takes moves the position from
    // which LoadRoomItems reads the next item.
    CXArchive& m_archive;
    std::shared_ptr<CRoom> m_room;
    const OldArchiveItemRecord& m_header;
    const OldArchivePlacementRecord& m_placement;
    int32_t m_version;
};

namespace archive {

// Fills two indexes: m_places maps a room to its place in the list and the id it is filed under,
// and m_placesById maps an id to the places of all rooms that have it. Empty entries of the list
// are skipped but still count as places.
void RoomsById::m_Build(const CFloor& floor)
{
    // The floor's address and the list's data pointer and size are what m_Find compares later to
    // tell whether the index still fits.
    m_floor = &floor;
    m_listData = floor.m_rooms.data();
    m_listSize = floor.m_rooms.size();
    m_places.clear();
    m_placesById.clear();
    for (std::size_t i = 0; i < floor.m_rooms.size(); ++i) {
        const CRoom* room = floor.m_rooms[i].get();
        if (!room)
            continue;
        // A room listed twice keeps its first place.
        if (m_places.try_emplace(room, i, room->m_id).second)
            m_placesById[room->m_id].insert(i);
    }
}

std::shared_ptr<CRoom> RoomsById::m_Find(const CFloor& floor, int32_t id)
{
    // A room added to the list changes its size and so causes a rebuild at the next lookup. A
    // changed room id alters none of the three values compared, which is why it has to be reported
    // through m_Renumbered.
    if (m_floor != &floor || m_listData != floor.m_rooms.data() || m_listSize != floor.m_rooms.size())
        m_Build(floor);
    auto found = m_placesById.find(id);
    if (found == m_placesById.end() || found->second.empty())
        return nullptr;
    return floor.m_rooms[*found->second.begin()];
}

// To be called after the room has its new id, since the old one is taken from the index. For a
// room at place 2 going from id 5 to 9, place 2 leaves the entry of 5, which is removed if now
// empty, and joins the entry of 9. A room not in the index, or with its id unchanged, changes
// nothing.
void RoomsById::m_Renumbered(const CRoom& room)
{
    auto place = m_places.find(&room);
    if (place == m_places.end() || place->second.second == room.m_id)
        return;
    // Bound by reference, so that setting filedId at the end updates the entry in m_places, and
    // the next renumbering finds the right old id.
    auto& [index, filedId] = place->second;
    auto old = m_placesById.find(filedId);
    if (old != m_placesById.end()) {
        old->second.erase(index);
        if (old->second.empty())
            m_placesById.erase(old);
    }
    m_placesById[room.m_id].insert(index);
    filedId = room.m_id;
}

// Takes one record from the archive for each entry of types, in that order. The records are not
// separated by anything this loop could search for, so the first failure ends the load; items
// already added stay in the room.
ReadResult LoadRoomItems(const std::shared_ptr<CRoom>& room, const std::vector<int32_t>& types, LoadState& state)
{
    CXArchive& archive = state.archive;
    const int32_t v = state.version;
    PlanItemFactory* factory = state.plan.m_services.itemFactory;
    if (!factory)
        throw std::runtime_error("The plan cannot be read without an item factory");
    for (int32_t type : types) {
        // Dropped records still have to be read in full: header, legacy item and two ints. One int
        // too few would shift every record that follows.
        if (type == 16 || type == 30) {
            CXItemHeader header;
            if (!archive.m_ReadItemHeader(header))
                return {"LoadRoomItem::PreLoadItem failed", -1};
            if (!archive.m_SkipLegacyItem(v))
                return {"LoadRoomItem::LoadItem failed", -1};
            archive.m_ReadInt();
            archive.m_ReadInt();
            continue;
        }
        if (type == 34) {
            int32_t id = 0, kind = 0;
            archive.m_ReadShapeHeader(id, kind);
            archive.m_SkipLegacyRecord(v);
            if (!archive.m_SkipLegacyShape(v))
                return {"LoadRoomItemShape2::LoadItem failed", -1};
            continue;
        }
        if (type == 35) {
            int32_t id = 0, kind = 0;
            if (!archive.m_ReadShapeHeader(id, kind))
                return {"KnownLoadIssue-TestVarious-FailedToLoadPattern", -1};
            archive.m_SkipLegacyRecord(v);
            archive.m_ReadInt();
            archive.m_ReadInt();
            continue;
        }

        CXItemHeader header;
        if (!archive.m_ReadItemHeader(header))
            return {"LoadRoomItem::PreLoadItem failed", -1};
        plan_json::CheckId(header.m_id, "an item");
        state.counts.m_AddItem();
        std::shared_ptr<CWall> mainWall = room->m_mainWall.lock();
        // The script name is part of the placement, which hasn't been read yet, so the first item
        // is made with an empty one. A type the factory makes nothing for ends the load here, with
        // the type as the result's code.
        auto item = factory->m_CreateItemOnWall(room, type, header.m_kind, mainWall, CMPoint(), "");
        if (!item)
            return {"Failed to create item", type};
        item->m_SetDefaultSize();
        // Converted in the header before the texts are copied into the record below.
        for (std::string* text : {&header.m_caption, &header.m_contentsMarked, &header.m_description})
            MakeTextUtf8(*text);
        OldArchivePlacementRecord placement = OldArchivePlacementRecord::m_Read(archive, v);
        MakeTextUtf8(placement.tags);
        MakeTextUtf8(placement.scriptName);
        plan_json::CheckCoordinate(placement.anchorX, "an item anchor");
        plan_json::CheckCoordinate(placement.anchorY, "an item anchor");
        // Only now is the script name known. If there is one, the item is made again with it and
        // replaces the first, so the default size has to be set again too.
        if (!placement.scriptName.empty()) {
            item = factory->m_CreateItemOnWall(room, type, header.m_kind, mainWall, CMPoint(), placement.scriptName);
            if (!item)
                return {"Failed to create item", type};
            item->m_SetDefaultSize();
        }
        item->m_room = room;
        OldArchiveItemRecord record;
        record.id = header.m_id;
        record.hasTypedDescription = header.m_hasTypedDescription;
        record.caption = header.m_caption;
        record.contentsMarked = header.m_contentsMarked;
        record.description = header.m_description;
        record.isOuter = header.m_isOuter;
        record.isMirrorImage = header.m_isMirrorImage;
        record.isPreRoom = header.m_isPreRoom;
        // The record and placement are locals of this pass, declared before the loader that refers
        // to them. The item calls back the loader's reader for its class, which takes the rest of
        // the record from the archive.
        OldLoader_RoomItem_Concrete loader(state, room, record, placement);
        item->m_LoadFromArchive(loader);
        // Added only after its fields are read, so an exception from a reader or a range check
        // leaves no half-read item in the room.
        room->m_items.push_back(item);
    }
    return {};
}

} // namespace archive

} // namespace Tarvex
