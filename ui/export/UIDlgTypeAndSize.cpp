/*
 * Lays out the choices for the plan's 2D or 3D image format and sends changes to the service. A
 * change action copies the old values, writes the new one straight into the plan's settings and
 * queues PostChangesToApi, though choosing a custom size first opens its own dialog. The reply is
 * handled by UpdateImageFormatApiResult, which puts the old values back after a refusal or asks
 * for fresh previews. Posting and reply find the format through the app, so they work after the
 * page has closed. Rows are built in a fixed order, since later ones read the selections of
 * earlier ones.
 */
#include "ui/export/UIDlgTypeAndSize.h"

#include <cmath>
#include <vector>

#include "api/AccessToken.h"
#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/StyledTextWidth.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/BesidePreview.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/UIDlgCustomSize.h"

namespace Tarvex::editor::ui {

namespace TypeAndSizeDetail {

// This is 2 to the power of -23, about 0.00000012; OnChangeSize treats a width or height below it
// as zero.
constexpr double kTiny = 1.0 / 8388608.0;

// The 2D and 3D images have separate formats, and the result refers to the live settings, so
// writing to it changes the plan. The casts give both arms of the conditional one type, so that it
// yields a reference to the stored object.
SaveFormat& FormatOf(CQVRBaseApp_Edit& app, bool is3d)
{
    PlanImageSettings& settings = *app.m_state->m_imageSettings;
    return is3d ? static_cast<SaveFormat&>(settings.m_save3D) : static_cast<SaveFormat&>(settings.m_save2D);
}

CppUIStyle TypeAndSizeStyle()
{
    CppUIStyle style;
    GetFinishedDialogStyle(style);
    return style;
}

// Takes a pointer to a Strings method, so the null check for a missing string table is made here
// once and not at each caption. The fallback is the English text.
std::string Text(const Strings* strings, std::string (Strings::*text)() const, const char* fallback)
{
    return strings ? (strings->*text)() : std::string(fallback);
}

std::shared_ptr<CppUIColumnSet> ContentRow(CppUIRowSet& rows, int32_t height)
{
    return rows.m_AddRowWithPadding(height, 8, 0, 8, 0)->m_AddColumnSet();
}

// The post is queued, not run at once. It gets the 2D or 3D flag as its own copy beside the weak
// pointer, so it can still find the format if the page closes first.
void QueuePost(CQVRBaseApp_Edit& app, UIDlgTypeAndSize& dialog, const ImageFormatValues& before,
               const std::weak_ptr<UIDlgTypeAndSize>& self)
{
    app.m_QueueAction(std::make_shared<UIDlgTypeAndSize::PostChangesToApi>(self, dialog.m_is3d, before));
    app.m_WakeUp();
}

// One preset of a size row: its column width (0: a rest column), caption
// and value; a value of -1 is a gap of that width.
struct SizeChoice {
    int32_t width;
    std::string caption;
    int32_t value;
};

} // namespace TypeAndSizeDetail

using namespace TypeAndSizeDetail;

TextStyle SecondLineStyle()
{
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = 10;
    style.m_weight = 0;
    style.m_colour = 0xC0C0C0;
    return style;
}

// Turns a plain pointer into the owning one by comparing it with the open dialogs. A dialog that
// is not on the stack, such as one still being constructed, gives an empty pointer, as does an app
// without its UI.
std::shared_ptr<CppUIDialog2> FindDialogOnStack(CQVRBaseApp_Edit& app, const CppUIDialog2* dialog)
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (!ui)
        return {};
    for (const auto& open : ui->m_GetDialogGroup().m_Dialogs)
        if (open.get() == dialog)
            return open;
    return {};
}

// ---- the values a change may undo ---------------------------------------------------------------

ImageFormatValues ImageFormatValues::m_Of(const SaveFormat& format)
{
    // These six fields have to stay in step with m_ApplyTo: one copied here but not written back
    // there would keep its new value after a refusal.
    ImageFormatValues values;
    values.m_format = format.m_format;
    values.m_dpi = format.m_dpi;
    values.m_width = format.m_width;
    values.m_height = format.m_height;
    values.m_allFloors = format.m_allFloors;
    values.m_cropped = format.m_cropped;
    return values;
}

// Leaves the rest of the format alone, the style text included, so undoing a format change does
// not undo a style change.
void ImageFormatValues::m_ApplyTo(SaveFormat& format) const
{
    format.m_format = m_format;
    format.m_dpi = m_dpi;
    format.m_width = m_width;
    format.m_height = m_height;
    format.m_allFloors = m_allFloors;
    format.m_cropped = m_cropped;
}

