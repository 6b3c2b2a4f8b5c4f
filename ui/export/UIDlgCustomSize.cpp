/*
 * Asks for an image width and height in two text boxes and writes them into the format of the page
 * that opened the dialog. The layout is built on the first m_BuildUI call; Save then reads the
 * platform controls, checks both entries and touches the format only when both pass. It finishes
 * by queueing two actions, the page's size change and the closing of this dialog, whose order
 * decides whether the size is sent. The page is held weakly, so it can go away while the dialog is
 * open.
 */
#include "ui/export/UIDlgCustomSize.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "strings/Strings.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/export/ImageSizes.h"
#include "ui/export/UIDlgTypeAndSize.h"

namespace Tarvex::editor::ui {

namespace CustomSizeDetail {

CppUIStyle CustomSizeStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

// A missing box or control reads as empty text, which Save answers with the request to enter both
// values.
std::string TextOf(const std::shared_ptr<CppUITextBox2>& box)
{
    return box && box->m_control ? box->m_control->m_GetText() : std::string();
}

} // namespace CustomSizeDetail

UIDlgCustomSize::UIDlgCustomSize(CQVRBaseApp_Edit& app, std::weak_ptr<UIDlgTypeAndSize> parent)
    : CppUIDialog2(app, "UIDlgCustomSize", 300, 200, CustomSizeDetail::CustomSizeStyle()),
      m_parentDialog(std::move(parent))
{
    // Without a page the flag keeps its default of false; in this dialog it only chooses the name.
    if (const auto dialog = m_parentDialog.lock())
        m_is3d = dialog->m_is3d;
}

UIDlgCustomSize::~UIDlgCustomSize() = default;

std::string UIDlgCustomSize::m_GetName() const { return m_is3d ? "UIDlgCustomSize(3d)" : "UIDlgCustomSize(2d)"; }

std::string UIDlgCustomSize::m_CheckPixelValue(const Strings& strings, const std::string& text,
                                               const std::string& name)
{
    return CheckPixelValue(strings, text, name);
}

std::string UIDlgCustomSize::m_CheckInchValue(const Strings& strings, const std::string& text,
                                              const std::string& name)
{
    return CheckInchValue(strings, text, name);
}

void UIDlgCustomSize::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                int /*dpi*/)
{
    // The widgets are added once. Later calls only lay them out again, so the boxes and the error
    // line are kept instead of being added a second time.
    if (m_root->m_children.empty()) {
        const Strings& strings = app.m_GetStringsTable();
        auto outer = m_root->m_AddColumnSet();
        outer->m_AddColumn(8);
        auto rows = outer->m_AddColumn(0)->m_AddRowSet();
        outer->m_AddColumn(8);
        m_AddTitleBar(app, *rows, strings.m_CustomSize(), std::make_shared<CloseOneDialog>());
        rows->m_AddRow(0);
        const auto addBox = [&](const std::string& label, const char* name) {
            auto columns = rows->m_AddRow(32)->m_AddColumnSet();
            columns->m_AddColumn(0);
            columns->m_AddColumn(80)->m_AddText(label, m_style.m_headingTextStyle, 2, 0);
            columns->m_AddColumn(8);
            auto box = columns->m_AddColumnWithPadding(100, 8, 0, 8, 0)
                           ->m_AddTextBox(app, name, std::string(), std::string(), false);
            columns->m_AddColumn(0);
            rows->m_AddRow(8);
            return box;
        };
        m_widthBox = addBox(strings.m_Width2(), "customwidth");
        m_heightBox = addBox(strings.m_Height3(), "customheight");
        TextStyle red;
        red.m_fontId = 1;
        red.m_size = 11;
        red.m_weight = 0;
        // Colours are 0x00BBGGRR, so the low byte is red.
        red.m_colour = 0x0000FF;
        m_errorText = rows->m_AddRow(0)->m_AddText(std::string(), red, 0, 0);
        rows->m_AddRow(8);
        auto buttons = rows->m_AddRow(32)->m_AddColumnSet();
        buttons->m_AddColumn(0);
        // The constructor cannot hand out a weak pointer to its own object, so the owner is looked
        // up on the dialog stack here. If it were not found, Save would fail to lock it and do
        // nothing.
        const std::weak_ptr<UIDlgCustomSize> self = FindOnDialogStack<UIDlgCustomSize>(app, this);
        buttons->m_AddColumn(100)->m_AddTextButton(app, strings.m_Save(), 0, 0, std::make_shared<Save>(self),
                                                   "Enter");
        buttons->m_AddColumn(16);
        buttons->m_AddColumn(100)->m_AddTextButton(app, strings.m_Cancel(), 0, 0,
                                                   std::make_shared<CloseOneDialog>(), "Esc");
        buttons->m_AddColumn(0);
        rows->m_AddRow(0);
    }
    m_Layout(app);
}

