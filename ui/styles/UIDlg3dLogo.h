#pragma once

// The "Logo Options" page of the 3D style: the logo block of the 2D "More
// Options" page working on the 3D style settings.

#include <string>

#include "ui/styles/StylePage.h"

namespace Tarvex::editor::ui {

class UIDlg3dLogo : public StylePage {
public:
    static constexpr const char* kName = "UIDlg3dLogo";

    explicit UIDlg3dLogo(CQVRBaseApp_Edit& app);
    ~UIDlg3dLogo() override;

    void m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows) override;
    // The has-logo flag.
    std::string m_BuildKey(CQVRBaseApp_Edit& app) override;
};

} // namespace Tarvex::editor::ui
