#pragma once

// The preparation of a frame: before the painter draws a frame whose layers
// ask for it, the previous frame's draw data is dropped, a new tree is made
// for the open plan, and everything that will be painted brings its drawing
// state up to date (the tracker, the current floor with its rooms, walls and
// items, the energy view's labels, the room creator, QuickDraw, the compass
// being edited, toolbars, link panels, dialogs and the item menu). Nothing
// here draws pixels; everything runs on the UI thread inside the paint.

#include <memory>
#include <vector>

#include "core/CMRect.h"
#include "core/CRealPoint.h"

class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;

namespace Tarvex::editor {

class DrawDataForFloorInEditor;
class FramePanel;
class Tracker;

// The platform's per-frame preparation object; it holds no state.
class PrepareToDraw {
public:
    virtual ~PrepareToDraw() = default;
    virtual void m_BeforeFrame() { }
    virtual void m_AfterFrame() { }
    // Prepares what the editor's mode shows, unless the tracker's saved
    // picture is held (the plan beneath the drag is not painted again).
    virtual void m_Prepare(CQVRBaseApp_Edit& app, Tracker& tracker,
                           const std::shared_ptr<DrawDataForFloorInEditor>& floorData)
        = 0;
    // The tracker brings the dragged object's draw data up to date.
    virtual void m_PrepareElement(CQVRBaseApp_Edit& app, Tracker& tracker) = 0;
};

// The one implementation, for every platform (it calls no platform code).
class FramePreparer : public PrepareToDraw {
public:
    void m_Prepare(CQVRBaseApp_Edit& app, Tracker& tracker,
                   const std::shared_ptr<DrawDataForFloorInEditor>& floorData) override;
    void m_PrepareElement(CQVRBaseApp_Edit& app, Tracker& tracker) override;
};

// The entry the painter runs.
void PrepareFrame(PrepareToDraw& prepare, CQVRBaseApp_Edit& app);
// The current floor prepared for an image of the plan at the plan's mapping:
// a new draw data tree, no current room (so every room's walls are labelled
// alike), nothing of trackers, toolbars, dialogs or the item menu.
void PrepareFloorForImage(CQVRBaseApp_Edit& app);
// Whatever the editor's mode shows, then dialogs, the item menu and the
// label of the automatic room offered with it.
void PrepareFrameForMode(PrepareToDraw& prepare, CQVRBaseApp_Edit& app, CQVRDrawTextMeasurer* measurer,
                         const std::shared_ptr<DrawDataForFloorInEditor>& floorData);
// Toolbars, link panels and the number pad when the toolbars changed; the
// add-room hint always.
void PrepareToolbarsAndLinks(PrepareToDraw& prepare, CQVRBaseApp_Edit& app, int flag);
// Whether a dialog of the toolkit or the editor is open.
bool IsAnyDialogOpen(CQVRBaseApp_Edit& app);
// The open dialogs that no later opaque dialog covers entirely, the topmost
// first; non-opaque dialogs are always kept.
std::vector<std::shared_ptr<FramePanel>> CollectDialogsToPrepare(CQVRBaseApp_Edit& app);
void PrepareDialogs(PrepareToDraw& prepare, CQVRBaseApp_Edit& app, int flag);
// A plan point beside the menu (pixels) for the label of the automatic room
// the menu offers: above, below, right of and left of the menu, the first
// inside the offer's outline; the label's own point when none is.
CRealPoint FindAutoRoomLabelPoint(CQVRBaseApp_Edit& app, const CMRect& menuRect);
void PrepareCompassEditing(PrepareToDraw& prepare, CQVRBaseApp_Edit& app);
void PrepareRoomCreator(PrepareToDraw& prepare, CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor
