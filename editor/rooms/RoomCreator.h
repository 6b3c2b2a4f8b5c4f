#pragma once

// The wall-by-wall room creator: the state of one room being drawn corner by
// corner against the walls already on the floor, the small queries the rest
// of the creator asks of it, its actions and its choice of top toolbar.
//
// The floor, the start section and the door are held weakly, so that a
// creator whose start wall has gone behaves as one started from scratch
// instead of reading freed objects. Corners and handles point back to the
// creator plainly: the creator owns them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CMPolygon.h"
#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "drawing/CQVRMapping.h"
#include "editor/CAction.h"
#include "editor/rooms/RoomCreatorCorners.h"

class CFloor;
class CQVRData;
class CRoomItem;
class CWall;
class CWallSection;

namespace Tarvex::editor {
class FramePanel;
}

namespace Tarvex::editor::roomcreator {

class RoomCreator;

// A handle of the creator: where it was last drawn (device pixels), for
// the drawing to fill and the click items to hit-test.
class RCHandle : public CQVRObject {
public:
    explicit RCHandle(RoomCreator* creator) : m_creator(creator) { }
    ~RCHandle() override;
    RoomCreator* m_creator = nullptr;
    CMRect m_rect;
};

// The handle at the end of the wall being drawn.
class RCDragger : public RCHandle {
public:
    using RCHandle::RCHandle;
};

// A handle at one end of the first wall.
class RCGrabber : public RCHandle {
public:
    using RCHandle::RCHandle;
};

// The auto-complete tick.
class RCTickToAutoComplete : public RCHandle {
public:
    using RCHandle::RCHandle;
};

// The room as completing it would leave it; filled by the auto-complete
// check, empty until then.
class RoomCreatorPreview {
public:
    std::vector<CMPolygon> m_wallOutlines;
    std::vector<CMPoint> m_corners;
    CMPoint m_tickPosition;
    std::shared_ptr<RCTickToAutoComplete> m_tick;
};

// The top toolbars the creator chooses between, with their names.
enum class RoomCreatorToolbar { roomCreator, copyRoomBelow, newFloorWallByWall };
std::string RoomCreatorToolbarName(RoomCreatorToolbar toolbar);

// The maker of the creator's top toolbars. The toolbars live above the room
// tools; without a maker none is made and the toolbar on show stays.
class RoomToolPanels {
public:
    RoomToolPanels() = default;
    virtual ~RoomToolPanels() = default;
    RoomToolPanels(const RoomToolPanels&) = delete;
    RoomToolPanels& operator=(const RoomToolPanels&) = delete;

    virtual std::shared_ptr<FramePanel> m_MakeRoomCreatorToolbar(CQVRBaseApp_Edit& /*editor*/, RoomCreator& /*creator*/,
                                                                 RoomCreatorToolbar /*toolbar*/)
    {
        return {};
    }
};

class RoomCreator {
public:
    // The start wall, door and start section may be empty (from scratch);
    // modeFlag is the view's mode flag (larger handles); thickness the
    // plan's standard internal thickness.
    RoomCreator(const std::shared_ptr<CFloor>& floor, const std::shared_ptr<CWall>& startWall,
                const std::shared_ptr<CRoomItem>& door, int32_t startPosition,
                const std::shared_ptr<CWallSection>& startSection, bool modeFlag, int32_t thickness);
    ~RoomCreator();
    RoomCreator(const RoomCreator&) = delete;
    RoomCreator& operator=(const RoomCreator&) = delete;

    // ---- queries ----------------------------------------------------------------
    bool m_HasStartWall() const;
    // The thickness of the start wall's section at the start position (its
    // custom thickness, else t); t without a start wall.
    int32_t m_StartWallThickness(int32_t t) const;
    // 0 when the room began at the main end of the start wall, 1 at the
    // reverse end, -1 elsewhere or with fewer than two entries.
    int32_t m_WhichEndOfStartWall(int32_t thickness) const;
    bool m_IsAtStart(int32_t thickness) const;
    // The real corners' extent; the start wall's without any; else empty.
    CMRect m_GetBounds() const;
    bool m_AllowsReverseGrabber(const CRCChosenCorner& corner, size_t floorCount) const;
    // The corner whose wall the number pad edits; null when none.
    std::shared_ptr<CRCChosenCorner> m_GetNumberPadCorner(bool numberPadFlag) const;
    // 0 nothing to size yet, 2 too few corners to finish, 1 otherwise.
    int32_t m_GetNumberPadState(const CQVRData& plan) const;
    void m_SetDraggedCornerKind(int32_t kind);
    // Queues the number pad's closing when one is open and no dialog is.
    void m_CloseNumPadIfIsOpen(CQVRBaseApp_Edit& editor) const;
    bool m_OffersCandidateCorners(CQVRBaseApp_Edit& editor, const CFloor& floor) const;

