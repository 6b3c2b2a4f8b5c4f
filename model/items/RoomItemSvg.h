#pragma once

// RoomItemSvg: a built-in vector symbol placed on a wall. The item stores
// only the symbol's name; the symbol comes from the application's table.

#include <cstdint>
#include <memory>
#include <string>

#include "drawing/Matrix3.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemTypes.h"

class SvgSymbol;
class SvgSymbolTable;

class RoomItemSvg : public CRoomItem {
public:
    // Widths and depths below this are reported as this.
    static constexpr int32_t s_minimumSize = 500;

    // The symbol is looked up by name in the application's table (none
    // without an application or a table).
    RoomItemSvg(const std::shared_ptr<CRoom>& room, CQVRData* document, Tarvex::ItemContext* app,
                const std::string& name);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Svg); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Svg); }
    bool m_IsSvgItem() const override { return true; }
    int32_t m_GetWidth() const override;
    int32_t m_GetDepth() const override;
    // The editor draws the symbol from its shapes; the list holds no records.
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    // Makes the main list an SVG list of this item and, when the placement
    // changed by more than 0.001 in any element, sets the bounds to the
    // placed outline (or to the placed picture when the outline is empty).
    int32_t m_EnsureDrawingAndBounds(Tarvex::RecreateItemMetaDraw& recreator, Tarvex::ItemContext* context) override;
    void m_EnsureSecondDrawing(Tarvex::RecreateItemMetaDraw& recreator, Tarvex::ItemContext* context) override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    // Where the symbol is drawn: its anchor moved to the origin, turned by
    // the item's rotate angle plus, when the symbol turns with its wall, the
    // wall's direction, and moved to the item's position (the wall point at
    // onSide plus the fromWall offset). Identity without a symbol.
    Matrix3 m_GetSvgTransform() const;
    // The bounds the placement gives: the outline's points (or the
    // picture's corners when the outline is empty) through the transform.
    CMRect m_GetPlacedBounds(const Matrix3& transform) const;

    const std::string& m_GetSvgName() const { return m_svgName; }
    const SvgSymbol* m_GetSymbol() const { return m_symbol; }

private:
    std::string m_svgName;
    const SvgSymbol* m_symbol = nullptr;
    const SvgSymbolTable* m_symbols = nullptr;
    Matrix3 m_transform;
    // False until the bounds were first set from a placement.
    bool m_placed = false;
};
