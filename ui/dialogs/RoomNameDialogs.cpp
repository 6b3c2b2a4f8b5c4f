/*
 * Builds the large and small dialogs for naming an area of a room, and applies the chosen or typed
 * name to the plan. OpenRoomNamesDialog picks the dialog by screen size; both share the bar with
 * the text box and the routine that fills a column with name links. A link carries its own
 * RoomNameSetter, while OK reads the text box and queues one. The dialog holds its area weakly,
 * and the setter, LeaveUnnamed and the page links look the area up again through FindTarget before
 * they act. If it has left the plan, they close everything and change nothing.
 */
#include "ui/dialogs/RoomNameDialogs.h"

#include <algorithm>
#include <cctype>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/MeshEditorServices.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/items/ItemEditor.h"
#include "editor/items/RoomEditor.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/CWallSection.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "strings/RoomTitleClassifier.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

namespace room_name_dialogs {

constexpr int32_t kBarColour = 0x141414;
constexpr int32_t kPageLinkColour = 0x000080;
// Height shared out among the names of a column in the large dialog; the small one uses the fixed
// kSmallPitch instead.
constexpr int32_t kLargeListHeight = 667;
constexpr int32_t kSmallPitch = 30;
// Width given to the name columns, 20 less than the dialog's own: 880 of 900 here, 647 of 667 for
// the small dialog.
constexpr int32_t kLargeWidth = 880;
constexpr int32_t kSmallWidth = 647;
constexpr size_t kFirstPageNames = 49;

// The light look with the dark look's buttons.
CppUIStyle NamesStyle()
{
    CppUIStyle style;
    GetLightDialogStyle(style);
    CppUIStyle dark;
    GetDialogStyle(dark);
    style.m_normalButtons = dark.m_normalButtons;
    return style;
}

std::string Text(CQVRBaseApp_Edit& editor, std::string (Strings::*text)() const, const char* fallback)
{
    // The fallback text is used only while the editor has no string table.
    const Strings* strings = editor.m_GetStrings();
    return strings ? (strings->*text)() : std::string(fallback);
}

// The area and its room while both still belong to the editor's plan.
struct Target {
    // The shared pointers keep area, room and title alive for as long as an action holds its
    // Target, even when the dialogs are closed halfway through.
    std::shared_ptr<CNamedArea> area;
    std::shared_ptr<CRoom> room;
    std::shared_ptr<CRoomItem> title;
};

// The room is one of the plan's rooms or house-side areas (an undo builds
// the plan's rooms anew, so a room held from before it is not).
bool IsRoomInPlan(const CQVRData* plan, const std::shared_ptr<CRoom>& room)
{
    if (!plan)
        return false;
    // Rooms are compared by pointer, not by content: a rebuilt room with the same name and walls
    // does not count as the one held.
    for (const auto& floor : plan->m_floors)
        if (floor
            && (std::find(floor->m_rooms.begin(), floor->m_rooms.end(), room) != floor->m_rooms.end()
                || std::find(floor->m_sides.begin(), floor->m_sides.end(), room) != floor->m_sides.end()))
            return true;
    return false;
}

// Follows the chain from area to room to plan and back: the area must still exist, its room must
// belong to the current plan, and that room must still list the area. A pointer that can be locked
// is not proof enough, as an object may outlive its place in the plan. If a check fails the whole
// Target is empty, so testing area is sufficient for area and room; title can be null even then
// and needs its own test.
Target FindTarget(CQVRBaseApp_Edit& editor, const std::weak_ptr<CNamedArea>& held)
{
    Target target;
    target.area = held.lock();
    target.room = target.area ? target.area->m_room.lock() : nullptr;
    if (!target.room || !IsRoomInPlan(editor.m_GetData(), target.room)
        || std::find(target.room->m_namedAreas.begin(), target.room->m_namedAreas.end(), target.area)
            == target.room->m_namedAreas.end())
        return {};
    target.title = target.area->m_titleItem;
    return target;
}

// The item menu, the click list and every dialog go.
void CloseEverything(CQVRBaseApp_Edit& editor)
{
    editor.m_CloseItemMenu();
    editor.m_ClearClickList();
    if (CQVRIfcUI* shell = GetEditorUi(editor))
        shell->m_GetDialogGroup().m_CloseAllDialogs();
}

// Swaps whatever is open for the given dialog. Unlike CloseEverything it leaves the item menu
// alone, so OpenRoomNamesDialog closes that itself. The old dialogs must go before the new one
// opens, or it would be closed with them.
void ReplaceDialogs(CQVRBaseApp_Edit& editor, const std::shared_ptr<CppUIDialog2>& dialog)
{
    CQVRIfcUI* shell = GetEditorUi(editor);
    if (!shell)
        return;
    editor.m_ClearClickList();
    shell->m_GetDialogGroup().m_CloseAllDialogs();
    shell->m_GetDialogGroup().m_OpenDialog(editor, dialog);
}

std::string DefaultNameOf(CQVRBaseApp_Edit& editor, const CRoomItem& title)
{
    const Descriptions* descriptions = FindDescriptions(editor);
    return descriptions ? descriptions->m_GetDefaultDescription(title) : std::string();
}

bool SameIgnoringCase(const std::string& a, const char* b)
{
    // The sizes are compared first because std::equal with three iterators would read past the end
    // of a shorter second string. The casts to unsigned char are needed since tolower is undefined
    // for negative values, which a plain char can hold in UTF-8 text.
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Turns the page by building a new dialog for the area, not by altering the open one. The text box
// therefore starts again from the area's current title.
void OpenSmallPage(CurrentCycle& cycle, const std::weak_ptr<CNamedArea>& held, int32_t page)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const Target target = FindTarget(editor, held);
    if (!target.area) {
        CloseEverything(editor);
        InvalidateWholeView(editor);
        return;
    }
    ReplaceDialogs(editor, UIDlgRoomNamesSmall::m_Make(editor, target.area, page));
}

} // namespace room_name_dialogs