// ---- the page -----------------------------------------------------------------------------------

UIDlgTypeAndSize::UIDlgTypeAndSize(CQVRBaseApp_Edit& app, bool is3d)
    : CppUIDialog2(app, "UIDlgTypeAndSize", 250, 370, TypeAndSizeStyle()), m_app(&app), m_is3d(is3d)
{
    PresentBesidePreview(*this);
}

UIDlgTypeAndSize::~UIDlgTypeAndSize() = default;

std::string UIDlgTypeAndSize::m_GetName() const { return m_is3d ? "UIDlgTypeAndSize(3d)" : "UIDlgTypeAndSize(2d)"; }

// Looked up on the stack because the page keeps no weak pointer to itself. The rows are therefore
// built in m_BuildUI and not in the constructor, when no owner exists yet.
std::weak_ptr<UIDlgTypeAndSize> UIDlgTypeAndSize::m_Self() { return FindOnDialogStack<UIDlgTypeAndSize>(*m_app, this); }

SaveFormat& UIDlgTypeAndSize::m_GetFormat() const { return FormatOf(*m_app, m_is3d); }

ImageSize UIDlgTypeAndSize::m_GetDefaultSize(int32_t orientation) const
{
    return DefaultImageSize(m_GetFormat().m_dpi, orientation);
}

// The caption depends on the selected orientation; until that row has been built, square is
// assumed.
std::string UIDlgTypeAndSize::m_GetCustomCaption(const Strings& strings, int32_t value) const
{
    const SaveFormat& format = m_GetFormat();
    const int32_t orientation = m_orientationSet ? m_orientationSet->m_GetValue() : kSquare;
    return CustomSizeCaption(strings, format.m_dpi, orientation, value, format.m_width, format.m_height);
}

void UIDlgTypeAndSize::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                 CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                                 int /*dpi*/)
{
    // The page is rebuilt from the stored format on each call, with new radio sets replacing the
    // old. The order below matters: the quality, orientation, floors and cropping rows read the
    // file type set, and the size rows read the orientation set as well, so both must exist before
    // them.
    m_ClearLayout();
    auto rows = m_root->m_AddRowSet();
    rows->m_AddRow(10);
    m_AddFileTypeRow(app, *rows);
    rows->m_AddRow(0);
    m_AddQualityRow(app, *rows);
    rows->m_AddRow(0);
    m_AddOrientationRow(app, *rows);
    rows->m_AddRow(0);
    m_AddSizeRows(app, *rows);
    rows->m_AddRow(0);
    m_AddFloorsRow(app, *rows);
    rows->m_AddRow(0);
    m_AddCroppingRow(app, *rows);
    rows->m_AddRow(10);
    m_Layout(app);
}

void UIDlgTypeAndSize::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    DrawDialogBesideStylePreview(*this, app, drawing, first, second, third, m_is3d);
}

namespace TypeAndSizeDetail {

// The button gets no action and no key of its own; the radio set it is added to carries the change
// action. The same holds for AddTwoLineChoice.
std::shared_ptr<CppUIButton> AddChoice(CppUIColumn& column, const CppUIStyle& style, const std::string& caption)
{
    const CppUIButtonSet& buttons = style.m_normalButtons;
    return column.m_AddTextButtonWithStyle(caption, buttons.m_captionStyle, buttons.m_look,
                                           buttons.m_disabledCaptionColour, 0, 0, 0, 0, nullptr, std::string());
}

std::shared_ptr<CppUIButton> AddTwoLineChoice(CppUIColumn& column, const CppUIStyle& style, const std::string& heading,
                                              const std::string& second, const TextStyle& secondStyle)
{
    const CppUIButtonSet& buttons = style.m_normalButtons;
    return column.m_AddTwoLineButton(heading, buttons.m_captionStyle, second, secondStyle, 0, 0, nullptr, std::string(),
                                     buttons.m_look, buttons.m_disabledCaptionColour, 0, 0);
}

} // namespace TypeAndSizeDetail

