#pragma once

// A headless editor with the room tools, the toolkit's UI object and real
// floor meshes, for the room creator's tests of finishing a room and of its
// keys and number pad.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/UndoData.h"
#include "editor/rooms/ChosenCornerGeometry.h"
#include "editor/rooms/RoomCreator.h"
#include "editor/rooms/RoomCreatorStartPaths.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "tests/editor/rooms/EditorCreatorFixture.h"
#include "ui/CQVRIfcUI.h"

namespace tarvex_test {

// The mesh geometry's own service; told to, it calls every mesh invalid.
struct JudgedMeshService : Tarvex::mesh::MeshService {
    bool invalid = false;
    bool m_IsValid(const Tarvex::mesh::Mesh& mesh) override { return !invalid && MeshService::m_IsValid(mesh); }
};

struct MeshServiceFirst {
    JudgedMeshService meshService;
};

// A headless editor with the room tools, the toolkit's UI object and real
// floor meshes.
struct RealMeshCreatorScene : MeshServiceFirst, EditorCreatorFixture {
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>();
    std::shared_ptr<CRoom> room;

    RealMeshCreatorScene()
    {
        plan->m_services.meshService = &meshService;
        editor.m_SetUiServices(ui);
    }

    Tarvex::editor::roomcreator::RoomCreator& c() { return creator(); }
    std::shared_ptr<Tarvex::editor::roomcreator::RoomCreator> held() { return tools->m_GetRoomCreator(); }

    void buildMesh()
    {
        recalculateFloor();
        floor->m_RebuildMesh();
    }
    // A room of 4000 x 3000 whose lower wall (y 3000) the creator starts
    // from, its first corner at the wall's left end; the plan as loaded is
    // the first undo step.
    void fromWall()
    {
        room = addRectangle(0, 0, 4000, 3000);
        buildMesh();
        Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "Initial load");
        auto made = Tarvex::editor::roomcreator::RoomCreator::m_CreateFromWall(editor, room->m_walls[2], 2000, nullptr, false);
        Tarvex::editor::InstallRoomCreator(editor, made);
        firstTap();
    }
    // A tap on the start wall's left end: the first corner there and the
    // next one 1100 out, square to the wall.
    void firstTap() { c().m_OnFirstTap(editor, CMPoint(-50, 3050), nullptr); }
    void fromScratch()
    {
        Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "Startup");
        Tarvex::editor::StartRoomCreatorFromScratch(editor);
    }
    // A creator from scratch holding a room with these corners, laid on the
    // walls' centre lines as the creator leaves them before "Create room".
    std::shared_ptr<Tarvex::editor::roomcreator::RoomCreator> layOut(const std::vector<CMPoint>& corners)
    {
        Tarvex::editor::StartRoomCreatorFromScratch(editor);
        Tarvex::editor::roomcreator::RoomCreator& made = c();
        setRealCorners(made, corners);
        made.m_preview->m_corners.clear();
        made.m_preview->m_wallOutlines.clear();
        made.m_roomSideFlag = made.m_ComputeRoomSide(thickness);
        made.m_UpdateCornerWalls(thickness);
        Tarvex::editor::roomcreator::UpdateChosenWallVectors(made.m_chosenCorners);
        return held();
    }
    void place(const CMPoint& point)
    {
        c().m_PlaceDraggedCorner(editor, point, mapping(), thickness);
        c().m_EndGesture(editor);
    }
    void placeAll(const std::vector<CMPoint>& points)
    {
        for (const CMPoint& point : points)
            place(point);
    }
    void queue(std::shared_ptr<CAction> action)
    {
        editor.m_QueueActionWithSource(std::move(action), "test");
        editor.m_RunScheduledPasses();
    }
    std::string topUndoLabel() { return editor.m_undo ? editor.m_undo->m_GetEntries().back().m_label : ""; }
    size_t undoCount() { return editor.m_undo ? editor.m_undo->m_Count() : 0; }
    std::shared_ptr<CRoom> newestRoom() { return floor->m_rooms.empty() ? nullptr : floor->m_rooms.back(); }
};

} // namespace tarvex_test
