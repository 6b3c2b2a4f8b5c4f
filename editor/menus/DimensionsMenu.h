#pragma once

// The dimensions sub-menu of an item: its width, height and depth picked
// from short lists (the type's standard width, the item's own size, the
// sizes of the plan's items of the same size group, most recent first, and
// the sizes the type's editor offers) or typed on a number pad, and for a
// single door its width made the default.

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/CAction.h"
#include "editor/menus/RoomItemMenu.h"

class CQVRData;

namespace Tarvex::editor {

// What the item type's editor gives the dimensions menu.
struct ItemDimensionChoices {
    int32_t standardWidth = 0;
    std::vector<int32_t> offeredWidths;
    bool showsSetAsDefault = false;
    bool hasHeight = true;
    bool offersUnspecifiedHeight = true;
    std::vector<int32_t> offeredHeights;
    bool hasDepth = false;
};
ItemDimensionChoices GetItemDimensionChoices(CQVRBaseApp_Edit& editor, const CRoomItem& item);

// Which size of an item the recent list reads.
enum class ItemSizeKind { Width, Height, Depth };

// The seeds, then the sizes of every item of the plan in the size group
// (the edited item included), ascending without repeats; more than five
// are cut to the five scored highest (seeds first, then higher ids), in
// score order.
std::vector<int32_t> RecentItemSizes(const CQVRData& plan, const std::vector<int32_t>& seeds, int32_t sizeGroup,
                                     ItemSizeKind kind);

class RoomItemDimensionsMenu : public RoomItemMenu {
public:
    using RoomItemMenu::RoomItemMenu;

    // Width rows; height rows when the type has a height; depth rows when
    // it has a depth; "< Back".
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // Opens the item's dimensions menu beside it in place of the open menu;
    // the item becomes the menu's item. Nothing once the item has gone.
    class OpenDimensionsMenu : public CAction {
    public:
        explicit OpenDimensionsMenu(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_item;
    };

    // Stores the item's width as the type's default; greyed while the
    // width is the stored default.
    class SetAsDefaultWidth : public CAction {
    public:
        explicit SetAsDefaultWidth(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
        std::weak_ptr<CRoomItem> m_item;
        // The editor, for IsEnabled; set by the menu that makes the row.
        CQVRBaseApp_Edit* m_editor = nullptr;
    };

    // "Common heights...": an OK box saying the list is not there yet.
    class CommonHeights : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

private:
    void m_AddWidthRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                        const ItemDimensionChoices& choices, const std::shared_ptr<CAction>& after);
    void m_AddHeightRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                         const ItemDimensionChoices& choices, const std::shared_ptr<CAction>& after);
    void m_AddDepthRows(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                        const std::shared_ptr<CAction>& after);
};

} // namespace Tarvex::editor
