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
#include "core/CRealPoint.h"
#include "drawing/CQVRMapping.h"
#include "editor/CAction.h"
#include "editor/items/RoomsFromOutlines.h"
#include "editor/rooms/RoomCreatorCorners.h"

class CFloor;
class CQVRData;
class CNormalWall;
class CRoomItem;
class CWall;
class CWallSection;
class CQVRDrawTextMeasurer;

namespace Tarvex {
class Drawing;
class DrawDataForFloor;
} // namespace Tarvex

namespace Tarvex::editor {
class Animation;
class CClickList;
class FramePanel;
} // namespace Tarvex::editor

namespace Tarvex::editor::quickdraw {
class QuickDraw;
} // namespace Tarvex::editor::quickdraw

namespace Tarvex::editor::roomcreator {

class RoomCreator;
class FloorWallSearch;
class CandidateCells;
class PreparedFloorNote;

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

// The outcome of the auto-complete check: whether the room can be closed,
// and which case was taken (for traces only).
struct AutoCompleteResult {
    bool ok = false;
    std::string text;
};

// The room as completing it would leave it; filled by the auto-complete
// check (RoomCreatorPreview.cpp), empty until then.
class RoomCreatorPreview {
public:
    // Decides whether the open outline can be closed, with which corners,
    // and whether the room would be acceptable; on success the outlines and
    // the tick are made again. The tick and its position keep the values of
    // the last successful check.
    AutoCompleteResult m_CheckAutoComplete(CQVRBaseApp_Edit& editor, RoomCreator& creator, const CQVRMapping& mapping,
                                           const CFloor* floor, int32_t t);
    AutoCompleteResult m_FindCompletion(RoomCreator& creator, const ChosenCorners& corners, int32_t t);
    AutoCompleteResult m_CompleteFromTwoCorners(RoomCreator& creator, const ChosenCorners& corners, int32_t t);
    AutoCompleteResult m_CompleteFromThreeCorners(RoomCreator& creator, const ChosenCorners& corners, int32_t t);
    // The problem with the completed room; empty when it is acceptable.
    std::string m_Validate(RoomCreator& creator, const CQVRMapping& mapping, const CFloor* floor, int32_t t);
    // The real corners' inner points, then the new corners.
    CMPolygon m_GetCompletedOutline(const ChosenCorners& corners) const;
    void m_BuildPreview(RoomCreator& creator, const CQVRMapping& mapping, const ChosenCorners& corners, int32_t t);
    // The outline of the wall p1 -> p2 (T thick, on the room's side).
    void m_AddWallOutline(const CMPoint& p0, const CMPoint& p1, const CMPoint& p2, const CMPoint& p3, bool side,
                          int32_t t);

    std::vector<CMPolygon> m_wallOutlines;
    // The corner points that closing adds, after the last real corner.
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
    // QuickDraw's top toolbar: the one of a still empty extra floor when
    // newFloor is set, else the usual one; none by default.
    virtual std::shared_ptr<FramePanel> m_MakeQuickDrawToolbar(CQVRBaseApp_Edit& /*editor*/,
                                                               quickdraw::QuickDraw& /*quickDraw*/, bool /*newFloor*/)
    {
        return {};
    }
    // The question whether to cancel the new plan, running the follow-up
    // when the user agrees; none by default (QuickDraw then stays open).
    virtual std::shared_ptr<CAction> m_MakeConfirmAndCancelPlan(std::shared_ptr<CAction> /*followUp*/) { return {}; }
};

class RoomCreator : public std::enable_shared_from_this<RoomCreator> {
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