// ---- both dialogs ---------------------------------------------------------------

RoomNamesDialog::RoomNamesDialog(CQVRBaseApp_Edit& editor, std::string name, int32_t width, int32_t height,
                                 const std::shared_ptr<CNamedArea>& area, std::string timerSource)
    : CppUIDialog2(editor, std::move(name), width, height, room_name_dialogs::NamesStyle()),
      m_area(area),
      m_timerSource(std::move(timerSource))
{
}

std::string RoomNamesDialog::m_GetTypedText() const
{
    // Gives an empty string as long as the text box or its platform control does not exist.
    return m_textBox && m_textBox->m_control ? m_textBox->m_control->m_GetText() : std::string();
}

void RoomNamesDialog::m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& /*control*/)
{
    // The redraw goes through a pending timer, not straight from the change handler. The source
    // name given by the derived dialog tells which of the two asked for it.
    cycle.m_GetApp().m_timers.m_AddPendingTimer(std::make_shared<CQVRBaseApp_Edit::InvalidateAction>(), 20,
                                                m_timerSource);
}

// Fills the top bar and returns the column set below it, to which each m_Make adds its name
// columns. It needs a shared pointer to the dialog for the OK action, which a constructor cannot
// supply; that is why m_Make creates the object first and fills it afterwards.
std::shared_ptr<CppUIColumnSet> RoomNamesDialog::m_BuildBarAndListRow(const std::shared_ptr<RoomNamesDialog>& self,
                                                                      bool large)
{
    CQVRBaseApp_Edit& editor = m_GetApp();
    // The bar is dark inside a light dialog, so its texts and links take the dark look's styles
    // and not those of m_style.
    CppUIStyle dark;
    GetDialogStyle(dark);
    const std::shared_ptr<CNamedArea> area = m_area.lock();
    auto rows = m_root->m_AddRowSet();

    auto bar = rows->m_AddRow(large ? 60 : 40);
    if (large)
        bar->m_AddFilledRectangle(room_name_dialogs::kBarColour, 1.0, room_name_dialogs::kBarColour, 0, false, CMRect(),
                                  0);
    else
        // Its two colours are the same, so the bar fills the row.
        bar->m_AddGradientRectangle(dark.m_backgroundColour1, dark.m_backgroundColour2, 1.0, 1, 0, 0, false, CMRect());
    auto columns = bar->m_AddColumnSet();
    columns->m_AddColumnWithPadding(120, 0, 0, 8, 0)
        ->m_AddText(room_name_dialogs::Text(editor, &Strings::m_EnterOwn, "Enter your own:"), dark.m_normalTextStyle, 2,
                    0);

    // The name as shown, unless it is a bracketed stand-in such as
    // "(Cupboard)".
    std::string shown;
    // The box starts empty when the area is gone, has no title item, or has a title of another
    // class.
    if (const auto* title = area ? dynamic_cast<const CRoomItemTitleRoom*>(area->m_titleItem.get()) : nullptr)
        shown = title->m_GetRoomName();
    if (!shown.empty() && shown.front() == '(')
        shown.clear();
    m_textBox = columns->m_AddColumn(large ? 400 : 160)->m_AddTextBox(editor, "RoomName", shown, std::string(), false);

    const std::string ok = room_name_dialogs::Text(editor, &Strings::m_OK, "OK");
    // The large dialog has an Enter button and an Esc link, the small one plain links without
    // keys. m_enterButton is set only on the large path, so code common to both cannot count on
    // it.
    if (large)
        m_enterButton = columns->m_AddColumnWithPadding(120, 0, 0, 8, 0)
                            ->m_AddTextButton(editor, ok, 0, 0, std::make_shared<OnOK>(self), "Enter");
    else
        columns->m_AddColumnWithPadding(120, 8, 0, 8, 0)
            ->m_AddHyperlinkNoName(ok, dark.m_linkTextStyle, 1, 0, std::make_shared<OnOK>(self));
    columns->m_AddColumn(150)->m_AddHyperlinkNoName(
        room_name_dialogs::Text(editor, &Strings::m_LeaveUnnamed, "Leave unnamed"), dark.m_linkTextStyle, 2, 0,
        std::make_shared<LeaveUnnamed>(area));
    columns->m_AddColumnWithPadding(20, 10, 2, 10, 0)->m_AddImageCentred("bullet_white.png", 5, 5);
    const std::string cancel = room_name_dialogs::Text(editor, &Strings::m_Cancel, "Cancel");
    if (large)
        columns->m_AddColumn(100)->m_AddHyperlink(cancel, dark.m_linkTextStyle, 1, 0,
                                                  std::make_shared<CppUIDialog2::CloseOneDialog>(), "Esc");
    else
        columns->m_AddColumn(100)->m_AddHyperlinkNoName(cancel, dark.m_linkTextStyle, 1, 0,
                                                        std::make_shared<CppUIDialog2::CloseOneDialog>());

    return rows->m_AddRowWithPadding(0, 15, 0, 0, 0)->m_AddColumnSet();
}

