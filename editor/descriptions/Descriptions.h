#pragma once

// The description role's object: it owns the editor's one description
// contents and makes them, one empty section per key of its phrase book, on
// the editor's first pass. The composition root installs it; headless tests
// install it with books of their own.

#include <memory>

#include "editor/DescriptionServices.h"
#include "editor/descriptions/ItemDescriptionTable.h"
#include "editor/items/ItemEditor.h"
#include "model/RoomDescriber.h"

namespace Tarvex::editor {

class CContents;
class DescriptionBook;

// It also holds the item description table, built when the descriptions are
// made, and describes the plan's rooms for its exports (RoomDescriber).
// The item editors open descriptions through it (ItemDescriptions).
class Descriptions : public DescriptionServices,
                     public Tarvex::RoomDescriber,
                     public ItemEditor::ItemDescriptions {
public:
    // Without a book the contents have no section.
    explicit Descriptions(std::shared_ptr<const DescriptionBook> book);
    ~Descriptions() override;

    void m_CreateContentsIfMissing(CQVRBaseApp_Edit& editor) override;
    void m_ClearContentsSectionFlags(CQVRBaseApp_Edit& editor) override;
    std::optional<std::string> m_GetItemKindName(CQVRBaseApp_Edit& editor, const CRoomItem& item) override;
    std::optional<std::string> m_GetItemDescriptionText(CQVRBaseApp_Edit& editor, const CRoomItem& item) override;
    std::vector<Tarvex::FloorTitleLine> m_GetFloorTitleLines(CQVRBaseApp_Edit& editor, const CFloor& floor) override;
    // The outside chooser, in place of every dialog; offered while a plan
    // is open.
    bool m_CanDescribeOutside(CQVRBaseApp_Edit& editor) override;
    void m_DescribeOutside(CQVRBaseApp_Edit& editor) override;
    // Queues the opening of the size label's description.
    void m_OpenSizeDescription(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItemSize>& item) override;

    // ---- the plan's describer ----------------------------------------------
    std::string m_BuildRoomDescriptionBlock(const CRoom& room) override;
    // The item's own description counts (a window's glazing).
    void m_AddWallItemToCounts(RoomDescriptionCounts& counts, CRoomItem& item) override;
    // One hyper item per kind the area type is described by, in that order:
    // an item of a kind already present is kept with its texts, one of a
    // missing kind is made; items of other kinds stay only while they hold
    // a text.
    void m_RebuildHypers(CNamedArea& area) override;
    std::string m_GetRoomDescriptionText(const CRoom& room) override;
    std::string m_BuildRoomContentsText(const CRoom& room) override;
    std::vector<std::string> m_BuildPropertyBullets(const CQVRData& plan) override;
    // The sub-type name of the type's entry for the sub-type.
    std::optional<std::string> m_GetMarkerForSubType(int32_t itemType, int32_t subType) override;

    // What the item editors read: the item's text in contents lists and its
    // sub-type name (empty for a type without a description).
    std::string m_GetItemText(CQVRBaseApp_Edit& editor, const CRoomItem& item) override;
    std::string m_GetSubTypeName(CQVRBaseApp_Edit& editor, const CRoomItem& item) override;
    // A section of the key exists (the contents are made when missing).
    bool m_HasSection(CQVRBaseApp_Edit& editor, const std::string& key) override;
    // Typed: queues the free-text editor. Otherwise the item's marked
    // contents become the contents' text, the section of the key is shown
    // and the chooser opens in place of every dialog.
    void m_OpenDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, const std::string& key,
                      bool typed) override;

    // The defaults of the item's type that a stored description and marker
    // text are compared with (a text equal to its default is stored empty).
    std::string m_GetDefaultDescription(const CRoomItem& item) const;
    std::string m_GetDefaultMarkers(const CRoomItem& item) const;
    // The markers a description opened afresh starts from (the type's
    // automatic markers, so that its phrases show chosen).
    std::string m_GetDefaultMarkers(CQVRBaseApp_Edit& editor, const CRoomItem& item) override;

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
// description role, as the describer of the editor's plan and as the item
// editors' descriptions and the floor title menu's names dialog (when item
// editors and menus are installed).
std::shared_ptr<Descriptions> InstallDescriptions(CQVRBaseApp_Edit& editor,
                                                  std::shared_ptr<const DescriptionBook> book = {});

} // namespace Tarvex::editor
