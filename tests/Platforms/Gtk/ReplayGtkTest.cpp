// Display lists and every plan symbol replayed into PNG images through the
// Linux drawing surface, checked for geometry and colours at sample points.
// The images are kept in the test output folder for a person to look at.

#include <gtest/gtest.h>

#include <map>

#include "GtkTestSupport.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/IMetaDrawItem.h"
#include "drawing/MetaDrawReplay.h"
#include "drawing/symbols/CQVRSymbol.h"
#include "drawing/symbols/Symbols.h"
#include "tests/support/FakeDrawItem.h"

using namespace GtkTest;

namespace {

const ItemDrawTransform kIdentity;
constexpr int kPale = 0xE0F0E0;

// A list of one of each kind of shape, in plan units about the origin:
// a square filled in the given colour, a light grey rectangle, a circle in a
// marker colour, the lower half of a circle in the given colour, a line and a
// text.
std::unique_ptr<CMetaDraw> MakeSampleList(const std::shared_ptr<tarvex_test::FakeDrawItem>& item)
{
    auto list = std::make_unique<CMetaDraw>(nullptr, item, std::make_unique<ItemDrawTransform>());
    list->m_AddPen(0x000000, 0, 20);
    list->m_SetFill(1, 0x010101);
    list->m_AddPolygon(kIdentity,
                       {CMPoint(-1000, -1000), CMPoint(-200, -1000), CMPoint(-200, -200), CMPoint(-1000, -200)});
    list->m_SetFill(1, 0x020000);
    list->m_AddRect(kIdentity, CMRect(200, -1000, 1000, -200));
    list->m_SetFill(1, 0x010000);
    list->m_AddCircle(kIdentity, CMRect(-1000, 200, -200, 1000));
    list->m_SetFill(1, 0x010101);
    list->m_AddArc(kIdentity, CMPoint(1000, 600), CMPoint(200, 600), CMPoint(600, 600), 0);
    list->m_SetCurrentPoint(CMPoint(-1000, 1200));
    list->m_LineTo(kIdentity, CMPoint(1000, 1200));
    list->m_AddText(kIdentity, CMPoint(0, 1350), "WC", 150, false, false, 0x000000, 6, 32);
    return list;
}

struct ReplayCase {
    const char* name;
    bool inPlan;
};

class DisplayListReplay : public ::testing::TestWithParam<ReplayCase> {
protected:
    // Plan (0, 0) at device (150, 150), a tenth of a pixel per unit.
    DisplayListReplay() : m_surface(MakeMapping(150, 150, 0, 0, 0.1), 300, 300) { m_surface.m_Clear(kPale); }

    void Replay(CMetaDraw& list, bool selected = false, bool everyRecord = false)
    {
        FixedWidthMeasurer measurer(10, 20);
        Tarvex::PrepareMetaDrawForReplay(list, &measurer, m_surface.m_mapping, selected, false);
        Tarvex::MetaReplayOptions options;
        options.inPlan = GetParam().inPlan;
        options.givenColour = Red;
        options.drawEveryRecord = everyRecord;
        if (options.inPlan)
            m_surface.m_SetScaleTransform();
        Tarvex::ReplayMetaDraw(m_surface, list, options);
        m_surface.m_ResetTransform();
        EXPECT_TRUE(m_surface.m_IsHealthy());
    }
    uint32_t At(int x, int y) const { return m_surface.m_GetPixelColour(x, y); }

    DrawingEditorGtk m_surface;
};

} // namespace

TEST_P(DisplayListReplay, ShapesLandWhereTheMappingPutsThemInTheirColours)
{
    auto item = std::make_shared<tarvex_test::FakeDrawItem>();
    auto list = MakeSampleList(item);
    Replay(*list);
    // The square (device 50..130) in the given colour, with a black outline
    // (half a pixel wide in plan units, one pixel on the screen).
    EXPECT_EQ(At(90, 90), static_cast<uint32_t>(Red));
    EXPECT_LT((At(49, 90) >> 8) & 0xFF, 0xD0u);
    // The rectangle in light grey.
    EXPECT_EQ(At(210, 90), 0xC0C0C0u);
    // The marker colour is white for an item in a room.
    EXPECT_EQ(At(90, 210), 0xFFFFFFu);
    // The lower half of the circle about device (210, 210) is filled.
    EXPECT_EQ(At(210, 230), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(210, 190), static_cast<uint32_t>(kPale));
    // The line at device y 270 (2 pixels wide in plan units, 1 on the screen).
    EXPECT_LT(At(100, 270) & 0xFF, 0xA0u);
    EXPECT_EQ(At(100, 260), static_cast<uint32_t>(kPale));
    KeepArtefact(m_surface, std::string("replay-") + GetParam().name);
}

