/*
 * Offers ten typefaces as radio buttons beside the style preview. The page is built once by s_Make
 * and again from scratch by m_BuildUI, each time reading the selection from the 2D or 3D style
 * text. A click runs OnChangeFont, which leaves the storing and refreshing to the image preview.
 */
#include "ui/export/UIDlgFont.h"

#include "core/NumberFormat.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/BesidePreview.h"
#include "ui/export/ImagePreview.h"

namespace Tarvex::editor::ui {

namespace {

CppUIStyle FontPageStyle()
{
    CppUIStyle style;
    GetFinishedDialogStyle(style);
    return style;
}

} // namespace

// The number is what gets stored, not the position: Comic Sans is second in the list and stores 2.
// Entries can be reordered freely as long as they keep their numbers; the length of 10 is repeated
// in the class.
const UIDlgFont::Font UIDlgFont::s_fonts[10] = {
    {0, "Arial"},       {2, "Comic Sans"}, {3, "Georgia"},         {4, "Impact"},    {5, "Lucida Sans"},
    {6, "Palatino"},    {7, "Tahoma"},     {8, "Times New Roman"}, {9, "Trebuchet"}, {10, "Verdana"},
};

UIDlgFont::UIDlgFont(CQVRBaseApp_Edit& app, int32_t is3d)
    : CppUIDialog2(app, "UIDlgFont", 250, 370, FontPageStyle()), m_is3d(is3d)
{
    PresentBesidePreview(*this);
}

std::shared_ptr<UIDlgFont> UIDlgFont::s_Make(CQVRBaseApp_Edit& app, int32_t is3d)
{
    auto dialog = std::make_shared<UIDlgFont>(app, is3d);
    // Must be set before the contents are built, because the change action copies this weak
    // pointer; an empty one would leave clicks without effect.
    dialog->m_self = dialog;
    dialog->m_BuildContents(app);
    return dialog;
}

UIDlgFont::~UIDlgFont() { m_fontSet.reset(); }

void UIDlgFont::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                          CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                          int /*dpi*/)
{
    // m_BuildContents only adds rows, and s_Make has already run it once, so without clearing the
    // page would show its list twice.
    m_ClearLayout();
    m_BuildContents(app);
    m_Layout(app);
}

void UIDlgFont::m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third)
{
    DrawDialogBesideStylePreview(*this, app, drawing, first, second, third, m_is3d != 0);
}

void UIDlgFont::m_BuildContents(CQVRBaseApp_Edit& app)
{
    auto rows = m_root->m_AddRowSetWithPadding(16, 0, 0, 0);
    m_AddTitleBarWithBack(app, *rows, "Choose a Font ", 32, std::make_shared<CloseOneDialog>());
    rows->m_AddRowWithPadding(1, 8, 0, 8, 0)->m_AddRectangle(0, 0, 0, 0, 0x202020, 1.0, 0, 0, false, CMRect(), 0);
    rows->m_AddRow(10);
    m_fontSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeFont>(m_self));
    for (const Font& font : s_fonts)
        m_fontSet->m_AddButton(font.number, rows->m_AddRow(0)->m_AddRadioButton(font.caption));
    const PlanImageSettings& settings = *app.m_state->m_imageSettings;
    const std::string& style = m_is3d != 0 ? settings.m_save3D.m_styleSettings : settings.m_save2D.m_styleSettings;
    // Read back from the style text at each build, so a rebuilt page shows the font stored last.
    m_fontSet->m_SetValue(static_cast<int32_t>(StringToUInt(GetStyleSetting(style, "tf"))));
    rows->m_AddRow(10);
}

bool UIDlgFont::OnChangeFont::m_RunOn(CurrentCycle& cycle, UIDlgFont& dialog)
{
    if (!dialog.m_fontSet)
        return true;
    // The preview does the storing as well, so without one the choice is not saved. Choosing
    // Georgia passes the text "3" for "tf".
    ImagePreview* preview = FindImagePreview(cycle.m_GetApp());
    if (!preview)
        return true;
    preview->m_UpdateOneSetting(cycle, "tf", std::to_string(dialog.m_fontSet->m_GetValue()), dialog.m_is3d != 0, false);
    return true;
}

} // namespace Tarvex::editor::ui
