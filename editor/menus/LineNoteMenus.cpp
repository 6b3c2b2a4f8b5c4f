/*
 * Builds the floating menus that edit a line or a note on the plan, and carries out what their
 * rows ask for. Each BuildMenu reads the item's current values and hands its rows small action
 * objects. An action that edits the item locks its weak pointer, changes the item, copies its
 * style into the editor state and ends in Commit, in that order, because Commit stands for a
 * finished change. Moving to another menu goes through OpenInPlace instead, which edits nothing
 * and records no change. Colour rows also carry a drawer that points back at its menu and compares
 * the item's live colours whenever it draws.
 */
#include "editor/menus/LineNoteMenus.h"

#include <algorithm>
#include <cmath>

#include "core/TextStyle.h"
#include "drawing/CQVRMapping.h"
#include "drawing/Drawing.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/EditorView.h"
#include "editor/items/ItemEditor.h"
#include "editor/menus/ItemMenuHost.h"
#include "model/CQVRData.h"
#include "model/items/RoomItemLine.h"
#include "model/items/RoomItemNote.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

const Strings& Texts(CQVRBaseApp_Edit& editor) { return editor.m_GetStringsTable(); }

// The end of every change: one undo step under the label, the plan marked
// changed, the item's menu rebuilt at the item when asked, the view drawn
// again.
void Commit(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, const std::string& label, bool reopen)
{
    // The item must already hold its new values here, since the rebuilt menu and the redraw below
    // both show its present state. The item argument is used only when reopen is true.
    editor.m_SetChanged(label);
    if (reopen)
        ItemEditor::ReopenItemMenuFloating(editor, item);
    InvalidateWholeView(editor);
    editor.m_layers->m_main.m_SetChanged(0);
}

// The menu takes the place of the open one beside the item.
void OpenInPlace(CQVRBaseApp_Edit& editor, const std::shared_ptr<CItemMenu>& menu,
                 const std::shared_ptr<CRoomItem>& item)
{
    // The place is worked out afresh from the item, not taken from the menu being replaced. There
    // is no call to the editor's own m_SetChanged, so walking through sub-menus adds no undo step.
    OpenItemMenu(editor, menu, std::make_unique<Tarvex::MenuLayoutFloating>(GetItemMenuPlacement(item)), item);
    InvalidateWholeView(editor);
    editor.m_layers->m_main.m_SetChanged(0);
}

// The whole style is copied, not just the field that changed, so the arrows, colour, thickness and
// visibility flags of this line all replace the remembered ones. Call it after the edit, or the
// old value is what gets remembered.
void RememberLineStyle(CQVRBaseApp_Edit& editor, const Tarvex::RoomItemLine& line)
{
    editor.m_state->m_lineStyle = line.m_style;
}

// The counterpart for notes. A note keeps its style in separate members, so m_GetStyle gathers
// them at the moment of the call, and the edit has to come first here too.
void RememberNoteStyle(CQVRBaseApp_Edit& editor, const RoomItemNote& note)
{
    editor.m_state->m_noteStyle = note.m_GetStyle();
}

std::string WithoutLeadingBlanks(const std::string& text)
{
    // A text that is empty or all blanks has no first character to find. It is answered separately
    // because substr with npos as its start would throw. Trailing blanks are kept: "  Red "
    // becomes "Red ".
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The name written over a colour bar: at 30 pixels into the row, centred in
// the text line.
void DrawBarName(Tarvex::Drawing& drawing, const CMRect& rowRect, int lineHeight, int fontSize,
                 const std::string& name, uint32_t colour, bool highlighted, bool disabled)
{
    TextStyle style;
    style.m_fontId = 0;
    style.m_size = fontSize;
    style.m_colour = disabled ? 0x808080u : colour;
    // The row's highlight is shown by underlining, since the text colour is already taken by the
    // entry's own colour.
    style.m_underline = highlighted ? 1 : 0;
    // The added 1 rounds an odd gap up, so the text sits lower rather than higher: a line of 24
    // with a font of 15 gives (24 - 15 + 1) / 2 = 5, and with a font of 16 gives 9 / 2 = 4.
    const int down = (lineHeight - fontSize + 1) / 2;
    drawing.m_DrawTextAtPoint(CRealPoint(rowRect.m_left + 30, rowRect.m_top + down), WithoutLeadingBlanks(name), style,
                              0);
}

// The bar starts 26 pixels in, which leaves the left of the row for the radio icon and lets the
// name, at 30, begin 4 pixels inside the bar. The outline is drawn after the fill so that the fill
// does not cover it.
void DrawBarSwatch(Tarvex::Drawing& drawing, const CMRect& rowRect, uint32_t fill, uint32_t outline)
{
    const CRealRect swatch(rowRect.m_left + 26, rowRect.m_top + 2, rowRect.m_right - 4, rowRect.m_bottom - 2);
    drawing.m_FillRectangle(swatch, static_cast<int>(fill), 1.0f);
    drawing.m_DrawRectangle(swatch, static_cast<int>(outline), Tarvex::DashSolid, 1.0f, 1.0f);
}

} // namespace

