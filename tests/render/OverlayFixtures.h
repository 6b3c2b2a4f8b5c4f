#pragma once

// Floors for the overlay and wall-painting tests: rooms made through the
// model, a floor mesh over them made from corner lists, each face edge linked
// to the room wall it lies on, with the edges' geometry and outlines worked
// out as a built mesh has them.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "render/DrawDataInEditor.h"
#include "tests/support/MeshBuilder.h"
#include "tests/support/PlanFixture.h"
#include "tests/support/RecordingDrawing.h"

namespace overlay_test {

// The room wall whose line holds both ends of the edge; null when none.
inline std::shared_ptr<CWall> WallUnderEdge(const CRoom& room, const Tarvex::mesh::MeshEdge& edge)
{
    auto onLine = [](const CWall& wall, const CRealPoint& p) {
        const double dx = wall.m_vector.m_x, dy = wall.m_vector.m_y;
        const double length = std::hypot(dx, dy);
        if (length == 0.0)
            return false;
        const double px = p.m_x - wall.m_start.m_x, py = p.m_y - wall.m_start.m_y;
        const double across = std::fabs(px * dy - py * dx) / length;
        const double along = (px * dx + py * dy) / length;
        return across < 0.5 && along > -0.5 && along < length + 0.5;
    };
    for (const auto& wall : room.m_walls)
        if (onLine(*wall, edge.m_GetStartPoint()) && onLine(*wall, edge.m_GetEndPoint()))
            return wall;
    return nullptr;
}

struct MeshedFloor : tarvex_test::PlanFixture {
    std::shared_ptr<Tarvex::mesh::Mesh> mesh;
    std::vector<std::shared_ptr<CRoom>> rooms;
    tarvex_test::TestMeshBuilder builder{floor.get()};

    // A room through the model corners and a face through the mesh corners
    // (counter-clockwise with y up); the face's edges link to the room's
    // walls they lie on.
    std::shared_ptr<CRoom> add(const std::vector<CMPoint>& corners, const std::vector<CRealPoint>& faceCorners)
    {
        auto room = addRoom(corners);
        builder.addFace(faceCorners, room);
        rooms.push_back(room);
        return room;
    }
    std::shared_ptr<CRoom> addRect(int32_t left, int32_t bottom, int32_t width, int32_t height)
    {
        return add({{left, bottom}, {left + width, bottom}, {left + width, bottom + height}, {left, bottom + height}},
                   tarvex_test::RectangleCorners(left, bottom, width, height));
    }
    // Links the opposites and the walls, works out the geometry and hands
    // the mesh to the floor.
    Tarvex::mesh::Mesh& finish()
    {
        mesh = std::shared_ptr<Tarvex::mesh::Mesh>(builder.finish());
        for (const auto& edge : mesh->m_edges) {
            auto face = edge->m_GetFace();
            auto room = face ? face->m_room.lock() : nullptr;
            if (room)
                edge->m_wall = WallUnderEdge(*room, *edge);
        }
        mesh->m_CalculateGeometry(plan->m_GetThicknesses());
        mesh->m_CalculateOutlines();
        floor->m_mesh = mesh;
        return *mesh;
    }
    std::shared_ptr<Tarvex::mesh::MeshEdge> edge(double x0, double y0, double x1, double y1) const
    {
        return tarvex_test::FindEdge(*mesh, CRealPoint(x0, y0), CRealPoint(x1, y1));
    }
};

// A surface that records the boxes, texts and styles of texts drawn in a
// rectangle.
struct TextBoxRecorder : tarvex_test::RecordingDrawing {
    struct Text {
        CRealRect rect;
        std::string text;
        TextStyle style;
    };
    std::vector<Text> texts;
    void m_DrawTextInRect(const CRealRect& rect, const std::string& text, const TextStyle& style, int) override
    {
        texts.push_back({rect, text, style});
        calls.push_back("textInRect " + text);
    }
};

// A mapping that shows 10 plan units per pixel about the plan origin.
inline CQVRMapping TenUnitsPerPixel()
{
    CQVRMapping mapping;
    mapping.m_scale = 10000;
    return mapping;
}

} // namespace overlay_test
