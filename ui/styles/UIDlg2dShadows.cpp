/*
 * Builds the shadow options page and turns each press into a change of one setting. m_BuildRows
 * lays out the wall rows and then the item rows; both parts read the current choices from the
 * style text and mark the matching button as selected. A press runs an action that gives a short
 * key and a number to Update, which passes them on to the image preview. The page keeps no copy of
 * the choices, so what is marked comes from the style text as it was when the rows were built.
 */
#include "ui/styles/UIDlg2dShadows.h"

#include <string>
#include <vector>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/StyledTextWidth.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ImagePreview.h"
#include "ui/styles/StyleChoices.h"

namespace Tarvex::editor::ui {

namespace shadows_page {

// Sends the number as text, so value 2 for the key "wsd" goes out as "2". When no image preview is
// found the press changes nothing.
void Update(CurrentCycle& cycle, const char* key, int32_t value)
{
    if (ImagePreview* preview = FindImagePreview(cycle.m_GetApp()))
        preview->m_UpdateOneSetting(cycle, key, std::to_string(value), false, false);
}

// The 16 is spare room around the text: a caption measured at 30 gets a column of 46.
int32_t CaptionWidth(CQVRBaseApp_Edit& app, const std::string& caption, const TextStyle& style)
{
    return MeasureStyledTextWidth(app, caption, style) + 16;
}

// One button of a wall row. The value is compared with the style by the caller and also ends the
// button's key text, while the action carries its own copy, so both must be given the same number.
struct Choice {
    std::string caption;
    int32_t value;
    bool selected;
    std::shared_ptr<CAction> action;
    // Replaces the button's fill when not 0.
    int32_t fill = 0;
};

} // namespace shadows_page

using namespace shadows_page;

// m_Rebuild runs in this body, when the object already is a UIDlg2dShadows. A virtual call made
// while StylePage was still being constructed could not reach the m_BuildRows override.
UIDlg2dShadows::UIDlg2dShadows(CQVRBaseApp_Edit& app) : StylePage(app, kName, 250, 370, false) { m_Rebuild(app); }

UIDlg2dShadows::~UIDlg2dShadows() = default;

void UIDlg2dShadows::m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    m_AddTitleBarWithBack(app, rows, "Shadow Options", 32, std::make_shared<CloseOneDialog>());
    AddThinSeparator(rows);
    rows.m_AddRow(10);
    m_AddWallShadowRows(app, rows);
    AddThinSeparator(rows);
    m_AddItemShadowRows(app, rows);
    rows.m_AddRow(0);
}

void UIDlg2dShadows::m_AddWallShadowRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    const ShadowChoices shadows = ReadShadowChoices(StyleTextOf(app, false));
    const TextStyle& caption = m_ownStyle.m_normalButtons.m_captionStyle;
    // Puts a column of width 0 before each choice and one after the last, with the label, if any,
    // in front. The prefix and the value are joined, so "wsd=" and 2 give "wsd=2".
    const auto addRow = [&](const std::vector<Choice>& choices, const std::string& prefix, const std::string& label) {
        auto columns = rows.m_AddRowWithPadding(24, 8, 0, 8, 0)->m_AddColumnSet();
        if (!label.empty())
            columns->m_AddColumn(CaptionWidth(app, label, caption))->m_AddText(label, caption, 0, 0);
        for (const Choice& choice : choices) {
            columns->m_AddColumn(0);
            auto button = m_AddChoice(*columns->m_AddColumn(CaptionWidth(app, choice.caption, caption)), choice.caption,
                                      choice.selected, choice.action, prefix + std::to_string(choice.value));
            // Because 0 means the usual fill, a pure black one cannot be asked for here.
            if (choice.fill != 0)
                button->m_look.m_fillColour = choice.fill;
        }
        columns->m_AddColumn(0);
    };
    rows.m_AddTextRow("Wall Shadows", 8, true);
    AddSpacer16(rows);
    // The buttons stand in the order 0, 2, 1. The value, not the position, is what is compared and
    // sent.
    addRow({{StyleText(app, &Strings::m_None, "None"), 0, shadows.direction == 0,
             std::make_shared<UpdateWallShadowDirection>(0)},
            {StyleText(app, &Strings::m_Down, "Down"), 2, shadows.direction == 2,
             std::make_shared<UpdateWallShadowDirection>(2)},
            {StyleText(app, &Strings::m_Right, "Right"), 1, shadows.direction == 1,
             std::make_shared<UpdateWallShadowDirection>(1)}},
           "wsd=", {});
    AddSpacer16(rows);
    std::vector<Choice> lengths;
    const char* lengthCaptions[3] = {"Short", "Medium", "Long"};
    // A stored length of 1 marks "Medium"; a length outside 0 to 2 marks no button.
    for (int32_t value = 0; value < 3; ++value)
        lengths.push_back({lengthCaptions[value], value, shadows.length == static_cast<uint32_t>(value),
                           std::make_shared<UpdateWallShadowSize>(app, value)});
    addRow(lengths, "wss=", {});
    AddSpacer16(rows);
    // Each step is darker by 0x0F in every channel. The loop below indexes this table by depth, so
    // the two must keep the same count.
    static const int32_t greys[5] = {0x505050, 0x414141, 0x323232, 0x232323, 0x141414};
    std::vector<Choice> depths;
    // Captions count from 1 but values from 0: the button "5" sends 4 and is filled with 0x141414.
    for (int32_t value = 0; value < 5; ++value)
        depths.push_back({std::to_string(value + 1), value, shadows.depth == static_cast<uint32_t>(value),
                          std::make_shared<UpdateWallShadowLightness>(app, value), greys[value]});
    addRow(depths, "wsl=", "Depth:");
    AddSpacer16(rows);
}

