// The fittings' own drawings (garage door, hob, space, toilet, wall item,
// worktops, fireplace, every radiator type, compass) replayed into one PNG
// image through the Linux drawing surface, one item per cell; every cell must
// show marks. The image is kept in the test output folder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GtkTestSupport.h"
#include "drawing/MetaDrawReplay.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/fittings/CRoomItemWorktop.h"
#include "tests/model/items/FittingsTestSupport.h"

using namespace GtkTest;

namespace {

constexpr int kPale = 0xE0F0E0;

struct Cell {
    std::string name;
    std::shared_ptr<CRoomItem> item;
    bool second = false;
};

} // namespace

TEST(FittingDrawingsReplay, EveryOwnDrawingLeavesMarksInItsCell)
{
    fittingstest::RealPlan f;
    std::vector<Cell> cells;
    auto add = [&](const std::string& name, int32_t itemType, int32_t subType, int32_t size, int32_t depth) {
        auto item = f.Add(itemType, subType, 2000);
        item->m_size = size;
        item->m_depth = depth;
        cells.push_back({name, item});
        return item;
    };
    add("garage door", 7, 0, 2400, 300);
    add("hob", 14, 0, 600, 500);
    add("hob with centre ring", 14, 1, 600, 600);
    add("space", 18, 0, 900, 600);
    add("toilet", 11, 0, 0, 0);
    add("wall item", 17, 0, 1200, 100);
    add("worktop", 15, 0, 1800, 350);
    std::static_pointer_cast<CRoomItemWorktop>(add("worktop L", 15, 0, 1600, 1200))->m_size2 = 0;
    std::static_pointer_cast<CRoomItemWorktop>(add("worktop U", 15, 0, 1600, 1200))->m_size2 = 500;
    add("free worktop", 32, 0, 1500, 600);
    auto fireplace = std::static_pointer_cast<CRoomItemFireplace>(add("fireplace", 1, 0, 900, 500));
    fireplace->m_hasHearth = 1;
    fireplace->m_chimney = 1200;
    fireplace->m_hasChimney = 1;
    cells.push_back({"fireplace second", fireplace, true});
    for (int32_t type = -1; type <= 12; ++type) {
        auto radiator = std::static_pointer_cast<CRoomItemRadiator>(
            add("radiator " + std::to_string(type), 2, type, 1200, 100));
        radiator->m_hasTRV = type % 2 == 0 ? 1 : 0;
    }
    f.plan->m_EnsureCompass();
    ASSERT_NE(f.plan->m_compass, nullptr);
    // Placed (so without the offset beside the main floor) and drawn large.
    f.plan->m_compass->m_absAnchor = CMPoint(1, 1);
    f.plan->m_compass->m_size = 2000;
    f.plan->m_radNorth = 0.5;
    cells.push_back({"compass", f.plan->m_compass});

    const int columns = 6;
    const int cell = 150;       // pixels
    const int cellUnits = 3000; // plan units
    const int rows = static_cast<int>((cells.size() + columns - 1) / columns);
    DrawingEditorGtk surface(MakeMapping(0, 0, 0, 0, static_cast<double>(cell) / cellUnits), columns * cell,
                             rows * cell);
    surface.m_Clear(kPale);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        CRoomItem& item = *cells[i].item;
        // Drawn where the item stands, then shown in its cell: the records
        // are relative to the item's position.
        CMetaDraw list(nullptr, item.m_GetShared(), std::make_unique<ItemDrawTransform>());
        if (cells[i].second)
            item.m_CreateExtraMetaDraw(&f.context, list);
        else
            item.m_CreateMetaDraw(&f.context, list, nullptr);
        ASSERT_GT(list.m_GetCount(), 0u) << cells[i].name;
        item.m_position = CMPoint(column * cellUnits + cellUnits / 2, row * cellUnits + cellUnits / 2);

        FixedWidthMeasurer measurer(10, 20);
        Tarvex::PrepareMetaDrawForReplay(list, &measurer, surface.m_mapping, false, false);
        Tarvex::MetaReplayOptions options;
        options.inPlan = true;
        surface.m_SetScaleTransform();
        Tarvex::ReplayMetaDraw(surface, list, options);
        surface.m_ResetTransform();
        ASSERT_TRUE(surface.m_IsHealthy()) << cells[i].name;

        int marked = 0;
        for (int y = row * cell + 2; y < (row + 1) * cell - 2; ++y)
            for (int x = column * cell + 2; x < (column + 1) * cell - 2; ++x)
                marked += surface.m_GetPixelColour(x, y) != static_cast<uint32_t>(kPale) ? 1 : 0;
        EXPECT_GT(marked, 20) << cells[i].name;
    }
    KeepArtefact(surface, "fittings");
}
