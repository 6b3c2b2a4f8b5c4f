/*
 * Shows five colours of the 2D style text and writes changes back to it. The link and the swatch
 * of a colour lead to the same kind of apply action, which skips an unchanged colour and otherwise
 * queues an update of one style key. The chooser answers later through a callback, so its apply
 * action is made first and filled in when the answer comes. The reset instead edits the style text
 * in the save format itself.
 */
#include "ui/styles/UIDlg2dCustomColours.h"

#include "core/Text.h"
#include "core/TextHelpers.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/StyledTextWidth.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/ExportServices.h"
#include "editor/SaveFormat.h"
#include "editor/StyleSettings.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/export/ExportDialogs.h"
#include "ui/export/ImagePreview.h"
#include "ui/export/RoomColourPages.h"
#include "ui/styles/StyleChoices.h"

namespace Tarvex::editor::ui {

namespace custom_colours_page {

// The colour the chooser starts at: the key's colour (black when absent);
// the item fill's shown colour.
unsigned int StartColour(std::string_view style, CustomColour colour)
{
    // The item fill needs its own reader: white is stored for it as a missing key, and the plain
    // parse below turns a missing key into black.
    if (colour == CustomColour::itemFill)
        return m_GetItemFillColour(style);
    return ParseColourHex(GetStyleSetting(style, CustomColourKey(colour)));
}

// The key's stored colour as the apply step compares it.
unsigned int StoredColour(std::string_view style, CustomColour colour) { return StartColour(style, colour); }

// The colour is a template argument, so a runtime value is mapped to its instantiation here.
// itemLines leaves the switch for the last return, which gives every path a result.
std::shared_ptr<ColorPickerOnOk> MakeApply(CustomColour colour)
{
    switch (colour) {
    case CustomColour::floor:
        return std::make_shared<PickCustomColour<CustomColour::floor>::ApplyNewColour>();
    case CustomColour::wallFill:
        return std::make_shared<PickCustomColour<CustomColour::wallFill>::ApplyNewColour>();
    case CustomColour::wallOutline:
        return std::make_shared<PickCustomColour<CustomColour::wallOutline>::ApplyNewColour>();
    case CustomColour::itemFill:
        return std::make_shared<PickCustomColour<CustomColour::itemFill>::ApplyNewColour>();
    case CustomColour::itemLines:
        break;
    }
    return std::make_shared<PickCustomColour<CustomColour::itemLines>::ApplyNewColour>();
}

// Must map as MakeApply does, or the link and the swatch of one colour would write different keys.
std::shared_ptr<CAction> MakePick(CustomColour colour)
{
    switch (colour) {
    case CustomColour::floor:
        return std::make_shared<PickCustomColour<CustomColour::floor>>();
    case CustomColour::wallFill:
        return std::make_shared<PickCustomColour<CustomColour::wallFill>>();
    case CustomColour::wallOutline:
        return std::make_shared<PickCustomColour<CustomColour::wallOutline>>();
    case CustomColour::itemFill:
        return std::make_shared<PickCustomColour<CustomColour::itemFill>>();
    case CustomColour::itemLines:
        break;
    }
    return std::make_shared<PickCustomColour<CustomColour::itemLines>>();
}

} // namespace custom_colours_page

using namespace custom_colours_page;

// ResetToDefaults lists these keys by hand, so a new colour has to be added there as well.
const char* CustomColourKey(CustomColour colour)
{
    switch (colour) {
    case CustomColour::floor:
        return "cfc";
    case CustomColour::wallFill:
        return "cwf";
    case CustomColour::wallOutline:
        return "cwo";
    case CustomColour::itemFill:
        return "iwc";
    case CustomColour::itemLines:
        break;
    }
    return "cfl";
}

unsigned int ShownCustomColour(std::string_view style, CustomColour colour)
{
    const CustomColours colours = ReadCustomColours(style);
    switch (colour) {
    case CustomColour::floor:
        return colours.floor;
    case CustomColour::wallFill:
        return colours.wallFill;
    case CustomColour::wallOutline:
        return colours.wallOutline;
    case CustomColour::itemFill:
        return colours.itemFill;
    case CustomColour::itemLines:
        break;
    }
    return colours.itemLines;
}

std::string CustomColourValue(CustomColour colour, unsigned int chosen)
{
    // Example: 0 for the floor gives "", but 0 for the item fill differs from 0xFFFFFF and is
    // stored as "000000".
    const unsigned int removes = colour == CustomColour::itemFill ? 0xFFFFFFU : 0U;
    return chosen == removes ? std::string() : Text::m_RGB2String(chosen);
}

template <CustomColour colour> bool PickCustomColour<colour>::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    auto* dialogs = dynamic_cast<ExportDialogs*>(&app.m_GetExportServices());
    if (!dialogs || !dialogs->m_GetColourChooser())
        return true;
    // The callback shares ownership, which keeps the action alive after this method has returned.
    // If no answer comes, nothing is queued.
    auto apply = std::make_shared<ApplyNewColour>();
    dialogs->m_GetColourChooser()->m_ChooseColour(
        app, StartColour(StyleTextOf(app, false), colour), [apply](CurrentCycle& answer, unsigned int chosen) {
            // The colour has to be in place before queueing, since ApplyNewColour reads it when it
            // runs. The app comes from the answer's own cycle because the outer one may have ended
            // by then.
            apply->m_colour = chosen;
            StyleQueue(answer.m_GetApp(), apply, "PickCustomColour::RunAction");
        });
    return true;
}

