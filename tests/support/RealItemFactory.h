#pragma once

// The item factory and plan services of plans with real room items: items on
// walls come from the walls' creators (RealItemCreator through RealItemHost),
// the items the plan keeps itself from the model's own item classes.

#include <memory>

#include "model/ModelServices.h"
#include "model/items/ItemFactory.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/RealItemCreator.h"
#include "tests/support/WallItemsOnlyFactory.h"

namespace tarvex_test {

// Wall items through the base dispatch; extra walls are plain ones; nothing
// else (the plan's item factory makes titles, shapes and size labels).
class RealItemFactory : public WallItemsOnlyFactory {
public:
    std::shared_ptr<CExtraWall> m_CreateWall(const std::shared_ptr<CRoom>& room) override;
};

// The services of a plan with real items; the mesh service is a stand-in.
struct RealItemServices {
    RealItemHost host;
    RealItemFactory items;
    Tarvex::PlanItemFactoryForItems factory{&items, nullptr};
    FakeMeshService meshes;
    Tarvex::ModelServices services;

    RealItemServices()
    {
        services.host = &host;
        services.itemFactory = &factory;
        services.meshService = &meshes;
    }
    RealItemServices(const RealItemServices&) = delete;
    RealItemServices& operator=(const RealItemServices&) = delete;
};

} // namespace tarvex_test
