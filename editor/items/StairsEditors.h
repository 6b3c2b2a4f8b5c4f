#pragma once

// The editors of stairs: what straight, turning and spiral stairs share (the
// side the user stands on, the floor realignment, the stairwell outline while
// it is edited, the layout for the floor the stairs reach) and the two leaf
// editors with their handles and placement. Stairs stand on one floor and
// reach the next floor up (or the previous one, leading down); they are
// edited from both.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMPoint.h"
#include "core/CRealPoint.h"
#include "editor/items/ItemEditorClasses.h"
#include "model/items/ItemJson.h"

class CFloor;
class CQVRData;
class CRoomItemStairs;

namespace Tarvex {
class RoomItemStairsNormal;
}

namespace Tarvex::editor {

// ---- shared rules -----------------------------------------------------------------------------

// The floor of the stairs' room, or null when the room or its floor is gone.
std::shared_ptr<CFloor> GetStairsFloor(const CRoomItem& item);
// The user stands on the stairs' own floor: the floor of its room is the
// plan's current floor. Stairs whose room or floor is gone count as seen from
// the floor they reach.
bool IsStairsStartSide(const CQVRData* plan, const CRoomItem& item);
// A double turned into an int, held to the int range (NaN gives 0).
int32_t SaturateToInt(double value);
// The difference of two coordinates, with the integer minimum replaced by
// 100000 as everywhere in the integer geometry.
int32_t CoordinateDifference(int32_t to, int32_t from);
// The stairwell a drag starts from: the stored one when its back is above 0,
// else the model's default.
StairwellSides GetStairwellInUse(const CRoomItemStairs& stairs, CQVRData* plan);
// The stairwell outline: the exit line extended by "left" before its origin
// and "right" beyond its end, reaching "back" over the stairs. Empty for
// stairs without an exit line.
std::vector<CRealPoint> GetStairwellOutline(const CRoomItemStairs& stairs, CQVRData* plan);
// Draws the outline in plan coordinates, dashed, 20 wide, colour 0xC00000.
void DrawStairwellOutline(Tarvex::Drawing& drawing, const CRoomItemStairs& stairs, float opacity, CQVRData* plan);
// The stairwell is being edited (the app state's stairwell item is alive).
bool IsEditingStairwell(CQVRBaseApp_Edit& editor);
// The three stairwell handles (kinds 0 left, 1 right, 2 back) at the middles
// of the outline's edges, as offsets from the item's position.
std::vector<ItemHandleEntry> GetStairwellHandles(const CRoomItemStairs& stairs, CQVRData* plan);
// One step of a stairwell handle drag to the point; the stairwell's three
// values are stored (a never-set stairwell starts from its default).
void DragStairwellHandle(CRoomItemStairs& stairs, CQVRData* plan, int32_t kind, const CMPoint& point);

// The base of both stairs editors.
class RoomItemStairsEditor : public ItemEditorBase {
public:
    bool m_AllowsCupboardWalls(const CRoomItem& /*item*/) const override { return false; }
    bool m_IsFreeStanding() const override { return true; }
    bool m_CanChangeWall(const CRoomItem& /*item*/) const override { return false; }
    bool m_CanFitToWall(const CRoomItem& /*item*/) const override { return false; }
    void m_AttachToWall(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoomItem>& /*item*/,
                        const std::shared_ptr<CRoom>& /*room*/, const CQVRMapping& /*mapping*/,
                        bool /*newItem*/) override
    {
    }
    // Seen from the floor the stairs reach, the drag moved that floor: the
    // floor moves by the opposite of the drag and the stairs go back to where
    // they were; the plan is refreshed and the view restored afterwards.
    void m_OnDragEnded(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& start) override;
    // None for stairs whose room or floor is gone; otherwise the start or end
    // menu through the item-menu role.
    bool m_CreateMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
    // Kind 5 is the break handle.
    std::shared_ptr<ItemHandle> m_CreateHandle(const std::shared_ptr<CRoomItem>& item, const CMPoint& offset,
                                               int32_t kind) override;
    void m_DrawTrackerExtras(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface) override;
    // Seen from the floor reached, the stairs are laid out for it first.
    void m_RegisterWithRoom(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                            bool energyView) override;
    void m_DrawItemMeasurements(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/, Tarvex::Drawing& /*surface*/,
                                CQVRDrawTextMeasurer* /*measurer*/, bool /*adding*/, bool /*resize*/) override
    {
    }

