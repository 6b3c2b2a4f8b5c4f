/*
 * Fills an item's main and second display lists and takes from them the outline and drag handles
 * the editor works with. An item without a script name is drawn by itself and its type editor; a
 * named one is drawn by its symbol. The main list is rebuilt before SymbolHandleEntries runs,
 * since that gives no handles while the item has no list. For the second list, m_NewMetaDraw first
 * puts an empty one on the item, and RebuildSymbolAlternativeMetaDraw then draws into it or takes
 * it away again.
 */
#include "editor/items/RecreateItemMetaDrawEditor.h"

#include <algorithm>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/CQVRMapping.h"
#include "drawing/symbols/CQVRSymbol.h"
#include "drawing/symbols/Symbols.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ItemHandles.h"
#include "editor/items/ItemEditorClasses.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/MetaItemEditors.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItem.h"
#include "render/RecreateItemMetaDrawGeneral.h"

namespace Tarvex {

namespace {

std::unique_ptr<CMetaDraw> NewList(ItemContext* owner, const std::shared_ptr<CRoomItem>& item)
{
    return std::make_unique<CMetaDraw>(owner, item, std::make_unique<ItemDrawTransform>());
}

// The placement step: the item's draw transform (its rotation added) and the
// click outline of a small item.
void ApplyPlacement(CRoomItem& item, CMetaDraw& list, ItemContext* context)
{
    item.m_DrawSmallItemOutline(list, item.m_GetDrawTransform(context));
}

void UpdateHandles(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                   const std::vector<editor::ItemHandleEntry>& entries)
{
    // With no entries the handle table is not touched, so this call does not remove handles the
    // table already holds.
    if (!entries.empty())
        editor::GetItemHandles(editor).m_UpdateHandles(editor, item, entries);
}

} // namespace

void TakeOutlineFromDrawing(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMetaDraw& list)
{
    const auto& records = list.m_GetItems();
    // Null records are passed over here, so a found start can be dereferenced below without
    // another check.
    const auto start = std::find_if(records.begin(), records.end(),
                                    [](const auto& record) { return record && record->m_IsPolygonStart(); });
    if (start == records.end()) {
        item.m_outline = CMPolygon();
        return;
    }
    const auto outlineFrom = [&](const MetaItemEditorTable& table) {
        // A record that no entry of the table recognises leaves the outline empty, the same result
        // as a list with no polygon start.
        const IMetaItemEditorExtender* kind = table.m_Find(**start);
        item.m_outline = kind ? kind->m_GetHitPolygon(**start) : CMPolygon();
    };
    // Without item editors a default-constructed table does the lookup instead.
    if (const editor::ItemEditors* editors = editor::FindItemEditors(editor))
        outlineFrom(editors->m_GetMetaItemEditors());
    else
        outlineFrom(MetaItemEditorTable());
}

std::vector<editor::ItemHandleEntry> SymbolHandleEntries(CQVRBaseApp_Edit& editor,
                                                         const editor::RoomItemExtenderEditor& typeEditor,
                                                         CRoomItem& item)
{
    std::vector<editor::ItemHandleEntry> entries;
    const CQVRSymbolList* symbols = editor.m_GetSymbolList();
    if (!symbols || item.m_GetScriptName().empty())
        return entries;
    // -1 means not looked up yet. A found index is kept on the item; a failed search leaves -1, so
    // the next call searches again.
    if (item.m_symbolIndex == -1) {
        const int32_t index = FindSymbolIndex(*symbols, item.m_GetScriptName());
        if (index < 0)
            return entries;
        item.m_symbolIndex = index;
    }
    // Catches negative indices other than -1, which skip the lookup above, and items that have no
    // main list yet.
    if (item.m_symbolIndex < 0 || !item.m_GetMetaDraw())
        return entries;
    const auto symbol = symbols::CreateSymbol(item.m_GetScriptName());
    if (!symbol)
        return entries;
    const ItemDrawTransform transform = item.m_GetDrawTransform(editor.m_GetItemContext());
    // The transform turns item-local points into offsets from the item's
    // position, which is what a handle holds.
    const auto add = [&](int32_t x, int32_t y, int32_t kind) {
        entries.push_back({transform.m_TransformPoint(CMPoint(x, y)), kind});
    };
    if (!symbol->m_IsFixedSize()) {
        // Size 30, m_symbolMinWidth 0 and a fit minimum of 45 give width 45. The integer halves
        // put the side handles at x -22 and 22, so they stay symmetric but stand 44 apart, not 45.
        const int32_t minimum = item.m_symbolMinWidth >= 1 ? item.m_symbolMinWidth : typeEditor.m_GetMinFitWidth(item);
        const int32_t width = std::max(item.m_size, minimum);
        add(-(width / 2), item.m_depth / 2, 0);
        add(width / 2, item.m_depth / 2, 1);
    }
    if (!symbol->m_IsFixedDepth())
        add(0, item.m_depth, 2);
    // With a depth of 60 this handle sits at y -60, while the side handles are at 30 and the depth
    // handle at 60.
    if (symbol->m_HasRotateHandle())
        add(0, -item.m_depth, 6);
    return entries;
}

void RecreateItemMetaDrawEditor::m_RecreateForItem(CQVRData* /*data*/, ItemContext* context,
                                                   const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    editor::RoomItemExtenderEditor& typeEditor = editor::GetItemEditor(m_editor, *item);
    // The editor's own item context stands in when the caller passes none, and every drawing step
    // below uses the same one.
    ItemContext* owner = context ? context : m_editor.m_GetItemContext();
    if (item->m_GetScriptName().empty()) {
        // The new list must be on the item first, because the next line dereferences the item's
        // main list.
        item->m_SetMetaDraw(NewList(owner, item));
        item->m_CreateMetaDraw(owner, *item->m_GetMetaDraw(), this);
        // Type editors not derived from ItemEditorBase add nothing here. The list is read from the
        // item again, not kept from above, as drawing may have replaced it.
        if (auto* own = dynamic_cast<editor::ItemEditorBase*>(&typeEditor); own && item->m_GetMetaDraw())
            own->m_RecreateDrawing(m_editor, *item, *item->m_GetMetaDraw());
        // The item may have replaced its list while drawing.
        if (CMetaDraw* drawn = item->m_GetMetaDraw())
            ApplyPlacement(*item, *drawn, owner);
        item->m_RecalculatePosition();
        UpdateHandles(m_editor, item, typeEditor.m_GetHandlesFor(m_editor, *item));
        return;
    }
    // Without a symbol list nothing is redrawn: the item keeps the main list it has, and
    // SymbolHandleEntries returns no handles either. The outline and placement steps still run on
    // that list.
    if (const CQVRSymbolList* symbols = m_editor.m_GetSymbolList())
        RecreateSymbolMetaDraw(*symbols, owner, item);
    UpdateHandles(m_editor, item, SymbolHandleEntries(m_editor, typeEditor, *item));
    // The outline is taken before ApplyPlacement hands the list to the small-item outline, so the
    // search sees the list as the symbol step left it.
    if (CMetaDraw* list = item->m_GetMetaDraw(); list && item->m_TakesOutlineFromDrawing())
        TakeOutlineFromDrawing(m_editor, *item, *list);
    if (CMetaDraw* list = item->m_GetMetaDraw()) {
        ApplyPlacement(*item, *list, owner);
        item->m_RecalculatePosition();
    }
}

// The item must not be null, and its second list must already be set: this draws into an existing
// list and never makes one.
void RebuildSymbolAlternativeMetaDraw(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item)
{
    const CQVRSymbolList* symbols = editor.m_GetSymbolList();
    // This index is cached apart from m_symbolIndex, so the second list does its own lookup even
    // when the main list has done one.
    if (item->m_spareIndex == -1 && symbols)
        item->m_spareIndex = FindSymbolIndex(*symbols, item->m_GetScriptName());
    CMetaDraw* list = item->m_GetSecondMetaDraw();
    if (!list || item->m_spareIndex < 0) {
        item->m_SetSecondMetaDraw(nullptr);
        return;
    }
    const auto symbol = symbols::CreateSymbol(item->m_GetScriptName());
    if (!symbol) {
        item->m_SetSecondMetaDraw(nullptr);
        return;
    }
    // One transform serves both the symbol and the small-item outline, so the two line up.
    const ItemDrawTransform transform = item->m_GetDrawTransform(editor.m_GetItemContext());
    symbol->Draw(*item, *list, transform);
    item->m_DrawSmallItemOutline(*list, transform);
}

void RecreateItemMetaDrawEditor::m_NewMetaDraw(ItemContext* /*app*/, const std::shared_ptr<CRoomItem>& item,
                                               ItemContext* context)
{
    if (!item)
        return;
    ItemContext* owner = context ? context : m_editor.m_GetItemContext();
    item->m_SetSecondMetaDraw(NewList(owner, item));
    if (!item->m_GetScriptName().empty()) {
        // The symbol path draws its own small-item outline, so returning here keeps ApplyPlacement
        // from adding a second one.
        RebuildSymbolAlternativeMetaDraw(m_editor, item);
        return;
    }
    // The type's editor fills the list; by default the item draws it.
    const CQVRData* plan = m_editor.m_GetData();
    const CQVRMapping mapping = plan ? plan->m_mapping : CQVRMapping();
    if (CMetaDraw* second = item->m_GetSecondMetaDraw())
        editor::GetItemEditor(m_editor, *item).m_ForwardToItem(m_editor, item, mapping, *second, owner);
    // Read from the item again, since filling the list may have replaced or removed it.
    if (CMetaDraw* second = item->m_GetSecondMetaDraw())
        ApplyPlacement(*item, *second, owner);
}

} // namespace Tarvex
