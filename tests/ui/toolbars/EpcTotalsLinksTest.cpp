// The energy view's "Totals..." link with the EPC totals dialogs installed
// as the composition root installs them: greyed without the maker, opening
// the floor totals dialog with it, and the extension's figures link opening
// that extension's dialog.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/epc/EpcTotalsDialogs.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/ui/toolbars/BottomToolbarFixture.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIWidgets.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UILinks.h"

namespace EpcTotalsLinksTest {

using namespace Tarvex::editor::ui;

// Puts one bedroom with a built mesh into the energy view and clicks the links of the panel that
// the toolbars make for it. Make asks the toolbars for the panel and lays it out, Link fetches the
// action behind a caption, and the test runs that action and reads which dialog is on top. The
// dialog maker and the chosen extension are state on the toolbars that the test sets by hand
// between clicks. Links can be found only in a panel that has been laid out.
class TotalsLinks : public tarvex_test::BottomToolbarFixture {
public:
    TotalsLinks()
    {
        editor.m_energyView = 1;
        room->m_namedAreas.front()->m_roomType = CNamedArea::s_roomTypeUnknown;
        room->m_namedAreas.front()->m_areaType = CNamedArea::s_areaBedroom;
        fixture.plan->m_services.meshService = &meshes;
        fixture.floor->m_RebuildMesh();
    }
    // The service is a member of this class and is gone before the base fixture is torn down, so
    // the plan gets the fixture's own service back first; otherwise it would keep a dangling
    // pointer.
    ~TotalsLinks() override { fixture.plan->m_services.meshService = &fixture.meshes; }

    std::shared_ptr<UIEpcLinks> Make()
    {
        auto panel
            = std::dynamic_pointer_cast<UIEpcLinks>(toolbars->m_MakeLinksPanel(editor, "UIEpcLinks", 100, 44, 0, 5));
        if (panel) {
            PrepareToDrawStub prepare;
            panel->m_BuildUI(editor, prepare, editor.m_clientRect, editor.m_GetTextMeasurer(), 0, 1, 1, 96);
        }
        return panel;
    }
    std::shared_ptr<CAction> Link(const CppUIMain2& panel, const std::string& text)
    {
        for (const auto& placed : tarvex_test::WidgetsOf<CppUIHyperlink2>(panel))
            if (placed.widget->m_caption && placed.widget->m_caption->m_text == text)
                return placed.widget->m_action;
        ADD_FAILURE() << "no link " << text;
        return {};
    }
    std::string TopDialogName() const
    {
        const CppUIMain2* top = ui->m_GetTopDialog();
        return top ? top->m_GetName() : std::string();
    }

    Tarvex::mesh::MeshService meshes;
};

TEST_F(TotalsLinks, TotalsIsGreyedWithoutTheMakerAndOpensTheFloorTotalsWithIt)
{
    auto panel = Make();
    ASSERT_TRUE(panel);
    std::shared_ptr<CAction> totals = Link(*panel, "Totals...");
    ASSERT_TRUE(totals);
    EXPECT_FALSE(totals->IsEnabled());

    // The action fetched earlier is asked again without a new layout, so its answer has to follow
    // the maker as it is now.
    toolbars->m_makeEpcTotalsDialog = &Tarvex::editor::MakeEpcTotalsDialog;
    EXPECT_TRUE(totals->IsEnabled());
    RunAction(totals);
    EXPECT_EQ(ui->m_GetDialogCount(), 1U);
    EXPECT_EQ(TopDialogName(), "UIDlgEPCFloorTotalsCpp");

    // With an extension chosen the figures link opens that extension's
    // dialog in place of the floor's.
    toolbars->m_energyViewExtension = 0;
    panel = Make();
    ASSERT_TRUE(panel);
    const auto links = tarvex_test::WidgetsOf<CppUIHyperlink2>(*panel);
    std::shared_ptr<CAction> figures;
    // The caption goes on with the height after the colon, so only its beginning is compared.
    for (const auto& placed : links)
        if (placed.widget->m_caption && placed.widget->m_caption->m_text.rfind("Avg.Height:", 0) == 0)
            figures = placed.widget->m_action;
    ASSERT_TRUE(figures);
    RunAction(figures);
    // Still one: the floor's dialog opened above was replaced, not covered by a second one.
    EXPECT_EQ(ui->m_GetDialogCount(), 1U);
    EXPECT_EQ(TopDialogName(), "UIDlgEPCExtensionTotalsCpp");
}

} // namespace EpcTotalsLinksTest
