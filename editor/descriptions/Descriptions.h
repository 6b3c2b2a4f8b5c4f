#pragma once

// The description role's object: it owns the editor's one description
// contents and makes them, one empty section per key of its phrase book, on
// the editor's first pass. The composition root installs it; headless tests
// install it with books of their own.

#include <memory>

#include "editor/DescriptionServices.h"
#include "editor/descriptions/ItemDescriptionTable.h"
#include "model/RoomDescriber.h"

namespace Tarvex::editor {

class CContents;
class DescriptionBook;

// It also holds the item description table, built when the descriptions are
// made, and describes the plan's rooms for its exports (RoomDescriber).
class Descriptions : public DescriptionServices, public Tarvex::RoomDescriber {
public:
    // Without a book the contents have no section.
    explicit Descriptions(std::shared_ptr<const DescriptionBook> book);
    ~Descriptions() override;

    void m_CreateContentsIfMissing(CQVRBaseApp_Edit& editor) override;
    void m_ClearContentsSectionFlags(CQVRBaseApp_Edit& editor) override;
    std::optional<std::string> m_GetItemKindName(CQVRBaseApp_Edit& editor, const CRoomItem& item) override;
    std::optional<std::string> m_GetItemDescriptionText(CQVRBaseApp_Edit& editor, const CRoomItem& item) override;
    std::vector<Tarvex::FloorTitleLine> m_GetFloorTitleLines(CQVRBaseApp_Edit& editor, const CFloor& floor) override;

    // ---- the plan's describer ----------------------------------------------
    std::string m_BuildRoomDescriptionBlock(const CRoom& room) override;
    std::string m_GetRoomDescriptionText(const CRoom& room) override;
    std::string m_BuildRoomContentsText(const CRoom& room) override;
    std::vector<std::string> m_BuildPropertyBullets(const CQVRData& plan) override;
    // The sub-type name of the type's entry for the sub-type.
    std::optional<std::string> m_GetMarkerForSubType(int32_t itemType, int32_t subType) override;

    // What the item editors read: the item's text in contents lists and its
    // sub-type name (empty for a type without a description).
    std::string m_GetItemText(CQVRBaseApp_Edit& editor, const CRoomItem& item);
    std::string m_GetSubTypeName(CQVRBaseApp_Edit& editor, const CRoomItem& item);

    const Tarvex::ItemDescriptionTable& m_GetItemDescriptions() const { return m_table; }

    // Replaces the contents by new ones with one empty section per key of the
    // book, in order, each named by its key; no template is parsed yet.
    void m_LoadDescriptionContents();
    // The contents; null until made.
    CContents* m_GetContents() { return m_contents.get(); }

private:
    std::shared_ptr<const DescriptionBook> m_book;
    std::unique_ptr<CContents> m_contents;
    Tarvex::ItemDescriptionTable m_table;
};

// The editor's descriptions, or null while the role is not installed.
Descriptions* FindDescriptions(CQVRBaseApp_Edit& editor);

// The entry of the editor's item description table for the type number;
// empty while the role is not installed, for the types without a
// description and for numbers outside 0 to 46.
std::shared_ptr<Tarvex::IItemDescription> GetIndexedObject(CQVRBaseApp_Edit& editor, int32_t index);

// Makes the descriptions over the book, sets them as the editor's
// description role and as the describer of the editor's plan.
std::shared_ptr<Descriptions> InstallDescriptions(CQVRBaseApp_Edit& editor,
                                                  std::shared_ptr<const DescriptionBook> book = {});

} // namespace Tarvex::editor
