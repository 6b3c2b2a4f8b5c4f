/*
 * Fills an item's menu with radio rows of widths, heights and depths to pick from. BuildMenu asks
 * GetItemDimensionChoices what the type's editor allows; each group of rows then passes the item's
 * own values as seeds to RecentItemSizes, gets back a short list drawn from the whole plan and
 * makes a row of every value. The size rows are handed an action that opens this menu again, so a
 * changed size leads to newly built rows. The row builders rely on BuildMenu having checked that
 * there is a plan.
 */
#include "editor/menus/DimensionsMenu.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/NumberFormat.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/OpeningEditors.h"
#include "editor/menus/ItemMenuHost.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

const Strings& DimensionsStrings(CQVRBaseApp_Edit& editor) { return editor.m_GetStringsTable(); }

// The height is the raw stored one, where 0 means none entered; the default height is applied in
// m_AddHeightRows.
int32_t ReadItemSize(const CRoomItem& item, ItemSizeKind kind)
{
    switch (kind) {
    case ItemSizeKind::Width:
        return item.m_size;
    case ItemSizeKind::Height:
        return item.m_actualHeight;
    case ItemSizeKind::Depth:
        return item.m_depth;
    }
    return 0;
}

void SortUnique(std::vector<int32_t>& values)
{
    // The sort has to come first, because std::unique drops only neighbouring repeats: 900, 762,
    // 900 must become 762, 900, 900 before the second 900 can go.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// The offered sizes join the recent ones only while both lists are short.
void MergeOffered(std::vector<int32_t>& recent, const std::vector<int32_t>& offered, bool& merged)
{
    // An empty offer counts as merged, since nothing is left out. Otherwise three recent and three
    // offered sizes still join, while four recent and one offered do not. A list that
    // RecentItemSizes cut to five is therefore never sorted again here and keeps its score order.
    merged = offered.empty() || (recent.size() <= 3 && offered.size() <= 3);
    if (!merged || offered.empty())
        return;
    recent.insert(recent.end(), offered.begin(), offered.end());
    SortUnique(recent);
}

// A size as the rows show it: the plan's size format, metres with at most
// four significant digits; "Unspecified" for 0.
std::string SizeRowText(CQVRBaseApp_Edit& editor, int32_t value)
{
    if (value == 0)
        return DimensionsStrings(editor).m_Unspecified();
    const CQVRData* plan = editor.m_GetData();
    // Without a plan the text falls back to metres. Only metres are swapped for the four-digit
    // form; other formats pass through as they are.
    int format = plan ? plan->m_GetEditorSizeFormat() : kMeasurementMetres;
    if (format == kMeasurementMetres)
        format = kMeasurementMetresFourDigits;
    return FormatMeasurement(value, format, false);
}

// A plain function, because the height and depth number pads take a pointer to a maker of the
// action, while the width pad takes a ready action.
std::unique_ptr<CAction> MakeOpenDimensionsMenu(const std::shared_ptr<CRoomItem>& item)
{
    return std::make_unique<RoomItemDimensionsMenu::OpenDimensionsMenu>(item);
}

} // namespace

ItemDimensionChoices GetItemDimensionChoices(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    // Returned as it is when the type has no editor: width and height rows, an Unspecified height,
    // no offered sizes, no depth.
    ItemDimensionChoices choices;
    ItemEditors* editors = FindItemEditors(editor);
    const std::shared_ptr<RoomItemExtenderEditor> typeEditor
        = editors ? editors->m_GetEditorForType(item.m_GetItemType()) : nullptr;
    if (!typeEditor)
        return choices;
    choices.hasDepth = typeEditor->m_HasDepth();
    // The class of the editor tells doors from windows. Any other editor contributes just its
    // depth flag, so its items keep the default height rows. typeEditor keeps the editor alive
    // while these plain pointers are used.
    if (const auto* door = dynamic_cast<const RoomItemDoorEditor*>(typeEditor.get())) {
        choices.standardWidth = door->m_GetStandardWidth();
        choices.offeredWidths = door->m_GetOfferedWidths();
        choices.showsSetAsDefault = door->m_ShowsSetAsDefault();
        choices.offersUnspecifiedHeight = door->m_OffersUnspecifiedHeight();
        choices.offeredHeights = door->m_GetOfferedHeights();
    } else if (const auto* window = dynamic_cast<const RoomItemWindowEditor*>(typeEditor.get())) {
        choices.offeredHeights = window->m_GetOfferedHeights();
        // A skylight has a depth across the room instead of a height.
        choices.hasHeight = dynamic_cast<const RoomItemWindowSkylightEditor*>(window) == nullptr;
    }
    return choices;
}

