// The description role on the headless editor: installed, it makes the
// contents on the first pass, one empty section per key of its book, and
// forgets the sections' layouts when the view changes size; not installed,
// the editor runs as before.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/Descriptions.h"
#include "model/CNamedArea.h"
#include "model/RoomDescriptionCounts.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "tests/editor/descriptions/DescriptionFixture.h"
#include "tests/editor/descriptions/QuotedTemplates.h"
#include "tests/headless/HeadlessEditor.h"

namespace DescriptionsRoleTest {

using Tarvex::editor::FindDescriptions;
using Tarvex::editor::InstallDescriptions;

TEST(DescriptionsRole, TheFirstPassMakesOneEmptySectionPerKeyInOrder)
{
    tarvex_test::HeadlessEditor editor;
    const auto book = tarvex_test::descriptions::MakeQuotedBook();
    auto descriptions = InstallDescriptions(editor, book);
    EXPECT_EQ(FindDescriptions(editor), descriptions.get());
    EXPECT_EQ(descriptions->m_GetContents(), nullptr);

    editor.m_RunEvent();
    Tarvex::editor::CContents* contents = descriptions->m_GetContents();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->m_SectionsCreated, 1);
    std::vector<std::string> names;
    for (const auto& section : contents->m_Sections) {
        names.push_back(section->m_Name);
        EXPECT_TRUE(section->m_Groups.empty()) << section->m_Name;
    }
    EXPECT_EQ(names, book->GetDescriptionSectionKeys());

    // Later passes keep the contents; the first lookup parses a template.
    editor.m_RunEvent();
    EXPECT_EQ(descriptions->m_GetContents(), contents);
    ASSERT_NE(contents->m_FindSection("Wardrobe"), nullptr);
    EXPECT_EQ(contents->m_FindSection("wardrobe")->m_Groups.size(), 4u);
}

TEST(DescriptionsRole, AResizeForgetsEverySectionsLayout)
{
    tarvex_test::HeadlessEditor editor;
    auto descriptions = InstallDescriptions(editor, tarvex_test::descriptions::MakeQuotedBook());
    editor.m_RunEvent();
    for (const auto& section : descriptions->m_GetContents()->m_Sections)
        section->m_LaidOut = 1;
    editor.m_OnSetExtent();
    for (const auto& section : descriptions->m_GetContents()->m_Sections)
        EXPECT_EQ(section->m_LaidOut, 0) << section->m_Name;
}

TEST(DescriptionsRole, WithoutTheRoleOrABookTheEditorRunsWithoutSections)
{
    tarvex_test::HeadlessEditor plain;
    plain.m_RunEvent();
    plain.m_OnSetExtent();
    EXPECT_EQ(FindDescriptions(plain), nullptr);

    tarvex_test::HeadlessEditor bookless;
    auto descriptions = InstallDescriptions(bookless);
    bookless.m_RunEvent();
    ASSERT_NE(descriptions->m_GetContents(), nullptr);
    EXPECT_TRUE(descriptions->m_GetContents()->m_Sections.empty());
    EXPECT_EQ(descriptions->m_GetContents()->m_FindSection("bedroom"), nullptr);
}

// A new area type brings its own description parts: a part already written
// keeps its item, a missing one gets an empty item, and what was written for
// a part the type does not offer stays.
TEST(DescriptionsRole, AnAreaTypeRebuildsTheAreasDescriptionParts)
{
    Tarvex::editor::Descriptions descriptions(nullptr);
    tarvex_test::descriptions::DescriptionPlan plan;
    plan.plan->m_services.describer = &descriptions;
    auto room = plan.Room("Garage");
    CNamedArea& area = *room->m_namedAreas.front();
    auto walls = plan.Text(room, 0, 3, "Painted block");
    plan.Text(room, 0, 2, "");
    const auto kinds = [&area] {
        std::vector<int32_t> result;
        for (const auto& hyper : area.m_hypers)
            result.push_back(CNamedArea::m_ReadHyper(*hyper).kind);
        return result;
    };

    area.m_SetAreaType(4);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{9, 3, 4, 16, 15}));
    EXPECT_EQ(area.m_hypers[1], walls);
    for (const auto& hyper : area.m_hypers) {
        EXPECT_EQ(hyper->m_room.lock(), room);
        EXPECT_TRUE(dynamic_cast<CRoomItemHyperRoom*>(hyper.get()));
    }
    area.m_hypers[0]->m_description = "Up and over door";

    // The garage text is kept after the kitchen's parts.
    area.m_SetAreaType(7);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{0, 1, 2, 3, 4, 16, 15, 9}));
    EXPECT_EQ(area.m_hypers[3], walls);
    EXPECT_EQ(area.m_hypers[7]->m_description, "Up and over door");
}

TEST(DescriptionsRole, AWallItemAddsItsOwnDescriptionCounts)
{
    Tarvex::editor::Descriptions descriptions(nullptr);
    tarvex_test::descriptions::DescriptionPlan plan;
    auto room = plan.Room("Lounge");
    auto window = plan.Add<CRoomItemWindowNormal>(room, 2);
    window->m_contentsMarked = "{Window!Glazing!Double}{Window!Glazing!Glazed}{Window!Material!PVCu}";
    RoomDescriptionCounts counts;
    descriptions.m_AddWallItemToCounts(counts, *window);
    descriptions.m_AddWallItemToCounts(counts, *window);
    EXPECT_EQ(counts.m_windows, 2);
    EXPECT_EQ(counts.m_doubleGlazedWindows, 2);
    EXPECT_EQ(counts.m_pvcuWindows, 2);
    EXPECT_EQ(counts.m_tripleGlazedWindows, 0);
}

} // namespace DescriptionsRoleTest
