#pragma once

// The two kinds of corner the wall-by-wall room creator works on, the snap
// record, and the collectors that gather snap sources from the walls already
// on the floor.
//
// An available corner is a candidate for the next click: the start of an
// exterior wall section of an existing room, or an end of the start wall. A
// chosen corner is a corner of the room being drawn. Plan objects (walls,
// snap targets) are held weakly: the corner lists are rebuilt often, and a
// reference that outlives its object must find nothing rather than an
// object made later at the same address.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CQVRObject.h"

class CFloor;
class CNormalWall;
class CQVRBaseApp_Edit;
class CRoom;
class CWall;

namespace Tarvex::editor::roomcreator {

class RoomCreator;

// What the snapping, the drawing and the click items treat alike.
class CRCCorner : public CQVRObject {
public:
    CRCCorner(RoomCreator* creator, std::weak_ptr<CWall> wall) : m_creator(creator), m_wall(std::move(wall)) { }
    ~CRCCorner() override;

    virtual CMPoint m_GetPosition() const = 0;
    // Whether a snap onto the corner shows an alignment guide.
    virtual bool m_IsGuideTarget() const = 0;
    // Where the corner's marker was last drawn (device pixels).
    virtual CMRect m_GetViewRect() const = 0;

    // The creator that owns the corner (a plain back pointer).
    RoomCreator* m_creator = nullptr;
    // For an available corner, the wall it lies on; empty otherwise.
    std::weak_ptr<CWall> m_wall;

protected:
    CRCCorner(const CRCCorner&) = default;
    CRCCorner& operator=(const CRCCorner&) = default;
};

// A candidate corner for the next click.
class CRCAvailableCorner : public CRCCorner {
public:
    // The position is computed when the wall is given and holds the section;
    // otherwise it stays (0, 0). mainEnd and reverseEnd mark the two ends of
    // the start wall (never both).
    CRCAvailableCorner(RoomCreator* creator, const std::shared_ptr<CNormalWall>& wall, int32_t sectionIndex,
                       bool mainEnd, bool reverseEnd, bool onWallLine, bool noGuide, int32_t thickness);

    CMPoint m_GetPosition() const override { return m_position; }
    bool m_IsGuideTarget() const override { return true; }
    CMRect m_GetViewRect() const override { return m_viewRect; }

    // A click released on the corner (point in plan units): the first click
    // picks it and starts or closes the room there; a second click takes
    // back the entry the first one made.
    void m_Choose(CQVRBaseApp_Edit& editor, const CMPoint& point, int32_t thickness);

    int32_t m_sectionIndex = 0;
    bool m_picked = false;
    bool m_isStartWallEnd = false;
    // Never a base for guide lines or wall-line snaps.
    bool m_noGuide = false;
    CMRect m_viewRect;
    CMPoint m_position;
};

// A corner of the room being drawn, with the geometry of the wall that
// starts at it. Without any of the marks dragged, automatic and
// on-start-wall it is a real corner.
class CRCChosenCorner : public CRCCorner {
public:
    CRCChosenCorner(RoomCreator* creator, const CMPoint& position, int32_t thickness);
    // Copies every member, the creator and wall references included.
    CRCChosenCorner(const CRCChosenCorner& other) = default;

    CMPoint m_GetPosition() const override { return m_position; }
    bool m_IsGuideTarget() const override { return true; }
    CMRect m_GetViewRect() const override { return CMRect(); }

    bool m_IsReal() const { return !m_isDragged && !m_isAutomatic && !m_onStartWall; }

    // The line along which dragging moves the corner.
    CMLine m_CalcDragLine(int32_t thickness, const CRCChosenCorner& previous, const CRCChosenCorner& next) const;
    // Recomputes the face points from the previous entry and the direction of
    // the wall leaving this corner.
    void m_UpdatePoints(const CRCChosenCorner& previous, CMPoint outDirection, bool roomSide, bool positionLeads);
    // Where a grabber slides: see ChosenCornerGeometry.h.
    CMPoint m_CalcSlidePoint(int32_t distance, const CRCChosenCorner& nearCorner, const CRCChosenCorner& other) const;