// Adds one column of names, with headings as plain text and the rest as links. The pitch is used
// only for the height of the enclosing row: 25 entries at pitch 26 give 26 * 25 + 8 = 658, the 8
// matching the padding given to the inner row set. The rows inside are added with 0.
void RoomNamesDialog::m_AddNameColumn(CppUIRowSet& rows, int32_t pitch, const RoomNameList& entries,
                                      const std::vector<int32_t>& common)
{
    const int32_t count = static_cast<int32_t>(entries.size());
    auto inner = rows.m_AddRow(pitch * count + 8)->m_AddRowSetWithPadding(0, 8, 0, 0);
    const TextStyle link = m_style.m_linkTextStyle;
    TextStyle heading = link;
    heading.m_size = link.m_size * 1.5;
    heading.m_weight = 1;
    heading.m_colour = m_style.m_titleTextStyle.m_colour;
    heading.m_underline = 0;
    TextStyle emphasised = link;
    // The product is rounded to float before it is widened again, so size 10 gives exactly 11.
    // Plain double arithmetic can give a slightly different size.
    emphasised.m_size = static_cast<double>(static_cast<float>(link.m_size) * 1.1f);
    emphasised.m_weight = 1;
    const std::shared_ptr<CNamedArea> area = m_area.lock();
    for (const RoomNameEntry& entry : entries) {
        auto row = inner->m_AddRow(0);
        if (IsRoomNameHeading(entry)) {
            row->m_AddText(entry.name, heading, 1, 0);
            continue;
        }
        // Emphasis goes by room type and not by name, so several names of one common type all
        // stand out.
        const bool isCommon = std::find(common.begin(), common.end(), entry.roomType) != common.end();
        row->m_AddHyperlinkNoName(entry.name, isCommon ? emphasised : link, 1, 0,
                                  std::make_shared<RoomNameSetter>(area, entry.name, entry.roomType));
    }
}

