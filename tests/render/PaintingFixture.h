#pragma once

// A meshed floor for the painting tests: two rooms sharing a wall, a room
// standing apart, an external area and a scanned room, built through the
// model and the mesh geometry; and painters that record what they are asked
// to draw.

#include <memory>
#include <string>
#include <vector>

#include "mesh/MeshService.h"
#include "model/RoomCalculator.h"
#include "render/ItemPainter.h"
#include "render/RoomPainting.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RecordingDrawing.h"

namespace painting_test {

struct MeshServiceHolder {
    Tarvex::mesh::MeshService meshService;
};

// Rooms "left" and "right" share the wall at x = 4000 to 4100; "right" was
// made from a scan; "apart" stands alone with its right wall curved.
struct PaintedFloor : MeshServiceHolder, tarvex_test::FakePlan {
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> left;
    std::shared_ptr<CRoom> right;
    std::shared_ptr<CRoom> apart;

    PaintedFloor() : tarvex_test::FakePlan(&meshService)
    {
        floor = plan->m_AddFloor(0);
        plan->m_currentFloor = floor;
        left = addRectangle(*floor, 0, 0, 4000, 3000);
        right = addRectangle(*floor, 4100, 0, 3000, 3000);
        apart = addRectangle(*floor, 10000, 0, 2000, 2000);
        right->m_lidarCaptureData = R"({"frames":[]})";
        apart->m_walls[1]->m_curve = std::make_shared<CWallCurve>();
        rebuild();
    }
    // Sections and their other-side walls from the rooms, then the mesh.
    void rebuild()
    {
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
        floor->m_RebuildMesh();
    }

    std::vector<Tarvex::mesh::MeshFace*> Faces() const
    {
        std::vector<Tarvex::mesh::MeshFace*> faces;
        if (floor->m_mesh)
            for (const auto& face : floor->m_mesh->m_faces)
                faces.push_back(face.get());
        return faces;
    }
    Tarvex::mesh::MeshFace* FaceOf(const CRoom& room) const
    {
        return floor->m_mesh ? floor->m_mesh->m_FindFaceForRoom(&room).get() : nullptr;
    }
};

// Notes each item it is asked to paint: "id energy".
struct NotingItemPainter : Tarvex::ItemPainter {
    std::vector<std::string> painted;
    void m_DrawItem(Tarvex::Drawing&, const std::shared_ptr<CRoomItem>& item, bool energyView) override
    {
        painted.push_back(std::to_string(item->m_id) + (energyView ? " energy" : " plain"));
    }
};

// Notes each wall it is asked to paint: "room <id> outline <colour> fill
// <0|1> <colour>" or "wall <id> ...".
struct NotingWallPainter : Tarvex::WallPainter {
    std::vector<std::string> painted;
    void m_DrawWall(const std::shared_ptr<CWall>& wall, Tarvex::Drawing&, int outline, float width, bool fill,
                    int fillColour) override
    {
        painted.push_back("wall " + std::to_string(wall->m_GetId()) + " outline " + std::to_string(outline) + " width "
                          + std::to_string(static_cast<int>(width)) + " fill " + std::to_string(fill ? 1 : 0) + " "
                          + std::to_string(fillColour));
    }
    void m_DrawRoomWall(const std::shared_ptr<CWall>& wall, Tarvex::Drawing&, int outline, bool fill,
                        int fillColour) override
    {
        painted.push_back("room " + std::to_string(wall->m_GetId()) + " outline " + std::to_string(outline) + " fill "
                          + std::to_string(fill ? 1 : 0) + " " + std::to_string(fillColour));
    }
    void m_DrawCurveHandles(const CNormalWall& wall, const CQVRMapping&, Tarvex::Drawing&) override
    {
        painted.push_back("handles " + std::to_string(wall.m_GetId()));
    }
};

// A surface at the scale (pixels per 100000 plan units).
inline void SetPaintScale(tarvex_test::RecordingDrawing& drawing, int64_t scale) { drawing.m_mapping.m_scale = scale; }

} // namespace painting_test
