/*
 * Runs an on-screen number pad whose buttons and keyboard input edit one shared entry text. The
 * NumberPad model supplies the title, the current value and the target on the plan, and is told
 * when the user confirms or closes. Drawing adds a label at the target and a curve joining it to
 * the pad. Pad and model are looked up through the editor's UI at each use and may be absent.
 * Escape, and a Backspace that empties the entry during a room tool, tell the model first and then
 * queue the deletion.
 */
#include "ui/UINumberPadCpp.h"

#include <cstdlib>

#include "core/CRealPoint.h"
#include "core/NumberFormat.h"
#include "drawing/Drawing.h"
#include "drawing/TextLabel.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/KeyboardState.h"
#include "editor/UiServices.h"
#include "model/CQVRData.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIWidgets.h"
#include "ui/NumberPad.h"

namespace Tarvex::editor::ui {

namespace {

// The constructor and the free-space test in m_CalcRect both rely on this width; the three key
// columns take 150 of it.
constexpr int32_t kPadWidth = 186;

CppUIStyle PadStyle()
{
    CppUIStyle style;
    GetToolbarStyle(style);
    // The toolbar's frame is dropped because m_BuildTree paints a bordered panel of its own behind
    // the keys.
    style.m_backgroundKind = 3;
    style.m_frameWidth = 0;
    return style;
}

int32_t PadViewHeight(CQVRBaseApp_Edit& app)
{
    const CMRect client = app.m_GetClientRect();
    return client.m_bottom - client.m_top;
}

UINumberPadCpp* OpenPadUi(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    return ui ? ui->m_GetNumberPadUi() : nullptr;
}

NumberPad* OpenPadModel(CQVRBaseApp_Edit& app)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    return ui ? ui->m_GetNumberPadModel() : nullptr;
}

// The typed text is a decimal number: the plan shows metres, or the open
// pad's value is no length (litres, a plain number).
bool PlanInMetres(CQVRBaseApp_Edit& app)
{
    // A missing plan counts as metric, so the entry is then read as a decimal number.
    const CQVRData* plan = app.m_GetData();
    const NumberPad* model = OpenPadModel(app);
    return !plan || plan->m_IsMetric() || (model && !model->m_TypesLength());
}

bool IsRoomToolRunning(CQVRBaseApp_Edit& app) { return app.m_IsRoomCreatorRunning() || app.m_IsQuickDrawRunning(); }

// The pad and its model go; the toolbar, the hint and the current room's
// links follow.
void DeletePadAndRefresh(CQVRBaseApp_Edit& app)
{
    // The pad goes first, so that the toolbar, the hint and the room's links are refreshed for the
    // state without it.
    app.m_DeleteNumberPad();
    app.m_UpdateToolbarAndHint();
    if (CQVRData* plan = app.m_GetData())
        if (const auto room = plan->m_GetCurrentRoom())
            app.m_InitHypers(room);
}

void QueueDelete(CQVRBaseApp_Edit& app, const std::string& source)
{
    // Queued instead of run at once, since the request comes from methods of the very pad that is
    // to be deleted and they still have work to do.
    app.m_QueueActionWithSource(std::make_shared<UINumberPadCpp::DeleteNumpad>(), source);
    app.m_WakeUp();
}

} // namespace

// ---- the root's rectangle -------------------------------------------------------------------------

CMRect UINumberPadContainer::m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer)
{
    CMRect available = content;
    // Without a bottom toolbar the available bottom stays.
    const CMRect bottom = app.m_GetUiServices().m_GetBottomToolbarRect(app);
    if (!bottom.m_IsEmpty())
        available.m_bottom = bottom.m_top;
    CQVRIfcUI* ui = GetEditorUi(app);
    const CMRect top = ui && ui->m_GetTopToolbar() ? ui->m_GetTopToolbar()->m_GetRect() : CMRect();
    // When more than the pad's width is free to the right of the top toolbar, the pad may start at
    // the view's top edge. With a right edge of 1000 and a toolbar ending at 800, 200 exceeds 186
    // and the top becomes 0; a toolbar ending at 814 leaves exactly 186, and the content's top
    // stays.
    if (available.m_right - top.m_right > kPadWidth)
        available.m_top = 0;
    return CppUIRootContainer::m_CalcRect(app, available, measurer);
}