// ---- the line menu --------------------------------------------------------------------------

RoomItemLineMenu::RoomItemLineMenu(const std::shared_ptr<Tarvex::RoomItemLine>& line)
    : RoomItemMenu(line), m_line(line)
{
}

// Tick marks are read from the line once, while the rows are being made. An action that changes
// one of these flags therefore has to have the menu built again. The actions are given the shared
// pointer but keep only a weak one.
void RoomItemLineMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const Strings& texts = Texts(editor);
    m_AddTitle(texts.m_Line());
    m_AddSeparator();
    m_AddCommand(texts.m_Arrows(), std::make_shared<OpenLineMenu>(m_line, 1));
    m_AddCommand(texts.m_Colour(), std::make_shared<OpenLineMenu>(m_line, 2));
    m_AddSeparator();
    m_AddCommand(texts.m_Thicker(), std::make_shared<ChangeLineThickness>(m_line, s_thicker));
    m_AddCommand(texts.m_Thinner(), std::make_shared<ChangeLineThickness>(m_line, s_thinner));
    m_AddSeparator();
    m_AddCheckbox(texts.m_ShowSize(), m_line->m_style.showSize,
                  std::make_shared<ToggleLineFlag>(m_line, LineFlag::ShowSize));
    // The length's number pad cannot be opened from a menu yet: the row is
    // shown but does nothing.
    if (m_line->m_style.showSize)
        m_AddText(texts.m_Specify());
    m_AddSeparator();
    m_AddTitle(texts.m_Show());
    m_AddCheckbox(texts.m_MarketingPlan(), m_line->m_style.showOnMarketingPlan,
                  std::make_shared<ToggleLineFlag>(m_line, LineFlag::MarketingPlan));
    m_AddCheckbox(texts.m_EPCPlan(), m_line->m_style.showOnEPCPlan,
                  std::make_shared<ToggleLineFlag>(m_line, LineFlag::EPCPlan));
    m_AddSeparator();
    m_AddDeleteCommand(editor, m_line);
}

// Without a plan there is no mapping to turn plan units into pixels, so the answer is an empty
// rectangle. The same goes for an expired item.
CMRect RoomItemLineMenu::GetItemRect(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    if (!plan || m_item.expired())
        return CMRect();
    return plan->m_mapping.m_PlanToScreenRect(m_line->m_bounds);
}

bool RoomItemLineMenu::ChangeLineThickness::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<Tarvex::RoomItemLine> line = m_line.lock();
    if (!line)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Worked in double and limited to 5 to 150 before the fraction is cut off, so the whole number
    // stays in that range too. From 5, Thinner gives 3.33 and is held at 5; from 120, Thicker
    // gives 180 and is held at 150.
    double x = std::min(double(line->m_style.thickness) * m_factor, 150.0);
    x = std::max(x, 5.0);
    int32_t thickness = static_cast<int32_t>(x);
    // Cutting off fractions would keep a thicker step from undoing a thinner one. From 20, Thinner
    // gives 13.33, stored as 13; Thicker then gives 19.5, cut to 19, and this brings it back to
    // 20. A step away from 20 lands on 13 or 30, so the snap never holds the line there.
    if (std::abs(thickness - 20) < 2)
        thickness = 20;
    line->m_style.thickness = thickness;
    RememberLineStyle(editor, *line);
    line->m_ClearCachedDrawing();
    // The menu is not reopened: none of its rows shows the thickness, so nothing on it goes out of
    // date.
    Commit(editor, line, "Change line thickness", false);
    return true;
}