// Takes the text now and queues a setter instead of naming the room on the spot. The setter owns
// its copy of the text, so it does not need the dialog, which it closes itself.
bool RoomNamesDialog::OnOK::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<RoomNamesDialog> dialog = m_dialog.lock();
    if (!dialog)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const std::shared_ptr<CNamedArea> area = dialog->m_area.lock();
    // A typed name keeps the area's present type, and marking the setter as Typed stops it from
    // reading type 0 as a balcony. With the area gone, 0 is only a filler: the setter finds no
    // target and just closes the dialogs.
    const int32_t roomType = area ? area->m_roomType : 0;
    editor.m_QueueActionWithSource(
        std::make_shared<RoomNameSetter>(area, dialog->m_GetTypedText(), roomType, RoomNameSetter::Source::Typed),
        "RoomNamesDialog::OnOK");
    editor.m_WakeUp();
    return true;
}

// ---- the large dialog -----------------------------------------------------------

UIDlgRoomNamesLarge::UIDlgRoomNamesLarge(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area)
    : RoomNamesDialog(editor, "UIDlgRoomNamesLarge", 900, 770, area, "UIDlgRoomNamesLarge::m_OnChangeTextBox")
{
}

std::shared_ptr<UIDlgRoomNamesLarge> UIDlgRoomNamesLarge::m_Make(CQVRBaseApp_Edit& editor,
                                                                 const std::shared_ptr<CNamedArea>& area)
{
    auto dialog = std::make_shared<UIDlgRoomNamesLarge>(editor, area);
    auto list = dialog->m_BuildBarAndListRow(dialog, true);
    // The order of the steps matters: the names are sorted, letter headings go in between them,
    // and only then is the list split, so headings count as entries when columns are filled.
    const int32_t language = editor.m_language;
    const RoomNameColumns columns
        = SplitIntoNameColumns(InsertLetterHeadings(MakeSortedRoomNames(GetAllRoomTypes(language), language)));
    const std::vector<int32_t> common = GetCommonRoomTypes();
    const std::vector<int32_t> widths = CalculateNameColumnWidths(
        editor, editor.m_GetTextMeasurer(), dialog->m_style.m_normalTextStyle, columns, room_name_dialogs::kLargeWidth);
    // Widths and columns are matched by index, so there must be a width for each column.
    for (size_t i = 0; i < columns.size(); ++i) {
        auto rows = list->m_AddColumn(widths[i])->m_AddRowSet();
        const int32_t count = static_cast<int32_t>(columns[i].size());
        // An empty column gets no pitch rather than a division by zero.
        const int32_t pitch = count > 0 ? room_name_dialogs::kLargeListHeight / count : 0;
        dialog->m_AddNameColumn(*rows, pitch, columns[i], common);
        // The whole-number division leaves a remainder, which a blank row fills up. With 30
        // entries the pitch is 667 / 30 = 22, the names take 660 and the blank row 7. An empty
        // column gets a blank row of the full 667.
        if (pitch * count < room_name_dialogs::kLargeListHeight)
            rows->m_AddRow(room_name_dialogs::kLargeListHeight - pitch * count);
    }
    return dialog;
}