// ---- the actions ------------------------------------------------------------------------------------

bool UINumberPadCpp::OnNumPadDigit::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    // The pad is looked up when the action runs, not when the button is made; if it has gone by
    // then, the press does nothing and still counts as done.
    if (UINumberPadCpp* pad = OpenPadUi(app))
        pad->m_AppendDigit(app, m_digit);
    return true;
}

bool UINumberPadCpp::OnNumPadDot::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    if (UINumberPadCpp* pad = OpenPadUi(app))
        pad->m_AppendDecimalMark(app);
    return true;
}

bool UINumberPadCpp::OnNumPadUnits::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    if (UINumberPadCpp* pad = OpenPadUi(app))
        pad->m_QueueToggleUnits(app);
    return true;
}

bool UINumberPadCpp::OnNumPadUnits::IsEnabled()
{
    NumberPad* model = OpenPadModel(*m_app);
    return model && model->m_CanToggleUnits();
}

bool UINumberPadCpp::Backspace::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    if (UINumberPadCpp* pad = OpenPadUi(app))
        pad->m_OnBackspace(app);
    return true;
}

bool UINumberPadCpp::Backspace::IsEnabled()
{
    UINumberPadCpp* pad = OpenPadUi(*m_app);
    return pad && !pad->m_entryText.empty();
}

bool UINumberPadCpp::Enter::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    if (NumberPad* model = OpenPadModel(app))
        model->m_OnButton(app);
    return true;
}

bool UINumberPadCpp::Enter::IsEnabled()
{
    UINumberPadCpp* pad = OpenPadUi(*m_app);
    // The entry has to convert to more than zero under the current unit rule, so "0" keeps the
    // button disabled.
    return pad && ConvertTypedValue(pad->m_entryText, PlanInMetres(*m_app)) > 0;
}

bool UINumberPadCpp::CloseNumberPad::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    DeletePadAndRefresh(app);
    return true;
}

bool UINumberPadCpp::CloseNumberPad::IsEnabled()
{
    UINumberPadCpp* pad = OpenPadUi(*m_app);
    // Without an open pad the action stays enabled; otherwise it follows the same rule as the
    // Escape key.
    return !pad || !pad->m_IsCloseBlocked(*m_app);
}

bool UINumberPadCpp::ToggleUnits::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    if (CQVRData* plan = app.m_GetData()) {
        // A value of 1 becomes 0 and anything else becomes 1. The profile stores 14 for 1 and 15
        // for 0, so code reading the setting has to use the same pair.
        plan->m_editInMetresOrFeet = plan->m_editInMetresOrFeet == 1 ? 0 : 1;
        app.m_WriteProfileInt("Settings", "MetresOrFeet", plan->m_editInMetresOrFeet != 0 ? 14 : 15);
    }
    app.m_UpdateToolbarAndHint();
    InvalidateWholeView(app);
    return true;
}

bool UINumberPadCpp::DeleteNumpad::RunActionWithApp(CQVRBaseApp_Edit& app)
{
    // The pad may have gone between queueing and running, in which case the refresh is skipped.
    // The follow-up is queued either way, and after the deletion, so it starts without the pad.
    if (OpenPadModel(app)) {
        DeletePadAndRefresh(app);
        InvalidateWholeView(app);
    }
    if (m_followUp)
        app.m_QueueAction(m_followUp);
    app.m_WakeUp();
    return true;
}

// ---- the pad ------------------------------------------------------------------------------------------

UINumberPadCpp::UINumberPadCpp(CQVRBaseApp_Edit& app)
    : CppUIMain2(app, "numpad", kPadWidth, PadViewHeight(app) >= 650 ? 345 : 320, 2, 0, PadStyle())
{
    // The root gets the same size as the base. The 25 between the two heights is the extra row
    // m_BuildTree puts on top when the view is at least 650 high, so the limit, the heights and
    // that row must change together.
    m_root = std::make_shared<UINumberPadContainer>(this, kPadWidth, PadViewHeight(app) >= 650 ? 345 : 320, 2, 0);
}

void UINumberPadCpp::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                               CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                               int /*dpi*/)
{
    m_BuildTree(app);
}

