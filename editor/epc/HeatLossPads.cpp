/*
 * Applies the lengths and wall heights typed into the pads of a heat-loss label. A length for a
 * split piece moves a split held in the app's state; a length for a whole section, like a wall
 * height, edits a copy of the edge's entries and stores it. A new wall height also replaces the
 * open item menu with a newly built one. Refused input leaves everything as it was.
 */
#include "editor/epc/HeatLossPads.h"

#include <cmath>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EnergyViewPreparation.h"
#include "editor/epc/HeatLossSections.h"
#include "editor/menus/HeatLossWallHeightMenu.h"
#include "editor/menus/ItemMenuHost.h"
#include "mesh/Mesh.h"
#include "render/HeatLossSplit.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor::ui {

int32_t HeatLossSectionNumberPad::m_GetCurrentValue() { return CurrentRunLength(m_label.run); }

// The empty action is returned on success too, because the change is made right here.
std::shared_ptr<CAction> HeatLossSectionNumberPad::m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& /*mapping*/,
                                                                bool /*flag*/, int32_t /*internalThickness*/)
{
    const auto edge = LabelEdge(m_label);
    const int32_t length = m_GetTypedValue(app);
    if (!edge || length <= 0)
        return {};
    const std::optional<int32_t> total = WallRunsLength(app, m_label);
    if (!total || length > *total)
        return {};
    const int32_t current = CurrentRunLength(m_label.run);
    if (m_label.split) {
        // The split that bounds the piece moves; the splits stay in order.
        const auto piece = LabelPiece(app, m_label);
        if (!piece)
            return {};
        double position = 0.0;
        double lower = 0.0;
        double upper = current;
        // The last piece ends at the run's end, so its length is taken off there: 1500 typed on a
        // run of 5000 puts the split at 3500.
        if (m_label.lastPart != 0) {
            position = static_cast<double>(current) - length;
            // The last match wins, which is the nearest lower split only because the splits come
            // in ascending order.
            const auto splits = SelectHeatLossSplits(app.m_state->m_heatLossSplits, m_label.run);
            for (const auto& split : splits)
                if (split != m_label.split && split->m_position < m_label.split->m_position)
                    lower = split->m_position;
        } else {
            // Other pieces keep their start, 0 for the first: from 1000, a length of 800 puts the
            // split at 1800.
            position = piece->from.value_or(0.0) + length;
            lower = piece->from.value_or(0.0);
            const auto splits = SelectHeatLossSplits(app.m_state->m_heatLossSplits, m_label.run);
            for (const auto& split : splits)
                if (split->m_position > m_label.split->m_position) {
                    upper = split->m_position;
                    break;
                }
        }
        // Meeting a neighbouring split or an end of the run is refused too, as it would leave an
        // empty piece.
        if (!(position > lower && position < upper))
            return {};
        m_label.split->m_position = position;
        InvalidateWholeView(app);
        return {};
    }
    HeatLossEntries entries = EntriesAsRead(edge->m_heatLossSections);
    if (!SetSectionLength(entries, m_label.run.m_sectionStart, m_label.run.m_heatLossType, current, length, *total))
        return {};
    // Reached only after the edit is accepted; until then just the local copy has changed.
    StoreEntries(app, *edge, std::move(entries), "Set HeatLossLength");
    return {};
}

std::shared_ptr<CAction> HeatLossWallHeightNumberPad::m_EnterValue(CQVRBaseApp_Edit& app,
                                                                   const CQVRMapping& /*mapping*/, bool /*flag*/,
                                                                   int32_t /*internalThickness*/)
{
    const int32_t height = m_GetTypedValue(app);
    if (height > 0)
        m_SetWallHeight(app, height);
    return {};
}

void HeatLossWallHeightNumberPad::m_SetWallHeight(CQVRBaseApp_Edit& app, int32_t height)
{
    SetSectionWallHeightAndOpenMenu(*this, app, height);
}

void SetSectionWallHeightAndOpenMenu(const HeatLossWallHeightNumberPad& pad, CQVRBaseApp_Edit& app, int32_t height)
{
    const auto edge = LabelEdge(pad.m_label);
    if (!edge)
        return;
    HeatLossEntries entries = EntriesAsRead(edge->m_heatLossSections);
    if (!SetSectionWallHeight(entries, pad.m_label.run.m_sectionStart, height))
        return;
    StoreEntries(app, *edge, std::move(entries), "Set HeatLossWallHeight");
    auto menu = std::make_shared<Tarvex::HeatLossWallHeightMenu>(pad.m_rect, pad.m_label);
    menu->m_BuildRows();
    // Built here once: the menu's own build adds nothing.
    auto layout = std::make_unique<Tarvex::MenuLayoutFloating>(0);
    auto host = std::make_shared<ItemMenu>(std::move(menu), std::move(layout));
    // The new host is complete by now, and the pad's rectangle and label are not read again after
    // the old menu closes.
    CloseMenu(app.m_itemMenu, app);
    app.m_itemMenu = std::move(host);
    InvalidateWholeView(app);
}

} // namespace Tarvex::editor::ui