    // ---- preparation (RoomCreatorStart.cpp) ----------------------------------
    // From the start wall at the start position: the plan's external
    // thickness becomes t, the floor is recalculated, the start corners,
    // outlines and candidates are built.
    void m_PrepareFromStartWall(CQVRBaseApp_Edit& editor, CQVRData& plan, const CQVRMapping& mapping, int32_t t);
    // From scratch on a plan of one floor: the default first wall.
    void m_StartWithDefaultWall(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t);
    // No corner: from scratch on several floors, and undo back to nothing.
    void m_Restart(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t);
    // The two start corners at the ends of the start wall's usable stretch;
    // in refit mode moved onto a first wall drawn along that stretch.
    void m_CreateStartCorners(bool refit, int32_t t);
    void m_ComputeStartOutlines(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t);
    void m_SetStartWallOutline(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, bool force, const CMLine& first,
                               const CMLine& second, const CMLine& fallback, int32_t t);
    // Rebuilds the candidate corners and snap directions around the point.
    void m_ComputeAvailableCorners(CQVRBaseApp_Edit& editor, const CMPoint& point, int32_t t);
    void m_AddAvailableCornersFrom(const std::vector<std::pair<std::shared_ptr<CNormalWall>, int32_t>>& sections,
                                   const CMPoint& point, bool startEnd, bool onWallLine, bool noGuide, int32_t t);
    // Adds one candidate unless it lies beyond the first wall or a drawn
    // wall, or on one already offered (near ones are aligned first).
    void m_AddAvailableCorner(const CMPoint& point, const std::shared_ptr<CNormalWall>& wall, int32_t index,
                              bool startEnd, bool onWallLine, bool noGuide, int32_t t);
    // At most four directions; closer than 5 degrees counts as one.
    void m_AddSnapDirection(double angle, int32_t kind);
    std::shared_ptr<CRCChosenCorner> m_AddDraggedCorner(const CMPoint& point, int32_t t);
    std::shared_ptr<CRCChosenCorner> m_MakeChosenCorner(const CMPoint& point, int32_t t);

    // ---- the update (RoomCreatorUpdate.cpp) -----------------------------------
    void m_Update(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, bool force, int32_t t);
    void m_UpdateCornerGeometry(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t);
    void m_PlaceDraggedCorner(CQVRBaseApp_Edit& editor, const CMPoint& point, const CQVRMapping& mapping, int32_t t);
    // which: 1 main grabber, 2 reverse grabber.
    void m_StepWithGrabber(CQVRBaseApp_Edit& editor, int32_t which, bool oneCorner, const CQVRMapping& mapping,
                           int32_t t);
    void m_SetFirstWall(CQVRBaseApp_Edit& editor, const CMPoint& point, int32_t t);
    void m_AfterCornersChanged(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t thickness);
    void m_UpdateMainWallLines(int32_t t);
    void m_AddAutomaticCorner(const CQVRMapping& mapping, int32_t t);
    void m_SnapLabelledWallLength(size_t index, const CQVRMapping& mapping, const CMPoint& point, int32_t t);
    // The length snapped to whole, half and quarter metres when its shown
    // text ends a centimetre off one; else the length unchanged.
    static int32_t m_SnapWallLength(int32_t length, const CMPoint& point, const CMLine& wall);
    void m_UpdateCornerWalls(int32_t t);
    bool m_ComputeRoomSide(int32_t t) const;
    bool m_IsTurnBeyondRightAngle(const CRCChosenCorner& corner, size_t index, int32_t t) const;
    std::shared_ptr<CWallSection> m_FindExteriorSectionNearCorner(const CQVRMapping& mapping) const;
    // The search of the floor's walls, made again when the floor changed.
    const FloorWallSearch& m_FloorSearch(const CFloor& floor) const;

    // ---- the wall-end checks (RoomCreatorWallEnd.cpp) ---------------------------
    bool m_IsWallEndClear(const CRCChosenCorner& endCorner, const CRCChosenCorner& startCorner, bool sideFlag,
                          int32_t t) const;
    bool m_IsWallEndAngleAllowed(const CRCChosenCorner& corner, bool sideFlag, const CMPoint& point) const;
    // No wall lying on the start wall's line at the point has another
    // thickness than the start wall at the main start corner.
    bool m_HasSameThicknessAlongStartWall(const CMPoint& point, int32_t t) const;
    // The wall ending at the last real corner passes the wall-end test
    // (true with fewer than two real corners).
    bool m_IsLastCornerValid(int32_t t) const;

    // ---- finishing (RoomCreatorFinish.cpp) ------------------------------------------
    // Adds the completing corners, or drops the duplicate closing corner.
    void m_AppendCompletionCorners(int32_t t, const std::vector<CMPoint>& newCorners);
    // The real corners in positive winding order: (inner point, set length).
    std::vector<RoomEditor::WallCornerRecord> m_GetWallSpecs() const;
    // Discards the room being drawn and destroys the creator held by the
    // editor's room tools; tidies the view unless the main floor is empty.
    static void m_CloseRoomCreator(const std::shared_ptr<RoomCreator>& creator, CQVRBaseApp_Edit& editor);

    // ---- keys and the number pad (RoomCreatorOnKey.cpp) ------------------------------
    void m_SetProposedCorner(const CMPoint& point, int32_t t);
    // A first corner 2000 away from the start wall's end (0 main, 1
    // reverse), as a release there.
    void m_StepFromStartWall(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t end, int32_t t);
    // Opens, refreshes or closes the creator's number pad.
    void m_OpenNumberPad(CQVRBaseApp_Edit& editor);
    // With an open pad: a new pad for the corner's wall, or none.
    void m_RefreshNumberPad(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRCChosenCorner>& corner);

