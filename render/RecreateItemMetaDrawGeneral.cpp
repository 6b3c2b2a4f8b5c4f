/*
 * Rebuilds an item's recorded drawing by giving the item a new, empty list and letting either its
 * plan symbol or the item itself draw into it. A script name selects the symbol route; an empty
 * one means the item draws itself. The list is installed in the item before anything is drawn, and
 * the symbol route takes it out again when it fails.
 */
#include "render/RecreateItemMetaDrawGeneral.h"

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "drawing/symbols/Symbols.h"
#include "model/items/CRoomItem.h"

namespace Tarvex {

namespace {

std::unique_ptr<CMetaDraw> NewList(ItemContext* owner, const std::shared_ptr<CRoomItem>& item)
{
    // The list starts empty, with a default transform of its own.
    return std::make_unique<CMetaDraw>(owner, item, std::make_unique<ItemDrawTransform>());
}

void DropList(CRoomItem& item)
{
    // Both go together: -1 stands for "not looked up", which makes the next call search again.
    item.m_symbolIndex = -1;
    item.m_SetMetaDraw(nullptr);
}

} // namespace

void RecreateSymbolMetaDraw(const CQVRSymbolList& symbols, ItemContext* context, const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    item->m_SetMetaDraw(NewList(context, item));
    // An index kept from an earlier call skips the search.
    if (item->m_symbolIndex == -1)
        item->m_symbolIndex = FindSymbolIndex(symbols, item->m_GetScriptName());
    if (item->m_symbolIndex < 0) {
        DropList(*item);
        return;
    }
    // The index only shows that the name is listed; the symbol is made from the name, which can
    // still fail.
    auto symbol = symbols::CreateSymbol(item->m_GetScriptName());
    if (!symbol) {
        DropList(*item);
        return;
    }
    const ItemDrawTransform transform = item->m_GetDrawTransform(context);
    symbol->Draw(*item, *item->m_GetMetaDraw(), transform);
}

void RecreateItemMetaDrawGeneral::m_RecreateForItem(CQVRData*, ItemContext* context,
                                                    const std::shared_ptr<CRoomItem>& item)
{
    if (!item)
        return;
    if (!item->m_GetScriptName().empty()) {
        RecreateSymbolMetaDraw(m_symbols, context, item);
    } else {
        item->m_SetMetaDraw(NewList(context, item));
        CMetaDraw& list = *item->m_GetMetaDraw();
        item->m_CreateMetaDraw(context, list, this);
        // The item may have replaced its list while drawing.
        if (CMetaDraw* drawn = item->m_GetMetaDraw())
            item->m_DrawSmallItemOutline(*drawn, item->m_GetDrawTransform(context));
    }
    // Reached on both routes, even when the symbol route has left the item without a list.
    item->m_RecalculatePosition();
}

void RecreateItemMetaDrawGeneral::m_NewMetaDraw(ItemContext* app, const std::shared_ptr<CRoomItem>& item,
                                                ItemContext* context)
{
    if (!item)
        return;
    // The first context wins when both are given.
    ItemContext* owner = app ? app : context;
    item->m_NewSecondDrawing(owner);
    // The second list is fetched again after this step, because the item may have replaced it
    // while drawing.
    if (CMetaDraw* second = item->m_GetSecondMetaDraw())
        item->m_CreateExtraMetaDraw(owner, *second);
    if (CMetaDraw* second = item->m_GetSecondMetaDraw())
        item->m_DrawSmallItemOutline(*second, item->m_GetDrawTransform(owner));
}

} // namespace Tarvex
