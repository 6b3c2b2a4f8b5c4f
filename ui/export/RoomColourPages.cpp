/*
 * Builds the two pages that colour a plan's rooms, by room type or as patchwork, and carries a
 * changed colour back into the 2D style text. A page reads its colours through SchemeColour while
 * it is being built. A click on a swatch opens the colour chooser, whose answer queues
 * ApplyNewColour; that writes the complete colour list under "rgc" and queues
 * ImagePreview::UpdateOneSetting. Both schemes share this one list, so a change or reset made on
 * one page must reckon with the other's colours.
 */
#include "ui/export/RoomColourPages.h"

#include <cctype>
#include <utility>

#include "core/Text.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/StyledTextWidth.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "strings/Strings.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/BesidePreview.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"

namespace Tarvex::editor::ui {

namespace {

// Returns the style as a value because the base class needs it in the constructor's initialiser
// list, before any statement of the body can fill one in.
CppUIStyle PageStyle()
{
    CppUIStyle style;
    GetFinishedDialogStyle(style);
    return style;
}

// Gives the live text, not a copy: ResetRoomColours assigns through it. m_state and
// m_imageSettings are followed without a test, so both must be set.
std::string& Style2d(CQVRBaseApp_Edit& app) { return app.m_state->m_imageSettings->m_save2D.m_styleSettings; }

std::string UpperCase(std::string text)
{
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

struct Group {
    // The colour's position in the stored list. While -1 takes up a column, -2 adds none, so the
    // first two patchwork blocks have two columns.
    int32_t index;
    const char* label;
    const char* swatch;
};

// Three blocks of three, in the order they are shown; index -1 is an empty
// column.
constexpr Group s_roomTypeBlocks[3][3] = {
    {{0, "Receptions", "receptions"}, {3, "Hallways", "halls"}, {1, "Kitchens", "kitchens"}},
    {{4, "Bathrooms", "bathrooms"}, {2, "Bedrooms", "bedrooms"}, {6, "Cupboards", "cupboards"}},
    {{5, "Conserv.", "conservatory"}, {7, "Garage etc", "garageEtc"}, {8, "Other types", "other"}},
};
// The fifth colour stands in the middle of the last block.
constexpr Group s_patchworkBlocks[3][3] = {
    {{0, "Colour 1", "colour1"}, {1, "Colour 2", "colour2"}, {-2, "", ""}},
    {{2, "Colour 3", "colour3"}, {3, "Colour 4", "colour4"}, {-2, "", ""}},
    {{-1, "", ""}, {4, "Colour 5", "colour5"}, {-1, "", ""}},
};

void AddSeparator(CppUIRowSet& rows)
{
    rows.m_AddRowWithPadding(1, 8, 0, 8, 0)->m_AddRectangle(0, 0, 0, 0, 0x202020, 1.0, 0, 0, false, CMRect(), 0);
}

// The scheme is a run-time value here but a template argument of the actions, so this choice, like
// the one in MakePick, joins the two. A further scheme would need a branch in both.
std::shared_ptr<ColorPickerOnOk> MakeApply(RoomColourScheme scheme, int32_t index)
{
    if (scheme == RoomColourScheme::roomType)
        return std::make_shared<PickRoomColour<RoomColourScheme::roomType>::ApplyNewColour>(index);
    return std::make_shared<PickRoomColour<RoomColourScheme::patchwork>::ApplyNewColour>(index);
}

std::shared_ptr<CAction> MakePick(RoomColourScheme scheme, int32_t index)
{
    if (scheme == RoomColourScheme::roomType)
        return std::make_shared<PickRoomColour<RoomColourScheme::roomType>>(index);
    return std::make_shared<PickRoomColour<RoomColourScheme::patchwork>>(index);
}

} // namespace

std::string ColourLinkText(unsigned int colour)
{
    std::string text = "#";
    text += UpperCase(Text::m_RGB2String(colour));
    return text;
}

void AddColourChoice(CQVRBaseApp_Edit& app, CppUIRowSet& rows, unsigned int colour, const std::string& label,
                     const TextStyle& labelStyle, const TextStyle& linkStyle, int32_t linkIndent,
                     const std::string& swatchName, std::shared_ptr<ColorPickerOnOk> apply,
                     std::shared_ptr<CAction> pick)
{
    auto top = rows.m_AddRow(20)->m_AddColumnSet();
    // The label's column is fixed at its measured width plus the 10 of its padding, so the link
    // begins right behind the text whatever the label's length.
    const int32_t labelWidth = MeasureStyledTextWidth(app, label, labelStyle);
    top->m_AddColumnWithPadding(labelWidth + 10, 10, 0, 0, 0)->m_AddText(label, labelStyle, 1, 0);
    const std::string link = ColourLinkText(colour);
    // The link and the swatch lead to the same change by two ways: the link passes the apply
    // action to the text entry, while the swatch runs pick, which asks the colour chooser.
    top->m_AddColumnWithPadding(0, linkIndent, 0, 0, 0)
        ->m_AddHyperlink(link, linkStyle, 1, 0, std::make_shared<EnterRgb>(label, link, std::move(apply)),
                         std::string());
    rows.m_AddRow(0);
    CppUIButtonStyle swatch(static_cast<int32_t>(colour), 0xC0C0C0, 4, 1);
    swatch.m_opacity = 255;
    rows.m_AddRow(40)->m_AddButton(swatch, swatchName, 40, 40, 0, 0, std::move(pick), std::string());
}

// index must not be negative, since the cast would make it a huge position; the -1 and -2 of the
// block tables are filtered out before they get here.
unsigned int SchemeColour(CQVRBaseApp_Edit& app, RoomColourScheme scheme, int32_t index)
{
    const auto at = static_cast<std::size_t>(index);
    return scheme == RoomColourScheme::roomType ? m_GetRoomTypeColour(Style2d(app), at)
                                                : m_GetPatchworkColour(Style2d(app), at);
}

RoomColourPage::RoomColourPage(CQVRBaseApp_Edit& app, const std::string& name, RoomColourScheme scheme)
    : CppUIDialog2(app, name, 350, 370, PageStyle()), m_scheme(scheme)
{
    // m_scheme is already set in the initialiser list, as m_BuildContents chooses the title, the
    // blocks and the colours by it.
    PresentBesidePreview(*this);
    m_BuildContents(app);
}

RoomColourPage::~RoomColourPage() = default;

UIDlgByRoomTypeSettings::UIDlgByRoomTypeSettings(CQVRBaseApp_Edit& app)
    : RoomColourPage(app, "UIDlgByRoomTypeSettings", RoomColourScheme::roomType)
{
}

UIDlgPatchworkSettings::UIDlgPatchworkSettings(CQVRBaseApp_Edit& app)
    : RoomColourPage(app, "UIDlgPatchworkSettings", RoomColourScheme::patchwork)
{
}

void RoomColourPage::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                               CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                               int /*dpi*/)
{
    // m_BuildContents adds a new row set to the root each time, so the old layout is cleared
    // first. Building again also reads the colours again, which brings a changed style onto the
    // page.
    m_ClearLayout();
    m_BuildContents(app);
    m_Layout(app);
}

void RoomColourPage::m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third)
{
    DrawDialogBeside2dPreview(*this, app, drawing, first, second, third, false);
}

