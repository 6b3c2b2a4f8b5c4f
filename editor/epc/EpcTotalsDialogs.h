#pragma once

// The EPC totals dialogs of the energy view: the floor totals page of a
// floor, and the figures of one extension on it. Both compute their figures
// once, when built, and hold no pointer to the floor afterwards; a later
// edit or a deleted floor changes nothing in an open dialog. The
// alternative-wall area, when it is a net area, is a link to an alert with
// its breakdown.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "editor/CAction.h"
#include "ui/CppUIDialog2.h"

class CFloor;
class CQVRBaseApp_Edit;

namespace Tarvex {
class FloorHeatLossInfo;
}

namespace Tarvex::editor {
class Strings;
struct FloorTotalsEntry;
} // namespace Tarvex::editor

namespace Tarvex::editor::ui {

class CppUIRowSet;

// "Main House", "Extension 1" ... "Extension 4", "Alternative", "Exclude",
// "N/S Conservatory"; "Alternative" for every other number.
std::string GetExtensionTitle(int32_t extension, const Strings* strings);

// The heat-loss information of the floor for the extension (every extension
// when none is given), over the floor's heat-loss mesh or else its mesh.
// Null when the plan has no mesh service or the floor no mesh.
std::shared_ptr<FloorHeatLossInfo> MakeEpcHeatLossInfo(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor,
                                                       std::optional<int32_t> extension);

class UIDlgEPCExtensionTotalsCpp : public CppUIDialog2 {
public:
    // Queues an alert with the breakdown of the alternative-wall area: gross,
    // less windows, less other openings, net (square metres, no unit).
    class OnClickAltWallArea : public CAction {
    public:
        explicit OnClickAltWallArea(std::shared_ptr<FloorHeatLossInfo> info) : m_info(std::move(info)) { }
        bool RunAction(CurrentCycle& cycle) override;
        // The alert's text for the plan's standard wall thicknesses.
        static std::string m_MakeBreakdownText(const FloorHeatLossInfo& info, const CQVRBaseApp_Edit& app);

        std::shared_ptr<FloorHeatLossInfo> m_info;
    };

    UIDlgEPCExtensionTotalsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor, int32_t extension);
    ~UIDlgEPCExtensionTotalsCpp() override;

    void m_AddLabelAndValueRow(CppUIRowSet& rows, const std::string& label, const std::string& value);

    static constexpr int32_t s_labelWidth = 120;
    static constexpr int32_t s_gapWidth = 15;
    static constexpr int32_t s_rowHeight = 16;
    static constexpr int32_t s_valueWidth = 80;
};

class UIDlgEPCFloorTotalsCpp : public CppUIDialog2 {
public:
    UIDlgEPCFloorTotalsCpp(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor);
    ~UIDlgEPCFloorTotalsCpp() override;

    // Adds the rows of one entry; returns the height of the rows added and
    // the measured width of the entry's widest line.
    std::pair<int32_t, int32_t> m_AddEntryRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, const FloorTotalsEntry& entry,
                                               const std::shared_ptr<FloorHeatLossInfo>& info);

    static constexpr int32_t s_lineHeight = 12;
    static constexpr int32_t s_labelWidth = 160;
    static constexpr int32_t s_gapWidth = 15;
};

} // namespace Tarvex::editor::ui

namespace Tarvex::editor {

// The maker the energy view's "Totals..." and extension links call: the
// floor totals dialog without an extension, the extension's dialog with one.
std::shared_ptr<ui::CppUIDialog2> MakeEpcTotalsDialog(CQVRBaseApp_Edit& app, const std::shared_ptr<CFloor>& floor,
                                                      std::optional<int32_t> extension);

} // namespace Tarvex::editor
