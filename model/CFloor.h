#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "model/HeatLossEdgeMap.h"
#include "model/ModelForward.h"
#include "model/PlanChangeRecord.h"
#include "model/StandardThicknesses.h"

#include <nlohmann/json_fwd.hpp>

class CPerimeter;
class EpcTotals;

namespace Tarvex {
class FloorHeatLossQueries;
}

// The result of a snap search.
struct SnapPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool found = false;
};

// One floor of the plan: its rooms, its house sides, its title and its mesh.
class CFloor : public CQVRObject {
public:
    // A new floor of the plan (not yet in its floor list): the next floor
    // number, main floor when the plan has no floors yet, an empty mesh and a
    // title item from the plan's item factory.
    static std::shared_ptr<CFloor> m_Create(CQVRData& plan);

    explicit CFloor(CQVRData& plan);

    CQVRData* m_plan = nullptr;
    std::vector<std::shared_ptr<CRoom>> m_rooms;
    // House-side areas: front, left, right, rear.
    std::vector<std::shared_ptr<CRoom>> m_sides;
    std::weak_ptr<CRoom> m_currentRoom;
    std::shared_ptr<CRoomItem> m_titleItem;
    uint8_t m_titleRefresh = 0;
    bool m_isMainFloor = false;
    int32_t m_floorIDForXML = 0;
    int32_t m_floorNumber = 0;
    int32_t m_defaultFlooringType = 0;
    // Copied from the plan's default when the floor is made: 1 carpet, 2 wood.
    int32_t m_defaultFlooringTypeFor3d = -1;
    std::shared_ptr<Tarvex::mesh::Mesh> m_mesh;
    bool m_meshBuilt = false;
    // Present only when the floor holds rooms excluded from heat loss.
    std::shared_ptr<Tarvex::mesh::Mesh> m_heatLossMesh;
    // Heat-loss entry lists by mesh edge; rebuilt with the heat-loss mesh.
    HeatLossEdgeMap m_heatLossEdgeMap;
    // The perimeter built when the floor was read from an older plan archive;
    // empty otherwise.
    std::shared_ptr<CPerimeter> m_perimeter;
    // Stairs standing on the floor (appended by the stairs creators).
    std::vector<std::weak_ptr<CRoomItem>> m_stairs;
    CMRect m_extent;
    CMRect m_drawExtent;
    bool m_redraw = false;
    // The rooms the mesh was last noted as matching (m_NoteMeshMatchesRooms).
    struct MeshSource {
        std::weak_ptr<Tarvex::mesh::Mesh> mesh;
        std::string stored;
        std::vector<std::weak_ptr<const void>> objects;
    };
    MeshSource m_meshSource;
    // The change record's time when the mesh was last noted as matching.
    uint64_t m_meshSourceStamp = 0;
    // When the plan's change record last marked the floor itself, and any
    // room of it.
    Tarvex::ChangeStamps m_changeStamps;
    Tarvex::ChangeStamps m_roomChangeStamps;
    bool m_calculated = false;
    bool m_recalculatedTwice = false;
    uint8_t m_changed = 0;

    CQVRData* m_GetData() const { return m_plan; }
    std::shared_ptr<CFloor> m_GetShared() { return std::static_pointer_cast<CFloor>(shared_from_this()); }

    // A new empty room at the end of the room list with a first named area of
    // the default type and an empty name; empty without an item factory.
    std::shared_ptr<CRoom> m_NewRoom();
    bool m_HasExcludedRooms() const;
    std::vector<int32_t> m_GetSquareAreaGroupNumbers() const;
    std::vector<std::pair<std::string, int64_t>> m_GetAreaGroupTotals(const CQVRData& plan) const;
    int64_t m_GetTotalArea(std::optional<int32_t> extension, const CQVRData& plan) const;
    int64_t m_GetRoomInRoofArea(std::optional<int32_t> extension, const CQVRData& plan) const;
    int32_t m_GetAverageCeilingHeight(std::optional<int32_t> extension, const CQVRData& plan) const;
    std::vector<std::shared_ptr<CWall>> m_FindWallsAtPoint(const CMPoint& point) const;
    void m_MoveBy(const CMPoint& offset);
    void m_InvalidateDrawings();
    bool m_IsTitleClearOfRooms() const;
    std::string m_DescribeOutsideAreas() const;
    // Sets the title's text (its description) to the host's floor name for
    // the level: entry level + 3 of the names, clamped to the list.
    void m_SetDefaultTitle(int level);
    // Up to ten passes of the rooms' own checks; false when a room is faulty
    // or the rooms do not settle within ten passes.
    bool m_CheckRooms(const CQVRMapping& mapping);
    void m_RecalculateRooms(Tarvex::RoomCalculator& calculator, bool plainRoomsOnly, const CQVRMapping& mapping);
    // The same recalculation (every room, not the plain rooms only) for the
    // rooms that an edit of the given rooms (walls made, moved or replaced,
    // a room added) can change, on a floor whose other rooms are as the whole
    // recalculation leaves them: the given rooms, the rooms with a wall within
    // a wall's reach of theirs, and the rooms whose sections name a wall of
    // theirs or a wall that is gone; their sections are built again and the
    // section links of those rooms and of the rooms within reach of them made
    // again. Returns the rooms recalculated or relinked, in floor order.
    std::vector<std::shared_ptr<CRoom>> m_RecalculateRoomsAround(Tarvex::RoomCalculator& calculator,
                                                                 const std::vector<const CRoom*>& changed,
                                                                 const CQVRMapping& mapping);
    // True when the heat-loss mesh was refreshed too. The mesh is noted as
    // matching the rooms as they stand after the build.
    bool m_RebuildMesh();
    void m_RebuildMeshKeepingData();
    // Rebuilds the mesh keeping its heat-loss data when the rooms changed
    // since the mesh was built from them or read with them (or when that is
    // not known); otherwise the mesh stays as it is. True when it rebuilt.
    bool m_RebuildMeshIfRoomsChanged();
    // Notes that the mesh matches the rooms as they stand now.
    void m_NoteMeshMatchesRooms();
    // The same note, taking for each room the digest of its text kept at an
    // earlier note when the change record marked neither the room nor
    // everything since (a mark of the floor alone does not count), so that
    // only the rooms marked are written again. For an edit that marks every
    // room whose stored form it changes, such as a room joined into the mesh.
    void m_NoteMeshMatchesMarkedRooms();
    // The same note made from the rooms' JSON texts as a writer of the whole
    // plan hands them in, so that the rooms are not written a second time:
    // m_BeginList before the rooms and again before the sides, m_AddRoom for
    // each in list order, then m_NoteOn.
    class MeshSourceNote {
    public:
        explicit MeshSourceNote(const CFloor& floor);
        void m_BeginList();
        // Keeps the digest of the text on the room too.
        void m_AddRoom(const CRoom& room, std::string_view text);
        // A room by the digest of its text kept on it.
        void m_AddKeptRoom(const CRoom& room);
        // A room list entry that holds no room.
        void m_AddMissingRoom();
        void m_NoteOn(CFloor& floor);
        MeshSource m_Finish();

