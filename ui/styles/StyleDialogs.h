#pragma once

// The styles role's object: opens the "Change Style" dialog of the plan's 2D
// images for the layers below (the 2D options dialog's "Change Style..."),
// and the 3D renders' status checks and dialog (the finished-plan dialog's
// "Get 3D"). InstallStyles gives the editor its role and, when the dialogs
// role is installed already, fills its 3D slots from it.

#include <memory>

#include "editor/StyleServices.h"

namespace Tarvex::editor::ui {

class StyleDialogs : public StyleServices {
public:
    bool m_Can2dStyleDialog() const override { return true; }
    void m_Open2dStyleDialog(CQVRBaseApp_Edit& editor) override;
    std::shared_ptr<CAction> m_MakeActiveRenderStatusCheck(CQVRBaseApp_Edit& editor,
                                                           std::shared_ptr<CAction> followUp) override;
    std::shared_ptr<CAction> m_MakePlanRenderStatusCheck(CQVRBaseApp_Edit& editor,
                                                         std::shared_ptr<CAction> followUp) override;
    void m_Open3dOptions(CQVRBaseApp_Edit& editor) override;
};

// Installs the styles role; returns its object.
std::shared_ptr<StyleDialogs> InstallStyles(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::ui