bool RoomItemLineMenu::ToggleLineFlag::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<Tarvex::RoomItemLine> line = m_line.lock();
    if (!line)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // The two plan flags share this label; only the size flag replaces it.
    std::string label = "Change line visibility";
    switch (m_flag) {
    case LineFlag::ShowSize:
        line->m_style.showSize = !line->m_style.showSize;
        label = "Change line size visibility";
        break;
    case LineFlag::MarketingPlan:
        line->m_style.showOnMarketingPlan = !line->m_style.showOnMarketingPlan;
        break;
    case LineFlag::EPCPlan:
        line->m_style.showOnEPCPlan = !line->m_style.showOnEPCPlan;
        break;
    }
    RememberLineStyle(editor, *line);
    line->m_ClearCachedDrawing();
    // Reopening refreshes the tick, which was fixed when the row was made. It also adds or removes
    // the Specify row, which is there only while the size is shown.
    Commit(editor, line, label, true);
    return true;
}

bool RoomItemLineMenu::OpenLineMenu::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<Tarvex::RoomItemLine> line = m_line.lock();
    if (!line)
        return true;
    // The new menu holds the line by shared pointer, unlike this action. Any number other than 1
    // or 2 leads to the main menu.
    std::shared_ptr<CItemMenu> menu;
    if (m_which == 1)
        menu = std::make_shared<RoomItemLineMenuStyles>(line);
    else if (m_which == 2)
        menu = std::make_shared<RoomItemLineMenuColours>(line);
    else
        menu = std::make_shared<RoomItemLineMenu>(line);
    OpenInPlace(cycle.m_GetApp(), menu, line);
    return true;
}

// ---- arrow styles ------------------------------------------------------------------------------

RoomItemLineMenuStyles::RoomItemLineMenuStyles(const std::shared_ptr<Tarvex::RoomItemLine>& line)
    : RoomItemMenu(line),
      m_line(line),
      m_styles{{"Both", 2}, {"One", 1}, {"None", 0}, {"Middle", 3}, {"Double middle", 4}}
{
}

void RoomItemLineMenuStyles::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const Strings& texts = Texts(editor);
    // Read once for all five radio rows. The rows follow the order of the menu, not of the
    // numbers, and a value outside 0 to 4 would leave every row unselected.
    const int32_t arrows = m_line->m_style.arrows;
    const auto radio = [&](const std::string& text, int32_t value) {
        m_AddRadioButton(text, arrows == value, std::make_shared<SetLineStyle>(m_line, value));
    };
    m_AddTitle(texts.m_Arrows2());
    m_AddSeparator();
    radio(texts.m_Both(), 2);
    radio(texts.m_One(), 1);
    radio(texts.m_None(), 0);
    m_AddSeparator();
    radio(texts.m_Middle(), 3);
    radio(texts.m_DoubleMiddle(), 4);
    m_AddSeparator();
    m_AddCommand(texts.m_Back(), std::make_shared<MainMenu>(m_line));
}

// The value is stored as given, with no range check, so the rows built above are what keep it
// within 0 to 4. The menu is reopened because its radio marks were settled when it was built.
bool RoomItemLineMenuStyles::SetLineStyle::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<Tarvex::RoomItemLine> line = m_line.lock();
    if (!line)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    line->m_style.arrows = m_arrows;
    RememberLineStyle(editor, *line);
    line->m_ClearCachedDrawing();
    Commit(editor, line, "Change line style", true);
    return true;
}

// ---- line colours ------------------------------------------------------------------------------

RoomItemLineMenuColours::RoomItemLineMenuColours(const std::shared_ptr<Tarvex::RoomItemLine>& line)
    : RoomItemMenu(line), m_line(line)
{
}

const std::vector<MenuTableEntry>& RoomItemLineMenuColours::m_GetColourTable()
{
    // Built once, on the first call, and kept for the rest of the run, so the returned reference
    // stays valid. Red shows the byte order: in 0x0D32BD the low byte BD is the red part and the
    // high byte 0D the blue. Black has to stay first, since both lookups fall back to the front
    // entry.
    static const std::vector<MenuTableEntry> table{
        {"Black", 0x000000},  {"Dark Grey", 0x404040}, {"Grey", 0x808080},  {"Red", 0x0D32BD},
        {"Orange", 0x6484FB}, {"Yellow", 0x27F7F5},    {"Green", 0x008000}, {"Blue", 0xEEAE00},
    };
    return table;
}