    private:
        void m_Digest(std::string_view piece);
        void m_Mix(uint64_t word);
        template <typename Object> bool m_NoteObject(const Object& object);
        void m_AddRoomDigest(const CRoom& room, uint64_t first, uint64_t second);

        MeshSource m_source;
        const CQVRData* m_plan = nullptr;
        StandardThicknesses m_thicknesses;
        // Marks and texts not yet taken into the digest.
        std::string m_pending;
        uint64_t m_first = 0x243F6A8885A308D3ULL;
        uint64_t m_second = 0x13198A2E03707344ULL;
    };
    // Whether the rooms are what they were when the mesh was last noted as
    // matching them: the same room, wall and section objects, each still
    // alive, with the same stored form, and the same standard thicknesses.
    bool m_MeshMatchesRooms() const;
    // Whether the change record marked nothing of the floor (its rooms, its
    // room lists or everything) since the mesh was last noted as matching.
    bool m_RecordShowsRoomsUnchanged() const;
    void m_UpdateHeatLossMesh();
    std::shared_ptr<Tarvex::mesh::Mesh> m_BuildHeatLossMesh();
    // Recomputes the bounding rectangle of the rooms (outside rooms skipped);
    // when it changed or when forced, the plan's overall rectangle too.
    void m_CalcExtent(bool force);
    CMRect m_CalcDrawExtent(const CQVRMapping& mapping) const;
    void m_UpdateDrawExtent(const CQVRMapping& mapping);
    void m_RefreshAsCurrent();
    // Prepares every room for drawing; refused (false) for a floor that is
    // no longer owned, such as one being destroyed.
    bool m_PrepareRoomsForDrawing(Tarvex::RoomDrawingPreparer& preparer);
    SnapPoint m_FindSnapPoint(const CMLine& line, const CRoom* leaveOut, bool rectangleMode,
                              int32_t minimumDistance) const;
    // Plan JSON (model/json).
    nlohmann::json m_WriteJson() const;
    bool m_AfterLoadMeshFromJson();
    // ---- after a plan was read -------------------------------------------
    // False when the floor cannot be used: a room has fewer than three walls
    // or the rooms' own checks fail.
    bool m_CheckAfterLoad(CQVRData& plan, bool viewFlag);
    // When the mesh is valid (or there is no mesh service), applies the
    // plan's standard thicknesses and refreshes each room.
    void m_AfterLoadUpdate();
    // Recalculates the rooms, rebuilds the mesh keeping its heat-loss data and
    // the extents.
    void m_RefreshAfterLoad();
    // Per room: the application's hook, repair (links, degenerate walls) and
    // refresh; false when a room cannot be repaired (fewer than three walls).
    bool m_AfterAllLoaded();

    // Builds a new perimeter from the exterior sections of the plain rooms'
    // walls and sizes the walls' perimeter information to it; for files
    // before version 2022041900 the stretches of the loaded perimeter in the
    // holder are carried over. On return the holder (and the floor) own the
    // new perimeter.
    void m_RebuildPerimeter(int32_t version, std::shared_ptr<CPerimeter>& holder);
    // Room order of the exports.
    std::vector<std::shared_ptr<CRoom>> m_GetRoomsInExportOrder() const;

    // Adds the floor to a fresh EPC totals record: sets the areas, the
    // average ceiling height and the four heat-loss lengths (from the runs in
    // heatLoss), then counts the rooms that take part (extension not n/a,
    // main area with a room type) and their items. A floor outside a plan
    // adds only its rooms.
    void m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const;

private:
    // The two mesh notes; keptDigests as m_NoteMeshMatchesMarkedRooms.
    void m_NoteMeshSource(bool keptDigests);
};
