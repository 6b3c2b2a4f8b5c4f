#pragma once

// The geometry of a bifold door's symbol: the wall cut-out, the two frames
// and, for each side, a chain of one to three panels zig-zagging into the
// room, described by its ribs (one across the chain at the hinge, one at each
// knee, one at the far end).

#include <cstdint>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPolygon.h"
#include "core/CMRect.h"

class CMetaDraw;
class ItemDrawTransform;

namespace Tarvex {

class LayoutDoorBifold {
public:
    // Filled by the drawer; all zero when absent.
    CMRect m_cutOut;
    CMRect m_leftFrame;
    CMRect m_rightFrame;
    // Each rib runs from the chain's minus side to its plus side.
    std::vector<CMLine> m_leftRibs;
    std::vector<CMLine> m_rightRibs;

    // Lay out a chain of one, two or three panels of total length A on the
    // side, hinged at the frame (or at the end of an opening width W' without
    // one), on a wall of thickness t, panels d thick.
    void m_LayOutLeftOne(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness);
    void m_LayOutLeftTwo(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness);
    void m_LayOutLeftThree(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness);
    void m_LayOutRightOne(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness);
    void m_LayOutRightTwo(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness);
    void m_LayOutRightThree(int32_t length, int32_t width, int32_t thickness, int32_t panelThickness);

    // The rib ends in rib order, then the rib starts in reverse order; empty
    // without ribs.
    CMPolygon m_GetLeftOutline() const;
    CMPolygon m_GetRightOutline() const;

    // Appends the cut-out, both chain outlines and the frames.
    void m_Draw(CMetaDraw& list, const ItemDrawTransform& transform) const;

    // The panel thickness the drawer uses.
    static constexpr int32_t s_panelThickness = 50;

private:
    void m_LayOut(bool left, int32_t count, int32_t length, int32_t width, int32_t thickness, int32_t panelThickness);
};

} // namespace Tarvex
