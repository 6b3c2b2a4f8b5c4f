/*
 * Shows the five colour schemes as buttons, with the one stored under "fc" in the selected look.
 * Black and White and Black and Gold only store their value, while the other three also lead to a
 * page with further settings. Choices are queued as setting updates and not written here. Once the
 * style text has changed, the StylePage base notices it and builds the rows again with the new
 * selection.
 */
#include "ui/styles/UIDlg2dColourScheme.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/RoomColourPages.h"
#include "ui/styles/StyleChoices.h"
#include "ui/styles/UIDlg2dCustomColours.h"

namespace Tarvex::editor::ui {

namespace colour_scheme_page {

std::shared_ptr<CAction> SchemeSetting(const char* value)
{
    // Writes the same key that SelectedColourScheme reads, so the value given must be one that it
    // accepts, or no button would be highlighted.
    return std::make_shared<ImagePreview::UpdateOneSetting>("fc", value, false, false);
}

} // namespace colour_scheme_page

using namespace colour_scheme_page;

UIDlg2dColourScheme::UIDlg2dColourScheme(CQVRBaseApp_Edit& app) : StylePage(app, kName, 250, 370, false)
{
    // Called here because the base constructor cannot reach this class's m_BuildRows.
    m_Rebuild(app);
}

UIDlg2dColourScheme::~UIDlg2dColourScheme() = default;

void UIDlg2dColourScheme::m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    // A stored value without a button gives -1, which equals no scheme below, so all five are
    // drawn in the normal look.
    const int32_t current = SelectedColourScheme(StyleTextOf(app, false));
    m_AddTitleBarWithBack(app, rows, StyleText(app, &Strings::m_ColourScheme, "Colour Scheme"), 32,
                          std::make_shared<CloseOneDialog>());
    AddThinSeparator(rows);
    struct Scheme {
        int32_t value;
        std::string heading;
        std::string second;
        std::shared_ptr<CAction> action;
    };
    // Listed in the order shown, which is not the order of the values. A new scheme needs its row
    // here and its value in SelectedColourScheme's switch as well.
    const Scheme schemes[5] = {
        {1, StyleText(app, &Strings::m_BlackWhite2, "Black and White"), {}, SchemeSetting("1")},
        {0, StyleText(app, &Strings::m_BlackGold, "Black and Gold"), {}, SchemeSetting("0")},
        {6, StyleText(app, &Strings::m_Patchwork, "Patchwork"),
         StyleText(app, &Strings::m_RandomlyColouredRooms, "Randomly coloured rooms"), std::make_shared<Patchwork>()},
        {7, StyleText(app, &Strings::m_RoomType, "By Room Type"),
         StyleText(app, &Strings::m_ColourCodedTypeRoom, "Colour-coded by type of room"),
         std::make_shared<ByRoomType>()},
        {8, StyleText(app, &Strings::m_Custom2, "Custom"), "Tap for more options", std::make_shared<ClickCustom>()},
    };
    // Shared by the second lines of the two-line buttons. It stays the same grey when a scheme is
    // selected; only the heading follows the chosen button set.
    TextStyle second;
    second.m_fontId = 1;
    second.m_size = 10;
    second.m_colour = 0xC0C0C0;
    for (const Scheme& scheme : schemes) {
        rows.m_AddRow(0);
        auto row = rows.m_AddRowWithPadding(m_optionRowHeight, 8, 0, 8, 0);
        const CppUIButtonSet& set
            = scheme.value == current ? m_ownStyle.m_selectedButtons : m_ownStyle.m_normalButtons;
        const std::string name = "fc=" + std::to_string(scheme.value);
        // An empty second text makes a one-line button, as for values 1 and 0.
        if (scheme.second.empty()) {
            auto button = row->m_AddButton(set.m_look, name, m_buttonWidth, m_optionRowHeight, 0, 0, scheme.action,
                                           std::string());
            button->m_AddCaption(scheme.heading, 0, 0, set.m_captionStyle, set.m_disabledCaptionColour);
        } else {
            auto button = row->m_AddTwoLineButton(scheme.heading, set.m_captionStyle, scheme.second, second, 0, 0,
                                                  scheme.action, std::string(), set.m_look,
                                                  set.m_disabledCaptionColour, m_buttonWidth, m_optionRowHeight);
            // The two-line call takes no name, so it is set afterwards. Both kinds of button can
            // then be found the same way, for example as "fc=6" for Patchwork.
            button->m_name = name;
        }
    }
    rows.m_AddRow(0);
}

bool UIDlg2dColourScheme::Patchwork::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The setting is only queued at this point, and the settings page is made and opened directly
    // below, so that page must not count on "fc" being 6 already when it is constructed.
    StyleQueue(app, SchemeSetting("6"), "UIDlg2dColourScheme::Patchwork::RunAction");
    OpenStyleDialog(app, std::make_shared<UIDlgPatchworkSettings>(app));
    return true;
}

bool UIDlg2dColourScheme::ByRoomType::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    StyleQueue(app, SchemeSetting("7"), "UIDlg2dColourScheme::ByRoomType::RunAction");
    OpenStyleDialog(app, std::make_shared<UIDlgByRoomTypeSettings>(app));
    return true;
}

bool UIDlg2dColourScheme::ClickCustom::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    StyleQueue(app, SchemeSetting("8"), "UIDlg2dColourScheme::ClickCustom::RunAction");
    // Unlike in the two actions above, the opening is queued too, after the setting, so the custom
    // colours page is not constructed inside this action.
    StyleQueue(app, std::make_shared<OpenCustomColoursSettings>(), "UIDlg2dColourScheme::ClickCustom::RunAction");
    return true;
}

bool UIDlg2dColourScheme::OpenCustomColoursSettings::RunAction(CurrentCycle& cycle)
{
    OpenStyleDialog(cycle.m_GetApp(), std::make_shared<UIDlg2dCustomColours>(cycle.m_GetApp()));
    return true;
}

} // namespace Tarvex::editor::ui