// ---- the small dialog -----------------------------------------------------------

UIDlgRoomNamesSmall::UIDlgRoomNamesSmall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area,
                                         int32_t page)
    : RoomNamesDialog(editor, "UIDlgRoomNamesSmallPage1", 667, 360, area,
                      "UIDlgRoomNamesSmallPage1::m_OnChangeTextBox"),
      m_page(page)
{
}

std::shared_ptr<UIDlgRoomNamesSmall> UIDlgRoomNamesSmall::m_Make(CQVRBaseApp_Edit& editor,
                                                                 const std::shared_ptr<CNamedArea>& area, int32_t page)
{
    auto dialog = std::make_shared<UIDlgRoomNamesSmall>(editor, area, page);
    auto list = dialog->m_BuildBarAndListRow(dialog, false);
    const int32_t language = editor.m_language;
    // The small dialog puts in no letter headings, so the page split counts names alone.
    const RoomNameList sorted = MakeSortedRoomNames(GetAllRoomTypes(language), language);
    // Page 0 takes the first 49 names and any other page number the rest: of 80 names, 49 and 31.
    // The minimum keeps the iterators inside a list shorter than 49, where the second page has no
    // names.
    const size_t split = std::min(room_name_dialogs::kFirstPageNames, sorted.size());
    const RoomNameList pageNames = page == 0 ? RoomNameList(sorted.begin(), sorted.begin() + static_cast<long>(split))
                                             : RoomNameList(sorted.begin() + static_cast<long>(split), sorted.end());
    const RoomNameColumns columns = SplitPageIntoColumns(pageNames);
    const std::vector<int32_t> common = GetCommonRoomTypes();
    const std::vector<int32_t> widths = CalculateNameColumnWidths(
        editor, editor.m_GetTextMeasurer(), dialog->m_style.m_normalTextStyle, columns, room_name_dialogs::kSmallWidth);
    CppUIStyle dark;
    GetDialogStyle(dark);
    for (size_t i = 0; i < columns.size(); ++i) {
        auto rows = list->m_AddColumn(widths[i])->m_AddRowSet();
        dialog->m_AddNameColumn(*rows, room_name_dialogs::kSmallPitch, columns[i], common);
        // Only the last column goes on from here, as it also carries the link to the other page.
        if (i + 1 != columns.size())
            continue;
        const int32_t count = static_cast<int32_t>(columns[i].size());
        // Blank space pushes the page link down to row kPageRows, wherever the names end. A column
        // of kPageRows - 4 names gets three blank pitches and then the link. With kPageRows - 1
        // names or more there is no blank row and the link follows directly.
        if (count < kPageRows - 1)
            rows->m_AddRow((kPageRows - 1 - count) * room_name_dialogs::kSmallPitch);
        TextStyle pageLink = dark.m_linkTextStyle;
        pageLink.m_weight = 1;
        pageLink.m_colour = room_name_dialogs::kPageLinkColour;
        if (page == 0)
            rows->m_AddRow(room_name_dialogs::kSmallPitch)
                ->m_AddHyperlinkNoName(room_name_dialogs::Text(editor, &Strings::m_More2, "More >>"), pageLink, 2, 0,
                                       std::make_shared<NextPage>(area));
        else
            rows->m_AddRow(room_name_dialogs::kSmallPitch)
                ->m_AddHyperlinkNoName(room_name_dialogs::Text(editor, &Strings::m_Back2, "<< Back"), pageLink, 2, 0,
                                       std::make_shared<PrevPage>(area));
    }
    return dialog;
}

