/*
 * Shows nine room type colours beside the 2D preview, in three blocks of three, and lets the user
 * change one or reset them all. The colours are kept in the style settings text of the 2D format
 * and are read from it again at each build. A colour picked from a swatch or entered through its
 * link ends in ApplyNewColour, which passes the whole list on as the setting "rgc". The reset
 * changes that text directly and then sends the settings. The app's state and image settings must
 * exist throughout.
 */
#include "ui/export/UIDlgByRoomTypeSettings.h"

#include <cctype>

#include "core/Text.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/BesidePreview.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"

namespace Tarvex::editor::ui {

namespace {

CppUIStyle PageStyle()
{
    CppUIStyle style;
    GetFinishedDialogStyle(style);
    return style;
}

// Returns a reference to the stored text, so ResetToDefaults can assign through it.
std::string& Style2d(CQVRBaseApp_Edit& app) { return app.m_state->m_imageSettings->m_save2D.m_styleSettings; }

unsigned int RoomTypeColour(CQVRBaseApp_Edit& app, int32_t index)
{
    return m_GetRoomTypeColour(Style2d(app), static_cast<std::size_t>(index));
}

std::string UpperCase(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The index is the colour's place in the "rgc" list, not its place on the screen: Hallways is
// shown second but has index 3. Changing an index would make a label edit another type's colour.
struct Group {
    int32_t index;
    const char* label;
    const char* swatch;
};

// Three blocks of three, in the order they are shown.
constexpr Group s_blocks[3][3] = {
    {{0, "Receptions", "receptions"}, {3, "Hallways", "halls"}, {1, "Kitchens", "kitchens"}},
    {{4, "Bathrooms", "bathrooms"}, {2, "Bedrooms", "bedrooms"}, {6, "Cupboards", "cupboards"}},
    {{5, "Conserv.", "conservatory"}, {7, "Garage etc", "garageEtc"}, {8, "Other types", "other"}},
};

void AddSeparator(CppUIRowSet& rows)
{
    rows.m_AddRowWithPadding(1, 8, 0, 8, 0)->m_AddRectangle(0, 0, 0, 0, 0x202020, 1.0, 0, 0, false, CMRect(), 0);
}

} // namespace

// The "#" is for display and for EnterRgb; the list built in ApplyNewColour has none.
std::string ColourLinkText(unsigned int colour) { return "#" + UpperCase(Text::m_RGB2String(colour)); }

UIDlgByRoomTypeSettings::UIDlgByRoomTypeSettings(CQVRBaseApp_Edit& app)
    : CppUIDialog2(app, "UIDlgByRoomTypeSettings", 350, 370, PageStyle())
{
    PresentBesidePreview(*this);
    m_BuildContents(app);
}

UIDlgByRoomTypeSettings::~UIDlgByRoomTypeSettings() = default;

void UIDlgByRoomTypeSettings::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                                        CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/,
                                        int /*third*/, int /*dpi*/)
{
    // The old rows go first, since m_BuildContents only adds and would otherwise put a second set
    // below them. The layout comes last, when all rows exist.
    m_ClearLayout();
    m_BuildContents(app);
    m_Layout(app);
}

void UIDlgByRoomTypeSettings::m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third)
{
    DrawDialogBeside2dPreview(*this, app, drawing, first, second, third, false);
}

void UIDlgByRoomTypeSettings::m_BuildContents(CQVRBaseApp_Edit& app)
{
    auto rows = m_root->m_AddRowSet();
    m_AddTitleBar(app, *rows, "Room Types", std::make_shared<CloseOneDialog>());
    for (const auto& block : s_blocks) {
        AddSeparator(*rows);
        rows->m_AddRow(8);
        auto columns = rows->m_AddRow(74)->m_AddColumnSet();
        for (const Group& group : block)
            m_AddColourChoice(app, *columns, group.index, group.label, group.swatch);
        rows->m_AddRow(0);
    }
    AddSeparator(*rows);
    rows->m_AddRowWithPadding(32, 8, 0, 8, 0)
        ->m_AddHyperlinkDefaultStyle("Reset to defaults", 1, 0, std::make_shared<ResetToDefaults>(app));
}