std::vector<int32_t> RecentItemSizes(const CQVRData& plan, const std::vector<int32_t>& seeds, int32_t sizeGroup,
                                     ItemSizeKind kind)
{
    std::vector<int32_t> values;
    std::map<int32_t, int64_t> scores;
    const auto score = [&scores](int32_t value, int64_t points) {
        auto [at, added] = scores.emplace(value, points);
        if (!added)
            at->second = std::max(at->second, points);
    };
    // Each seed scores one less than the one before, and a size met again keeps its best score.
    // Seeds 762 and 838 get 99999999 and 99999998; an item with id 40 and size 838 leaves the
    // latter as it is.
    int64_t seedScore = 99999999;
    for (const int32_t seed : seeds) {
        values.push_back(seed);
        score(seed, seedScore--);
    }
    for (const auto& floor : plan.m_floors)
        if (floor)
            for (const auto& room : floor->m_rooms)
                if (room)
                    for (const auto& item : room->m_items)
                        if (item && item->m_GetSizeGroup() == sizeGroup) {
                            const int32_t value = ReadItemSize(*item, kind);
                            values.push_back(value);
                            score(value, item->m_id);
                        }
    SortUnique(values);
    if (values.size() > 5) {
        // Six sizes or more are ranked and cut to five, which stay in score order; five or fewer
        // stay ascending. Every value has a score by now, so scores[a] adds no entry during the
        // sort, and equal scores leave the smaller size first.
        std::stable_sort(values.begin(), values.end(),
                         [&scores](int32_t a, int32_t b) { return scores[a] > scores[b]; });
        values.resize(5);
    }
    return values;
}

void RoomItemDimensionsMenu::BuildMenu(CQVRBaseApp_Edit& editor)
{
    // The row builders use the plan without testing it, so a missing one has to stop the build
    // here.
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item || !editor.m_GetData())
        return;
    const std::shared_ptr<CAction> after = std::make_shared<OpenDimensionsMenu>(item);
    const ItemDimensionChoices choices = GetItemDimensionChoices(editor, *item);
    m_AddWidthRows(editor, item, choices, after);
    if (choices.hasHeight) {
        m_AddSeparator();
        m_AddHeightRows(editor, item, choices, after);
    }
    if (choices.hasDepth) {
        m_AddSeparator();
        m_AddDepthRows(editor, item, after);
    }
    m_AddSeparator();
    m_AddCommand(DimensionsStrings(editor).m_Back(), std::make_shared<MainMenu>(item));
}

void RoomItemDimensionsMenu::m_AddWidthRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                            const ItemDimensionChoices& choices,
                                            const std::shared_ptr<CAction>& after)
{
    const Strings& strings = DimensionsStrings(editor);
    m_AddTitle(strings.m_Width());
    std::vector<int32_t> seeds;
    // The standard width is the first seed and the item's own width the second. Seeds rank
    // highest, so the item's own width survives the cut to five and has a row to mark.
    if (choices.standardWidth >= 1)
        seeds.push_back(choices.standardWidth);
    if (item->m_size > 0)
        seeds.push_back(item->m_size);
    std::vector<int32_t> values
        = RecentItemSizes(*editor.m_GetData(), seeds, item->m_GetSizeGroup(), ItemSizeKind::Width);
    bool merged = false;
    MergeOffered(values, choices.offeredWidths, merged);
    for (const int32_t value : values)
        m_AddRadioButton(SizeRowText(editor, value), value == item->m_size,
                         std::make_shared<SetItemWidthViaMenu>(item, value, after));
    m_AddCommand(strings.m_EnterWidth(), std::make_shared<OpenItemWidthNumPad>(item, after));
    if (editor.m_HasFeatureWord("singleDoorDimensionsMenuShowsDefault") && choices.showsSetAsDefault) {
        // IsEnabled is passed no CurrentCycle to take the editor from, so the row gets a plain
        // pointer here; the editor must outlive the row.
        auto setDefault = std::make_shared<SetAsDefaultWidth>(item);
        setDefault->m_editor = &editor;
        m_AddCommand("Set as default", setDefault);
    }
}

