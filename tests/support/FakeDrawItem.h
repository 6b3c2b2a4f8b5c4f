#pragma once

// An item that owns display lists, with answers the tests set, and helpers
// that make one and an empty list for it.

#include <cstdint>
#include <memory>

#include "core/CMPoint.h"
#include "drawing/CMetaDraw.h"
#include "drawing/IMetaDrawItem.h"

namespace tarvex_test {

class FakeDrawItem : public Tarvex::IMetaDrawItem {
public:
    CMPoint m_GetDrawOrigin() const override { return position; }
    bool m_IsDrawnOnWall() const override { return onWall; }
    double m_GetDrawWallAngle() const override { return wallAngle; }
    bool m_IsDrawnInRoom() const override { return inRoom; }
    bool m_IsDimmedOnPlan(int planKindFlag, int) const override { return dimmedOnEnergyPlan && planKindFlag != 0; }
    int32_t m_GetSymbolWidth() const override { return width; }
    void m_SetSymbolWidth(int32_t value) override { width = value; }
    int32_t m_GetSymbolDepth() const override { return depth; }
    void m_SetSymbolDepth(int32_t value) override { depth = value; }
    void m_SetSymbolMinWidth(int32_t value) override { minWidth = value; }
    void m_SetSymbolMeasureDepth(int32_t value) override { measureDepth = value; }
    int32_t m_GetSymbolSpecial() const override { return special; }

    CMPoint position;
    bool onWall = false;
    double wallAngle = 0.0;
    bool inRoom = true;
    bool dimmedOnEnergyPlan = false;
    int32_t width = 0;
    int32_t depth = 0;
    int32_t minWidth = 0;
    int32_t measureDepth = -1;
    int32_t special = 0;
};

std::shared_ptr<FakeDrawItem> MakeItem(int32_t width, int32_t depth, int32_t special = 0);

// An empty display list drawn for the item (or for no item).
std::unique_ptr<CMetaDraw> MakeList(const std::shared_ptr<FakeDrawItem>& item = nullptr);

} // namespace tarvex_test
