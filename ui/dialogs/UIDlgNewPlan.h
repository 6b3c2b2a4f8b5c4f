#pragma once

// The new-plan dialog: how is the first room to be drawn? Three large
// coloured buttons, one above the other: a lidar room scan, wall by wall and
// QuickDraw, each with one or two short lines under its title. The titles
// and lines are the same English texts in every language. On a device
// without lidar the lidar button opens the web site's lidar page instead of
// starting a plan.
//
// The two actions of this flow belong to the finished-plan dialog's class
// (UIDlgFinished), which offers a new plan as well: one opens this dialog,
// the other starts the new plan with the method chosen.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/dialogs/UIDlgFinished.h"

namespace Tarvex::editor::ui {

// The creation methods, as the editor numbers them.
inline constexpr int32_t kNewPlanQuickDraw = 0;
inline constexpr int32_t kNewPlanWallByWall = 1;
inline constexpr int32_t kNewPlanLidar = 2;

class UIDlgNewPlan : public CppUIDialog2 {
public:
    static constexpr const char* s_name = "UIDlgNewPlan";
    // The element names of the three buttons.
    static constexpr const char* s_lidarButton = "lidar";
    static constexpr const char* s_wallByWallButton = "wallbywall";
    static constexpr const char* s_quickDrawButton = "quickdraw";

    // The whole dialog, built once.
    explicit UIDlgNewPlan(CQVRBaseApp_Edit& app);
    ~UIDlgNewPlan() override;

    // Every method button's width: the widest title or line plus 16.
    int32_t m_buttonWidth = 0;
};

// The action behind the lidar button on a device without lidar: the
// configured "WebSiteAddress" with "/lidar", opened in the browser (http and
// https only). With no web site configured it does nothing and logs that
// once; no address is invented.
std::shared_ptr<CAction> MakeLidarPageAction(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