bool UIDlgRoomNamesSmall::NextPage::RunAction(CurrentCycle& cycle)
{
    // There are just two pages, so the links name their page outright: 1 here, 0 for the way back.
    room_name_dialogs::OpenSmallPage(cycle, m_area, 1);
    return true;
}

bool UIDlgRoomNamesSmall::PrevPage::RunAction(CurrentCycle& cycle)
{
    room_name_dialogs::OpenSmallPage(cycle, m_area, 0);
    return true;
}

// ---- the actions ------------------------------------------------------------------

void ApplyRoomClass(CNamedArea& area, const std::string& roomClass)
{
    // Splits a class such as "Bedroom/habitable" at the slash. The part in front selects the area
    // type, here 1, and the part behind sets m_habitable, here also 1. A class without a slash,
    // such as "Garage", is all kind and sets m_habitable to -1. Any other word behind the slash
    // leaves m_habitable as it was.
    const std::shared_ptr<CRoom> room = area.m_room.lock();
    if (!room)
        return;
    const size_t slash = roomClass.find('/');
    const std::string kind = roomClass.substr(0, slash);
    // The kind above is right without a slash as well, since substr with npos as its length takes
    // the whole string.
    if (slash == std::string::npos) {
        room->m_habitable = -1;
    } else {
        const std::string after = roomClass.substr(slash + 1);
        if (room_name_dialogs::SameIgnoringCase(after, "habitable"))
            room->m_habitable = 1;
        else if (room_name_dialogs::SameIgnoringCase(after, "nonhabitable"))
            room->m_habitable = 0;
    }
    struct Kind {
        const char* name;
        int32_t areaType;
    };
    static constexpr Kind kinds[]
        = {{"Hall", 0}, {"Bedroom", 1},   {"Bathroom", 2}, {"ShowerRoom", 3},   {"Garage", 4},
           {"WC", 5},   {"Reception", 6}, {"Kitchen", 7},  {"Conservatory", 8}, {"OtherRoom", 13}};
    // Stays in force for a kind that is not in the table. The kinds are compared exactly, unlike
    // the word behind the slash, where case does not matter.
    int32_t areaType = CNamedArea::s_areaDefault;
    for (const Kind& each : kinds)
        if (kind == each.name)
            areaType = each.areaType;
    // A side keeps its area type, although its m_habitable has already been changed above.
    if (!room->m_IsSide())
        area.m_SetAreaType(areaType);
}

