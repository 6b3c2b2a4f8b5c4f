// Floor title lines: heights by base text height and preset, the area in
// each unit setting, the area source while the description is written, and
// square-area groups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/descriptions/Descriptions.h"
#include "editor/descriptions/FloorTitleLines.h"
#include "mesh/Mesh.h"
#include "model/items/AreaTexts.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "tests/editor/descriptions/DescriptionFixture.h"
#include "tests/headless/HeadlessEditor.h"

namespace FloorTitleLinesTest {

using Tarvex::FloorTitleLine;
using Tarvex::editor::BuildFloorTitleLines;
using tarvex_test::descriptions::DescriptionPlan;

// The fixture puts a named title on the plan's floor. Both helpers build the lines afresh at each
// call, so a test can change a setting and see its effect in the next call.
class FloorTitleLinesTest : public ::testing::Test {
protected:
    DescriptionPlan plan;
    Tarvex::editor::AreaFormatStrings formats = MakeApproxAreaFormats();

    FloorTitleLinesTest()
    {
        auto title = std::make_shared<CRoomItemTitleFloor>(plan.floor.get(), plan.plan.get());
        title->m_description = "Ground Floor";
        plan.floor->m_titleItem = title;
    }
    // With writing set, the lines are built as they are while the description is being written,
    // which changes where the area comes from.
    std::vector<int32_t> Heights(bool writing = false) const
    {
        std::vector<int32_t> heights;
        for (const FloorTitleLine& line : BuildFloorTitleLines(*plan.floor, formats, writing))
            heights.push_back(line.height);
        return heights;
    }
    std::vector<std::string> Texts(bool writing = false) const
    {
        std::vector<std::string> texts;
        for (const FloorTitleLine& line : BuildFloorTitleLines(*plan.floor, formats, writing))
            texts.push_back(line.text);
        return texts;
    }
};

TEST_F(FloorTitleLinesTest, HeightsFollowTheBaseTextHeightOrThePreset)
{
    // A base height above 0 decides alone. A base of 1 gives 1 and 0, so fractions are dropped.
    // With a base of 0 the preset decides, and the second height matches five sixths of the h
    // noted in the row: 321 gives 267.5, stored as 267.
    const struct {
        int32_t base;
        int32_t fontSize;
        std::vector<int32_t> heights;
    } cases[] = {
        {300, 2, {400, 208}},
        {1, 2, {1, 0}},
        {0, 0, {118, 59}},   // point size 2: h = 71
        {0, 1, {178, 118}},  // point size 4: h = 142
        {0, 2, {235, 178}},  // point size 6: h = 214
        {0, 3, {356, 267}},  // point size 9: h = 321
        {0, 4, {475, 356}},  // point size 12: h = 428
    };
    for (const auto& c : cases) {
        plan.plan->m_settings.baseTextHeight = c.base;
        plan.plan->m_settings.fontSize = c.fontSize;
        EXPECT_EQ(Heights(), c.heights) << c.base << " " << c.fontSize;
    }
    // The plan has no mesh yet, so the second line shows an area of zero in both units.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ground Floor", "Approx. 0.0 sq. metres (0.0 sq. feet)"}));
}

TEST_F(FloorTitleLinesTest, TheAreaInEachUnitSettingAndItsSource)
{
    auto room = plan.Room("Lounge", 6);
    plan.floor->m_mesh = std::make_shared<Tarvex::mesh::Mesh>(plan.floor.get());
    auto& settings = plan.plan->m_settings;
    // The mesh has no face: its main area is 0; the description counts the
    // rooms.
    EXPECT_EQ(Texts()[1], "Approx. 0.0 sq. metres (0.0 sq. feet)");
    // The expected total is taken from the floor itself, so the test does not depend on the room's
    // exact measurements.
    const int64_t total = plan.floor->m_GetTotalArea(std::nullopt, *plan.plan);
    // Were the total 0, the two area sources would give the same text and the comparisons below
    // would prove nothing.
    ASSERT_GT(total, 0);
    EXPECT_EQ(Texts(true)[1], FormatAreaBoth(formats, total));
    settings.floorPlanShowsFeet = false;
    EXPECT_EQ(Texts(true)[1], FormatAreaMetresOnly(formats, total));
    settings.floorPlanShowsMetres = false;
    settings.floorPlanShowsFeet = true;
    EXPECT_EQ(Texts(true)[1], FormatAreaFeetOnly(formats, total));
    settings.floorPlanShowsFeet = false;
    // With both units switched off the area is still given, in feet.
    EXPECT_EQ(Texts(true)[1], FormatAreaFeetOnly(formats, total));

    // Without a mesh the area is 0 even while describing.
    plan.floor->m_mesh.reset();
    // Both unit settings are still off here, hence the text in feet only.
    EXPECT_EQ(Texts(true)[1], "Approx. 0.0 sq. feet");
    (void)room;
}

TEST_F(FloorTitleLinesTest, SquareAreaGroupsAddPlusLines)
{
    // A fixed base height makes the height of the group line predictable, and metres alone make
    // the texts end in one known unit.
    plan.plan->m_settings.baseTextHeight = 300;
    plan.plan->m_settings.floorPlanShowsFeet = false;
    auto garage = plan.Room("Garage", 4);
    garage->m_squareAreaGroup = 2;
    const auto lines = BuildFloorTitleLines(*plan.floor, formats, false);
    ASSERT_EQ(lines.size(), 3u);
    // As soon as a group is listed, the floor's own line begins with "Main area:" instead of a
    // bare "Approx.".
    EXPECT_EQ(lines[1].text, "Main area: approx. 0.0 sq. metres");
    // The group's name comes from the floor, and at() throws if the garage formed no group.
    const std::string group = plan.floor->m_GetAreaGroupTotals(*plan.plan).at(0).first;
    std::string lowered = group;
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The length is 5 for "Plus ", then the name, then 2 for the comma and blank.
    EXPECT_EQ(lines[2].text.substr(0, 5 + lowered.size() + 2), "Plus " + lowered + ", ");
    // The last 10 characters are exactly the length of "sq. metres".
    EXPECT_EQ(lines[2].text.substr(lines[2].text.size() - 10), "sq. metres");
    EXPECT_NE(lines[2].text.find("approx. "), std::string::npos) << lines[2].text;
    // At the same base of 300 the main area line is 208 high, so group lines are set smaller.
    EXPECT_EQ(lines[2].height, 124);
}

TEST(FloorTitleRole, TheFloorTitleAsksTheDescriptions)
{
    tarvex_test::HeadlessEditor editor;
    DescriptionPlan plan;
    auto title = std::make_shared<CRoomItemTitleFloor>(plan.floor.get(), plan.plan.get());
    plan.floor->m_titleItem = title;
    // Until the descriptions are installed the item context has no lines to give, not even the
    // title.
    EXPECT_TRUE(editor.m_GetItemContext()->m_GetFloorTitleLines(*plan.floor).empty());
    Tarvex::editor::InstallDescriptions(editor);
    const auto lines = editor.m_GetItemContext()->m_GetFloorTitleLines(*plan.floor);
    ASSERT_EQ(lines.size(), 2u);
    // This title was never given a description, so a substitute stands in its place.
    EXPECT_EQ(lines[0].text, "(Unknown Floor)");
    EXPECT_EQ(lines[1].text, "Approx. 0.0 sq. metres (0.0 sq. feet)");
}

} // namespace FloorTitleLinesTest