// Each row carries the same entry in two forms: the action gets its name and the drawer its
// colour. The drawer also gets a plain pointer to this menu, so it must not be used after the menu
// is destroyed.
void RoomItemLineMenuColours::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const Strings& texts = Texts(editor);
    m_AddTitle(texts.m_LineColour());
    m_AddSeparator();
    for (const MenuTableEntry& entry : m_GetColourTable())
        m_AddCommandWithDrawer(entry.name, std::make_shared<SetLineColour>(m_line, entry.name),
                               std::make_shared<RoomItemLineMenuColourBarDraw>(this, uint32_t(entry.value)));
    m_AddSeparator();
    m_AddCommand(texts.m_Back(), std::make_shared<MainMenu>(m_line));
}

bool RoomItemLineMenuColours::SetLineColour::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<Tarvex::RoomItemLine> line = m_line.lock();
    if (!line)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const auto& table = m_GetColourTable();
    // The name is the key here, so the table's names must stay distinct: with two alike, the
    // second colour could never be chosen.
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const MenuTableEntry& entry) { return entry.name == m_name; });
    line->m_style.colour = uint32_t((found != table.end() ? *found : table.front()).value);
    RememberLineStyle(editor, *line);
    line->m_ClearCachedDrawing();
    Commit(editor, line, "Change line colour", true);
    return true;
}

std::string RoomItemLineMenuColours::RoomItemLineMenuColourBarDraw::m_GetName() const
{
    const auto& table = m_GetColourTable();
    // The search runs the other way from the action's, from colour to name. It has one answer
    // because the eight colours all differ; a new entry repeating a colour would be drawn under
    // the earlier entry's name.
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const MenuTableEntry& entry) { return uint32_t(entry.value) == m_colour; });
    return (found != table.end() ? *found : table.front()).name;
}

bool RoomItemLineMenuColours::RoomItemLineMenuColourBarDraw::Draw(Tarvex::Drawing& drawing, bool highlighted,
                                                                  int lineHeight, int indent, const CMRect& menuRect,
                                                                  int fontSize, const CMRect& rowRect,
                                                                  uint32_t /*textColour*/, bool disabled)
{
    DrawBarSwatch(drawing, rowRect, m_colour, m_colour);
    DrawBarName(drawing, rowRect, lineHeight, fontSize, m_GetName(), m_colour, highlighted, disabled);
    // Compared at drawing time, so the radio mark follows the line's present colour without the
    // rows being rebuilt. A line whose colour is not in the table leaves every row unselected.
    const bool selected = m_menu && m_menu->m_line && m_menu->m_line->m_style.colour == m_colour;
    DrawMenuRowIcon(drawing, indent, menuRect, rowRect, selected ? "radioselected.png" : "radiounselected.png");
    return true;
}

std::pair<int, int> RoomItemLineMenuColours::RoomItemLineMenuColourBarDraw::GetTextMargins(int menuWidth,
                                                                                         bool iconColumn)
{
    // The name comes from the same lookup that Draw uses, so the margins are worked out for the
    // entry that is written in the row.
    return GetIconRowTextMargins(menuWidth, iconColumn, m_GetName());
}

// ---- the note menu ----------------------------------------------------------------------------

std::vector<NoteColourScheme> MakeNoteColourSchemes(CQVRBaseApp_Edit& editor)
{
    // Each entry lists text, box, border, arrow and opacity, in the order of the struct's fields.
    // The arrow repeats the box colour except in black on white, where it is black. The border is
    // black in all of them. The names depend on the language, so the list is made on request, not
    // kept as a constant.
    const Strings& texts = Texts(editor);
    return {
        {texts.m_BlackGreen(), 0x000000, 0x8AD451, 0x000000, 0x8AD451, 255},
        {texts.m_BlackOrange(), 0x000000, 0x6484FB, 0x000000, 0x6484FB, 255},
        {texts.m_BlackBlue(), 0x000000, 0xEEAE00, 0x000000, 0xEEAE00, 255},
        {texts.m_BlackYellow(), 0x000000, 0x27F7F5, 0x000000, 0x27F7F5, 255},
        {texts.m_BlackWhite(), 0x000000, 0xFFFFFF, 0x000000, 0x000000, 255},
        {texts.m_WhiteRed(), 0xFFFFFF, 0x0D32BD, 0x000000, 0x0D32BD, 255},
        {texts.m_WhiteGreen(), 0xFFFFFF, 0x078407, 0x000000, 0x078407, 255},
        {texts.m_WhiteBlue(), 0xFFFFFF, 0xAE3A11, 0x000000, 0xAE3A11, 255},
        {texts.m_WhiteGrey(), 0xFFFFFF, 0x404040, 0x000000, 0x404040, 255},
    };
}

