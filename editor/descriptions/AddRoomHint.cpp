// The add-room hint.

#include "editor/descriptions/AddRoomHint.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/rooms/LidarRoom.h"
#include "editor/rooms/QuickDrawFinish.h"
#include "editor/rooms/RoomCreatorChooseWalls.h"
#include "editor/rooms/RoomTools.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"

namespace Tarvex::editor::ui {

namespace {

CppUIStyle HintStyle()
{
    CppUIStyle style;
    GetMessageDialogStyle(style);
    return style;
}

// The switch named first by the word (a switch may list further words that
// it turns on as well).
bool HasSwitch(const CQVRBaseApp_Edit& app, std::string_view word)
{
    // Only the first word of a switch is compared, so a word that another switch merely lists
    // further on does not count. An unknown word reads as off.
    for (std::size_t index = 0; index < CQVRBaseApp::s_featureSwitchCount; ++index) {
        const std::vector<std::string_view> words = CQVRBaseApp::m_GetSwitchWords(index);
        if (!words.empty() && words.front() == word)
            return app.m_HasFeature(index);
    }
    return false;
}

int32_t Round(double value) { return static_cast<int32_t>(std::lround(value)); }

struct HintButton {
    const char* caption;
    int32_t fill;
    std::shared_ptr<CAction> action;
};

} // namespace

UIHintAddRoom::UIHintAddRoom(CQVRBaseApp_Edit& app)
    : CppUIMain2(app, "hint_addroom", 100, 250 + GetToolbarEdgeMargin(app), 2, 1, HintStyle())
{
}

std::shared_ptr<CppUIMain2> MakeAddRoomHint(CQVRBaseApp_Edit& app) { return std::make_shared<UIHintAddRoom>(app); }

// Hands over the function, not a hint: each call of the maker creates a new panel, whose widgets
// are still to be built.
void InstallAddRoomHint(CQVRBaseApp_Edit& app)
{
    if (CQVRIfcUI* shell = GetEditorUi(app))
        shell->m_makeAddRoomHint = &MakeAddRoomHint;
}

void UIHintAddRoom::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                              CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi)
{
    // The widgets must be in the tree before the base class builds from it. Repeating this on
    // every build is cheap, because m_BuildWidgets returns at once when the root has children.
    m_BuildWidgets(app);
    CppUIMain2::m_BuildUI(app, prepare, clientRect, measurer, first, second, third, dpi);
}