    // ---- gestures (RoomCreatorGestures.cpp) ----------------------------------------
    // A release that no click target took (plan and device point).
    void m_OnPointerUp(CQVRBaseApp_Edit& editor, const CMPoint& plan, const CMPoint& device);
    void m_UndoLastCorner(CQVRBaseApp_Edit& editor);
    // The remaining last real corner's position and true; false when none
    // remains.
    std::pair<CMPoint, bool> m_RemoveLastCorner(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t);
    void m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list, const CQVRMapping& mapping);
    // The editor's open number pad is this creator's and holds typed text:
    // the wall being typed shows no size label and the grabbers give way to
    // the next-wall band.
    bool m_NumberPadHoldsText(CQVRBaseApp_Edit& editor) const;
    void m_AddGrabberClickItems(CClickList& list, size_t floorCount, int32_t t);
    bool m_CanAutoComplete() const;
    bool m_IsNearLastCorner(const CQVRMapping& mapping, const CMPoint& point, int32_t t) const;
    void m_OnPointerMove(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& point, double speed,
                         int64_t time);
    CMPoint m_PullPointerToLastCorner(const CQVRMapping& mapping, const CMPoint& point, int32_t t) const;
    void m_OnHandleTap(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& device, int32_t t);
    void m_OnHandleDragEnd(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& point, int32_t t);
    // The first tap with no real corner: from a candidate, or a corner at
    // the point when it lies on the start wall.
    void m_OnFirstTap(CQVRBaseApp_Edit& editor, const CMPoint& point,
                      const std::shared_ptr<CRCAvailableCorner>& candidate);
    void m_StartFromCandidate(CQVRBaseApp_Edit& editor, const CRCAvailableCorner& candidate);
    // A candidate of another floor (the floor below or above): the room
    // begins at that corner, over the room there.
    void m_StartOverCandidate(CQVRBaseApp_Edit& editor, CQVRData& plan, const CWall& wall, const CWallSection& section,
                              int32_t t);
    // Closes the room on its first corner at the point.
    void m_CloseRoomAt(CQVRBaseApp_Edit& editor, const CMPoint& point);
    bool m_TapNearHandleLines(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, const CMPoint& point, int32_t t);
    void m_EndGesture(CQVRBaseApp_Edit& editor);
    // The dragger 55 px beyond the last real corner, along the last wall,
    // and its 40 x 40 px device square; nothing while it is not offered.
    void m_PlaceDragger(const CQVRMapping& mapping);

    // ---- paint preparation (RoomCreatorPrepare.cpp) ----------------------------------
    // Before each paint: candidate squares, the wall-end check, dragger and
    // grabbers with their one-shot animations, and the cursor. The floor's
    // draw data may be null.
    void m_PrepareForDrawing(CQVRBaseApp_Edit& editor, Tarvex::DrawDataForFloor* floorData, const CQVRMapping& mapping,
                             bool interactive);
    // Every candidate's device square of half-size max(t in px, 20 with
    // large handles, else 6).
    void m_PlaceAvailableCorners(const CQVRMapping& mapping, int32_t t);
    // The grabbers' device squares beside the last real corner; the grabber
    // pulse starts once per creator.
    void m_PlaceGrabbers(CQVRBaseApp_Edit& editor, const CQVRMapping& mapping, int32_t t);
    // The dragger bounce, once per creator while the dragger hint shows.
    void m_StartDraggerBounce(CQVRBaseApp_Edit& editor);
    void m_UpdateCursor(CQVRBaseApp_Edit& editor, bool interactive);
    // Ends the dragger bounce, the grabber pulse and the tick pulse.
    void m_ReleaseAnimations();

