#pragma once

// The item-editor role filled by the item editors: the table of one editor
// per item type number and the table of meta-item editors, both built once
// per object, and what input and the frame ask of them.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "editor/CAction.h"
#include "editor/ItemEditorServices.h"
#include "editor/items/MetaItemEditors.h"

namespace Tarvex::editor {

class InertItemEditor;

namespace ItemEditor {
class ItemDescriptions;
}

class ItemEditors : public ItemEditorServices {
public:
    static constexpr int32_t s_typeCount = 47;

    ItemEditors();
    ~ItemEditors() override;

    // Fill the tables, every entry anew (entries held before are released).
    void m_CreateMetaItemEditors();
    void m_CreateItemEditors();

    // The editor of the type number: the table's entry, or the inert editor
    // for a type without one (20, 21, 22, 31 and numbers outside 0..46).
    std::shared_ptr<RoomItemExtenderEditor> m_GetEditorForType(int32_t type) const;
    // The entry of the table itself (empty for a type without an editor).
    std::shared_ptr<RoomItemExtenderEditor> m_GetTableEntry(int32_t type) const;
    // The same entry, held by the table; null for a type without an editor.
    RoomItemExtenderEditor* m_FindTableEntry(int32_t type) const
    {
        return type < 0 || type >= s_typeCount ? nullptr : m_editors[std::size_t(type)].get();
    }
    // The item's type has no editor of its own.
    bool m_IsInert(const CRoomItem& item) const;
    const RoomItemExtenderEditor& m_GetInertEditor() const;
    const MetaItemEditorTable& m_GetMetaItemEditors() const { return m_metaItemEditors; }
    // What opening an item's description asks; none until the descriptions
    // are installed.
    ItemEditor::ItemDescriptions* m_GetDescriptions() const { return m_descriptions.get(); }
    void m_SetDescriptions(std::shared_ptr<ItemEditor::ItemDescriptions> descriptions)
    {
        m_descriptions = std::move(descriptions);
    }

    // ---- the role ----------------------------------------------------------------
    RoomItemExtenderEditor& m_GetItemEditor(CQVRBaseApp_Edit& editor, const CRoomItem& item) override;
    // The room's items in ascending click order of their editors (items of
    // the same order as listed); items without an editor of their own get
    // no target.
    void m_AddRoomItemTargets(CQVRBaseApp_Edit& editor, CClickList& list, const std::shared_ptr<CRoom>& room) override;
    // The current room's titles: each with a name-part and a detail-part
    // target (the title steps only).
    void m_AddPlanTargets(PlanTargetStep step, CQVRBaseApp_Edit& editor, CClickList& list, CFloor& floor,
                          const std::shared_ptr<CRoom>& currentRoom, DrawDataForFloor* floorData) override;
    bool m_CanPlaceAt(CQVRBaseApp_Edit& editor, const CRoomItem& item, int32_t part, CQVRDrawTextMeasurer* measurer,
                      const CQVRMapping& mapping, const CMPoint& plan) override;
    // Fits the item to its wall through its editor and opens its menu.
    bool m_RefitItemToWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
    void m_PrepareItem(CQVRBaseApp_Edit& app, const std::shared_ptr<DrawDataForItem>& drawData,
                       const std::shared_ptr<CRoomItem>& item, bool energyView, int highlight) override;
    void m_RefreshStairs(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& stairs) override;
    // The item whose menu is open, drawn last with its handles.
    void m_DrawSelectedItem(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const std::shared_ptr<CRoomItem>& item,
                            const std::shared_ptr<CQVRObject>& hovered) override;
    std::shared_ptr<CRoomItem> m_GetSelectedItem(CQVRBaseApp_Edit& app) override;
    // Display lists are rebuilt through the items' editors.
    std::unique_ptr<Tarvex::RecreateItemMetaDraw> m_CreateRecreateItemMetaDraw(CQVRBaseApp_Edit& app) override;
    void m_RefitItemToRoom(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& item) override;
    // RoomEditor::m_CreateRoomFromOutline: the room joined into the floor's
    // mesh (the mapping is the plan's own).
    std::shared_ptr<CRoom> m_CreateRoomFromOutline(CQVRBaseApp_Edit& editor, CFloor& floor, const CQVRMapping& mapping,
                                                   const std::vector<CRealPoint>& outline,
                                                   const std::vector<CRealPoint>& wallCorners,
                                                   const std::vector<int32_t>& userSizes) override;
    // The room editor's checks after a change of a room.
    bool m_CheckItemsWithinWalls(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room) override;
    void m_InitHypers(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room) override;
    // The editor's creators of new items on walls.
    std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateNormalWallItemCreator(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall) override;
    std::shared_ptr<Tarvex::WallItemCreator>
    m_CreateExtraWallItemCreator(CQVRBaseApp_Edit& editor, const std::shared_ptr<CExtraWall>& wall) override;

    // The size question queued last, until the queue has shown it.
    std::weak_ptr<CAction> m_sizeQuestion;

private:
    std::array<std::shared_ptr<RoomItemExtenderEditor>, s_typeCount> m_editors;
    std::shared_ptr<InertItemEditor> m_inert;
    MetaItemEditorTable m_metaItemEditors;
    std::shared_ptr<ItemEditor::ItemDescriptions> m_descriptions;
};

// The item editors the editor holds as its item-editor role; null when the
// role is another.
ItemEditors* FindItemEditors(CQVRBaseApp_Edit& editor);

// Makes the item editors the editor's item-editor role and has its items
// painted through them.
std::shared_ptr<ItemEditors> InstallItemEditors(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