void UIHintAddRoom::m_BuildWidgets(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* shell = GetEditorUi(app);
    // The toolbar is needed for its bottom edge, which the coloured panel is placed under. Without
    // one the root stays empty, so a later m_BuildUI tries again.
    const std::shared_ptr<CppUIMain2> toolbar = shell ? shell->m_GetTopToolbar() : nullptr;
    if (!toolbar || !m_root->m_children.empty())
        return;
    const bool lidar = HasSwitch(app, "allowLidar");
    auto rows = m_root->m_AddRowSet();

    // The image buttons appear only when both switches are off; "allowLidar" alone is enough for
    // the coloured panel, as only that one has a lidar button. Without a strings object the plain
    // file names are used.
    if (!lidar && !HasSwitch(app, "showNewAddRoomButtons")) {
        const Strings* strings = app.m_GetStrings();
        rows->m_AddRow(80);
        rows->m_AddRowWithPadding(44, 0, 0, 34, 0)
            ->m_AddImageButton(strings ? strings->m_QuickdrawPng() : "quickdraw.png", 100, 27, 0, 0,
                               std::make_shared<quickdraw::QuickDrawStart>(), std::string(), 0);
        rows->m_AddRowWithPadding(44, 0, 0, 34, 0)
            ->m_AddImageButton(strings ? strings->m_WallbywallPng() : "wallbywall.png", 100, 27, 0, 0,
                               std::make_shared<OpenWallByWall>(), std::string(), 0);
        rows->m_AddRowWithPadding(0, 0, 0, 34, 0);
        return;
    }

    const bool large = app.m_IsLargeScreen();
    // The scale applies to the inset and the gap only (6 and 8 become 9 and 12 on a large screen);
    // the text size has its own step from 12 to 15.
    const double scale = large ? 1.5 : 1.0;
    const int32_t size = large ? 15 : 12;
    const int32_t inset = Round(scale * 6);
    const int32_t gap = Round(scale * 8);
    TextStyle caption;
    caption.m_fontId = 1;
    caption.m_size = size;
    caption.m_weight = 1;
    caption.m_colour = 0xF5F5F5;

    // The order of insertion is the order on the panel from top to bottom, and the number of
    // entries drives the height sums below.
    std::vector<HintButton> buttons;
    if (lidar)
        buttons.push_back({"LiDAR Lumivane", 0x99AA66, std::make_shared<OpenLidar>()});
    buttons.push_back({"QuickDraw", 0xFF6089, std::make_shared<quickdraw::QuickDrawStart>()});
    buttons.push_back({"Wall-by-Wall", 0x8085FF, std::make_shared<OpenWallByWall>()});
    // All buttons share the width of the longest caption, measured in the font and size it is
    // drawn with. Without a measurer this stays 0 and the width comes from the insets alone.
    int32_t widest = 0;
    if (CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer())
        for (const HintButton& button : buttons)
            widest = std::max(widest, measurer
                                          ->m_MeasureText(button.caption, app.m_GetFontName(caption.m_fontId),
                                                          caption.m_size, true, false, false)
                                          .width);
    // At the normal size this is 2 * 6 + 2 + 12 = 26 per button; on a large screen 2 * 9 + 2 + 15
    // = 35.
    const int32_t height = 2 * inset + 2 + size;
    const int32_t width = widest + 2 + 2 * inset;
    const int32_t toolbarBottom = toolbar->m_GetScreenRect().m_bottom;

    const auto count = static_cast<int32_t>(buttons.size());
    // With two buttons at the normal size: 52 for the buttons, 16 for gaps, 12 for the title and
    // 36 extra make 116 below the toolbar's bottom.
    const int32_t rootHeight = height * count + 2 * gap + size + toolbarBottom + 36;
    // The panel fills the root below the toolbar; its title, buttons and
    // spacers stand in its middle, the space left over shared above and
    // below them rather than left empty under the last button.
    const int32_t contents = size + 8 + height * count + gap * (count - 1);
    // Continuing that example, the contents take 12 + 8 + 52 + 8 = 80, so 116 - 4 - 80 = 32 is
    // spare and 16 of it goes above the title. The floor of 0 keeps the spacer row from getting a
    // negative height.
    const int32_t spare = std::max(rootHeight - (toolbarBottom + 4) - contents, 0);
    auto row = rows->m_AddRowWithPadding(0, 0, toolbarBottom + 4, 16, 0);
    auto panel = row->m_AddRectangle(0, 0, 0, 0, 0xFFFFFF, 0.8, 0x404040, 1, false, CMRect(), 1);
    auto inner = panel->m_AddRowSet();
    inner->m_AddRow(spare / 2);
    TextStyle title = caption;
    title.m_colour = 0x0A0A0A;
    inner->m_AddRow(size)->m_AddText("Add a Room", title, 0, 0);
    inner->m_AddRow(8);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0)
            inner->m_AddRow(gap);
        // The button's own text stays empty; the caption is added separately so that it takes the
        // same text style the width was measured for.
        auto button = inner->m_AddRow(height)->m_AddButton(CppUIButtonStyle(buttons[i].fill, buttons[i].fill, 0, 1),
                                                           std::string(), width, height, 0, 0, buttons[i].action,
                                                           std::string());
        button->m_AddCaption(buttons[i].caption, 0, 0, caption, 0x808080);
    }
    inner->m_AddRow(0);
    m_root->m_fixedWidth = width + 32;
    m_root->m_fixedHeight = rootHeight;
}

// The chooser is set only when the app's room tool services are a RoomTools; the click list is
// emptied, the hint released and the view redrawn in either case.
bool UIHintAddRoom::OpenWallByWall::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (auto* tools = dynamic_cast<RoomTools*>(&app.m_GetRoomToolServices()))
        tools->m_SetWallChooser(std::make_shared<RoomCreatorChooseWalls>(app));
    app.m_ClearClickList();
    if (CQVRIfcUI* shell = GetEditorUi(app))
        shell->m_ReleaseAddRoomHint(app);
    InvalidateWholeView(app);
    return true;
}

// Queues the lidar start instead of running it inside this action. Unlike OpenWallByWall, it does
// not release the hint itself.
bool UIHintAddRoom::OpenLidar::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    app.m_QueueActionWithSource(std::make_shared<lidar::LidarRoom::StartLidarAfterMessage>(),
                                "UIHintAddRoom::OpenLidar::RunAction");
    app.m_WakeUp();
    return true;
}

} // namespace Tarvex::editor::ui