RoomItemNoteMenu::RoomItemNoteMenu(const std::shared_ptr<RoomItemNote>& note) : RoomItemMenu(note), m_note(note) { }

// As with lines, the ticks are fixed while the rows are made. The Larger and Smaller rows show no
// size, so they need no rebuilding after use.
void RoomItemNoteMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const Strings& texts = Texts(editor);
    m_AddTitle(texts.m_Note());
    m_AddSeparator();
    m_AddCommand(texts.m_EditText(), std::make_shared<EditText>(m_note));
    m_AddCommand(texts.m_Colour2(), std::make_shared<OpenNoteMenu>(m_note, 1));
    if (editor.m_HasFeature(13))
        m_AddCommand("Image...", std::make_shared<OpenNoteMenu>(m_note, 2));
    m_AddSeparator();
    m_AddCommand(texts.m_Larger(), std::make_shared<ChangeNoteTextSize>(m_note, s_larger));
    m_AddCommand(texts.m_Smaller(), std::make_shared<ChangeNoteTextSize>(m_note, s_smaller));
    m_AddSeparator();
    m_AddTitle(texts.m_Show());
    m_AddCheckbox(texts.m_MarketingPlan(), m_note->m_showOnMarketingPlan,
                  std::make_shared<ToggleNoteFlag>(m_note, NoteFlag::MarketingPlan));
    m_AddCheckbox(texts.m_EPCPlan(), m_note->m_showOnEPCPlan,
                  std::make_shared<ToggleNoteFlag>(m_note, NoteFlag::EPCPlan));
    m_AddSeparator();
    m_AddDeleteCommand(editor, m_note);
}

CMRect RoomItemNoteMenu::GetItemRect(CQVRBaseApp_Edit& editor)
{
    const CQVRData* plan = editor.m_GetData();
    if (!plan || m_item.expired())
        return CMRect();
    return plan->m_mapping.m_PlanToScreenRect(m_note->m_GetBoxRect());
}

bool RoomItemNoteMenu::ChangeNoteTextSize::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<RoomItemNote> note = m_note.lock();
    if (!note)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    float size = m_factor * note->m_textSize;
    // One step up and one step down do not cancel, as 1.2 times 0.8 is 0.96. From 190, Larger
    // gives 228 and Smaller then 182.4, which is 7.6 away and returns to 190. A single step from
    // 190 moves 38, so it gets clear of the snap.
    if (std::fabs(size - 190.0f) < 17.1f)
        size = 190.0f;
    // The limits come last and hold the ends: 700 made larger would be 840 and becomes 760, while
    // 20 made smaller would be 16 and becomes 19.
    note->m_textSize = std::clamp(size, 19.0f, 760.0f);
    note->m_ClearCachedDrawing();
    RememberNoteStyle(editor, *note);
    Commit(editor, note, "Change note text size", false);
    return true;
}

bool RoomItemNoteMenu::ToggleNoteFlag::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<RoomItemNote> note = m_note.lock();
    if (!note)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Any flag but MarketingPlan is taken as the EPC one, so a new NoteFlag value would need a
    // branch of its own here.
    if (m_flag == NoteFlag::MarketingPlan)
        note->m_showOnMarketingPlan = !note->m_showOnMarketingPlan;
    else
        note->m_showOnEPCPlan = !note->m_showOnEPCPlan;
    RememberNoteStyle(editor, *note);
    Commit(editor, note, "Change note visibility", true);
    return true;
}

// This action edits nothing itself, so it neither remembers a style nor commits. It reports itself
// handled whether or not the dialog was opened.
bool RoomItemNoteMenu::EditText::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (const std::shared_ptr<RoomItemNote> note = m_note.lock())
        editor.m_GetDialogServices().m_OpenNoteTextDialog(editor, note);
    return true;
}