void UIDlgTypeAndSize::m_AddFileTypeRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    const Strings* strings = app.m_GetStrings();
    auto columns = ContentRow(rows, 30);
    TextStyle backStyle = m_style.m_normalButtons.m_captionStyle;
    backStyle.m_size = 11;
    backStyle.m_weight = 0;
    backStyle.m_colour = 0xEFB66D;
    columns->m_AddColumnWithPadding(MeasureStyledTextWidth(app, "< Back", backStyle) + 16, 0, 4, 0, 0)
        ->m_AddTextButtonWithStyle("< Back", backStyle, m_style.m_normalButtons.m_look,
                                   m_style.m_normalButtons.m_disabledCaptionColour, 0, 0, 0, 0,
                                   std::make_shared<CloseOneDialog>(), "Esc");
    m_fileTypeSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeFileType>(m_Self()));
    columns->m_AddColumn(10);
    // The radio values are the stored file types: 0 for JPG, 1 for PNG and 2 for PDF. Other rows
    // and PostChangesToApi compare with these numbers.
    m_fileTypeSet->m_AddButton(0, AddChoice(*columns->m_AddColumn(0), m_style, Text(strings, &Strings::m_JPG, "JPG")));
    columns->m_AddColumn(10);
    // A 3D image cannot be a PNG. The gap columns on both sides are added anyway, so JPG and PDF
    // then stand 20 apart instead of 10.
    if (!m_is3d)
        m_fileTypeSet->m_AddButton(1,
                                   AddChoice(*columns->m_AddColumn(0), m_style, Text(strings, &Strings::m_PNG, "PNG")));
    columns->m_AddColumn(10);
    m_fileTypeSet->m_AddButton(2, AddChoice(*columns->m_AddColumn(0), m_style, Text(strings, &Strings::m_PDF, "PDF")));
    m_fileTypeSet->m_SetValue(m_GetFormat().m_format);
}

void UIDlgTypeAndSize::m_AddQualityRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    const Strings* strings = app.m_GetStrings();
    // Reads the set filled by the file type row just before, which holds the stored type. For a
    // PDF the 96 dpi choice is left out.
    const bool pdf = m_fileTypeSet->m_GetValue() == 2;
    const TextStyle& heading = m_style.m_normalButtons.m_captionStyle;
    m_qualitySet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<UpdateDpi>(m_Self()));
    auto columns = ContentRow(rows, 40);
    columns->m_AddColumn(0);
    const std::string print = Text(strings, &Strings::m_PrintQuality, "Print quality");
    // The radio value is the resolution itself, so UpdateDpi can store it without a table.
    m_qualitySet->m_AddButton(300,
                              AddTwoLineChoice(*columns->m_AddColumn(MeasureStyledTextWidth(app, print, heading) + 12),
                                               m_style, print, Text(strings, &Strings::m_N300dpi, "300dpi"),
                                               SecondLineStyle()));
    columns->m_AddColumn(0);
    if (!pdf) {
        const std::string web = Text(strings, &Strings::m_WebQuality, "Web quality");
        m_qualitySet->m_AddButton(
            96,
            AddTwoLineChoice(*columns->m_AddColumn(MeasureStyledTextWidth(app, web, heading) + 12), m_style, web,
                             Text(strings, &Strings::m_N96dpi, "96dpi"), SecondLineStyle()));
        columns->m_AddColumn(0);
    }
    m_qualitySet->m_SetValue(m_GetFormat().m_dpi);
}

void UIDlgTypeAndSize::m_AddOrientationRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    const Strings* strings = app.m_GetStrings();
    const bool pdf = m_fileTypeSet->m_GetValue() == 2;
    const TextStyle& caption = m_style.m_normalButtons.m_captionStyle;
    m_orientationSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeOrientation>(m_Self()));
    auto columns = ContentRow(rows, 32);
    const auto add = [&](const std::string& text, int32_t value) {
        m_orientationSet->m_AddButton(
            value, AddChoice(*columns->m_AddColumn(MeasureStyledTextWidth(app, text, caption) + 12), m_style, text));
    };
    const std::string landscape = Text(strings, &Strings::m_Landscape, "Landscape");
    const std::string portrait = Text(strings, &Strings::m_Portrait, "Portrait");
    // A PDF has no square choice. Its two buttons get rest columns before, between and after them,
    // which keeps them off the edges; the three buttons of the other types have rest columns only
    // between them and fill the row.
    if (pdf)
        columns->m_AddColumn(0);
    add(landscape, kLandscape);
    columns->m_AddColumn(0);
    add(portrait, kPortrait);
    columns->m_AddColumn(0);
    if (!pdf)
        add(Text(strings, &Strings::m_Square, "Square"), kSquare);
    const SaveFormat& format = m_GetFormat();
    // The format has no orientation of its own here: it is worked out from width and height. A new
    // size can therefore move this selection at the next build.
    m_orientationSet->m_SetValue(OrientationOfSize(format.m_width, format.m_height));
}

