#pragma once

// CRoomItemStairs: the common base of the three stairs items (normal, spiral
// and curved stairs).
//
// Stairs stand in a room of one floor and lead to the next floor of the plan
// when their subType is 0 (up) or to the previous one when it is 1 (down).
// Besides the item's own drawing they keep a second display list, the stairs
// as drawn on the floor they reach, a top line (where they arrive, in plan
// coordinates) from which the room reached is found, and the stairwell: the
// opening cut into the floor reached, measured from the top line. Stairs are
// free items: absAnchor is their start and rotate their turn.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMLine.h"
#include "core/CRealPoint.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemJson.h"

class CRoomItemStairs : public CRoomItem {
public:
    CRoomItemStairs(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType);
    ~CRoomItemStairs() override;

    // ---- CRoomItem operations --------------------------------------------

    bool m_GetInstanceFlag() const override { return false; }
    // A stairs record for the renderer; std::bad_weak_ptr for stairs that
    // are not owned by a shared pointer.
    std::shared_ptr<Tarvex::DrawDataForItem> m_CreateDrawData() override;
    bool m_IsStairs() const override { return true; }
    bool m_IsWallItem() const override { return false; }
    // Also drops the reached-floor drawing.
    void m_ClearCachedDrawing() override;
    int32_t m_GetMenuKind() const override { return 5; }
    int32_t m_GetDrawLayer() const override { return 56; }

    // ---- stairs operations -----------------------------------------------

    // The stairwell opening on the floor reached; base: none.
    virtual std::vector<CRealPoint> m_GetStairwellPolygon(CQVRData* plan) const;
    // Where the stairs arrive: start point and vector, in plan coordinates.
    virtual CMLine m_GetTopLine() const = 0;
    // The direction of travel where the stairs arrive, of the given length;
    // base: the zero vector.
    virtual CRealPoint m_GetTopDirection(double length) const;
    // The stairwell used while none is stored; base: 0, 0, 0.
    virtual Tarvex::StairwellSides m_GetDefaultStairwell(CQVRData* plan) const;
    // The room the stairs lead into: the first room of the floor reached that
    // holds the middle of the top line; null when the stairs lead beyond the
    // first or last floor or no room holds it. Without a plan the room's own
    // plan is asked.
    virtual std::shared_ptr<CRoom> m_GetRoomReached(CQVRData* plan) const;

    // The first room of the stairs' own floor that holds the middle of the
    // top line, or null.
    std::shared_ptr<CRoom> m_GetRoomAtTop() const;

    // After the stairs were moved or changed: makes sure of the main drawing
    // and bounds, then, when there is no reached-floor drawing yet, draws one
    // and recomputes the item's position. True when it drew one.
    bool m_MoveAndRedraw(Tarvex::RecreateItemMetaDraw& recreator, Tarvex::ItemContext* app);

    CMetaDraw* m_GetReachedFloorDrawing() const { return m_reachedFloorDrawing.get(); }

    // Puts the stairs on their floor's list of stairs (once), so that the
    // floor they reach finds them; called when stairs have been read.
    void m_AddToFloorStairs();

    // ---- fields ---------------------------------------------------------

    std::unique_ptr<CMetaDraw> m_reachedFloorDrawing;
    // A back below 1 means none is stored: the default applies.
    Tarvex::StairwellSides m_stairwell;

protected:
    // The stored stairwell when its back is at least 1, else the default.
    Tarvex::StairwellSides m_GetStairwellInUse(CQVRData* plan) const;
};
