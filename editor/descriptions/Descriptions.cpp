// The description role answered from the description contents.

#include "editor/descriptions/Descriptions.h"

#include <algorithm>
#include <utility>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/descriptions/DescriptionBook.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionDialogs.h"
#include "editor/descriptions/FloorNamesDialog.h"
#include "editor/items/ItemEditors.h"
#include "editor/menus/ItemMenus.h"
#include "model/items/CRoomItemSize.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "editor/descriptions/FloorTitleLines.h"
#include "editor/descriptions/PropertyBullets.h"
#include "editor/descriptions/RoomTexts.h"
#include "editor/menus/DescriptionMenu.h"
#include "model/CNamedArea.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/RoomDescriptionCounts.h"
#include "model/items/CRoomItem.h"
#include "model/items/CRoomItemHyper.h"

namespace Tarvex::editor {

Descriptions::Descriptions(std::shared_ptr<const DescriptionBook> book) : m_book(std::move(book)) { }
Descriptions::~Descriptions() = default;

void Descriptions::m_LoadDescriptionContents()
{
    auto contents = std::make_unique<CContents>(m_book);
    contents->m_CreateSections();
    m_contents = std::move(contents);
}

void Descriptions::m_CreateContentsIfMissing(CQVRBaseApp_Edit& /*editor*/)
{
    if (!m_contents)
        m_LoadDescriptionContents();
}

void Descriptions::m_ClearContentsSectionFlags(CQVRBaseApp_Edit& /*editor*/)
{
    if (!m_contents)
        return;
    for (const auto& section : m_contents->m_Sections)
        section->m_LaidOut = 0;
}

std::optional<std::string> Descriptions::m_GetItemKindName(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item)
{
    const Tarvex::IItemDescription* entry = m_table.m_Find(item);
    if (!entry)
        return std::nullopt;
    return entry->GetSectionKey(item);
}

std::optional<std::string> Descriptions::m_GetItemDescriptionText(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item)
{
    const Tarvex::IItemDescription* entry = m_table.m_Find(item);
    if (!entry)
        return std::nullopt;
    return entry->GetItemText(m_table, item);
}

std::vector<Tarvex::FloorTitleLine> Descriptions::m_GetFloorTitleLines(CQVRBaseApp_Edit& editor, const CFloor& floor)
{
    return BuildFloorTitleLines(floor, editor.m_GetAreaFormats(), editor.m_IsWritingDescriptionXml());
}

bool Descriptions::m_CanDescribeOutside(CQVRBaseApp_Edit& editor) { return editor.m_GetData() != nullptr; }

void Descriptions::m_DescribeOutside(CQVRBaseApp_Edit& editor)
{
    editor.m_QueueActionWithSource(std::make_shared<CContents::DescribeOutside>(), "DescriptionMenu::DescribeOutside");
    editor.m_WakeUp();
}

void Descriptions::m_OpenSizeDescription(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItemSize>& item)
{
    if (!item)
        return;
    editor.m_QueueActionWithSource(std::make_shared<ItemEditor::OpenDescription>(item, std::string()),
                                   "RoomItemSizeClickItem-ItemEditor::OpenDescription");
    editor.m_WakeUp();
}

bool Descriptions::m_HasSection(CQVRBaseApp_Edit& editor, const std::string& key)
{
    m_CreateContentsIfMissing(editor);
    return m_contents && m_contents->m_FindSection(key) != nullptr;
}

void Descriptions::m_OpenDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                                const std::string& key, bool typed)
{
    m_CreateContentsIfMissing(editor);
    if (!item || !m_contents)
        return;
    if (typed) {
        editor.m_QueueActionWithSource(std::make_shared<ui::UIDlgDescription::CustomDescription>(),
                                       "ItemEditor::OpenDescription-CustomDescription");
        editor.m_WakeUp();
        return;
    }
    m_contents->m_RoomType.clear();
    m_contents->m_LevelTexts.at(0) = item->m_contentsMarked;
    m_contents->m_ShowSection(m_contents->m_FindSection(key), true);
    editor.m_ClearClickList();
    ui::CQVRIfcUI* shell = ui::GetEditorUi(editor);
    if (!shell)
        return;
    shell->m_GetDialogGroup().m_CloseAllDialogs();
    shell->m_GetDialogGroup().m_OpenDialog(editor, ui::MakeDescriptionChooser(editor, *m_contents));
}