void RoomItemDimensionsMenu::m_AddHeightRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                             const ItemDimensionChoices& choices,
                                             const std::shared_ptr<CAction>& after)
{
    const Strings& strings = DimensionsStrings(editor);
    m_AddTitle(strings.m_Height2());
    // Without an entered height the default counts as the current one: with m_actualHeight 0 and a
    // default of 2000, the 2000 row is marked, not the Unspecified one.
    const int32_t height = item->m_actualHeight != 0 ? item->m_actualHeight : item->m_GetDefaultHeight();
    std::vector<int32_t> seeds;
    if (choices.offersUnspecifiedHeight)
        seeds.push_back(0);
    if (height > 0)
        seeds.push_back(height);
    std::vector<int32_t> values
        = RecentItemSizes(*editor.m_GetData(), seeds, item->m_GetSizeGroup(), ItemSizeKind::Height);
    bool merged = false;
    MergeOffered(values, choices.offeredHeights, merged);
    for (const int32_t value : values)
        m_AddRadioButton(SizeRowText(editor, value), value == height,
                         std::make_shared<SetItemHeightViaMenu>(item, value, after));
    if (!merged)
        m_AddCommand(strings.m_CommonHeights(), std::make_shared<CommonHeights>());
    m_AddRadioButton(strings.m_EnterHeight(), false,
                     std::make_shared<OpenItemHeightNumPad>(item, &MakeOpenDimensionsMenu));
}

void RoomItemDimensionsMenu::m_AddDepthRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                            const std::shared_ptr<CAction>& after)
{
    const Strings& strings = DimensionsStrings(editor);
    m_AddTitle(strings.m_Depth());
    std::vector<int32_t> seeds;
    if (item->m_depth > 0)
        seeds.push_back(item->m_depth);
    std::vector<int32_t> values
        = RecentItemSizes(*editor.m_GetData(), seeds, item->m_GetSizeGroup(), ItemSizeKind::Depth);
    // A list cut to five comes back in score order; this puts the depths into ascending order
    // again.
    SortUnique(values);
    for (const int32_t value : values)
        m_AddRadioButton(SizeRowText(editor, value), value == item->m_depth,
                         std::make_shared<SetItemDepthViaMenu>(item, value, after));
    m_AddRadioButton(strings.m_EnterDepth(), false,
                     std::make_shared<OpenItemDepthNumPad>(item, &MakeOpenDimensionsMenu));
}

bool RoomItemDimensionsMenu::OpenDimensionsMenu::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    OpenItemMenu(editor, std::make_shared<RoomItemDimensionsMenu>(item),
                 std::make_unique<Tarvex::MenuLayoutFloating>(GetItemMenuPlacement(item)), item);
    InvalidateWholeView(editor);
    return true;
}

bool RoomItemDimensionsMenu::SetAsDefaultWidth::RunAction(CurrentCycle& cycle)
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item)
        return true;
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    ItemEditors* editors = FindItemEditors(editor);
    // A type with no editor, or with one that is not a door's, gives null and nothing is stored.
    const auto door = std::dynamic_pointer_cast<RoomItemDoorEditor>(
        editors ? editors->m_GetEditorForType(item->m_GetItemType()) : nullptr);
    if (door)
        door->m_SetAsDefaultWidth(editor, item->m_size);
    return true;
}

bool RoomItemDimensionsMenu::SetAsDefaultWidth::IsEnabled()
{
    const std::shared_ptr<CRoomItem> item = m_item.lock();
    if (!item || !m_editor)
        return false;
    ItemEditors* editors = FindItemEditors(*m_editor);
    const auto door = std::dynamic_pointer_cast<RoomItemDoorEditor>(
        editors ? editors->m_GetEditorForType(item->m_GetItemType()) : nullptr);
    // The comparison is with the stored default, not with the standard width used as a seed. With
    // 762 stored, an item of width 838 enables the row and one of 762 disables it.
    return door && item->m_size != door->m_GetStoredDefaultWidth(*m_editor);
}

bool RoomItemDimensionsMenu::CommonHeights::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit::CreateAlertBox("Needs implementing", 0).RunAction(cycle);
    return true;
}

} // namespace Tarvex::editor
