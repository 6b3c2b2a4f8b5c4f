#pragma once

// The frame every pale-yellow mode panel is built with: a kind-2 toolbar in
// the creation style, centred at the top of the view, 650 pixels wide and
// the edge margin plus 30 high, holding one main row padded 10 pixels left
// and right with one column set. Also the pieces the panels share: the
// bullet between groups, the measured strip (columns exactly as wide as
// their texts, the root as wide as the strip), the drawing-method switch
// group, and the few rules the panels' actions share.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/CppUIToolbar.h"

class CAction;
class CQVRBaseApp_Edit;
class CQVRData;

namespace Tarvex::editor::ui {

inline constexpr int32_t s_panelWidth = 650;
inline constexpr int32_t s_panelRowHeight = 30;
// What a measured panel needs beside its words and buttons: the frame row's
// padding of 10 on each side, which the column set filling the row loses
// twice over (it takes its size from the row's content rectangle), and the
// 8-wide column that closes the strip on the right.
inline constexpr int32_t s_panelFrameWidth = 2 * 2 * 10 + 8;

// The creation look every panel uses.
CppUIStyle PanelCreationStyle();

// Whether the device has a LiDAR sensor. A desktop has none, so every LiDAR
// link built (with "allowLidar") is disabled.
bool DeviceSupportsLidar(CQVRBaseApp_Edit& app);

// The plan has exactly one floor and that floor holds no room.
bool PlanHasOneEmptyFloor(const CQVRData* plan);

// Queues the action with the label (none: the action keeps its own) and
// wakes the editor.
void QueuePanelAction(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* label = nullptr);

// The bullet column: 20 wide, padded 10 left and right, holding the small
// bullet image.
void AddPanelBullet(CppUIColumnSet& columns);

// A mode panel: the frame with its name and root width.
class TopPanel : public CppUIToolbar {
public:
    TopPanel(CQVRBaseApp_Edit& app, std::string name, int32_t width = s_panelWidth);
    ~TopPanel() override;

    // The main row (padded) and its column set, into which the panel's
    // columns go.
    std::shared_ptr<CppUIColumnSet> m_AddFrameRow(CQVRBaseApp_Edit& app);
};

// The measured strip of a panel: a share-the-rest column of the panel's set
// holding an inner set whose columns are exactly as wide as their texts in
// the panel's normal style.
class MeasuredStrip {
public:
    MeasuredStrip(CQVRBaseApp_Edit& app, CppUIToolbar& panel, CppUIColumnSet& panelColumns);

    // A text or link column, right-aligned unless said otherwise; a switch
    // text is one of the switch group's fixed words, measured with the
    // weight the other way round. A link given a key name is pressed by
    // that key and drawn in the panel's link style.
    void m_AddText(const std::string& text, int32_t horizontalMode = 2, bool switchWord = false);
    void m_AddLink(const std::string& text, const std::shared_ptr<CAction>& action, int32_t horizontalMode = 2,
                   bool switchWord = false, const std::string& key = std::string());
    void m_AddBullet();
    // With "allowLidar": "Switch to ", the link "LiDAR", " or ", the link of
    // the other method; otherwise one link with the localised switch text.
    // A bullet follows either way.
    void m_AddSwitchGroup(const std::string& otherMethod, const std::string& localisedSwitch,
                          const std::shared_ptr<CAction>& switchAction, const std::shared_ptr<CAction>& lidarAction);
    // The closing column of 8 and the root's width: the strip's width plus
    // the frame's (s_panelFrameWidth) and any extra width the panel adds.
    // Returns the root's width.
    int32_t m_Finish(int32_t extraWidth = 0);

    int32_t m_MeasureWidth(const std::string& text, bool switchWord) const;

    CQVRBaseApp_Edit& m_app;
    CppUIToolbar& m_panel;
    CppUIColumnSet& m_panelColumns;
    std::shared_ptr<CppUIColumnSet> m_inner;
    int32_t m_width = 0;

private:
    // Two words side by side ("Copy floor:", "Whole floor") are kept a
    // space apart: a column as wide as a space goes between them unless one
    // of them brings its own space to the join.
    void m_SpaceFromPreviousWord(const std::string& text);
    std::string m_previousWord;
    bool m_afterWord = false;
};

// The width of the text in the style, as the editor's text measurer gives it
// (bold as the style says); 0 without a measurer.
int32_t MeasurePanelText(CQVRBaseApp_Edit& app, const std::string& text, const TextStyle& style, bool bold);

} // namespace Tarvex::editor::ui