void UIDlgTypeAndSize::m_AddFloorsRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    const Strings* strings = app.m_GetStrings();
    const bool pdf = m_fileTypeSet->m_GetValue() == 2;
    const TextStyle& heading = m_style.m_normalButtons.m_captionStyle;
    const TextStyle second = SecondLineStyle();
    m_floorsSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeFloors>(m_Self()));
    auto columns = ContentRow(rows, 40);
    const auto add = [&](const std::string& top, const std::string& bottom, int32_t value) {
        // Both lines share one button, so the wider of the two decides the column width.
        const int32_t width
            = std::max(MeasureStyledTextWidth(app, top, heading), MeasureStyledTextWidth(app, bottom, second));
        m_floorsSet->m_AddButton(value, AddTwoLineChoice(*columns->m_AddColumn(width), m_style, top, bottom, second));
    };
    columns->m_AddColumn(0);
    add(Text(strings, &Strings::m_AllFloors2, "All Floors"),
        Text(strings, &Strings::m_SingleImage, "on a single image"), 1);
    // A PDF holds all floors in one document, so the choice of separate floors is left out.
    if (!pdf) {
        columns->m_AddColumn(8);
        add(Text(strings, &Strings::m_SeparateFloors, "Separate Floors"),
            Text(strings, &Strings::m_OneImagePerFloor, "one image per floor"), 0);
    }
    columns->m_AddColumn(0);
    m_floorsSet->m_SetValue(m_GetFormat().m_allFloors ? 1 : 0);
}

void UIDlgTypeAndSize::m_AddCroppingRow(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    // The set is made for 3D too, but stays without buttons and without a row there.
    m_croppingSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeCropping>(m_Self()));
    if (m_is3d)
        return;
    const bool pdf = m_fileTypeSet->m_GetValue() == 2;
    const TextStyle& style = m_style.m_normalButtons.m_captionStyle;
    auto columns = ContentRow(rows, 40);
    const auto add = [&](const char* top, const char* bottom, int32_t value) {
        const int32_t width
            = std::max(MeasureStyledTextWidth(app, top, style), MeasureStyledTextWidth(app, bottom, style)) + 12;
        m_croppingSet->m_AddButton(value, AddTwoLineChoice(*columns->m_AddColumn(width), m_style, top, bottom, style));
    };
    columns->m_AddColumn(0);
    add("No", "cropping", 0);
    // A PDF offers only value 0, no cropping. The values 0 to 2 are stored in the format as they
    // are.
    if (!pdf) {
        columns->m_AddColumn(0);
        add("Fully", "cropped", 1);
        columns->m_AddColumn(0);
        add("Crop to", "largest", 2);
    }
    columns->m_AddColumn(0);
    m_croppingSet->m_SetValue(m_GetFormat().m_cropped);
}

// ---- the size rows ----------------------------------------------------------------------------