// Both rows show and set the one key "is": 0 is off, and 1 to 3 are on with a length. A stored 3
// therefore marks "On" in the first row and "Long" in the second.
void UIDlg2dShadows::m_AddItemShadowRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    const ShadowChoices shadows = ReadShadowChoices(StyleTextOf(app, false));
    const TextStyle& caption = m_ownStyle.m_normalButtons.m_captionStyle;
    AddSpacer16(rows);
    rows.m_AddTextRow("Item Shadows", 8, true);
    AddSpacer16(rows);
    auto onOff = rows.m_AddRowWithPadding(24, 8, 0, 8, 0)->m_AddColumnSet();
    onOff->m_AddColumn(16);
    m_AddChoice(*onOff->m_AddColumn(CaptionWidth(app, "Off", caption)), "Off", shadows.items == 0,
                std::make_shared<UpdateItemShadow>(0), "is-off");
    onOff->m_AddColumn(16);
    // "On" sends 2, the same value as "Medium", so it also sets the length.
    m_AddChoice(*onOff->m_AddColumn(CaptionWidth(app, "On", caption)), "On", shadows.items != 0,
                std::make_shared<UpdateItemShadow>(2), "is-on");
    onOff->m_AddColumn(0);
    AddSpacer16(rows);
    auto lengths = rows.m_AddRowWithPadding(24, 8, 0, 8, 0)->m_AddColumnSet();
    const char* captions[3] = {"Short", "Medium", "Long"};
    // Lengths start at 1 here, unlike the walls', because 0 is taken by "Off"; hence the index
    // value - 1, which makes 3 read captions[2], "Long".
    for (int32_t value = 1; value <= 3; ++value) {
        lengths->m_AddColumn(0);
        m_AddChoice(*lengths->m_AddColumn(CaptionWidth(app, captions[value - 1], caption)), captions[value - 1],
                    shadows.items == static_cast<uint32_t>(value), std::make_shared<UpdateItemShadow>(value),
                    "is=" + std::to_string(value));
    }
    lengths->m_AddColumn(0);
}

// Has no condition of its own: this is the action that can move the direction away from 0 and so
// make size and lightness usable.
bool UIDlg2dShadows::UpdateWallShadowDirection::RunAction(CurrentCycle& cycle)
{
    Update(cycle, "wsd", m_value);
    return true;
}

bool UIDlg2dShadows::UpdateWallShadowSize::IsEnabled()
{
    // Direction 0 is the "None" button. The app is held by plain pointer and must outlive the
    // action.
    return GetWallShadowDirection(StyleTextOf(*m_app, false)) != 0;
}

bool UIDlg2dShadows::UpdateWallShadowSize::RunAction(CurrentCycle& cycle)
{
    // Asked again at the press, so one that arrives while the direction is 0 sends nothing; the
    // result is true either way.
    if (IsEnabled())
        Update(cycle, "wss", m_value);
    return true;
}

bool UIDlg2dShadows::UpdateWallShadowLightness::IsEnabled()
{
    // The same rule as for the size, written out a second time, so a change to one belongs in
    // both.
    return GetWallShadowDirection(StyleTextOf(*m_app, false)) != 0;
}

bool UIDlg2dShadows::UpdateWallShadowLightness::RunAction(CurrentCycle& cycle)
{
    if (IsEnabled())
        Update(cycle, "wsl", m_value);
    return true;
}

bool UIDlg2dShadows::UpdateItemShadow::RunAction(CurrentCycle& cycle)
{
    // Does not look at the wall direction: item shadows can be set while the walls cast none.
    Update(cycle, "is", m_value);
    return true;
}

} // namespace Tarvex::editor::ui
