#pragma once

// Rebuilding a room item's display lists when no item editors are at hand
// (plan output without the editor): the item draws itself, or, for an item
// drawn from a plan symbol, the symbol of its name draws it.

#include <memory>

#include "drawing/symbols/CQVRSymbol.h"
#include "model/items/RecreateItemMetaDraw.h"

namespace Tarvex {

// Rebuilds the item's main list from the plan symbol of its script name.
// The symbol's place in the list is looked up once (ignoring case) and kept
// in the item; the symbol itself is made fresh by its exact name. When the
// name is not in the list or no symbol of that name can be made, the item is
// left without a main list and its symbol index at -1, so that its next
// placement tries again.
void RecreateSymbolMetaDraw(const CQVRSymbolList& symbols, ItemContext* context,
                            const std::shared_ptr<CRoomItem>& item);

class RecreateItemMetaDrawGeneral : public RecreateItemMetaDraw {
public:
    // The symbol list is the application's; it outlives the strategy.
    explicit RecreateItemMetaDrawGeneral(const CQVRSymbolList& symbols) : m_symbols(symbols) { }

    // Symbol items through RecreateSymbolMetaDraw, other items by their own
    // drawing plus the click outline of small items; the item's position is
    // recalculated last.
    void m_RecreateForItem(CQVRData* data, ItemContext* context, const std::shared_ptr<CRoomItem>& item) override;
    // A new second list that the item fills, with the small-item outline.
    void m_NewMetaDraw(ItemContext* app, const std::shared_ptr<CRoomItem>& item, ItemContext* context) override;

private:
    const CQVRSymbolList& m_symbols;
};

} // namespace Tarvex