TEST_P(DisplayListReplay, ListsMoveWithTheirItem)
{
    auto item = std::make_shared<tarvex_test::FakeDrawItem>();
    item->position = CMPoint(500, 0);
    auto list = MakeSampleList(item);
    Replay(*list);
    // 500 units to the right: 50 pixels.
    EXPECT_EQ(At(140, 90), static_cast<uint32_t>(Red));
    EXPECT_EQ(At(60, 90), static_cast<uint32_t>(kPale));
}

TEST_P(DisplayListReplay, SelectedListsDrawRedExceptWhite)
{
    auto item = std::make_shared<tarvex_test::FakeDrawItem>();
    auto list = MakeSampleList(item);
    Replay(*list, true);
    EXPECT_EQ(At(210, 90), 0x0000FFu);
    EXPECT_EQ(At(90, 90), 0x0000FFu);
    EXPECT_EQ(At(90, 210), 0xFFFFFFu);
}

TEST_P(DisplayListReplay, ItemOutsideARoomDrawsMarkersBlack)
{
    auto item = std::make_shared<tarvex_test::FakeDrawItem>();
    item->inRoom = false;
    auto list = MakeSampleList(item);
    Replay(*list);
    EXPECT_EQ(At(90, 210), 0u);
}

TEST_P(DisplayListReplay, HiddenPenLeavesShapesOutUnlessEveryRecordIsAsked)
{
    for (bool every : {false, true}) {
        m_surface.m_Clear(kPale);
        auto list = std::make_unique<CMetaDraw>(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
        list->m_AddPen(0x020000);
        list->m_SetFill(1, 0x000000);
        list->m_AddRect(kIdentity, CMRect(-500, -500, 500, 500));
        Replay(*list, false, every);
        EXPECT_EQ(At(150, 150) == 0u, every) << every;
    }
}

TEST_P(DisplayListReplay, TextIsCentredOnItsPosition)
{
    auto list = std::make_unique<CMetaDraw>(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
    list->m_AddText(kIdentity, CMPoint(0, 0), "MMMM", 300, true, false, 0x000000, 6, 32);
    Replay(*list);
    int left = 300, right = -1, top = 300, bottom = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (At(x, y) != static_cast<uint32_t>(kPale)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_NEAR((left + right + 1) / 2.0, 150, 2);
    EXPECT_LT(top, 150);
    EXPECT_GT(bottom, 145);
    // 30 pixels high text: its capitals are about 20 pixels tall.
    EXPECT_GT(bottom - top, 12);
    EXPECT_LT(bottom - top, 32);
}

TEST(ReplayMeasuring, TextsAreMeasuredAgainOnlyWhenTheirTextFontOrScaleChanged)
{
    auto list = std::make_unique<CMetaDraw>(nullptr, nullptr, std::make_unique<ItemDrawTransform>());
    list->m_AddText(kIdentity, CMPoint(0, 0), "ABC", 300, false, false, 0x000000, 6, 32);
    list->m_AddText(kIdentity, CMPoint(0, 500), "DE", 200, false, false, 0x000000, 6, 32);
    auto& first = *static_cast<CMetaItemText*>(list->m_GetAt(0));
    CQVRMapping mapping = MakeMapping(0, 0, 0, 0, 0.1);
    FixedWidthMeasurer measurer(10, 20);
    auto prepare = [&] {
        measurer.calls = 0;
        Tarvex::PrepareMetaDrawForReplay(*list, &measurer, mapping, false, false);
        return measurer.calls;
    };
    EXPECT_EQ(prepare(), 2);
    EXPECT_EQ(first.m_width, 300); // 30 pixels at a tenth of a pixel a unit
    EXPECT_EQ(prepare(), 0);
    // A measurer of another paint, of the same kind, changes nothing.
    FixedWidthMeasurer later(10, 20);
    Tarvex::PrepareMetaDrawForReplay(*list, &later, mapping, false, false);
    EXPECT_EQ(later.calls, 0);

    first.m_text = "ABCD";
    EXPECT_EQ(prepare(), 1);
    EXPECT_EQ(first.m_width, 400);
    first.m_bold = 1;
    EXPECT_EQ(prepare(), 1);
    first.m_italic = 1;
    EXPECT_EQ(prepare(), 1);
    first.m_height = 250;
    EXPECT_EQ(prepare(), 1);
    mapping = MakeMapping(0, 0, 0, 0, 0.2);
    EXPECT_EQ(prepare(), 2);
    EXPECT_EQ(first.m_width, 200);
    // A width changed by anyone else is measured again.
    first.m_width = 0;
    EXPECT_EQ(prepare(), 1);
    EXPECT_EQ(first.m_width, 200);
    EXPECT_EQ(prepare(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayListReplay,
                         ::testing::Values(ReplayCase{"in-plan", true}, ReplayCase{"on-screen", false}),
                         [](const ::testing::TestParamInfo<ReplayCase>& caseInfo) {
                             return std::string(caseInfo.param.inPlan ? "InPlan" : "OnScreen");
                         });

// --- every symbol ---------------------------------------------------------------------

TEST(SymbolReplay, EverySymbolReplaysIntoItsOwnCell)
{
    const auto& names = BuiltInSymbolNames();
    ASSERT_FALSE(names.empty());
    const int columns = 9;
    const int cell = 120;       // pixels
    const int cellUnits = 2000; // plan units: 0.06 pixels per unit
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    CQVRMapping mapping = MakeMapping(0, 0, 0, 0, static_cast<double>(cell) / cellUnits);

    for (bool inPlan : {true, false}) {
        DrawingEditorGtk surface(mapping, columns * cell, rows * cell);
        surface.m_Clear(kPale);
        std::map<std::string, CMRect> cells;
        int drawn = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string name(names[i]);
            auto symbol = Tarvex::symbols::CreateSymbol(name);
            if (!symbol)
                continue; // the list entry without a symbol
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            auto item = std::make_shared<tarvex_test::FakeDrawItem>();
            item->position = CMPoint(column * cellUnits + cellUnits / 2, row * cellUnits + cellUnits / 2);
            item->width = symbol->m_GetDefaultWidth() > 0 ? symbol->m_GetDefaultWidth() : 500;
            item->depth = symbol->m_GetDefaultLength() > 0 ? symbol->m_GetDefaultLength() : 500;
            item->special = 1;
            CMetaDraw list(nullptr, item, std::make_unique<ItemDrawTransform>());
            symbol->Draw(*item, list, kIdentity);
            ASSERT_GT(list.m_GetCount(), 0u) << name;

            FixedWidthMeasurer measurer(10, 20);
            Tarvex::PrepareMetaDrawForReplay(list, &measurer, surface.m_mapping, false, false);
            Tarvex::MetaReplayOptions options;
            options.inPlan = inPlan;
            options.givenColour = Blue;
            if (inPlan)
                surface.m_SetScaleTransform();
            Tarvex::ReplayMetaDraw(surface, list, options);
            surface.m_ResetTransform();
            ASSERT_TRUE(surface.m_IsHealthy()) << name;
            EXPECT_EQ(list.m_replayPolygon, nullptr) << name;
            cells[name] = CMRect(column * cell, row * cell, (column + 1) * cell, (row + 1) * cell);
            ++drawn;
        }
        // Only the entry without a symbol ("boiler") is missing.
        EXPECT_GE(drawn + 1, static_cast<int>(names.size()));
        KeepArtefact(surface, inPlan ? "symbols-in-plan" : "symbols-on-screen");

        // Every symbol leaves marks in its cell.
        for (const auto& [name, r] : cells) {
            int marked = 0;
            for (int y = r.m_top + 2; y < r.m_bottom - 2; ++y)
                for (int x = r.m_left + 2; x < r.m_right - 2; ++x)
                    marked += surface.m_GetPixelColour(x, y) != static_cast<uint32_t>(kPale) ? 1 : 0;
            EXPECT_GT(marked, 20) << name;
        }
    }
}

TEST(SymbolReplay, CompassPointsNorthInBlackAndWhite)
{
    auto symbol = Tarvex::symbols::CreateSymbol("compass");
    ASSERT_NE(symbol, nullptr);
    auto item = std::make_shared<tarvex_test::FakeDrawItem>();
    item->width = 700;
    CMetaDraw list(nullptr, item, std::make_unique<ItemDrawTransform>());
    symbol->Draw(*item, list, kIdentity);
    DrawingEditorGtk surface(MakeMapping(100, 100, 0, 0, 0.1), 200, 200);
    surface.m_Clear(kPale);
    FixedWidthMeasurer measurer(10, 20);
    Tarvex::PrepareMetaDrawForReplay(list, &measurer, surface.m_mapping, false, false);
    Tarvex::MetaReplayOptions options;
    surface.m_SetScaleTransform();
    Tarvex::ReplayMetaDraw(surface, list, options);
    surface.m_ResetTransform();
    KeepArtefact(surface, "compass");
    // The needle's north point reaches 933 units up (93 pixels); beside the
    // needle, left half black and right half white.
    EXPECT_EQ(surface.m_GetPixelColour(100 + 4, 100 - 50), 0u);
    EXPECT_EQ(surface.m_GetPixelColour(100 - 4, 100 - 50), 0xFFFFFFu);
    // The white disc in the middle with its black rim 40 pixels out.
    EXPECT_EQ(surface.m_GetPixelColour(100, 100), 0xFFFFFFu);
    EXPECT_LT(surface.m_GetPixelColour(140, 100) & 0xFF, 0x80u);
    EXPECT_EQ(surface.m_GetPixelColour(100, 100 - 97), static_cast<uint32_t>(kPale));
    EXPECT_NE(surface.m_GetPixelColour(100, 100 - 88), static_cast<uint32_t>(kPale));
}
