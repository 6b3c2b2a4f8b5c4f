/*
 * Builds the main item toolbar once, in its constructor, and afterwards only fits it to the view.
 * The constructor walks MainToolbarGroups(), giving each group a column, each button a cell and
 * each button an action that opens the sub-toolbar its table entry names. Later m_BuildUI calls go
 * through m_FitToView, which keeps the widgets, updates the root's size and drops the stored
 * layout only when that size has changed.
 */
#include "ui/toolbars/UITopToolbarCpp.h"

#include <map>
#include <string>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIMain2.h"
#include "ui/toolbars/ToolbarTables.h"

namespace Tarvex::editor::ui {

namespace {

// GetToolbarStyle fills a style passed by reference; this wrapper returns it by value, so it can
// be used in the constructor's initialiser list.
CppUIStyle MainToolbarStyle()
{
    CppUIStyle style;
    GetToolbarStyle(style);
    return style;
}

template <class Action> std::shared_ptr<ActionForToolbarButton> MakeAction() { return std::make_shared<Action>(); }

// The opening action of the sub-toolbar of the name.
std::shared_ptr<ActionForToolbarButton> MakeOpeningAction(const std::string& opens)
{
    using Make = std::shared_ptr<ActionForToolbarButton> (*)();
    // Made on the first call and then kept. It holds functions rather than finished actions, so
    // that each button gets an action object of its own.
    static const std::map<std::string, Make> makers = {
        {"UITTSubDoorsCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarDoors>},
        {"UITTSubWindowsCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarWindows>},
        {"UITTSubStairsCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarStairs>},
        {"UITTSubCupboardsCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarCupboards>},
        {"UITTSubRadiatorsCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarRadiators>},
        {"UITTSubFireplacesCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarFireplaces>},
        {"UITTSubToiletsCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarToilets>},
        {"UITTSubShowersCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarShowers>},
        {"UITTSubSinksCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarSinks>},
        {"UITTSubHobsCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarHobs>},
        {"UITTSubMoreCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarMore>},
        {"UITTSubShapesCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarShapes>},
        {"UITTSubEPCMenuCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarEPCMenu>},
        {"UITTSubFireCpp", &MakeAction<UITopToolbarCpp::CreateSubToolbarFire>},
    };
    // Throws std::out_of_range for a name the map lacks, which would end the toolbar's
    // construction. A new name in the main button table therefore needs an entry above.
    return makers.at(opens)();
}

} // namespace

// The width starts at 0 because the view is not known yet; m_FitToView sets the real one before it
// lays out the toolbar.
UITopToolbarCpp::UITopToolbarCpp(CQVRBaseApp_Edit& app)
    : CppUIToolbar(app, s_mainToolbarName, 0, GetToolbarEdgeMargin(app) + s_mainRowHeight, 1, 1, MainToolbarStyle(), 0)
{
    const std::shared_ptr<CppUIRow> row = m_AddMainRow(app);
    row->m_height = s_mainRowHeight;
    const std::shared_ptr<CppUIColumnSet> groups = row->m_AddColumnSet();
    for (const MainGroupEntry& group : MainToolbarGroups()) {
        const std::shared_ptr<CppUIColumnSet> cells = groups->m_AddColumn(group.width)->m_AddColumnSet();
        for (const MainButtonEntry& button : group.buttons) {
            const std::shared_ptr<CppUIColumn> cell = cells->m_AddColumn(0);
            // Both kinds of button take this action. If an add-item button is left out below, its
            // action goes with it, and this cell then opens no sub-toolbar.
            const std::shared_ptr<ActionForToolbarButton> action = MakeOpeningAction(button.opens);
            if (button.kind == MainButtonKind::Image) {
                cell->m_AddToolbarImageButton(this, button.id, button.width, s_mainButtonHeight, 0, 0, action,
                                              std::string(), true);
                continue;
            }
            // A button without its entry would start nothing: not made.
            const std::string id = ResolveButtonId(
                app, ItemButtonEntry{button.id, button.width, s_mainButtonHeight, button.source, false});
            if (app.m_GetCatalogueServices().m_FindCatalogueEntry(app, id))
                cell->m_AddAddItemButton(app, this, id, button.width, s_mainButtonHeight, 0, 0, action);
        }
        // Follows every group, the last one included, so a separator also stands before the filler
        // column.
        m_AddSeparatorColumn(*groups);
    }
    // The rest of the view's width.
    groups->m_AddColumn(0);
}

UITopToolbarCpp::~UITopToolbarCpp() = default;

void UITopToolbarCpp::m_FitToView(CQVRBaseApp_Edit& app, const CMRect& clientRect)
{
    // A view from 100 to 1380 gives a width of 1280. The height does not depend on the view: an
    // edge margin of 10 and the row's 62 make 72.
    const int32_t width = clientRect.m_right - clientRect.m_left;
    const int32_t height = GetToolbarEdgeMargin(app) + s_mainRowHeight;
    if (m_root->m_fixedWidth != width || m_root->m_fixedHeight != height) {
        m_root->m_fixedWidth = width;
        m_root->m_fixedHeight = height;
        // The widgets stay; their rectangles are worked out again.
        m_layout.reset();
        // Goes up together with each dropped layout; the two changes belong together.
        ++m_layoutGeneration;
    }
    // Runs on every call; with the size unchanged, m_layout is still the one from before.
    m_Layout(app);
}

void UITopToolbarCpp::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& clientRect,
                                CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                int /*dpi*/)
{
    // The tree from the constructor is reused, so a catalogue entry that appears later gets its
    // button only when a new toolbar is constructed.
    m_FitToView(app, clientRect);
}

} // namespace Tarvex::editor::ui
