#pragma once

// Plans of the tests, fuzz targets and benchmarks with real room items: the
// model's creator of the real item classes (model/items/RealItemCreator.h)
// and a recording plan host whose walls make them.

#include <memory>

#include "RecordingPlanHost.h"
#include "model/items/RealItemCreator.h"

namespace tarvex_test {

using RealItemCreator = Tarvex::RealItemCreator;

// A recording plan host whose walls make real items.
class RealItemHost : public RecordingHost {
public:
    std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateNormalWallItemCreator(const std::shared_ptr<CNormalWall>& wall) override;
    std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateExtraWallItemCreator(const std::shared_ptr<CExtraWall>& wall) override;
};

} // namespace tarvex_test
