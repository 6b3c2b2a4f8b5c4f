#pragma once

// The services of a document whose room items are the real item classes and
// whose floors hold real meshes, for test programs and fuzz targets of the
// mesh layer and above.

#include <nlohmann/json_fwd.hpp>

#include "mesh/MeshService.h"
#include "model/ModelServices.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "tests/support/RealItemCreator.h"
#include "tests/support/WallItemsOnlyFactory.h"

namespace tarvex_test {

// The editor's item factory as far as reading a plan needs it: the items of
// rooms come from the walls' creators (the real item classes), the compass is
// the real one; the model makes its own walls and rooms.
struct RealPlanServices {
    WallItemsAndCompassFactory items;
    RealItemHost host;
    Tarvex::PlanItemFactoryForItems factory{&items, nullptr};
    Tarvex::mesh::MeshService meshes;
    Tarvex::ModelServices services;

    RealPlanServices()
    {
        services.host = &host;
        services.itemFactory = &factory;
        services.meshService = &meshes;
    }
    RealPlanServices(const RealPlanServices&) = delete;
    RealPlanServices& operator=(const RealPlanServices&) = delete;
};

// Stores under each floor of the plan JSON ("mesh") the mesh the real mesh
// service builds from its rooms, as the plan writer writes it. A floor whose
// rooms the read plan does not keep in the same places gets none. Nothing is
// stored when the plan does not load.
void StoreBuiltMeshes(nlohmann::json& plan);

} // namespace tarvex_test