namespace TypeAndSizeDetail {

// The first row of presets, then (when custom is set) a spacer and the row
// holding the custom choice, after the fixed preset of the second row.
void AddSizeChoices(CQVRBaseApp_Edit& app, UIDlgTypeAndSize& dialog, CppUIRowSet& rows,
                    const std::vector<SizeChoice>& first, const SizeChoice* secondPreset, bool custom,
                    bool customReselects)
{
    const CppUIStyle& style = dialog.m_style;
    const TextStyle& caption = style.m_normalButtons.m_captionStyle;
    CppUIRadioButtonSet& set = *dialog.m_sizeSet;
    const auto addButton = [&](CppUIColumnSet& columns, const SizeChoice& choice) {
        auto column = columns.m_AddColumn(choice.width);
        auto button = style.m_normalButtons;
        set.m_AddButton(choice.value,
                        column->m_AddTextButtonWithStyle(choice.caption, caption, button.m_look,
                                                         button.m_disabledCaptionColour, choice.width, 0, 0, 0, nullptr,
                                                         std::string()));
    };
    auto columns = ContentRow(rows, 32);
    // In the landscape pixel list the widths are 0, 8, 0, 8 and 80: the first two buttons take the
    // rest of the row, the third is fixed at 80, and the two entries with value -1 become gaps of
    // 8.
    for (const SizeChoice& choice : first) {
        if (choice.value < 0)
            columns->m_AddColumn(choice.width);
        else
            addButton(*columns, choice);
    }
    // Leaves before any value is selected, so a caller that passes custom as false has to set the
    // selection itself, as the PDF case does.
    if (!custom)
        return;
    const SaveFormat& format = dialog.m_GetFormat();
    const int32_t orientation = dialog.m_orientationSet->m_GetValue();
    const int32_t customValue = CustomSizeValue(orientation);
    // The stored size is in pixels at 96 dpi and in inches otherwise, so the resolution decides
    // which presets it is compared with. The result serves twice, for the custom button's caption
    // and for the selection at the end.
    const int32_t recognised = format.m_dpi == 96 ? RecognisePixelPreset(orientation, format.m_width, format.m_height)
                                                  : RecognisePrintPreset(orientation, format.m_width, format.m_height);
    const Strings* strings = app.m_GetStrings();
    const std::string customCaption = strings ? dialog.m_GetCustomCaption(*strings, recognised) : "Custom";
    rows.m_AddRow(8);
    auto second = ContentRow(rows, 32);
    // With a preset the custom button follows it after a gap of 8. Without one, a rest column here
    // and another after the button keep it in the middle.
    if (secondPreset) {
        addButton(*second, *secondPreset);
        second->m_AddColumn(8);
    } else {
        second->m_AddColumn(0);
    }
    // The caption comes from the current size and can vary in length, so the width is measured and
    // not fixed.
    const int32_t customWidth = MeasureStyledTextWidth(app, customCaption, caption) + 16;
    auto button = second->m_AddColumn(customWidth)
                      ->m_AddTextButtonWithStyle(customCaption, caption, style.m_normalButtons.m_look,
                                                 style.m_normalButtons.m_disabledCaptionColour, customWidth, 0, 0, 0,
                                                 nullptr, std::string());
    // A reselectable button runs the change action even when it is already selected, which lets
    // the user open the size dialog again to alter a custom size.
    if (customReselects)
        set.m_AddButtonReselectable(customValue, button);
    else
        set.m_AddButton(customValue, button);
    if (!secondPreset)
        second->m_AddColumn(0);
    set.m_SetValue(recognised);
}

} // namespace TypeAndSizeDetail

void UIDlgTypeAndSize::m_AddSizeRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    // The shape comes from the same function as the orientation row's selection, so the presets
    // shown match it. A value has a meaning only together with its orientation: in portrait and
    // landscape 0 to 3 are print sizes, 4 to 6 pixel sizes and 7 custom; for square 0 to 2 are
    // print sizes, 3 to 5 pixel sizes and 6 custom. Print and pixel numbers do not overlap, so
    // PresetImageSize needs no resolution.
    m_sizeSet = std::make_shared<CppUIRadioButtonSet>(std::make_shared<OnChangeSize>(m_Self()));
    const SaveFormat& format = m_GetFormat();
    const int32_t shape = OrientationOfSize(format.m_width, format.m_height);
    if (format.m_dpi == 96) {
        if (shape == kLandscape)
            m_AddPixelLandscapeSizes(app, rows);
        else if (shape == kPortrait)
            m_AddPixelPortraitSizes(app, rows);
        else
            m_AddPixelSquareSizes(app, rows);
    } else if (shape == kLandscape) {
        m_AddPrintLandscapeSizes(app, rows);
    } else if (shape == kPortrait) {
        m_AddPrintPortraitSizes(app, rows);
    } else {
        m_AddPrintSquareSizes(app, rows);
    }
}

void UIDlgTypeAndSize::m_AddPixelLandscapeSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    // The one set whose custom choice is not chosen again by a second click.
    AddSizeChoices(app, *this, rows,
                   {{0, "1024x768", 6}, {8, "", -1}, {0, "800x600", 5}, {8, "", -1}, {80, "640x480", 4}}, nullptr, true,
                   false);
}

// Uses the landscape values with the sides swapped: 6 is 1024x768 there and 768x1024 here.
void UIDlgTypeAndSize::m_AddPixelPortraitSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    AddSizeChoices(app, *this, rows,
                   {{0, "768x1024", 6}, {8, "", -1}, {0, "600x800", 5}, {8, "", -1}, {80, "480x600", 4}}, nullptr, true,
                   true);
}

// Here the values rise as the sizes fall, from 3 for 1024x1024 to 5 for 640x640, the reverse of
// the other two pixel lists.
void UIDlgTypeAndSize::m_AddPixelSquareSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    AddSizeChoices(app, *this, rows,
                   {{76, "1024x1024", 3}, {8, "", -1}, {64, "800x800", 4}, {8, "", -1}, {64, "640x640", 5}}, nullptr,
                   true, true);
}