bool UIDlgCustomSize::Save::RunAction(CurrentCycle& cycle)
{
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return true;
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto parent = dialog->m_parentDialog.lock();
    // The format belongs to the page's settings, so without the page nothing is stored and the
    // dialog just closes.
    if (!parent) {
        app.m_QueueAction(std::make_shared<CloseOneDialog>());
        app.m_WakeUp();
        return true;
    }
    const Strings& strings = app.m_GetStringsTable();
    SaveFormat& format = parent->m_GetFormat();
    // The same stripped text is checked and later converted, so the stored value is the one that
    // was accepted.
    const std::string width = StripSizeEntry(CustomSizeDetail::TextOf(dialog->m_widthBox));
    const std::string height = StripSizeEntry(CustomSizeDetail::TextOf(dialog->m_heightBox));
    const auto check = [&](const std::string& text, const std::string& name) {
        if (text.empty())
            return strings.m_PleaseEnterWidthHeight();
        return format.m_dpi == 96 ? m_CheckPixelValue(strings, text, name) : m_CheckInchValue(strings, text, name);
    };
    // Nothing is written during the checks. With "800" and an empty height, the width passes, the
    // height brings up the message, and the format still holds its old size.
    for (const auto& [text, name] : {std::pair{width, strings.m_Width2()}, std::pair{height, strings.m_Height3()}}) {
        const std::string message = check(text, name);
        if (!message.empty()) {
            if (dialog->m_errorText)
                dialog->m_UpdateText(cycle, *dialog->m_errorText, message);
            return true;
        }
    }
    if (dialog->m_errorText)
        dialog->m_errorText->m_text.clear();
    // Taken before the two writes below; the size change needs the old values in case the service
    // refuses the new ones.
    const ImageFormatValues before = ImageFormatValues::m_Of(format);
    format.m_width = StoredSizeValue(width);
    format.m_height = StoredSizeValue(height);
    format.m_Normalise();
    // The custom choice is 7 for portrait and landscape and 6 for square, following the page's
    // selected orientation and not the typed shape. The number has to agree with CustomSizeValue,
    // or the size change would take it for a preset and overwrite the typed size.
    if (parent->m_orientationSet && parent->m_sizeSet) {
        const int32_t orientation = parent->m_orientationSet->m_GetValue();
        if (orientation == kPortrait || orientation == kLandscape)
            parent->m_sizeSet->m_SetValue(7);
        else if (orientation == kSquare)
            parent->m_sizeSet->m_SetValue(6);
    }
    // The size change runs while this dialog is still on top, so it keeps
    // the size stored here and sends it.
    app.m_QueueAction(MakeSavedSizeChange(parent, before));
    // Must stay behind the size change in the queue: with the page on top again, OnChangeSize
    // would open a new custom size dialog instead of sending.
    app.m_QueueAction(std::make_shared<CloseOneDialog>());
    app.m_WakeUp();
    return true;
}

} // namespace Tarvex::editor::ui