void UINumberPadCpp::m_BuildTree(CQVRBaseApp_Edit& app)
{
    // Both m_BuildUI and a draw with an empty root come here; clearing first makes a repeated
    // build replace the old widgets instead of adding to them.
    m_ClearLayout();
    NumberPad* model = OpenPadModel(app);

    TextStyle title = m_style.m_titleTextStyle;
    title.m_colour = 0xFFFFFF;
    TextStyle key = m_style.m_normalButtons.m_captionStyle;
    key.m_size = 16.0;
    key.m_weight = 1;
    CppUIButtonStyle look = m_style.m_normalButtons.m_look;
    look.m_fillColour = 0xFFFFFF;
    look.m_frameColour = 0x808080;
    look.m_frameWidth = 2;
    const int32_t disabled = m_style.m_normalButtons.m_disabledCaptionColour;

    auto rows = m_root->m_AddRowSet();
    if (PadViewHeight(app) >= 650)
        rows->m_AddRow(25);
    auto body = rows->m_AddRow(0);
    body->m_AddFilledRectangle(0x403030, 1.0, 0x404040, 1, false, CMRect(), 0);
    auto panel = body->m_AddRowSet();

    auto header = panel->m_AddRow(0)->m_AddColumnSet();
    header->m_AddColumn(48);
    // The typed text replaces the model's title as soon as there is any. It is read while
    // building, so a new digit reaches the heading with the next build.
    const std::string heading = !m_entryText.empty() ? m_entryText : model ? model->m_GetTitle() : std::string();
    header->m_AddColumn(0)->m_AddText(heading, title, 0, 0);
    header->m_AddColumn(48)->m_AddImageButton("close_light.png", 12, 12, 0, 0, std::make_shared<CloseNumberPad>(app),
                                              "Esc", app.m_HasModeFlag() ? 8 : 4);

    // The two nullptr cells of the last row are not digits: the left one becomes the units button
    // and the right one the decimal mark. For the others the caption is also the digit that gets
    // appended.
    const char* const keys[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {nullptr, "0", nullptr}};
    for (const auto& keyRow : keys) {
        auto columns = panel->m_AddRow(50)->m_AddColumnSet();
        columns->m_AddColumn(0);
        for (int i = 0; i < 3; ++i) {
            auto column = columns->m_AddColumn(50);
            if (keyRow[i]) {
                column->m_AddTextButtonWithStyle(keyRow[i], key, look, disabled, 0, 0, 0, 0,
                                                 std::make_shared<OnNumPadDigit>(keyRow[i]), keyRow[i]);
            } else if (i == 0) {
                auto units = column->m_AddButton(look, "units", 0, 0, 0, 0, std::make_shared<OnNumPadUnits>(app), "f");
                // The units button exists even without a model, but its extra content comes from
                // the model.
                if (model)
                    model->m_AddExtraControls(*units, PlanInMetres(app));
            } else {
                column->m_AddTextButtonWithStyle("\xC2\xB7", key, look, disabled, 0, 0, 0, 0,
                                                 std::make_shared<OnNumPadDot>(), ".");
            }
        }
        columns->m_AddColumn(0);
    }
    panel->m_AddRow(8);

    auto last = panel->m_AddRow(50)->m_AddColumnSet();
    last->m_AddColumn(0);
    auto backspace = last->m_AddColumn(50)->m_AddButton(look, "Backspace", 0, 0, 0, 0, std::make_shared<Backspace>(app),
                                                        "Backspace");
    backspace->m_AddImage("backspace.png", 22, 14, 0, 0);
    auto enter = last->m_AddColumn(100)->m_AddButton(look, "Enter", 0, 0, 0, 0, std::make_shared<Enter>(app), "Enter");
    auto face = enter->m_AddColumnSet();
    face->m_AddColumn(0);
    face->m_AddColumn(60)->m_AddTextWithinClickable(enter.get(), "Enter", 0, 0, key, disabled);
    face->m_AddColumn(19)->m_AddImage("enter.png", 19, 18, 0, 0);
    face->m_AddColumn(0);
    last->m_AddColumn(0);
    panel->m_AddRow(16);

    // Comes last because the rectangles can be worked out only once the tree is complete.
    m_Layout(app);
}

