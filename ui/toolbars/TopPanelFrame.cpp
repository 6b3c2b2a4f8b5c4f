/*
 * Lays out the mode panels and measures their words, so that a panel can be made as wide as its
 * content. A panel gets its column set from m_AddFrameRow and passes it to a MeasuredStrip, which
 * adds a column for each text, link or bullet and sums the widths in m_width. m_Finish has to come
 * last: it turns the sum into the root's width, and a column added later would not be counted. The
 * strip keeps references to the editor, the panel and the column set, so it must not outlive them.
 */
#include "ui/toolbars/TopPanelFrame.h"

#include <utility>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/CAction.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "ui/CppUIElement2.h"

namespace Tarvex::editor::ui {

namespace {

constexpr const char* s_panelAllowLidarWord = "allowLidar";
constexpr const char* s_panelBulletImage = "bullet_small.png";

} // namespace

CppUIStyle PanelCreationStyle()
{
    CppUIStyle style;
    GetCreationToolbarStyle(style);
    return style;
}

bool DeviceSupportsLidar(CQVRBaseApp_Edit& /*app*/) { return false; }

bool PlanHasOneEmptyFloor(const CQVRData* plan)
{
    // A missing plan, a plan without floors and one with several all answer false.
    if (plan == nullptr || plan->m_floors.size() != 1)
        return false;
    const std::shared_ptr<CFloor> floor = plan->m_GetMainFloor();
    return floor && floor->m_rooms.empty();
}

void QueuePanelAction(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* label)
{
    if (!action)
        return;
    // Only a null label selects the plain queue; an empty string still counts as a label.
    if (label != nullptr)
        app.m_QueueActionWithSource(std::move(action), label);
    else
        app.m_QueueAction(std::move(action));
    // Comes after the queuing, so the action is already waiting when the editor wakes. Without an
    // action there is no wake-up either.
    app.m_WakeUp();
}

void AddPanelBullet(CppUIColumnSet& columns)
{
    // The width of 20 is also what m_AddBullet adds to the strip's sum, so the two must change
    // together.
    columns.m_AddColumnWithPadding(20, 10, 0, 10, 0)->m_AddImage(s_panelBulletImage, 5, 5, 0, 0);
}

int32_t MeasurePanelText(CQVRBaseApp_Edit& app, const std::string& text, const TextStyle& style, bool bold)
{
    CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer();
    if (measurer == nullptr)
        return 0;
    // Weight is passed apart from the style, which lets m_MeasureWidth turn it round. The cast
    // drops any fraction: 41.9 would count as 41.
    return static_cast<int32_t>(measurer
                                    ->m_MeasureText(text, app.m_GetFontName(style.m_fontId), style.m_size, bold,
                                                    style.m_italic != 0, style.m_underline != 0)
                                    .width);
}

// ---- the frame -------------------------------------------------------------------------------

TopPanel::TopPanel(CQVRBaseApp_Edit& app, std::string name, int32_t width)
    : CppUIToolbar(app, std::move(name), width, GetToolbarEdgeMargin(app) + s_panelRowHeight, 0, 1,
                   PanelCreationStyle(), 2)
{
}

TopPanel::~TopPanel() = default;

std::shared_ptr<CppUIColumnSet> TopPanel::m_AddFrameRow(CQVRBaseApp_Edit& app)
{
    // Each call adds another main row, while the panel's height has room for one, so a panel calls
    // this once and keeps the set.
    const std::shared_ptr<CppUIRow> row = m_AddMainRow(app);
    // Both paddings are counted in s_panelFrameWidth; changing them here alone would make measured
    // panels too wide or too narrow.
    row->m_padding.m_left = 10;
    row->m_padding.m_right = 10;
    return row->m_AddColumnSet();
}

// ---- the measured strip ---------------------------------------------------------------------

MeasuredStrip::MeasuredStrip(CQVRBaseApp_Edit& app, CppUIToolbar& panel, CppUIColumnSet& panelColumns)
    : m_app(app), m_panel(panel), m_panelColumns(panelColumns), m_inner(panelColumns.m_AddColumn(0)->m_AddColumnSet())
{
}

int32_t MeasuredStrip::m_MeasureWidth(const std::string& text, bool switchWord) const
{
    const TextStyle style = m_panel.m_GetNormalTextStyle();
    // With weight 0 an ordinary word is measured plain and a switch word bold; with weight 1 it is
    // the reverse. Any other weight measures plain for both. This affects only the column's width,
    // not the style the word is drawn in.
    const bool bold = switchWord ? style.m_weight == 0 : style.m_weight == 1;
    return MeasurePanelText(m_app, text, style, bold);
}

void MeasuredStrip::m_SpaceFromPreviousWord(const std::string& text)
{
    // After "Switch to " the word "LiDAR" gets no gap, because the trailing space already parts
    // them; "Copy floor:" followed by "Whole floor" does get one.
    const bool spaced
        = (!m_previousWord.empty() && m_previousWord.back() == ' ') || (!text.empty() && text.front() == ' ');
    if (m_afterWord && !spaced && !text.empty()) {
        const int32_t gap = MeasurePanelText(m_app, " ", m_panel.m_GetNormalTextStyle(), false);
        // The gap is added to the sum as well as to the set, which keeps m_width equal to the
        // columns' total.
        m_width += gap;
        m_inner->m_AddColumn(gap);
    }
    m_previousWord = text;
    // An empty text ends the run, so the word after it gets no gap.
    m_afterWord = !text.empty();
}

void MeasuredStrip::m_AddText(const std::string& text, int32_t horizontalMode, bool switchWord)
{
    // Must precede the word's own column, since columns stand in the order they are added.
    m_SpaceFromPreviousWord(text);
    const int32_t width = m_MeasureWidth(text, switchWord);
    m_width += width;
    m_inner->m_AddColumn(width)->m_AddTextDefaultStyle(text, horizontalMode, 0);
}

void MeasuredStrip::m_AddLink(const std::string& text, const std::shared_ptr<CAction>& action, int32_t horizontalMode,
                              bool switchWord, const std::string& key)
{
    m_SpaceFromPreviousWord(text);
    // Measured in the normal style, even for a link with a key, which is drawn in the link style.
    const int32_t width = m_MeasureWidth(text, switchWord);
    m_width += width;
    const std::shared_ptr<CppUIColumn> column = m_inner->m_AddColumn(width);
    if (key.empty())
        column->m_AddHyperlinkDefaultStyle(text, horizontalMode, 0, action);
    else
        column->m_AddHyperlink(text, m_panel.m_GetLinkTextStyle(), horizontalMode, 0, action, key);
}

void MeasuredStrip::m_AddBullet()
{
    // The bullet column already separates the groups, so the next word needs no gap.
    m_afterWord = false;
    m_width += 20;
    AddPanelBullet(*m_inner);
}

void MeasuredStrip::m_AddSwitchGroup(const std::string& otherMethod, const std::string& localisedSwitch,
                                     const std::shared_ptr<CAction>& switchAction,
                                     const std::shared_ptr<CAction>& lidarAction)
{
    // The spaces inside the fixed words keep gap columns out of this group. The single localised
    // link in the other branch is measured as an ordinary word.
    if (m_app.m_HasFeatureWord(s_panelAllowLidarWord)) {
        m_AddText("Switch to ", 2, true);
        m_AddLink("LiDAR", lidarAction, 2, true);
        m_AddText(" or ", 2, true);
        m_AddLink(otherMethod, switchAction, 2, true);
    } else {
        m_AddLink(localisedSwitch, switchAction);
    }
    m_AddBullet();
}

int32_t MeasuredStrip::m_Finish(int32_t extraWidth)
{
    // Goes into the panel's outer set, not the strip, and its 8 is already part of
    // s_panelFrameWidth; adding it to m_width would count it twice.
    m_panelColumns.m_AddColumn(8);
    // A strip of 400 with no extra width gives 400 + 0 + 48 = 448, whatever width the panel was
    // constructed with.
    m_panel.m_root->m_fixedWidth = m_width + extraWidth + s_panelFrameWidth;
    return m_panel.m_root->m_fixedWidth;
}

} // namespace Tarvex::editor::ui
