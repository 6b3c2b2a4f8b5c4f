#pragma once

// The description role's object: it owns the editor's one description
// contents and makes them, one empty section per key of its phrase book, on
// the editor's first pass. The composition root installs it; headless tests
// install it with books of their own.

#include <memory>

#include "editor/DescriptionServices.h"

namespace Tarvex::editor {

class CContents;
class DescriptionBook;

class Descriptions : public DescriptionServices {
public:
    // Without a book the contents have no section.
    explicit Descriptions(std::shared_ptr<const DescriptionBook> book);
    ~Descriptions() override;

    void m_CreateContentsIfMissing(CQVRBaseApp_Edit& editor) override;
    void m_ClearContentsSectionFlags(CQVRBaseApp_Edit& editor) override;

    // Replaces the contents by new ones with one empty section per key of the
    // book, in order, each named by its key; no template is parsed yet.
    void m_LoadDescriptionContents();
    // The contents; null until made.
    CContents* m_GetContents() { return m_contents.get(); }

private:
    std::shared_ptr<const DescriptionBook> m_book;
    std::unique_ptr<CContents> m_contents;
};

// The editor's descriptions, or null while the role is not installed.
Descriptions* FindDescriptions(CQVRBaseApp_Edit& editor);

// Makes the descriptions over the book and sets them as the editor's
// description role.
std::shared_ptr<Descriptions> InstallDescriptions(CQVRBaseApp_Edit& editor,
                                                  std::shared_ptr<const DescriptionBook> book = {});

} // namespace Tarvex::editor