namespace TypeAndSizeDetail {

// Takes one character for each side, so it can only write sizes of a single digit: '8' and '4'
// give 8" x 4".
std::string InchCaption(char first, char second)
{
    std::string caption;
    caption += first;
    caption += "\" x ";
    caption += second;
    caption += '"';
    return caption;
}

void AddPrintPaperSizes(CQVRBaseApp_Edit& app, UIDlgTypeAndSize& dialog, CppUIRowSet& rows,
                        const std::string& fourthCaption)
{
    const Strings* strings = app.m_GetStrings();
    const std::string a4 = Text(strings, &Strings::m_A4, "A4");
    if (dialog.m_fileTypeSet->m_GetValue() == 2) {
        // A PDF page is A4 and nothing else.
        AddSizeChoices(app, dialog, rows, {{0, "", -1}, {0, a4, 0}, {0, "", -1}}, nullptr, false, true);
        // AddSizeChoices returned before its own selection, because no custom choice was asked
        // for, so the stored size is matched here.
        const SaveFormat& format = dialog.m_GetFormat();
        dialog.m_sizeSet->m_SetValue(
            RecognisePrintPreset(dialog.m_orientationSet->m_GetValue(), format.m_width, format.m_height));
        return;
    }
    // Does not fit in the first row with the three paper sizes, so it goes into the second, in
    // front of the custom choice.
    const SizeChoice fourth{80, fourthCaption, 3};
    AddSizeChoices(app, dialog, rows,
                   {{0, a4, 0},
                    {8, "", -1},
                    {0, Text(strings, &Strings::m_USLegal, "US Legal"), 1},
                    {8, "", -1},
                    {0, Text(strings, &Strings::m_USLetter, "US Letter"), 2}},
                   &fourth, true, true);
}

} // namespace TypeAndSizeDetail

void UIDlgTypeAndSize::m_AddPrintLandscapeSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    AddPrintPaperSizes(app, *this, rows, InchCaption('8', '4'));
}

// The same preset number as in landscape, 3, with the sides swapped in the caption.
void UIDlgTypeAndSize::m_AddPrintPortraitSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    AddPrintPaperSizes(app, *this, rows, InchCaption('4', '8'));
}

void UIDlgTypeAndSize::m_AddPrintSquareSizes(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    AddSizeChoices(app, *this, rows,
                   {{0, InchCaption('8', '8'), 0},
                    {8, "", -1},
                    {0, InchCaption('6', '6'), 1},
                    {8, "", -1},
                    {0, InchCaption('4', '4'), 2}},
                   nullptr, true, true);
}

// ---- the change actions -----------------------------------------------------------------------

bool UIDlgTypeAndSize::OnChangeFileType::RunAction(CurrentCycle& cycle)
{
    const auto dialog = m_dialog.lock();
    if (!dialog || !dialog->m_fileTypeSet)
        return true;
    SaveFormat& format = dialog->m_GetFormat();
    // The format is a reference into the settings, so the old values must be copied before the
    // line below overwrites one. The other change actions follow the same steps: lock the page,
    // copy, write, queue the post.
    const ImageFormatValues before = ImageFormatValues::m_Of(format);
    format.m_format = dialog->m_fileTypeSet->m_GetValue();
    QueuePost(cycle.m_GetApp(), *dialog, before, m_dialog);
    return true;
}

bool UIDlgTypeAndSize::UpdateDpi::RunAction(CurrentCycle& cycle)
{
    const auto dialog = m_dialog.lock();
    if (!dialog || !dialog->m_qualitySet || !dialog->m_orientationSet)
        return true;
    SaveFormat& format = dialog->m_GetFormat();
    const ImageFormatValues before = ImageFormatValues::m_Of(format);
    format.m_dpi = dialog->m_qualitySet->m_GetValue();
    // The resolution also sets the unit of the size: 800 pixels kept at 300 dpi would read as 800
    // inches. So the size goes back to the default for the selected orientation. m_GetDefaultSize
    // reads the resolution from the format, which is why that is written first.
    const ImageSize size = dialog->m_GetDefaultSize(dialog->m_orientationSet->m_GetValue());
    format.m_width = size.m_width;
    format.m_height = size.m_height;
    QueuePost(cycle.m_GetApp(), *dialog, before, m_dialog);
    return true;
}