    // Lays the stairs out for the floor they reach when they have no bounds
    // or no display list yet; otherwise nothing.
    void m_RefreshForOtherFloor(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);
    // A point 500 beyond the middle of the exit edge.
    virtual CMPoint m_GetPointBeyondExit(const CRoomItem& item) const = 0;

protected:
    // While the stairwell is edited and the item's handles are shown, its
    // outline is drawn under them.
    void m_DrawOutlineUnderHandles(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface,
                                   const std::shared_ptr<CRoomItem>& item);
};

// The layout kind of straight and turning stairs: 0 one flight (one control,
// or a second one 10 long that only marks the side), 1 two controls, 2 three,
// 3 four or more.
int32_t GetStairsLayoutKind(const Tarvex::RoomItemStairsNormal& stairs);

// The values of a stairs catalogue entry: the first flight's direction code
// (0 up the screen's y axis at pi/2, 1 at 3pi/2, 2 at pi, 3 at 0), mirrored,
// T-shaped and the number of flights (1 to 3).
struct StairsLayoutValues {
    int32_t direction = 0;
    int32_t mirrored = 0;
    int32_t tShaped = 0;
    int32_t flights = 1;
};

// Places new straight or turning stairs from the entry's values, the press
// and the release point (the plan's mapping for the 40-pixel pull onto the
// wall line).
void PlaceNewNormalStairs(Tarvex::RoomItemStairsNormal& stairs, const StairsLayoutValues& values, const CMPoint& press,
                          const CMPoint& release, const CQVRMapping& mapping);
// The handles of straight and turning stairs as offsets from the item's
// position; the end side lists no handles 0, 3 and 6.
std::vector<ItemHandleEntry> GetNormalStairsHandles(const Tarvex::RoomItemStairsNormal& stairs, bool startSide);
// One step of handle K's drag to the point (the handle rules of the stairs),
// before the final rebuild.
void DragNormalStairsHandle(Tarvex::RoomItemStairsNormal& stairs, int32_t kind, const CMPoint& point, bool startSide,
                            const CQVRMapping& mapping);
// The break position for the point along the walking line: -1 for a point
// off a one-part stairs' width band.
int32_t GetStairsBreakPosition(const Tarvex::RoomItemStairsNormal& stairs, const CRealPoint& point);
// Pulls dragged stairs onto the walls of its room within 8 pixels; the
// candidate is the drag start's position plus the pointer's movement.
CMPoint SnapDraggedStairs(const Tarvex::RoomItemStairsNormal& stairs, const CRealPoint& candidate,
                          const CQVRMapping& mapping);

// The point hits the stairs: inside their bounding rectangle and inside the
// outline of one of their parts (the empty corner of an L misses).
bool HitTestNormalStairs(const Tarvex::RoomItemStairsNormal& stairs, const CMPoint& point);

class RoomItemStairsNormalEditor : public RoomItemStairsEditor {
public:
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    std::vector<ItemHandleEntry> m_GetHandlesFor(CQVRBaseApp_Edit& editor, const CRoomItem& item) const override;
    void m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan) override;
    bool m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                    bool alternative, bool allRecords) override;
    void m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                         bool energyView) override;
    // New stairs dragged in from the catalogue are drawn as their highlight.
    bool m_DrawsGhostAsHighlight() const override { return true; }
    void m_ApplySettingsText(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                             bool mirror, const std::shared_ptr<NewItemSettings>& settings) override;
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    void m_RebuildDrawing(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
    void m_SnapPosition(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& plan, const CMPoint& press) override;
    // A quarter turn of the position and every control.
    void m_OnRotated(CRoomItem& item, bool clockwise) override;
    CMPoint m_GetPointBeyondExit(const CRoomItem& item) const override;
};

// Spiral stairs: one handle sets the size and the angle of the floor drawn.
// The size from a handle at the distance, held to 500..2000 and pulled to
// 1000 within 10 pixels (integer scale as the mapping's).
int32_t GetSpiralSizeFor(double distance, int64_t scale);
// The angle stored for a handle in the direction (dx, dy) from the centre.
double GetSpiralAngleFor(int32_t dx, int32_t dy);

class RoomItemStairsSpiralEditor : public RoomItemStairsEditor {
public:
    std::vector<ItemHandleEntry> m_GetHandles(const CRoomItem& item) const override;
    std::vector<ItemHandleEntry> m_GetHandlesFor(CQVRBaseApp_Edit& editor, const CRoomItem& item) const override;
    void m_OnHandleDrag(CQVRBaseApp_Edit& editor, ItemHandle& handle, const CMPoint& plan) override;
    bool m_DrawItem(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                    bool alternative, bool allRecords) override;
    void m_DrawHighlight(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, const std::shared_ptr<CRoomItem>& item,
                         bool energyView) override;
    void m_PlaceNewItem(CQVRBaseApp_Edit& editor, CRoomItem& item, const CMPoint& press, const CMPoint& plan,
                        const std::shared_ptr<NewItemSettings>& settings, bool mirror) override;
    void m_OnRotated(CRoomItem& /*item*/, bool /*clockwise*/) override { }
    CMPoint m_GetPointBeyondExit(const CRoomItem& item) const override;
};

} // namespace Tarvex::editor