    // ---- the top toolbar -----------------------------------------------------
    RoomCreatorToolbar m_ChooseToolbar(const CQVRData& plan) const;
    std::shared_ptr<FramePanel> m_CreateToolbar(CQVRBaseApp_Edit& editor, RoomToolPanels& panels);
    // Makes the toolbar and installs it unless the one on show has its name.
    void m_UpdateToolbar(CQVRBaseApp_Edit& editor, RoomToolPanels& panels);

    // ---- steps the creator's gestures and update fill in -------------------
    // The first tap with no real corner, the close at a point and the refresh
    // after the corners changed. The gestures and the central update are not
    // built yet: the first two change nothing, and the refresh brings the
    // corners' wall vectors and the pointer up to date.
    void m_OnFirstTap(CQVRBaseApp_Edit& editor, const CMPoint& point,
                      const std::shared_ptr<CRCAvailableCorner>& candidate);
    void m_CloseRoomAt(CQVRBaseApp_Edit& editor, const CMPoint& point);
    void m_AfterCornersChanged(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t thickness);

    // ---- actions ------------------------------------------------------------------
    // The actions hold the creator weakly: one that runs after its creator
    // was closed finds nothing to do.
    // Closes the creator, then updates toolbar and hint and redraws.
    class CloseRoomCreator : public CAction {
    public:
        explicit CloseRoomCreator(std::weak_ptr<RoomCreator> creator) : m_creator(std::move(creator)) { }
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
        std::weak_ptr<RoomCreator> m_creator;
    };
    // Copy-room-below mode: the candidates go, a tap copies a room of the
    // reference floor.
    class CopyRoom : public CAction {
    public:
        explicit CopyRoom(std::weak_ptr<RoomCreator> creator) : m_creator(std::move(creator)) { }
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
        std::weak_ptr<RoomCreator> m_creator;
    };

    // ---- members, in the creator's order ---------------------------------------
    CMPoint m_pointer;
    bool m_snapGuide = false;
    CMPoint m_snapGuidePoint;
    int32_t m_startPosition = 0;
    std::weak_ptr<CFloor> m_floor;
    bool m_angleSnapAllowed = false;
    std::weak_ptr<CWall> m_startWall;
    std::weak_ptr<CWallSection> m_startSection;
    std::vector<SnapDirection> m_snapDirections;
    AvailableCorners m_availableCorners;
    ChosenCorners m_chosenCorners;
    CQVRMapping m_mapping;
    std::weak_ptr<CRoomItem> m_startDoor;
    CornerSnap m_lastSnap;
    std::vector<CornerSnap> m_suppressedSnaps;
    bool m_copyRoomBelow = false;
    CMPoint m_draggerPosition;
    CMLine m_startWallCentreLine;
    CMPoint m_proposedCorner;
    std::vector<CMPolygon> m_startOutlines;
    std::shared_ptr<RoomCreatorPreview> m_preview;
    CMLine m_startWallLine;
    CMRect m_startOutlinesExtent;
    // -1 nothing dragged; 16 main grabber; 17 reverse grabber; 18 dragger or
    // first wall.
    int32_t m_dragMode = -1;
    std::shared_ptr<CRCAvailableCorner> m_mainCorner;
    std::shared_ptr<CRCAvailableCorner> m_reverseCorner;
    std::shared_ptr<RCDragger> m_dragger;
    std::shared_ptr<RCGrabber> m_mainGrabber;
    std::shared_ptr<RCGrabber> m_reverseGrabber;
    CMLine m_reverseStartLine;
    bool m_largeHandles = false;
    CornerSnap m_snap;
    bool m_firstMove = true;
    CMPolygon m_startWallOutline;
    CMLine m_mainWall;
    std::array<CMLine, 2> m_mainWallFaces{};
    bool m_roomSideFlag = true;
    bool m_drawingStarted = false;
    // Drawing state.
    bool m_wallsValid = true;
    bool m_showDraggerHint = true;
    double m_draggerScale = 1.0;
    double m_grabberScale = 1.0;
};

} // namespace Tarvex::editor::roomcreator