void RoomColourPage::m_BuildContents(CQVRBaseApp_Edit& app)
{
    auto rows = m_root->m_AddRowSet();
    const bool roomType = m_scheme == RoomColourScheme::roomType;
    const Strings* strings = app.m_GetStrings();
    // Without a string table the patchwork title falls back to the English word.
    const std::string title = roomType ? "Room Types" : strings ? strings->m_Patchwork() : "Patchwork";
    m_AddTitleBar(app, *rows, title, std::make_shared<CloseOneDialog>());
    // Both tables must keep the same dimensions: the conditional then yields the array itself,
    // whereas arrays of different sizes would decay to pointers, which a range-based for cannot
    // walk.
    for (const auto& block : roomType ? s_roomTypeBlocks : s_patchworkBlocks) {
        AddSeparator(*rows);
        rows->m_AddRow(8);
        // The 74 holds the 20 of the label row and the 40 of the swatch row from AddColourChoice,
        // with 14 left over.
        auto columns = rows->m_AddRow(74)->m_AddColumnSet();
        for (const Group& group : block) {
            if (group.index == -1)
                columns->m_AddColumn(0);
            else if (group.index >= 0)
                m_AddColourChoice(app, *columns, group.index, group.label, group.swatch);
        }
        rows->m_AddRow(0);
    }
    AddSeparator(*rows);
    rows->m_AddRowWithPadding(32, 8, 0, 8, 0)
        ->m_AddHyperlinkDefaultStyle("Reset to defaults", 1, 0, std::make_shared<ResetRoomColours>(app));
}