std::string UINumberPadCpp::m_GetLabelText(NumberPad& model, int drawingUnits)
{
    std::string text = m_entryText;
    // Typed text wins over the current value, which appears only while nothing has been typed and
    // m_showCurrentValue is set.
    if (text.empty() && m_showCurrentValue != 0) {
        const int unitKind = drawingUnits == 0 ? kMeasurementFeetInches : kMeasurementMetres;
        text = FormatMeasurement(model.m_GetCurrentValue(), model.m_ConvertValue(unitKind), false);
    }
    // For feet the first point is shown as a foot mark, so "12.5" reads "12'5"; the change is made
    // in a copy, and the entry itself stays as typed.
    if (!PlanInMetres(*m_app))
        if (const auto dot = text.find('.'); dot != std::string::npos)
            text[dot] = '\'';
    return text;
}

void UINumberPadCpp::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    // A draw can come before m_BuildUI has filled the root, so the widgets are made here if there
    // are none.
    if (m_root->m_children.empty())
        m_BuildTree(app);
    CppUIMain2::m_Draw(app, drawing, first, second, third);
    NumberPad* model = OpenPadModel(app);
    CQVRData* plan = app.m_GetData();
    // The pad itself is already painted at this point; a missing plan, a dead target or a model
    // that takes no entry leaves out only the curve and the label.
    if (!model || !plan || !model->m_IsTargetAlive() || !model->m_CanEnter(app))
        return;
    const CMRect rect = model->m_GetTargetRect(app, plan->m_mapping);
    // Drawn before the text is checked, so the curve appears even when there is nothing to write
    // in the label.
    m_DrawConnector(drawing, rect, *model);
    const std::string text = m_GetLabelText(*model, drawing.m_units);
    CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer();
    if (text.empty() || !measurer)
        return;
    const double fontSize = app.m_GetFontSize(0);
    const TextLabel label = MakeTextLabel(*measurer, fontSize, text, rect, false, 0.0);
    LabelColours colours;
    colours.fill = 0x800000;
    colours.border = 0x000000;
    colours.text = 0xFFFFFF;
    colours.alpha = 255;
    DrawTextLabel(drawing, fontSize, false, label, colours);
}

void UINumberPadCpp::m_DrawConnector(Tarvex::Drawing& drawing, const CMRect& rect, NumberPad& model)
{
    // An anchor height of 0 means no curve; m_UpdateAnchor supplies the pad's real mid-height.
    if (m_anchor.m_y == 0)
        return;
    const auto [dx, dy] = model.m_GetTargetDirection();
    const int32_t midX = (rect.m_left + rect.m_right) / 2;
    const int32_t midY = (rect.m_top + rect.m_bottom) / 2;
    CRealPoint start;
    CRealPoint first;
    // A target running more across than down, such as direction (10, 3), is left through its
    // bottom edge. Otherwise, equal amounts included, the curve leaves by the side facing the pad:
    // a middle at 200 with the anchor at 800 uses the right edge. Widening to 64 bits keeps
    // std::abs from overflowing on the smallest 32-bit value.
    if (std::abs(int64_t(dy)) < std::abs(int64_t(dx))) {
        start = CRealPoint(midX, rect.m_bottom);
        first = CRealPoint(start.m_x, start.m_y + 100);
    } else if (midX < m_anchor.m_x) {
        start = CRealPoint(rect.m_right, midY);
        first = CRealPoint(start.m_x + 100, start.m_y);
    } else {
        start = CRealPoint(rect.m_left, midY);
        first = CRealPoint(start.m_x - 100, start.m_y);
    }
    const CRealPoint anchor(m_anchor.m_x, m_anchor.m_y);
    // The second control point lies 100 to the left of the anchor at the same height, so the curve
    // meets the pad's left edge horizontally.
    drawing.m_DrawBezier(start, first, CRealPoint(anchor.m_x - 100, anchor.m_y), anchor, 0x857066, 1.0F, 1.0F);
}

// ---- keys and text ------------------------------------------------------------------------------------