bool UIDlgTypeAndSize::OnChangeOrientation::RunAction(CurrentCycle& cycle)
{
    const auto dialog = m_dialog.lock();
    if (!dialog || !dialog->m_orientationSet)
        return true;
    SaveFormat& format = dialog->m_GetFormat();
    const ImageFormatValues before = ImageFormatValues::m_Of(format);
    // Choosing an orientation is stored only as a new width and height; the row works the
    // orientation out of them again when it is built.
    const ImageSize size
        = SizeForOrientation(format.m_dpi, dialog->m_orientationSet->m_GetValue(), format.m_width, format.m_height);
    format.m_width = size.m_width;
    format.m_height = size.m_height;
    QueuePost(cycle.m_GetApp(), *dialog, before, m_dialog);
    return true;
}

bool UIDlgTypeAndSize::OnChangeSize::RunAction(CurrentCycle& cycle)
{
    const auto dialog = m_dialog.lock();
    if (!dialog || !dialog->m_sizeSet || !dialog->m_orientationSet)
        return true;
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const int32_t value = dialog->m_sizeSet->m_GetValue();
    const int32_t orientation = dialog->m_orientationSet->m_GetValue();
    const bool custom = value == CustomSizeValue(orientation);
    CQVRIfcUI* ui = GetEditorUi(app);
    // With the page on top, the custom choice was clicked: the size dialog opens, and nothing is
    // stored or sent yet. When Save queues this action, its dialog is still on top, so the test
    // fails and the size is sent below.
    if (custom && ui && ui->m_GetDialogGroup().m_GetTop() == dialog.get()) {
        CppUIDialog2::OpenNewDialog(std::make_shared<UIDlgCustomSize>(app, m_dialog)).RunAction(cycle);
        return true;
    }
    SaveFormat& format = dialog->m_GetFormat();
    // After Save the format already holds the new size, so a copy made now would have nothing to
    // go back to; the values Save recorded are used instead.
    const ImageFormatValues before = m_before ? *m_before : ImageFormatValues::m_Of(format);
    // A custom size is already in the format and is kept; a preset is looked up by orientation and
    // number.
    ImageSize size = custom ? ImageSize{format.m_width, format.m_height} : PresetImageSize(orientation, value);
    // One side of zero is enough to drop the whole size in favour of the default for the stored
    // shape.
    if (std::fabs(size.m_width) < kTiny || std::fabs(size.m_height) < kTiny)
        size = dialog->m_GetDefaultSize(OrientationOfSize(format.m_width, format.m_height));
    format.m_width = size.m_width;
    format.m_height = size.m_height;
    QueuePost(app, *dialog, before, m_dialog);
    return true;
}

// Used by the custom size dialog, which writes the size itself and so must pass on the values from
// before its change.
std::shared_ptr<UIDlgTypeAndSize::OnChangeSize> MakeSavedSizeChange(std::weak_ptr<UIDlgTypeAndSize> dialog,
                                                                    const ImageFormatValues& before)
{
    auto change = std::make_shared<UIDlgTypeAndSize::OnChangeSize>(std::move(dialog));
    change->m_before = before;
    return change;
}

bool UIDlgTypeAndSize::OnChangeFloors::RunAction(CurrentCycle& cycle)
{
    const auto dialog = m_dialog.lock();
    if (!dialog || !dialog->m_floorsSet)
        return true;
    SaveFormat& format = dialog->m_GetFormat();
    const ImageFormatValues before = ImageFormatValues::m_Of(format);
    format.m_allFloors = dialog->m_floorsSet->m_GetValue() == 1;
    QueuePost(cycle.m_GetApp(), *dialog, before, m_dialog);
    return true;
}

bool UIDlgTypeAndSize::OnChangeCropping::RunAction(CurrentCycle& cycle)
{
    const auto dialog = m_dialog.lock();
    if (!dialog || !dialog->m_croppingSet)
        return true;
    SaveFormat& format = dialog->m_GetFormat();
    const ImageFormatValues before = ImageFormatValues::m_Of(format);
    format.m_cropped = dialog->m_croppingSet->m_GetValue();
    QueuePost(cycle.m_GetApp(), *dialog, before, m_dialog);
    return true;
}

// Cropping can be chosen only for separate floors. The stored format is asked and not the floors
// row, so the choice follows as soon as OnChangeFloors has written its value. A closed page counts
// as disabled.
bool UIDlgTypeAndSize::OnChangeCropping::IsEnabled()
{
    const auto dialog = m_dialog.lock();
    return dialog && !dialog->m_GetFormat().m_allFloors;
}

// ---- sending ----------------------------------------------------------------------------------