template <CustomColour colour> bool PickCustomColour<colour>::ApplyNewColour::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Compares with the style as it is now, not as it was when the chooser opened. With no "cfc"
    // key the floor counts as black, so choosing 0 ends here; with another colour stored, 0 goes
    // on and removes the key.
    if (m_colour == StoredColour(StyleTextOf(app, false), colour))
        return true;
    StyleQueue(app,
               std::make_shared<ImagePreview::UpdateOneSetting>(CustomColourKey(colour),
                                                                CustomColourValue(colour, m_colour), false, false),
               "PickCustomColour::ApplyNewColour::RunAction");
    return true;
}

// The member functions are defined in this file alone, so other files can link only against these
// instantiations. A new CustomColour value needs its own line.
template class PickCustomColour<CustomColour::floor>;
template class PickCustomColour<CustomColour::wallFill>;
template class PickCustomColour<CustomColour::wallOutline>;
template class PickCustomColour<CustomColour::itemFill>;
template class PickCustomColour<CustomColour::itemLines>;

// No cycle is passed in, so the app comes from the stored pointer, which must stay valid as long
// as the action is used.
bool UIDlg2dCustomColours::ResetToDefaults::IsEnabled() { return HasCustomColours(StyleTextOf(*m_app, false)); }

bool UIDlg2dCustomColours::ResetToDefaults::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    SaveFormat* format = StyleFormat(app, false);
    // Checked again at run time, as the colours may have gone since the link was drawn.
    if (!format || !IsEnabled())
        return true;
    // Each step starts from the text the step before left, and all the keys are gone before the
    // single send below.
    for (const char* key : {"cfc", "cwf", "iwc", "cfl", "cwo"})
        format->m_styleSettings = SetStyleSetting(format->m_styleSettings, key, "");
    app.m_GetExportServices().m_SendSettingsToApiThenGetPreview(cycle, false,
                                                                std::make_shared<ImagePreview::RequestPreviews>(false));
    return true;
}

UIDlg2dCustomColours::UIDlg2dCustomColours(CQVRBaseApp_Edit& app) : StylePage(app, kName, 250, 370, false)
{
    // Done here because virtual calls made in StylePage's constructor would not yet reach this
    // class's m_BuildRows.
    m_Rebuild(app);
}

UIDlg2dCustomColours::~UIDlg2dCustomColours() = default;

void UIDlg2dCustomColours::m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows)
{
    m_AddTitleBarWithBack(app, rows, StyleText(app, &Strings::m_CustomColours, "Custom Colours"), 32,
                          std::make_shared<CloseOneDialog>());
    AddThinSeparator(rows);
    rows.m_AddRow(0);
    m_AddColour(app, rows, CustomColour::floor, StyleText(app, &Strings::m_FloorColour, "Floor colour"), "FloorColour");
    rows.m_AddRow(0);
    struct Pair {
        CustomColour left;
        const char* leftLabel;
        const char* leftSwatch;
        CustomColour right;
        const char* rightLabel;
        const char* rightSwatch;
    };
    static const Pair pairs[2] = {
        {CustomColour::wallFill, "Wall fill", "WallFillColour", CustomColour::wallOutline, "Outline", "WallOutline"},
        {CustomColour::itemFill, "Item fill", "ItemColour", CustomColour::itemLines, "Lines", "ItemLines"},
    };
    for (const Pair& pair : pairs) {
        AddThinSeparator(rows);
        rows.m_AddRow(8);
        auto columns = rows.m_AddRow(74)->m_AddColumnSet();
        m_AddColour(app, *columns->m_AddColumn(0)->m_AddRowSet(), pair.left, pair.leftLabel, pair.leftSwatch);
        m_AddColour(app, *columns->m_AddColumn(0)->m_AddRowSet(), pair.right, pair.rightLabel, pair.rightSwatch);
        rows.m_AddRow(0);
    }
    AddThinSeparator(rows);
    rows.m_AddRowWithPadding(32, 8, 0, 8, 0)
        ->m_AddHyperlinkDefaultStyle("Reset to defaults", 1, 0, std::make_shared<ResetToDefaults>(app));
}

void UIDlg2dCustomColours::m_AddColour(CQVRBaseApp_Edit& app, CppUIRowSet& rows, CustomColour colour,
                                       const std::string& label, const std::string& swatchName)
{
    const unsigned int shown = ShownCustomColour(StyleTextOf(app, false), colour);
    // The styles are copied before scaling, so the page's own sizes stay unchanged for later rows
    // and rebuilds.
    TextStyle labelStyle = m_ownStyle.m_titleTextStyle;
    labelStyle.m_size *= 0.8;
    TextStyle linkStyle = m_ownStyle.m_linkTextStyle;
    linkStyle.m_size *= 0.9;
    AddColourChoice(app, rows, shown, label, labelStyle, linkStyle, 14, swatchName, MakeApply(colour),
                    MakePick(colour));
}

} // namespace Tarvex::editor::ui
