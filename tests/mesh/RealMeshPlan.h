#pragma once

// A plan whose floors hold real meshes (the mesh geometry's own service),
// with rooms made by the fake item factory.

#include <memory>

#include "mesh/MeshService.h"
#include "model/RoomCalculator.h"
#include "tests/support/MeshInvariants.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_test {

struct RealMeshServiceHolder {
    Tarvex::mesh::MeshService service;
};

struct RealMeshPlan : RealMeshServiceHolder, FakePlan {
    std::shared_ptr<CFloor> floor;

    RealMeshPlan() : FakePlan(&service) { floor = plan->m_AddFloor(0); }

    std::shared_ptr<CRoom> rectangle(int32_t left, int32_t top, int32_t width, int32_t height)
    {
        return addRectangle(*floor, left, top, width, height);
    }

    // Sections and their other-side walls from the rooms, then the mesh.
    void build()
    {
        Tarvex::RoomCalculator calculator;
        floor->m_RecalculateRooms(calculator, false, plan->m_mapping);
        floor->m_RebuildMesh();
    }

    Tarvex::mesh::Mesh& mesh() { return *floor->m_mesh; }
};

} // namespace tarvex_test
