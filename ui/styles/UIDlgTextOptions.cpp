/*
 * Lays out a page of choices from the stored style text and turns a click on one into a key and
 * value for the image preview. m_BuildRows reads the stored choices once per build to decide which
 * are shown as selected, and gives each choice an action that already holds its key, value and 2D
 * or 3D flag. Those actions share Update::RunAction, while the two links at the foot open further
 * dialogs for the same style.
 */
#include "ui/styles/UIDlgTextOptions.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/UIDlgDisclaimer.h"
#include "ui/export/UIDlgFont.h"
#include "ui/styles/StyleChoices.h"

namespace Tarvex::editor::ui {

namespace text_options_page {

void AddSeparator(CppUIRowSet& rows)
{
    rows.m_AddRow(13);
    AddThinSeparator(rows);
    rows.m_AddRow(13);
}

} // namespace text_options_page

using namespace text_options_page;

UIDlgTextOptions::UIDlgTextOptions(CQVRBaseApp_Edit& app, int32_t is3d) : StylePage(app, kName, 250, 370, is3d != 0)
{
    // The build is started here because a virtual call made while StylePage's constructor runs
    // would not reach this class's m_BuildRows.
    m_Rebuild(app);
}

UIDlgTextOptions::~UIDlgTextOptions() = default;

void UIDlgTextOptions::m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    const int32_t is3d = m_is3d ? 1 : 0;
    const TextChoices text = ReadTextChoices(StyleTextOf(app, m_is3d));
    m_AddTitleBarWithBack(app, rows, StyleText(app, &Strings::m_TextOptions2, "Text Options"), 32,
                          std::make_shared<CloseOneDialog>());
    AddThinSeparator(rows);
    rows.m_AddRow(10);
    // One flag drives both choices, the second taking its opposite, so exactly one of a pair is
    // selected. The suffix keeps their names apart: "ac" gives "ac-1" and "ac-2".
    const auto pair = [&](int32_t inset, const std::string& first, bool firstSelected, std::shared_ptr<CAction> firstAction,
                          const std::string& second, std::shared_ptr<CAction> secondAction, const std::string& name) {
        auto columns = rows.m_AddRowWithPadding(24, inset, 0, inset, 0)->m_AddColumnSet();
        m_AddChoice(*columns->m_AddColumn(0), first, firstSelected, std::move(firstAction), name + "-1");
        columns->m_AddColumn(24);
        m_AddChoice(*columns->m_AddColumn(0), second, !firstSelected, std::move(secondAction), name + "-2");
    };
    const std::string hide = StyleText(app, &Strings::m_Hide, "Hide");
    // The first choice here means the setting is off, so the flag is negated; in the pairs below
    // the first choice is the one that shows.
    pair(8, StyleText(app, &Strings::m_NormalText, "Normal text"), !text.allCaps,
         std::make_shared<UpdateCaps>(is3d, false), StyleText(app, &Strings::m_ALLCAPS, "ALL CAPS"),
         std::make_shared<UpdateCaps>(is3d, true), "ac");
    AddSeparator(rows);
    // Room names and sizes are stored as hiding flags, the address as a showing flag: choosing to
    // show writes "0" to hrn and hm but "1" to ad.
    pair(4, StyleText(app, &Strings::m_ShowRoomNames, "Show room names"), text.showRoomNames,
         std::make_shared<UpdateRoomNames>(is3d, true), hide, std::make_shared<UpdateRoomNames>(is3d, false), "hrn");
    AddSeparator(rows);
    pair(4, StyleText(app, &Strings::m_ShowRoomSizes, "Show room sizes"), text.showRoomSizes,
         std::make_shared<UpdateRoomSizes>(is3d, true), hide, std::make_shared<UpdateRoomSizes>(is3d, false), "hm");
    AddSeparator(rows);
    pair(4, StyleText(app, &Strings::m_ShowAddress, "Show address"), text.showAddress,
         std::make_shared<UpdateAddress>(is3d, true), hide, std::make_shared<UpdateAddress>(is3d, false), "ad");
    AddSeparator(rows);
    // A copy is coloured, so the page's own normal text style keeps its colour.
    TextStyle grey = m_ownStyle.m_normalTextStyle;
    grey.m_colour = 0xC0C0C0;
    rows.m_AddRowWithPadding(24, 4, 0, 4, 0)
        ->m_AddText(StyleText(app, &Strings::m_ShowSquareArea, "Show square area on:"), grey, 1, 0);
    struct Area {
        std::string caption;
        int32_t width;
        int32_t value;
    };
    // The last number is the value stored under sa and does not follow the order on screen: a
    // stored 3 selects Footer, the second choice, and clicking None stores 2.
    const Area areas[4] = {{StyleText(app, &Strings::m_Floors, "Floors"), 70, 1},
                           {StyleText(app, &Strings::m_Footer, "Footer"), 70, 3},
                           {StyleText(app, &Strings::m_Both2, "Both"), 40, 0},
                           {StyleText(app, &Strings::m_None4, "None"), 40, 2}};
    auto columns = rows.m_AddRowWithPadding(24, 4, 0, 4, 0)->m_AddColumnSet();
    bool first = true;
    for (const Area& area : areas) {
        if (!first)
            columns->m_AddColumn(0);
        first = false;
        m_AddChoice(*columns->m_AddColumn(area.width), area.caption,
                    text.squareArea == static_cast<uint32_t>(area.value),
                    std::make_shared<UpdateSquareArea>(is3d, area.value), "sa=" + std::to_string(area.value));
    }
    rows.m_AddRow(8);
    AddSeparator(rows);
    auto links = rows.m_AddRowWithPadding(16, 4, 0, 4, 0)->m_AddColumnSet();
    links->m_AddColumn(0)->m_AddHyperlinkDefaultStyle("Font...", 1, 0, std::make_shared<Font>(is3d));
    links->m_AddColumn(0)->m_AddHyperlinkDefaultStyle(StyleText(app, &Strings::m_Disclaimer, "Disclaimer..."), 1, 0,
                                                      std::make_shared<Disclaimer>(is3d));
    rows.m_AddRow(0);
}

bool UIDlgTextOptions::Update::RunAction(CurrentCycle& cycle)
{
    // The change goes through the preview, so when none is found this action stores and sends
    // nothing.
    if (ImagePreview* preview = FindImagePreview(cycle.m_GetApp()))
        preview->m_UpdateOneSetting(cycle, m_key, m_value, m_is3d != 0, false);
    return true;
}

bool UIDlgTextOptions::Font::RunAction(CurrentCycle& cycle)
{
    OpenStyleDialog(cycle.m_GetApp(), UIDlgFont::s_Make(cycle.m_GetApp(), m_is3d));
    return true;
}

bool UIDlgTextOptions::Disclaimer::RunAction(CurrentCycle& cycle)
{
    OpenStyleDialog(cycle.m_GetApp(), UIDlgDisclaimer::s_Make(cycle.m_GetApp(), m_is3d != 0));
    return true;
}

} // namespace Tarvex::editor::ui
