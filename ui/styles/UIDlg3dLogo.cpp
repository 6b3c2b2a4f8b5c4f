/*
 * Lays out a title bar with a back button and, below it, the logo rows that UIDlg2dMoreOptions
 * also provides, called with 1. The build key has two values, so it changes just when the plan
 * gains or loses a logo.
 */
#include "ui/styles/UIDlg3dLogo.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "ui/CppUIWidgets.h"
#include "ui/styles/UIDlg2dMoreOptions.h"

namespace Tarvex::editor::ui {

UIDlg3dLogo::UIDlg3dLogo(CQVRBaseApp_Edit& app) : StylePage(app, kName, 250, 370, true) { }

UIDlg3dLogo::~UIDlg3dLogo() = default;

void UIDlg3dLogo::m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    m_AddTitleBarWithBack(app, rows, StyleText(app, &Strings::m_LogoOptions, "Logo Options"), 32,
                          std::make_shared<CloseOneDialog>());
    rows.m_AddRow(0);
    UIDlg2dMoreOptions::m_AddLogoRows(app, *this, rows, 1);
    rows.m_AddRow(0);
}

std::string UIDlg3dLogo::m_BuildKey(CQVRBaseApp_Edit& app) { return PlanHasLogo(app) ? "logo" : "none"; }

} // namespace Tarvex::editor::ui