bool UINumberPadCpp::m_OnKey(CQVRBaseApp_Edit& app, const KeyboardState& key)
{
    // The result tells the caller whether the pad used the key; false leaves it unhandled.
    switch (key.m_kind) {
    case KeyboardState::Character: {
        // The narrowed character is used only after the range test on m_char below, so a larger
        // code cannot pass for a digit.
        const char c = static_cast<char>(key.m_char);
        if (key.m_char >= '0' && key.m_char <= '9') {
            m_AppendDigit(app, std::string(1, c));
            return true;
        }
        if (key.m_char == '.') {
            m_AppendDecimalMark(app);
            return true;
        }
        // Each of these letters flips the unit; none of them selects a particular one.
        if (key.m_char == 'M' || key.m_char == 'm' || key.m_char == 'F' || key.m_char == 'f') {
            m_QueueToggleUnits(app);
            return true;
        }
        return false;
    }
    case KeyboardState::Enter:
        if (m_entryText.empty())
            return false;
        if (NumberPad* model = OpenPadModel(app))
            model->m_OnButton(app);
        return true;
    case KeyboardState::Escape:
        // Escape is refused under the same condition that disables the close button.
        if (m_IsCloseBlocked(app))
            return false;
        m_OnEsc(app);
        return true;
    case KeyboardState::Backspace:
        if (m_entryText.empty())
            return false;
        m_OnBackspace(app);
        return true;
    default:
        return false;
    }
}

void UINumberPadCpp::m_AppendDigit(CQVRBaseApp_Edit& app, const std::string& digit)
{
    m_entryText += digit;
    InvalidateWholeView(app);
}

void UINumberPadCpp::m_AppendDecimalMark(CQVRBaseApp_Edit& app)
{
    // The mark follows the unit rule at the moment of typing: after "12" the entry becomes "12."
    // for decimal numbers and "12'" for feet.
    m_entryText += PlanInMetres(app) ? "." : "'";
    InvalidateWholeView(app);
}

void UINumberPadCpp::m_OnBackspace(CQVRBaseApp_Edit& app)
{
    // The digits and marks the pad appends are single bytes, so removing one byte removes one
    // typed character.
    if (!m_entryText.empty())
        m_entryText.pop_back();
    // During a room tool the pad closes with its last character: Backspace on "7" empties the
    // entry, tells the model and queues the deletion. Outside such a tool the empty pad stays
    // open.
    if (m_entryText.empty() && IsRoomToolRunning(app)) {
        if (NumberPad* model = OpenPadModel(app))
            model->m_OnClose(app);
        QueueDelete(app, "UINumberPadCpp::m_OnBackspace");
    }
    InvalidateWholeView(app);
}

void UINumberPadCpp::m_OnEsc(CQVRBaseApp_Edit& app)
{
    // The model has to hear of the closing now, because the queued action will delete it together
    // with the pad.
    if (NumberPad* model = OpenPadModel(app))
        model->m_OnClose(app);
    QueueDelete(app, "UINumberPadCpp::m_OnEsc");
    InvalidateWholeView(app);
}

void UINumberPadCpp::m_QueueToggleUnits(CQVRBaseApp_Edit& app)
{
    app.m_QueueActionWithSource(std::make_shared<ToggleUnits>(), "CNumberPad::m_OnButton-m-or-f");
    app.m_WakeUp();
}

// While a room tool runs, an empty pad cannot be closed by Escape or the close button; once
// something is typed, both work again.
bool UINumberPadCpp::m_IsCloseBlocked(CQVRBaseApp_Edit& app) { return m_entryText.empty() && IsRoomToolRunning(app); }

void UINumberPadCpp::m_UpdateAnchor(CQVRIfcUI& ifc)
{
    NumberPad* model = ifc.m_GetNumberPadModel();
    if (!model || !model->m_IsTargetAlive()) {
        // No action is queued: the pad goes before the frame.
        ifc.m_DeleteNumberPad(*m_app);
        // The pad has just been deleted, so no member may be touched after that call.
        return;
    }
    const CMRect rect = m_GetRect();
    // The curve ends at the middle of the pad's left edge: a pad from 800, 100 to 986, 420 gives
    // the point 800, 260.
    m_anchor = CMPoint(rect.m_left, (rect.m_top + rect.m_bottom) / 2);
}

} // namespace Tarvex::editor::ui