bool RoomItemNoteMenu::OpenNoteMenu::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<RoomItemNote> note = m_note.lock();
    if (!note)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    std::shared_ptr<CItemMenu> menu;
    // Only 2 opens the picture menu; any other number opens the colours. The schemes are made at
    // this moment, so their names come from the strings in use when the menu opens.
    if (m_which == 2)
        menu = std::make_shared<RoomItemNoteMenuImage>(note);
    else
        menu = std::make_shared<RoomItemNoteMenuColours>(note, MakeNoteColourSchemes(editor));
    OpenInPlace(editor, menu, note);
    return true;
}

// ---- note colours -------------------------------------------------------------------------------

RoomItemNoteMenuColours::RoomItemNoteMenuColours(const std::shared_ptr<RoomItemNote>& note,
                                                 std::vector<NoteColourScheme> schemes)
    : RoomItemMenu(note), m_note(note), m_schemes(std::move(schemes))
{
}

void RoomItemNoteMenuColours::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const Strings& texts = Texts(editor);
    m_AddTitle(texts.m_NoteColours());
    m_AddSeparator();
    // Every action takes its own copy of the schemes. The name it looks up later is therefore
    // matched against the very list it came from, even if this menu has gone by then. The drawers,
    // by contrast, point back at this menu.
    for (const NoteColourScheme& scheme : m_schemes)
        m_AddCommandWithDrawer(scheme.name, std::make_shared<SetNoteColour>(m_note, m_schemes, scheme.name),
                               std::make_shared<RoomItemNoteMenuColourBarDraw>(this, scheme));
    m_AddSeparator();
    // Any opacity below 255 counts as semi-transparent, not just the 128 that the toggle sets.
    m_AddCheckbox(texts.m_SemiTransparent(), m_note->m_backgroundAlpha < 255,
                  std::make_shared<ToggleNoteTransparency>(m_note));
    m_AddSeparator();
    m_AddCommand(texts.m_Back(), std::make_shared<MainMenu>(m_note));
}

bool RoomItemNoteMenuColours::SetNoteColour::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<RoomItemNote> note = m_note.lock();
    // An empty list is turned away here because the fallback below takes its front entry, which an
    // empty vector does not have.
    if (!note || m_schemes.empty())
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const auto found = std::find_if(m_schemes.begin(), m_schemes.end(),
                                    [&](const NoteColourScheme& scheme) { return scheme.name == m_name; });
    const NoteColourScheme& scheme = found != m_schemes.end() ? *found : m_schemes.front();
    note->m_textColour = scheme.text;
    note->m_boxColour = scheme.box;
    note->m_borderColour = scheme.border;
    note->m_arrowColour = scheme.arrow;
    // The opacity is overwritten along with the colours. All the schemes made here carry 255, so
    // picking one also clears the semi-transparent tick.
    note->m_backgroundAlpha = scheme.alpha;
    note->m_ClearCachedDrawing();
    RememberNoteStyle(editor, *note);
    Commit(editor, note, "Change note colour", true);
    return true;
}

bool RoomItemNoteMenuColours::ToggleNoteTransparency::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<RoomItemNote> note = m_note.lock();
    if (!note)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    // Only a fully opaque box becomes 128. Every other value goes to 255, so a note at 200, which
    // shows as ticked, turns opaque on the first press.
    note->m_backgroundAlpha = note->m_backgroundAlpha == 255 ? 128 : 255;
    note->m_ClearCachedDrawing();
    RememberNoteStyle(editor, *note);
    // Commit is told not to reopen the menu, because the rows are renewed by hand below.
    Commit(editor, note, "Change note alpha", false);
    // The open colour menu of this note is built again in place.
    if (editor.m_itemMenu) {
        auto* colours = dynamic_cast<RoomItemNoteMenuColours*>(editor.m_itemMenu->m_menu.get());
        // The open menu may be of another kind, which makes the cast null, or may belong to
        // another note. In both cases it is left alone.
        if (colours && colours->m_note == note) {
            // BuildMenu only appends, so without this the menu would list every row twice. From
            // here on the method uses only local variables and none of the action's members, which
            // matters if the dropped rows held the last reference to this action.
            colours->m_ClearRows();
            colours->BuildMenu(editor);
        }
    }
    return true;
}

std::string RoomItemNoteMenuColours::RoomItemNoteMenuColourBarDraw::m_GetName() const
{
    // With no menu or no schemes to search, the bar falls back on the name it was given.
    if (!m_menu || m_menu->m_schemes.empty())
        return m_scheme.name;
    const auto& schemes = m_menu->m_schemes;
    const auto found = std::find_if(schemes.begin(), schemes.end(), [&](const NoteColourScheme& scheme) {
        // Opacity is left out of the match, so the name depends on the colours alone.
        return scheme.text == m_scheme.text && scheme.box == m_scheme.box && scheme.border == m_scheme.border
               && scheme.arrow == m_scheme.arrow;
    });
    return (found != schemes.end() ? *found : schemes.front()).name;
}