std::string Descriptions::m_GetItemText(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    return m_GetItemDescriptionText(editor, item).value_or(std::string());
}

std::string Descriptions::m_GetSubTypeName(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item)
{
    const Tarvex::IItemDescription* entry = m_table.m_Find(item);
    return entry ? entry->GetSubTypeName(m_table, item) : std::string();
}

std::string Descriptions::m_GetDefaultDescription(const CRoomItem& item) const
{
    const Tarvex::IItemDescription* entry = m_table.m_Find(item);
    return entry ? entry->GetSubTypeName(m_table, item) : std::string();
}

std::string Descriptions::m_GetDefaultMarkers(const CRoomItem& item) const
{
    const Tarvex::IItemDescription* entry = m_table.m_Find(item);
    return entry ? entry->GetAutoMarker(item) : std::string();
}

std::string Descriptions::m_GetDefaultMarkers(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item)
{
    return m_GetDefaultMarkers(item);
}

std::string Descriptions::m_BuildRoomDescriptionBlock(const CRoom& room) { return BuildRoomDescriptionBlock(room); }

void Descriptions::m_AddWallItemToCounts(RoomDescriptionCounts& counts, CRoomItem& item)
{
    item.m_AddToDescriptionCounts(counts);
}

void Descriptions::m_RebuildHypers(CNamedArea& area)
{
    const std::shared_ptr<CRoom> room = area.m_room.lock();
    std::vector<std::shared_ptr<CRoomItem>> old = std::move(area.m_hypers);
    std::vector<std::shared_ptr<CRoomItem>> rebuilt;
    for (const int32_t kind : DescribedHyperKinds(area.m_areaType)) {
        auto found = std::find_if(old.begin(), old.end(), [kind](const std::shared_ptr<CRoomItem>& hyper) {
            return hyper && CNamedArea::m_ReadHyper(*hyper).kind == kind;
        });
        if (found != old.end()) {
            rebuilt.push_back(std::move(*found));
            old.erase(found);
        } else {
            rebuilt.push_back(std::make_shared<CRoomItemHyperRoom>(room, room ? room->m_GetData() : nullptr, kind));
        }
    }
    // What was written for a part the new type does not offer is kept.
    for (auto& hyper : old)
        if (hyper && (!hyper->m_description.empty() || !hyper->m_contentsMarked.empty()))
            rebuilt.push_back(std::move(hyper));
    area.m_hypers = std::move(rebuilt);
}

std::string Descriptions::m_GetRoomDescriptionText(const CRoom& room) { return GetRoomDescriptionText(room); }

std::string Descriptions::m_BuildRoomContentsText(const CRoom& room) { return BuildRoomContentsText(m_table, room); }

std::vector<std::string> Descriptions::m_BuildPropertyBullets(const CQVRData& plan)
{
    std::vector<std::string> bullets;
    BuildPropertyBullets(bullets, plan);
    return bullets;
}

std::optional<std::string> Descriptions::m_GetMarkerForSubType(int32_t itemType, int32_t subType)
{
    const auto entry = m_table.GetIndexedObject(itemType);
    if (!entry)
        return std::nullopt;
    return entry->GetSubTypeNameFor(subType);
}

std::shared_ptr<Tarvex::IItemDescription> GetIndexedObject(CQVRBaseApp_Edit& editor, int32_t index)
{
    const Descriptions* descriptions = FindDescriptions(editor);
    return descriptions ? descriptions->m_GetItemDescriptions().GetIndexedObject(index) : nullptr;
}

Descriptions* FindDescriptions(CQVRBaseApp_Edit& editor)
{
    return dynamic_cast<Descriptions*>(&editor.m_GetDescriptionServices());
}

std::shared_ptr<Descriptions> InstallDescriptions(CQVRBaseApp_Edit& editor, std::shared_ptr<const DescriptionBook> book)
{
    auto descriptions = std::make_shared<Descriptions>(std::move(book));
    editor.m_SetDescriptionServices(descriptions);
    if (CQVRData* plan = editor.m_GetData())
        plan->m_services.describer = descriptions.get();
    if (ItemEditors* editors = FindItemEditors(editor))
        editors->m_SetDescriptions(descriptions);
    // The floor title's "Change Title..." names the floor.
    if (ItemMenus* menus = FindItemMenus(editor))
        menus->m_openFloorNamesDialog = &ui::OpenFloorNamesDialog;
    return descriptions;
}

} // namespace Tarvex::editor
