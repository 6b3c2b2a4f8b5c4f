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

} // namespace DescriptionsRoleTest