// Opacity counts here, unlike in the name lookup. A note in black on green at 128 matches four
// colours but not the scheme's 255, so no row is marked until the box is opaque again. The note is
// read on each call, so the mark is never a stored one.
bool RoomItemNoteMenuColours::RoomItemNoteMenuColourBarDraw::m_IsSelected() const
{
    const RoomItemNote* note = m_menu ? m_menu->m_note.get() : nullptr;
    return note && note->m_textColour == m_scheme.text && note->m_boxColour == m_scheme.box
           && note->m_borderColour == m_scheme.border && note->m_arrowColour == m_scheme.arrow
           && note->m_backgroundAlpha == m_scheme.alpha;
}

// The bar previews the note: box colour as fill, border colour as outline and text colour for the
// name. The arrow colour is not drawn, though it still counts towards the radio mark.
bool RoomItemNoteMenuColours::RoomItemNoteMenuColourBarDraw::Draw(Tarvex::Drawing& drawing, bool highlighted,
                                                                  int lineHeight, int indent, const CMRect& menuRect,
                                                                  int fontSize, const CMRect& rowRect,
                                                                  uint32_t /*textColour*/, bool disabled)
{
    DrawBarSwatch(drawing, rowRect, m_scheme.box, m_scheme.border);
    DrawBarName(drawing, rowRect, lineHeight, fontSize, m_GetName(), m_scheme.text, highlighted, disabled);
    DrawMenuRowIcon(drawing, indent, menuRect, rowRect, m_IsSelected() ? "radioselected.png" : "radiounselected.png");
    return true;
}

std::pair<int, int> RoomItemNoteMenuColours::RoomItemNoteMenuColourBarDraw::GetTextMargins(int menuWidth,
                                                                                         bool iconColumn)
{
    // Uses the looked-up name, as Draw does; if one of them changes its source, the other has to
    // follow.
    return GetIconRowTextMargins(menuWidth, iconColumn, m_GetName());
}

// ---- the note picture -----------------------------------------------------------------------------

RoomItemNoteMenuImage::RoomItemNoteMenuImage(const std::shared_ptr<RoomItemNote>& note)
    : RoomItemMenu(note), m_note(note)
{
}

void RoomItemNoteMenuImage::BuildMenu(CQVRBaseApp_Edit& editor)
{
    const Strings& texts = Texts(editor);
    // Makes a separate action for each row it is called for. Every row but Back gets one, and the
    // tick boxes below are given a fixed false instead of a value from the note.
    const auto inert = [&] { return std::make_shared<ImageRowAction>(m_note); };
    m_AddTitle("Image");
    m_AddSeparator();
    // Device kinds 1 ("Win") and 6 ("MacCatalyst") have no camera to offer.
    if (editor.m_deviceKind != 1 && editor.m_deviceKind != 6)
        m_AddCommand("From camera...", inert());
    m_AddCommand("From gallery...", inert());
    m_AddSeparator();
    m_AddTitle(texts.m_Show());
    m_AddCheckbox("Photo page", false, inert());
    m_AddCheckbox(texts.m_ShowEAPlan(), false, inert());
    m_AddCheckbox(texts.m_EPCPlan(), false, inert());
    m_AddSeparator();
    m_AddCommand(texts.m_Delete(), inert());
    m_AddCommand(texts.m_Back(), std::make_shared<MainMenu>(m_note));
}

// ---- by item type ---------------------------------------------------------------------------------

std::shared_ptr<CItemMenu> CreateLineOrNoteMenu(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& item)
{
    // The casts test the item's real type and share its ownership with the new menu. A null item
    // fails both and gives a null menu, as an item of another type does, so callers must check the
    // result.
    if (auto line = std::dynamic_pointer_cast<Tarvex::RoomItemLine>(item))
        return std::make_shared<RoomItemLineMenu>(line);
    if (auto note = std::dynamic_pointer_cast<RoomItemNote>(item))
        return std::make_shared<RoomItemNoteMenu>(note);
    return nullptr;
}

} // namespace Tarvex::editor
