#pragma once

// Rebuilding room items' display lists in the editor: through the item's
// type editor, with the item's drag handles refreshed in the editor's handle
// table; plan-symbol items from their named symbol.

#include <memory>
#include <vector>

#include "editor/ItemDragServices.h"
#include "model/items/RecreateItemMetaDraw.h"

class CMetaDraw;
class CQVRBaseApp_Edit;
class CRoomItem;

namespace Tarvex {

class RecreateItemMetaDrawEditor : public RecreateItemMetaDraw {
public:
    explicit RecreateItemMetaDrawEditor(CQVRBaseApp_Edit& editor) : m_editor(editor) { }

    // A new main list filled by the type's editor (or from the item's
    // symbol), the small-item outline, the item's position, its handles.
    void m_RecreateForItem(CQVRData* data, ItemContext* context, const std::shared_ptr<CRoomItem>& item) override;
    // A new second list: from the item's symbol, or drawn by the item.
    void m_NewMetaDraw(ItemContext* app, const std::shared_ptr<CRoomItem>& item, ItemContext* context) override;

private:
    CQVRBaseApp_Edit& m_editor;
};

// The handles of a plan-symbol item from its symbol's flags, as offsets from
// the item's position: the side handles (kinds 0 and 1) unless the symbol
// has a fixed size, at half the larger of the item's width and its minimum
// (its own when at least 1, else the editor's fit minimum); the depth handle
// (kind 2) unless its depth is fixed; the rotation handle (kind 6) opposite
// it when the symbol turns. None for a name the symbol list does not know.
std::vector<editor::ItemHandleEntry> SymbolHandleEntries(CQVRBaseApp_Edit& editor,
                                                         const editor::RoomItemExtenderEditor& typeEditor,
                                                         CRoomItem& item);

// Makes the item's outline the hit polygon of the first record of the list
// that starts a polygon; empty when none does.
void TakeOutlineFromDrawing(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMetaDraw& list);

// Rebuilds a symbol item's second list from its symbol; an item whose symbol
// is unknown is left without one.
void RebuildSymbolAlternativeMetaDraw(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);

} // namespace Tarvex