    // ---- drawing (RoomCreatorDraw.cpp, RoomCreatorWallAids.cpp) -------------------
    // The whole creator in place of the floor; interactive when no dialog
    // is open.
    void m_Draw(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer, bool interactive);
    void m_DrawFloorLayer(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing);
    void m_DrawCandidateCorners(Tarvex::Drawing& drawing, int32_t t);
    void m_DrawStartOutlines(Tarvex::Drawing& drawing) const;
    void m_DrawCompletionPreview(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing);
    // Screen points of the inner points of the entries that are not
    // automatic, then the second point of each preview wall outline.
    std::vector<CRealPoint> m_GetCompletionOutline(const CQVRMapping& mapping) const;
    void m_UpdateDraggerAnimation(uint32_t now);
    void m_UpdateGrabberAnimation(uint32_t now);
    void m_DrawDragger(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, const CRCChosenCorner& last,
                       const CRCChosenCorner& before);
    void m_DrawGrabbers(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, int32_t t);
    void m_DrawStartHints(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, const std::vector<int32_t>& candidates);
    // What every wall of the room being drawn is drawn with.
    struct CornerWallArgs {
        bool near = false;
        bool turn = false;
        int32_t thickness = 0;
        int unitKind = 1;
        bool typing = false;
        double defaultFontSize = 11.0;
    };
    void m_DrawCornerWall(CQVRBaseApp_Edit& editor, const CRCChosenCorner& corner, const CRCChosenCorner& previous,
                          const CRCChosenCorner& next, int32_t n, const CornerWallArgs& args, Tarvex::Drawing& drawing,
                          CQVRDrawTextMeasurer* measurer, bool isReference);
    void m_DrawWallOutline(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, bool dragged) const;
    void m_DrawCurrentWallLength(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, const CornerWallArgs& args,
                                 CQVRDrawTextMeasurer* measurer) const;
    void m_DrawWallRuler(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, bool roomSide, int32_t t,
                         int unitKind) const;
    void m_DrawDistanceToReference(Tarvex::Drawing& drawing, const CMPoint& point, const CMLine& reference,
                                   const CornerWallArgs& args, CQVRDrawTextMeasurer* measurer) const;
    void m_DrawDistanceFromStartLine(Tarvex::Drawing& drawing, const CMLine& wall, const CMLine& line,
                                     const CornerWallArgs& args, CQVRDrawTextMeasurer* measurer) const;
    void m_DrawRulerToReference(Tarvex::Drawing& drawing, const CRCChosenCorner& corner, int32_t t,
                                int unitKind) const;
    void m_DrawDiagonalWallLegs(Tarvex::Drawing& drawing, const CRCChosenCorner& corner,
                                const CRCChosenCorner& previous, CQVRDrawTextMeasurer* measurer,
                                const CMLine& reference, bool roomSide, const CornerWallArgs& args) const;
    // The first face line of the room's first wall.
    CMLine m_GetReferenceLine() const;

    // ---- starting (RoomCreatorStartPaths.cpp) -----------------------------------------
    // A creator from the wall at the position (plan units along its line),
    // prepared, not installed.
    static std::shared_ptr<RoomCreator> m_CreateFromWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall,
                                                         int32_t position,
                                                         const std::shared_ptr<CWallSection>& section, bool modeFlag);
    static std::shared_ptr<RoomCreator> m_CreateFromDoor(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall,
                                                         const std::shared_ptr<CRoomItem>& door, int32_t position,
                                                         bool modeFlag);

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
    // The length of the wall ending at the last real corner as last labelled.
    int32_t m_currentWallLength = 0;
    // The number pad is wanted as soon as a wall can be sized.
    bool m_numberPadWanted = false;
    // Paint state: the three animations and their once-only marks; whether
    // the number pad held typed text when the paint was prepared.
    std::shared_ptr<Animation> m_draggerAnimation;
    double m_draggerRipple = 0.0;
    bool m_draggerBounceDone = false;
    std::shared_ptr<Animation> m_grabberAnimation;
    bool m_grabberPulseDone = false;
    std::shared_ptr<Animation> m_tickAnimation;
    bool m_tickPulseDone = false;
    bool m_numberPadTyping = false;
    // Search state: the index of the floor's walls and rooms, and while the
    // candidates are gathered, those offered so far by place.
    mutable std::shared_ptr<FloorWallSearch> m_floorSearch;
    CandidateCells* m_candidateCells = nullptr;
    // What the paint preparation last made of the floor for.
    std::shared_ptr<PreparedFloorNote> m_preparedFloor;
};

// After rooms were copied onto the floor from its reference floor: every
// room recalculated and reconnected, the shown wall sizes updated, and the
// floor given a copy of the reference floor's mesh, rebuilt.
void FinishRoomsCopiedToFloor(CQVRBaseApp_Edit& editor, CQVRData& plan, CFloor& floor, const CFloor& reference,
                              const CQVRMapping& mapping);

// Copies the room of the reference floor under the point onto the floor;
// false when a room of the floor holds the point or none of the reference
// floor does.
bool CopyRoomFromReferenceFloor(CQVRBaseApp_Edit& editor, CQVRData& plan, const std::shared_ptr<CFloor>& floor,
                                const CQVRMapping& mapping, const CMPoint& point);

} // namespace Tarvex::editor::roomcreator