    CMRect m_labelRect;
    CMPoint m_position;
    CMPoint m_innerPoint;
    CMPoint m_outerPoint;
    CMPoint m_pointerPosition;
    int32_t m_snapKind = 0;
    CMPoint m_snappedWallDirection;
    int32_t m_userLength = 0;
    bool m_isDragged = false;
    bool m_isAutomatic = false;
    bool m_lengthTyped = false;
    int32_t m_length = 0;
    bool m_onStartWall = false;
    CMLine m_innerLine;
    CMLine m_outerLine;
    CMLine m_dragLine;
    int32_t m_thickness = 0;
    CMPoint m_wallVector;
};

using ChosenCorners = std::vector<std::shared_ptr<CRCChosenCorner>>;
using AvailableCorners = std::vector<std::shared_ptr<CRCAvailableCorner>>;

// A direction new walls snap to: an angle in [0, 2pi) (radians, 0 along +x)
// and its kind (4 a diagonal wall of the floor, 2 the start wall, 1 the
// default diagonal).
struct SnapDirection {
    double angle = 0.0;
    int32_t kind = 0;
};

// Starts of wall sections where available corners may be made, and the
// directions of diagonal walls near the point.
struct SnapSources {
    std::vector<std::pair<std::shared_ptr<CNormalWall>, int32_t>> sections;
    std::vector<SnapDirection> directions;
};

// The result of snapping a pointer position. The target is never owned: a
// snap kept while the corner lists are rebuilt finds its target gone.
struct CornerSnap {
    CMPoint point;
    std::weak_ptr<CRCCorner> target;
    int32_t kind = 0;
    double directionAngle = 0.0;
    int32_t directionKind = 0;
    int32_t perpendicular = 0;
    int64_t firstMoveTime = 0;
    CMPoint pointer;
    int32_t angleSnapAllowed = 0;

    std::shared_ptr<CRCCorner> m_GetTarget() const { return target.lock(); }
    void m_Release() { target.reset(); }
    // Whether this record rejects a snap of the kind onto the target: same
    // kind and same target. A record whose target has gone matches nothing;
    // one made without a target matches a snap without one.
    bool m_Matches(const CRCCorner* other, int32_t otherKind) const;
};

// Whether the list holds a record matching the target and kind.
bool IsSnapSuppressed(const std::vector<CornerSnap>& suppressed, const CRCCorner* target, int32_t kind);

// Counting and finding real corners (no mark).
int32_t CountRealCorners(const ChosenCorners& corners);
// Index of the first or last real corner; -1 when none.
int32_t FirstRealCornerIndex(const ChosenCorners& corners);
int32_t LastRealCornerIndex(const ChosenCorners& corners);
// The dragged entry: the last entry when marked dragged, else the entry
// before an automatic last entry when that one is marked dragged; -1 when
// none.
int32_t DraggedCornerIndex(const ChosenCorners& corners);

// The position of an available corner at the start of section i of the wall.
CMPoint CalcAvailableCornerPosition(const CNormalWall& wall, int32_t sectionIndex, bool onWallLine, bool mainEnd,
                                    bool reverseEnd, int32_t thickness);

// The wall's exterior section starts and, for a diagonal wall (longer than
// 1 m when the length is limited), its direction, when the wall's line
// passes near the point; nothing otherwise.
void CollectNearWallSources(const std::shared_ptr<CNormalWall>& wall, const CMPoint& point, bool limitLength,
                            SnapSources& sources);
SnapSources CollectRoomSnapSources(const CRoom& room, const CMPoint& point);
SnapSources CollectFloorSnapSources(const CFloor& floor, const CRoom* roomToSkip, const CMPoint& point);
SnapSources CollectExteriorSectionCorners(const CFloor& floor, bool nearOnly, const CMPoint& point,
                                          bool creatorIsEmpty);
std::vector<std::pair<std::shared_ptr<CNormalWall>, int32_t>>
CollectLinkedSectionCorners(const CRoom& room, bool nearOnly, const CMPoint& point);
SnapSources CollectStairRoomCorners(const CFloor& floor, bool nearOnly, const CMPoint& point);
std::vector<SnapDirection> CollectChosenWallDirections(const ChosenCorners& corners, const CRCChosenCorner* skip);

// Indices of the available corners offered now: not picked, start-wall ends
// unless all is set, and not on a chosen wall.
std::vector<int32_t> ListShownAvailableCorners(const AvailableCorners& available, const ChosenCorners& chosen,
                                               bool all);
// Whether the point lies on a wall between two consecutive real corners.
bool IsOnChosenWalls(const ChosenCorners& chosen, const CMPoint& point);

} // namespace Tarvex::editor::roomcreator
