#pragma once
// CCustomMetaDraw: a plan symbol drawn by name.
//
// Sanitary fittings, boilers, detectors, energy-assessment markers, plain
// shapes and the compass rose have no drawing code of their own: their item
// carries the symbol's name, and a symbol object appends the picture to the
// item's display list. The flags and default sizes tell the item editors how
// an item of the symbol is sized, placed and handled. Symbol objects hold no
// state; they are made by name with Tarvex::symbols::CreateSymbol.

#include <cstdint>

#include "drawing/IMetaDrawItem.h"

class CMetaDraw;
class ItemDrawTransform;

class CCustomMetaDraw {
public:
    CCustomMetaDraw() = default;
    CCustomMetaDraw(const CCustomMetaDraw&) = delete;
    CCustomMetaDraw& operator=(const CCustomMetaDraw&) = delete;
    virtual ~CCustomMetaDraw() = default;

    // Applies the symbol's size rule to the item, then appends the item's
    // picture, in item-local coordinates mapped by the transform, to the list.
    virtual void Draw(Tarvex::IMetaDrawItem& item, CMetaDraw& list, const ItemDrawTransform& transform) const = 0;

    // The item's width is always the default width.
    virtual bool m_IsFixedSize() const { return false; }
    // The item's depth is set to the default length when it is placed.
    virtual bool m_IsFixedDepth() const { return false; }
    // The item always sits on the wall line.
    virtual bool m_IsFlushOnWall() const { return false; }
    // The selected item shows a rotation handle.
    virtual bool m_HasRotateHandle() const { return true; }
    // Plan units; 0 when the symbol has no default.
    virtual int32_t m_GetDefaultWidth() const { return 0; }
    virtual int32_t m_GetDefaultLength() const { return 0; }
};
