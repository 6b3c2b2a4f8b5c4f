// The description role answered from the description contents.

#include "editor/descriptions/Descriptions.h"

#include <utility>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/descriptions/DescriptionBook.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/FloorTitleLines.h"
#include "editor/descriptions/PropertyBullets.h"
#include "editor/descriptions/RoomTexts.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItem.h"

namespace Tarvex::editor {

// Answers the editor's and the plan's questions about items, rooms and floors. Item questions go
// through the table, which finds the entry for the item's type; room, floor and bullet questions
// are passed on to builder functions. The contents are a separate matter: they are made on demand
// from the book, and no item or room answer needs them. InstallDescriptions ties one object to
// both the editor and its plan, and FindDescriptions gets it back from the editor.
Descriptions::Descriptions(std::shared_ptr<const DescriptionBook> book) : m_book(std::move(book)) { }
Descriptions::~Descriptions() = default;

void Descriptions::m_LoadDescriptionContents()
{
    auto contents = std::make_unique<CContents>(m_book);
    contents->m_CreateSections();
    // Swapped in only once the sections exist, so an exception above leaves the old contents in
    // place. The old object dies here, and pointers taken from m_GetContents before the call die
    // with it.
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
    // No entry gives nullopt, while an entry without a section of its own still answers "Unknown",
    // so callers can tell the two apart.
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

std::string Descriptions::m_GetItemText(CQVRBaseApp_Edit& editor, const CRoomItem& item)
{
    return m_GetItemDescriptionText(editor, item).value_or(std::string());
}

std::string Descriptions::m_GetSubTypeName(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& item)
{
    const Tarvex::IItemDescription* entry = m_table.m_Find(item);
    return entry ? entry->GetSubTypeName(m_table, item) : std::string();
}

std::string Descriptions::m_BuildRoomDescriptionBlock(const CRoom& room) { return BuildRoomDescriptionBlock(room); }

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
    // Works from the two numbers alone, so glazing and facing, which are read from an item, are
    // not in the answer.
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
    // Null when the editor's role object is of another class, which callers have to test for.
    return dynamic_cast<Descriptions*>(&editor.m_GetDescriptionServices());
}

std::shared_ptr<Descriptions> InstallDescriptions(CQVRBaseApp_Edit& editor, std::shared_ptr<const DescriptionBook> book)
{
    auto descriptions = std::make_shared<Descriptions>(std::move(book));
    editor.m_SetDescriptionServices(descriptions);
    // The plan gets a bare pointer that owns nothing, so the descriptions must live as long as the
    // plan may call its describer. With no plan in the editor at this moment, no describer is set.
    if (CQVRData* plan = editor.m_GetData())
        plan->m_services.describer = descriptions.get();
    return descriptions;
}

} // namespace Tarvex::editor