void UIDlgByRoomTypeSettings::m_AddColourChoice(CQVRBaseApp_Edit& app, CppUIColumnSet& columns, int32_t index,
                                                const std::string& label, const std::string& swatchName)
{
    // Read once, so that the link text and the swatch show the same colour.
    const unsigned int colour = RoomTypeColour(app, index);
    TextStyle labelStyle = m_style.m_titleTextStyle;
    labelStyle.m_size *= 0.6F;
    TextStyle linkStyle = m_style.m_linkTextStyle;
    linkStyle.m_size *= 0.8F;
    auto choice = columns.m_AddColumn(0)->m_AddRowSet();
    auto top = choice->m_AddRow(20)->m_AddColumnSet();
    int32_t labelWidth = 0;
    // Without a measurer the width stays 0 and the label's column is just the extra 10 wide. A
    // measured width of 52.7 is cut to 52 and gives a column of 62.
    if (CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer())
        labelWidth = static_cast<int32_t>(measurer
                                              ->m_MeasureText(label, app.m_GetFontName(labelStyle.m_fontId),
                                                              labelStyle.m_size, labelStyle.m_weight == 1,
                                                              labelStyle.m_italic != 0, labelStyle.m_underline != 0)
                                              .width);
    top->m_AddColumnWithPadding(labelWidth + 10, 10, 0, 0, 0)->m_AddText(label, labelStyle, 1, 0);
    // One text serves as the link and as the value handed to EnterRgb. EnterRgb also gets an
    // ApplyNewColour for this index, the same kind of action the swatch uses.
    const std::string link = ColourLinkText(colour);
    top->m_AddColumnWithPadding(0, 12, 0, 0, 0)
        ->m_AddHyperlink(link, linkStyle, 1, 0,
                         std::make_shared<EnterRgb>(label, link, std::make_shared<PickColour::ApplyNewColour>(index)),
                         std::string());
    choice->m_AddRow(0);
    CppUIButtonStyle swatch(static_cast<int32_t>(colour), 0xC0C0C0, 4, 1);
    swatch.m_opacity = 255;
    choice->m_AddRow(40)->m_AddButton(swatch, swatchName, 40, 40, 0, 0, std::make_shared<PickColour>(index),
                                      std::string());
}

bool UIDlgByRoomTypeSettings::PickColour::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The chooser is reached only through services that are also ExportDialogs. With other
    // services, or with no chooser set, a click on the swatch does nothing.
    auto* dialogs = dynamic_cast<ExportDialogs*>(&app.m_GetExportServices());
    if (!dialogs || !dialogs->m_GetColourChooser())
        return true;
    // The callback holds this action by shared pointer, so it outlives this method. Its colour is
    // filled in when the chooser answers, and only then is it queued.
    auto apply = std::make_shared<ApplyNewColour>(m_index);
    dialogs->m_GetColourChooser()->m_ChooseColour(app, RoomTypeColour(app, m_index),
                                                  [apply](CurrentCycle& answer, unsigned int chosen) {
                                                      apply->m_colour = chosen;
                                                      answer.m_GetApp().m_QueueAction(apply);
                                                      answer.m_GetApp().m_WakeUp();
                                                  });
    return true;
}

bool UIDlgByRoomTypeSettings::PickColour::ApplyNewColour::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Choosing the colour already in use sends nothing and asks for no new preview.
    if (m_colour == RoomTypeColour(app, m_index))
        return true;
    // The setting holds all the colours, so the unchanged ones are read back and written again
    // around the new one. Each entry brings a leading comma and substr(1) drops the first:
    // ",a,b,c" becomes "a,b,c".
    std::string list;
    for (int32_t i = 0; i < static_cast<int32_t>(s_roomColourCount); ++i)
        list += "," + Text::m_RGB2String(i == m_index ? m_colour : RoomTypeColour(app, i));
    app.m_QueueAction(std::make_shared<ImagePreview::UpdateOneSetting>("rgc", UpperCase(list.substr(1)), false, false));
    app.m_WakeUp();
    return true;
}

bool UIDlgByRoomTypeSettings::ResetToDefaults::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    Style2d(app) = SetStyleSetting(Style2d(app), "rgc", "");
    // The cleared text must be stored before this call, which sends the settings. The previews are
    // requested by the action passed along.
    app.m_GetExportServices().m_SendSettingsToApiThenGetPreview(cycle, false,
                                                                std::make_shared<ImagePreview::RequestPreviews>(false));
    return true;
}

bool UIDlgByRoomTypeSettings::ResetToDefaults::IsEnabled()
{
    // Tests whether the key is present, not what it holds, so the link stays enabled even when the
    // listed colours equal the defaults.
    return ParseStyleSettings(Style2d(*m_app)).count("rgc") != 0;
}

} // namespace Tarvex::editor::ui