bool UIDlgTypeAndSize::PostChangesToApi::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    SaveFormat& format = FormatOf(app, m_is3d);
    // Done before the values are copied into m_sent, so the reply compares the format with exactly
    // what was posted.
    format.m_Normalise();
    if (format.m_format != 1 && GetStyleSetting(format.m_styleSettings, "trn") == "1") {
        // Only a PNG can be transparent: the style goes first, then the
        // format.
        format.m_styleSettings = SetStyleSetting(format.m_styleSettings, "trn", "");
        // Dropping the transparency changes the picture even if the format reply reports no new
        // images, so the page remembers that previews are due.
        if (const auto dialog = m_dialog.lock())
            dialog->m_refreshPreviews = true;
        // This action is passed on as its own follow-up, with the same old values. On the second
        // run "trn" is no longer "1", so it goes past this branch and posts the format.
        app.m_GetExportServices().m_SendSettingsToApiThenGetPreview(
            cycle, m_is3d, std::make_shared<PostChangesToApi>(m_dialog, m_is3d, m_before));
        return true;
    }
    api::ApiClient* client = api::FindApiClient(app);
    if (!client) {
        app.m_AddToErrorLog("UIDlgTypeAndSize::PostChangesToApi - no request layer; the format was not sent");
        return true;
    }
    const AppState& state = *app.m_state;
    const std::string token = CreateQIRT(state.m_accountId, state.m_currentPlanId, state.m_tokenThirdId);
    std::string uri = client->m_GetApiBaseUrl();
    uri += m_is3d ? "/3d/UpdateImageFormat" : "/2d/UpdateImageFormat";
    auto result = std::make_shared<UpdateImageFormatApiResult>(m_dialog, m_is3d, m_before);
    // Kept so that a refusal can tell whether the format was changed again while the request was
    // under way.
    result->m_sent = ImageFormatValues::m_Of(format);
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(uri, UpdateImageFormatBody(state.m_currentPlanId, format),
                                                        result, 1, 5000, api::kCheckServerIssueAndResult,
                                                        {api::AuthorizationHeader(token)});
    return true;
}

bool UIDlgTypeAndSize::UpdateImageFormatApiResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // For a reply that is no JSON object the iterator is just a placeholder. The test below checks
    // for an object, then for the key, then for a string, in that order, because reading a value
    // of another type would throw.
    const auto failed = m_jsonReply.is_object() ? m_jsonReply.find("strFailed") : m_jsonReply.end();
    // The request layer passes some refusals (401, a 400 with a text) on
    // with no error text: only a 200 counts as taken.
    const bool refused = !m_errorText.empty() || m_statusCode != 200
        || (m_jsonReply.is_object() && failed != m_jsonReply.end() && failed->is_string()
            && !failed->get<std::string>().empty());
    if (refused) {
        // The service keeps the format it had: so does the plan, unless a
        // later change was made meanwhile.
        SaveFormat& format = FormatOf(app, m_is3d);
        // Say 1024x768 was sent and 640x480 chosen before the refusal arrived: the format no
        // longer equals what was sent, so the later choice stays.
        if (ImageFormatValues::m_Of(format) == m_sent)
            m_before.m_ApplyTo(format);
        InvalidateWholeView(app);
        return true;
    }
    const auto dialog = m_dialog.lock();
    // Only a JSON true counts as new images; a missing key or a value of another type counts as
    // none.
    const auto invalidated = m_jsonReply.is_object() ? m_jsonReply.find("invalidatedImages") : m_jsonReply.end();
    const bool newImages = m_jsonReply.is_object() && invalidated != m_jsonReply.end() && invalidated->is_boolean()
        && invalidated->get<bool>();
    // Previews are also fetched when an earlier style change asked for them, but that request is
    // lost with the page, since the flag lives there.
    if (!newImages && !(dialog && dialog->m_refreshPreviews))
        return true;
    // Cleared here so that one dropped transparency leads to one refresh and not to another after
    // each later change.
    if (dialog)
        dialog->m_refreshPreviews = false;
    // The 2D previews are requested through the action queue. For 3D a preview is requested only
    // if the plan has a 3D render; otherwise nothing is asked for.
    if (!m_is3d) {
        app.m_QueueAction(std::make_shared<ImagePreview::RequestPreviews>(false));
        app.m_WakeUp();
    } else if (Has3dRender(*app.m_state->m_imageSettings)) {
        app.m_GetExportServices().m_Request3dPreview(cycle, false);
    }
    return true;
}

} // namespace Tarvex::editor::ui