void RoomColourPage::m_AddColourChoice(CQVRBaseApp_Edit& app, CppUIColumnSet& columns, int32_t index,
                                       const std::string& label, const std::string& swatchName)
{
    const bool roomType = m_scheme == RoomColourScheme::roomType;
    const unsigned int colour = SchemeColour(app, m_scheme, index);
    // The sizes are scaled on copies, so the page's own style stays as it is and repeated builds
    // do not shrink the text further.
    TextStyle labelStyle = m_style.m_titleTextStyle;
    labelStyle.m_size *= roomType ? 0.6F : 0.8F;
    TextStyle linkStyle = m_style.m_linkTextStyle;
    linkStyle.m_size *= roomType ? 0.8F : 0.9F;
    AddColourChoice(app, *columns.m_AddColumn(0)->m_AddRowSet(), colour, label, labelStyle, linkStyle, 12, swatchName,
                    MakeApply(m_scheme, index), MakePick(m_scheme, index));
}

template <RoomColourScheme scheme> bool PickRoomColour<scheme>::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The chooser is reached only through ExportDialogs. With other export services, or with no
    // chooser set, the click ends here without effect.
    auto* dialogs = dynamic_cast<ExportDialogs*>(&app.m_GetExportServices());
    if (!dialogs || !dialogs->m_GetColourChooser())
        return true;
    // The callback holds the action by shared pointer, so it does not depend on this pick action
    // still existing when the answer comes.
    auto apply = std::make_shared<ApplyNewColour>(m_index);
    dialogs->m_GetColourChooser()->m_ChooseColour(app, SchemeColour(app, scheme, m_index),
                                                  [apply](CurrentCycle& answer, unsigned int chosen) {
                                                      // The answer is queued rather than applied inside
                                                      // the chooser's callback, and the application is
                                                      // woken to run it.
                                                      apply->m_colour = chosen;
                                                      answer.m_GetApp().m_QueueAction(apply);
                                                      answer.m_GetApp().m_WakeUp();
                                                  });
    return true;
}

template <RoomColourScheme scheme> bool PickRoomColour<scheme>::ApplyNewColour::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Choosing the colour already in use stops here, so no style is sent and no preview is
    // requested.
    if (m_colour == SchemeColour(app, scheme, m_index))
        return true;
    std::string list;
    // The list is one setting, so a change of one colour writes all positions. With patchwork and
    // index 2, position 2 takes the new colour, 0, 1, 3 and 4 keep their patchwork colours, and
    // those from 5 on are read as room-type colours.
    for (int32_t i = 0; i < static_cast<int32_t>(s_roomColourCount); ++i) {
        // The patchwork scheme shows five colours; the positions after them
        // belong to the room types and keep their stored or default colours
        // (never black).
        const RoomColourScheme source = i < 5 ? scheme : RoomColourScheme::roomType;
        list += ',';
        list += Text::m_RGB2String(i == m_index ? m_colour : SchemeColour(app, source, i));
    }
    // Each entry was added with a comma before it, so substr(1) drops the first one. The style
    // text is not touched here; that is left to the queued action.
    app.m_QueueAction(std::make_shared<ImagePreview::UpdateOneSetting>("rgc", UpperCase(list.substr(1)), false, false));
    app.m_WakeUp();
    return true;
}

bool ResetRoomColours::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The style text is changed directly, without UpdateOneSetting, so sending it is a separate
    // step that must come after this one. As the list is shared, the reset reaches both schemes.
    Style2d(app) = SetStyleSetting(Style2d(app), "rgc", "");
    // The preview request is handed over as the follow-up instead of being queued here, since a
    // preview asked for before the server has the new style could still show the old colours.
    app.m_GetExportServices().m_SendSettingsToApiThenGetPreview(cycle, false,
                                                                std::make_shared<ImagePreview::RequestPreviews>(false));
    return true;
}

// The link is live only while the style text holds an "rgc" entry. The text is parsed at each
// call, so the answer follows the current style.
bool ResetRoomColours::IsEnabled() { return ParseStyleSettings(Style2d(*m_app)).count("rgc") != 0; }

// The member bodies stand in this source file, so other files can link to them only for the
// schemes instantiated here; a new scheme needs its own line.
template class PickRoomColour<RoomColourScheme::roomType>;
template class PickRoomColour<RoomColourScheme::patchwork>;

} // namespace Tarvex::editor::ui