// Applies one name, from a link or from the text box, to the area and its room. The data is
// changed first; the dialogs are closed and the links, toolbar and view brought up to date
// afterwards, so that they are rebuilt from the new name.
bool RoomNameSetter::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const room_name_dialogs::Target target = room_name_dialogs::FindTarget(editor, m_area);
    // An area without a title item is treated like a vanished one, because the name is written to
    // the title.
    if (!target.area || !target.title) {
        room_name_dialogs::CloseEverything(editor);
        InvalidateWholeView(editor);
        return true;
    }
    CNamedArea& area = *target.area;
    CRoom& room = *target.room;
    CRoomItem& title = *target.title;
    area.m_roomType = m_roomType;
    editor.m_SetChanged("Changed room newName");

    // A balcony chosen from the list is an outside area; any other name
    // from the list makes an outside room ordinary again. A typed name keeps
    // the room's type, and type 0 is also that of a room never named from
    // the list, so it cannot tell a balcony: the room stays as it is.
    const bool balcony = m_roomType == 0;
    // Acts only when the choice differs from the room's present state, which spares recalculating
    // the floor for an ordinary rename. Type 0 picked for an inside room sets m_isExternal to 1,
    // the area group to 0 and its wall sections to type 1. Another type picked for an outside room
    // sets them to 0, 1 and 0.
    if (m_source == Source::List && balcony != (room.m_isExternal != 0)) {
        room.m_isExternal = balcony ? 1 : 0;
        room.m_squareAreaGroup = balcony ? 0 : 1;
        for (const auto& wall : room.m_walls)
            if (wall)
                for (const auto& section : wall->m_sections)
                    if (section)
                        section->m_wallType = room.m_isExternal;
        // Must come after the loop, so that the floor is worked out with the new wall types.
        editor.m_GetMeshEditorServices().m_RecalculateCurrentFloor(editor);
    }

    RoomEditor::m_SetRoomName(title, m_name, room_name_dialogs::DefaultNameOf(editor, title));
    title.m_tags.clear();
    // Titles are classified only in language 0. In other languages, or when the classifier returns
    // nothing, the area type and m_habitable keep their earlier values.
    if (editor.m_language == 0) {
        const std::string roomClass = ClassifyRoomTitle(m_name);
        if (!roomClass.empty())
            ApplyRoomClass(area, roomClass);
    }
    // Only the first area in the room's list resets the priority; naming a second area in the same
    // room leaves it alone.
    if (!room.m_namedAreas.empty() && room.m_namedAreas.front() == target.area)
        room.m_priority = 0;
    // Brings the title back on the floor plan after an earlier LeaveUnnamed, which sets this to 0.
    area.m_showTitleOnFloorPlan = 1;
    // The floor's own title drops its cached drawing along with the area's, so neither is drawn
    // from a picture made before the change.
    title.m_ClearCachedDrawing();
    if (CFloor* floor = room.m_GetFloor(); floor && floor->m_titleItem)
        floor->m_titleItem->m_ClearCachedDrawing();

    room_name_dialogs::CloseEverything(editor);
    RoomEditor::m_InitHypers(editor, target.room);
    editor.m_UpdateToolbarAndHint();
    editor.m_RelayoutBottomRightLinks();
    InvalidateWholeView(editor);
    return true;
}

// The counterpart of RoomNameSetter: it blanks the name, hides the title on the floor plan and
// returns the area to the default type. The area's m_roomType is not touched, so a name typed
// later still carries the old type.
bool LeaveUnnamed::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    const room_name_dialogs::Target target = room_name_dialogs::FindTarget(editor, m_area);
    if (!target.area || !target.title) {
        room_name_dialogs::CloseEverything(editor);
        InvalidateWholeView(editor);
        return true;
    }
    // Name and template are both blanked, and the default is passed as empty too, where the setter
    // passes the title's default description.
    RoomEditor::m_SetRoomName(*target.title, std::string(), std::string());
    RoomEditor::m_SetRoomNameTemplate(*target.title, std::string(), std::string());
    target.title->m_ClearCachedDrawing();
    room_name_dialogs::CloseEverything(editor);
    RoomEditor::m_InitHypers(editor, target.room);
    editor.m_UpdateToolbarAndHint();
    target.area->m_showTitleOnFloorPlan = 0;
    target.area->m_areaType = CNamedArea::s_areaDefault;
    editor.m_SetChanged("Leave room unnamed");
    // Comes after the title flag and the area type are set, so the refresh works with the new
    // values.
    RoomEditor::m_RefreshRoomAfterChange(editor, target.room);
    InvalidateWholeView(editor);
    return true;
}

void OpenRoomNamesDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area)
{
    // Leaves before anything is built or closed, so without an area or a UI the item menu and the
    // open dialogs stay as they are.
    if (!area || !GetEditorUi(editor))
        return;
    std::shared_ptr<CppUIDialog2> dialog;
    // The small dialog starts on its first page; the large one has all names on a single page.
    if (editor.m_IsSmallScreen())
        dialog = UIDlgRoomNamesSmall::m_Make(editor, area, 0);
    else
        dialog = UIDlgRoomNamesLarge::m_Make(editor, area);
    room_name_dialogs::ReplaceDialogs(editor, dialog);
    editor.m_CloseItemMenu();
    InvalidateWholeView(editor);
}

} // namespace Tarvex::editor::ui
