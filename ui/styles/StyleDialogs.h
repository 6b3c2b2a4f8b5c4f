#pragma once

// The styles role's object: opens the "Change Style" dialog of the plan's 2D
// images for the layers below (the 2D options dialog's "Change Style...").
// InstallStyles gives the editor its role.

#include <memory>

#include "editor/StyleServices.h"

namespace Tarvex::editor::ui {

class StyleDialogs : public StyleServices {
public:
    bool m_Can2dStyleDialog() const override { return true; }
    void m_Open2dStyleDialog(CQVRBaseApp_Edit& editor) override;
};

// Installs the styles role; returns its object.
std::shared_ptr<StyleDialogs> InstallStyles(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor::ui
