#pragma once

// A plain room item whose answers the tests set: its kind, its saved type
// code, the areas and flags the plan's totals read, and whether writing it
// fails.

#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "model/items/CRoomItem.h"

namespace tarvex_test {

class FakeRoomItem : public CRoomItem {
public:
    FakeRoomItem(const std::shared_ptr<CRoom>& room, CQVRData* plan, int32_t subType = 0)
        : CRoomItem(room, plan, subType)
    {
    }
    int32_t m_GetItemType() const override { return 1; }
    // The saved type code given, else the base item's.
    int32_t m_GetItemTypeCode() const override;
    int64_t m_GetOpeningArea() const override { return openingArea; }
    int32_t m_IsWindow() const override { return window ? 1 : 0; }
    bool m_IsHeatSource() const override { return heater; }
    bool m_IsWallItem() const override { return wallItem; }
    int64_t m_GetAddedFloorArea() const override { return addedArea; }
    // The common item keys, or a thrown error when failWrite is set.
    bool m_WriteOwnJson(nlohmann::json& object) const override;

    std::optional<int32_t> typeCode;
    int64_t openingArea = 0;
    bool window = false;
    bool heater = false;
    bool wallItem = true;
    int64_t addedArea = 0;
    bool failWrite = false;
};

} // namespace tarvex_test
