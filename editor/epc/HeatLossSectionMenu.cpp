/*
 * Builds the rows of the menu behind a heat-loss length label and carries out what the user picks.
 * The action classes keep their own copy of the label, so they look its edge up again when they
 * run and do no more than close the menu if it has gone. User splits sit in a list in the editor's
 * state, apart from the entries stored on the mesh edge. Choosing a type writes the labelled part
 * into those entries and then empties the list, while Split and DeleteHeatLossSection change the
 * list alone.
 */
#include "editor/epc/HeatLossSectionMenu.h"

#include <cmath>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EnergyViewPreparation.h"
#include "editor/epc/HeatLossPads.h"
#include "editor/epc/HeatLossSections.h"
#include "editor/menus/ItemMenuHost.h"
#include "mesh/HeatLossRuns.h"
#include "mesh/Mesh.h"
#include "model/CNamedArea.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "render/HeatLossSplit.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"

namespace Tarvex {

using editor::HeatLossEntries;
using editor::HeatLossSectionLabel;

namespace {

// Counted over the whole edge, not per run or section. The menu uses it to leave out the row, and
// Split::RunAction tests it again before adding.
constexpr std::size_t s_maxSplitsPerEdge = 3;

// The text without its first "(" and its first ")".
std::string WithoutFirstBrackets(std::string text)
{
    // The two searches are independent and each removes one character at most: "a (b) (c)" becomes
    // "a b (c)", and a text without brackets comes back unchanged.
    for (const char bracket : {'(', ')'})
        if (const auto at = text.find(bracket); at != std::string::npos)
            text.erase(at, 1);
    return text;
}

// A whole plan unit, towards zero.
int32_t Whole(double value) { return static_cast<int32_t>(std::trunc(value)); }

} // namespace

void HeatLossSectionMenu::m_BuildMenu(CQVRBaseApp_Edit& editor)
{
    const auto edge = editor::LabelEdge(m_label);
    if (!edge)
        return;
    const editor::Strings& texts = editor.m_GetStringsTable();
    const auto edgeSplits = editor::SplitsOfEdge(editor, *edge);
    const auto straight = m_label.run.m_straight.lock();
    const CMRect rect = m_rect;
    // A single undivided section has neither a split nor a neighbouring start that the pad could
    // move, so it gets no length row.
    if (m_label.split || (straight && straight->m_sections.size() > 1)) {
        m_AddCommand(texts.m_Measure(), std::make_shared<StartHeatLossNumberPad>(m_label, rect));
        m_AddSeparator();
    }

    const std::shared_ptr<CRoom> room = m_label.run.m_GetRoom();
    // A room in the roof is offered types 2 and 5 only. Without a room the other branch runs and
    // gives 0 to 4, but not 6, because that row needs a main area with a room type and extension
    // 7.
    if (room && room->m_isRoomInRoof != 0) {
        m_AddTypeRow(editor, 2);
    } else {
        for (const int32_t type : {0, 1, 2, 3, 4})
            m_AddTypeRow(editor, type);
        const CNamedArea* main = room ? room->m_GetMainArea() : nullptr;
        if (main && main->m_roomType != 0 && room->m_extension == 7)
            m_AddTypeRow(editor, 6);
    }
    m_AddTypeRow(editor, 5);

    const auto wall = edge->m_wall.lock();
    // Split::RunAction measures along the straight line between two points, which a curved wall
    // does not follow. An edge without a wall counts as not curved.
    if (!(wall && wall->m_IsCurved()) && edgeSplits.size() < s_maxSplitsPerEdge) {
        m_AddSeparator();
        m_AddCommand(texts.m_Split(), std::make_shared<Split>(m_label));
    }
    // The test looks at the whole edge, so the row also appears on a label that is not itself part
    // of a split run.
    if (!edgeSplits.empty())
        m_AddCommand(texts.m_UndoSplit(), std::make_shared<DeleteHeatLossSection>(m_label));
    // The height belongs to a section's entry, and a split piece has no entry of its own while it
    // is only in the split list.
    if (editor.m_HasFeatureWord("showHeatLossWallHeights") && !m_label.split) {
        m_AddSeparator();
        m_AddCommand("Wall height...", MakeHeatLossWallHeightAction(m_label, rect, 0));
    }
}

void HeatLossSectionMenu::m_AddTypeRow(CQVRBaseApp_Edit& editor, int32_t type)
{
    // The marked row comes from the type in the label's copy of the run, not from the edge's
    // present entries.
    m_AddRadioButton(WithoutFirstBrackets(editor.m_GetHeatLossWallTypeName(type)), type == m_label.run.m_heatLossType,
                     std::make_shared<ChangeHeatLossType>(m_label, type));
}

// ---- the type ----------------------------------------------------------------------------------------

bool HeatLossSectionMenu::ChangeHeatLossType::m_ApplyToSection(HeatLossEntries& entries) const
{
    return editor::ApplyTypeToSection(entries, m_label.run.m_sectionStart, m_type);
}

bool HeatLossSectionMenu::ChangeHeatLossType::m_ApplyToUserSplit(CQVRBaseApp_Edit& editor,
                                                                 HeatLossEntries& entries) const
{
    // A label whose split has left the list has no piece, and the entries stay as they were.
    const auto piece = editor::LabelPiece(editor, m_label);
    if (!piece)
        return false;
    // An end without a value stays empty and means the run's own start or end. With splits at 1200
    // and 2500, the middle piece passes 1200 and 2500, and the last one passes 2500 and nothing.
    std::optional<int32_t> from;
    std::optional<int32_t> to;
    if (piece->from)
        from = Whole(*piece->from);
    if (piece->to)
        to = Whole(*piece->to);
    return editor::ApplyTypeToPiece(entries, m_label.run.m_sectionStart, from, to, m_type);
}

bool HeatLossSectionMenu::ChangeHeatLossType::RunAction(editor::CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const auto edge = editor::LabelEdge(m_label);
    if (!edge) {
        editor::CloseSectionMenu(editor);
        return true;
    }
    // The edit works on a copy, so the edge keeps its old entries unless something really changed.
    HeatLossEntries entries = editor::EntriesAsRead(edge->m_heatLossSections);
    const bool changed = m_label.split ? m_ApplyToUserSplit(editor, entries) : m_ApplyToSection(entries);
    if (const std::shared_ptr<CRoom> room = m_label.run.m_GetRoom())
        room->m_InvalidateItemDrawings();
    // This has to follow the edit above, because LabelPiece looks for the label's split in this
    // very list. It drops the splits of all edges, not just this one.
    editor.m_state->m_heatLossSplits.clear();
    if (changed)
        edge->m_heatLossSections = std::move(entries);
    editor.m_SetChanged("Set HeatLossType");
    editor::CloseSectionMenu(editor);
    return true;
}

// ---- the pad ----------------------------------------------------------------------------------------

bool HeatLossSectionMenu::StartHeatLossNumberPad::RunAction(editor::CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    editor::ui::CQVRIfcUI* ui = editor::ui::GetEditorUi(editor);
    if (!editor::LabelEdge(m_label) || !ui) {
        editor::CloseSectionMenu(editor);
        return true;
    }
    // The pad receives its own copies of the label and rectangle and so does not refer back to
    // this action.
    ui->m_OpenNumberPad(editor, std::make_unique<editor::ui::HeatLossSectionNumberPad>(m_label, m_rect));
    return true;
}

// ---- splits ------------------------------------------------------------------------------------------

bool HeatLossSectionMenu::Split::RunAction(editor::CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const auto edge = editor::LabelEdge(m_label);
    const auto piece = editor::LabelPiece(editor, m_label);
    if (edge && piece && m_label.run.m_points.size() >= 2
        && editor::SplitsOfEdge(editor, *edge).size() < s_maxSplitsPerEdge) {
        // The middle of the labelled piece of the label's own run.
        const double runLength = (m_label.run.m_points[1] - m_label.run.m_points[0]).m_Length();
        // Open ends become 0 and the run's length. On a run of 4000 with a split at 1000, the last
        // piece goes from 1000 to 4000 and is split at 2500.
        const double from = piece->from.value_or(0.0);
        const double to = piece->to.value_or(runLength);
        const int32_t position = Whole(from + (to - from) / 2.0);
        // The new split must lie strictly inside its piece. A piece from 0 to 1 gives position 0
        // after truncation, so nothing is added.
        if (position > from && position < to) {
            auto split = std::make_shared<editor::HeatLossInfoUserSplit>();
            split->m_edge = edge;
            split->m_sectionStart = m_label.run.m_sectionStart;
            split->m_position = position;
            auto& splits = editor.m_state->m_heatLossSplits;
            splits.push_back(std::move(split));
            // The new split was appended at the end, and LabelPiece reads the split before the
            // label's own as the start of its piece, so position order has to be restored.
            editor::OrderHeatLossSplits(splits);
        }
    }
    editor::CloseSectionMenu(editor);
    return true;
}

bool HeatLossSectionMenu::DeleteHeatLossSection::RunAction(editor::CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    if (const auto edge = editor::LabelEdge(m_label)) {
        auto& splits = editor.m_state->m_heatLossSplits;
        // Empty list entries go as well. A split whose own edge has expired locks to null, never
        // equals the live edge here, and stays.
        std::erase_if(splits, [&edge](const auto& split) { return !split || split->m_edge.lock() == edge; });
    }
    editor::CloseSectionMenu(editor);
    return true;
}

void OpenHeatLossSectionMenu(CQVRBaseApp_Edit& editor, const CMRect& rect, const HeatLossSectionLabel& label)
{
    // Without an edge m_BuildMenu would add no rows, so this keeps an empty menu from opening.
    if (!editor::LabelEdge(label))
        return;
    editor::OpenItemMenu(editor, std::make_shared<HeatLossSectionMenu>(rect, label),
                         std::make_unique<MenuLayoutFloating>(0), nullptr);
}

} // namespace Tarvex
