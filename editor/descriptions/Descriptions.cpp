// The description role answered from the description contents.

#include "editor/descriptions/Descriptions.h"

#include <utility>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/descriptions/DescriptionBook.h"
#include "editor/descriptions/DescriptionContents.h"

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

Descriptions* FindDescriptions(CQVRBaseApp_Edit& editor)
{
    return dynamic_cast<Descriptions*>(&editor.m_GetDescriptionServices());
}

std::shared_ptr<Descriptions> InstallDescriptions(CQVRBaseApp_Edit& editor, std::shared_ptr<const DescriptionBook> book)
{
    auto descriptions = std::make_shared<Descriptions>(std::move(book));
    editor.m_SetDescriptionServices(descriptions);
    return descriptions;
}

} // namespace Tarvex::editor
