// The program's editor roles, composed without a window as the view composes
// them (InstallEditorRoles): every role is the program's own, and a plan the
// editor opens gets its floors' meshes from the given mesh service.

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "Platforms/Gtk/PNGStoreGtk.h"
#include "editor/catalogue/CatalogueTools.h"
#include "editor/descriptions/AddRoomHint.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "editor/menus/ItemMenus.h"
#include "editor/mesh/MeshEditor.h"
#include "editor/PointerFrameServices.h"
#include "editor/rooms/RoomTools.h"
#include "mesh/Mesh.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "ui/CQVRIfcUI.h"
#include "ui/toolbars/Toolbars.h"

namespace editor_roles_test {

struct ProgramEditor {
    Tarvex::mesh::MeshService meshes;
    PNGStoreGtk images;
    tarvex_test::HeadlessEditor editor{Options()};

    static tarvex_test::HeadlessOptions Options()
    {
        tarvex_test::HeadlessOptions options = tarvex_test::HeadlessOptions::NotInitialised();
        options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
            return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
        };
        return options;
    }

    ProgramEditor()
    {
        Tarvex::gtk::InstallEditorRoles(editor, std::make_shared<Tarvex::editor::ui::CQVRIfcUI>(),
                                        std::make_shared<Tarvex::editor::RoomTools>(), meshes, &images);
        editor.m_Initialise();
    }
};

TEST(ProgramEditorRoles, EveryRoleIsTheProgramsOwn)
{
    ProgramEditor program;
    CQVRBaseApp_Edit& editor = program.editor;
    auto* ui = dynamic_cast<Tarvex::editor::ui::CQVRIfcUI*>(&editor.m_GetUiServices());
    ASSERT_TRUE(ui);
    // The UI object shows the program's add-room hint under the main toolbar.
    ASSERT_TRUE(ui->m_makeAddRoomHint);
    EXPECT_TRUE(dynamic_cast<Tarvex::editor::ui::UIHintAddRoom*>(ui->m_makeAddRoomHint(editor).get()));
    EXPECT_TRUE(dynamic_cast<Tarvex::editor::ui::Toolbars*>(&editor.m_GetToolbarServices()));
    EXPECT_TRUE(dynamic_cast<Tarvex::editor::ItemEditors*>(&editor.m_GetItemEditorServices()));
    EXPECT_TRUE(dynamic_cast<Tarvex::editor::MeshEditor*>(&editor.m_GetMeshEditorServices()));
    // The painter learns the hovered and the dragged wall from the pointer.
    EXPECT_TRUE(dynamic_cast<Tarvex::editor::PointerFrameServices*>(&editor.m_GetFrameServices()));
    const auto* menus = dynamic_cast<Tarvex::editor::ItemMenus*>(&editor.m_GetItemMenuServices());
    ASSERT_TRUE(menus);
    EXPECT_TRUE(menus->m_compassPanelInstalled);
    // The mode panels stand in for the toolbars of the room tools and the
    // catalogue.
    const auto* catalogue = dynamic_cast<Tarvex::editor::CatalogueTools*>(&editor.m_GetCatalogueServices());
    ASSERT_TRUE(catalogue);
    EXPECT_TRUE(catalogue->m_GetPanels());
    EXPECT_TRUE(dynamic_cast<Tarvex::editor::RoomTools*>(&editor.m_GetRoomToolServices()));
    EXPECT_EQ(editor.m_GetData()->m_services.meshService, &program.meshes);
    // The plan is described by the descriptions.
    EXPECT_EQ(editor.m_GetData()->m_services.describer, Tarvex::editor::FindDescriptions(editor));
}

// The descriptions start from the built-in phrase book: one section per key,
// each template parsed when its section is first looked up.
TEST(ProgramEditorRoles, TheDescriptionsHoldTheBuiltInPhraseBook)
{
    ProgramEditor program;
    auto* descriptions = Tarvex::editor::FindDescriptions(program.editor);
    ASSERT_TRUE(descriptions);
    program.editor.m_RunEvent();
    Tarvex::editor::CContents* contents = descriptions->m_GetContents();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->m_Sections.size(), 96u);
    Tarvex::editor::CContentsSection* bedroom = contents->m_FindSection("Bedroom");
    ASSERT_TRUE(bedroom);
    EXPECT_EQ(bedroom->m_Name, "Bedroom");
    EXPECT_EQ(bedroom->m_Groups.size(), 6u);
}

TEST(ProgramEditorRoles, AnOpenedPlanHasTheRealItemsAndMeshes)
{
    ProgramEditor program;
    tarvex_test::HeadlessEditor& editor = program.editor;
    ASSERT_TRUE(editor.m_LoadDataFromJson(*editor.m_GetData(), tarvex_test::TwoRoomPlanJson()));
    CQVRData& plan = *editor.m_GetData();
    ASSERT_EQ(plan.m_floors.size(), 1u);
    EXPECT_EQ(plan.m_services.meshService, &program.meshes);
    ASSERT_TRUE(plan.m_floors[0]->m_mesh);
    EXPECT_TRUE(plan.m_floors[0]->m_mesh->m_IsValid());
}

} // namespace editor_roles_test
