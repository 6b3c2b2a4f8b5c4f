#pragma once

// The base of every drag on the plan. Pointer handling installs one tracker
// at a time (CQVRBaseApp_Edit::m_SetTracker), hands it every movement with
// the button held and its release, and then always drops it
// (CQVRBaseApp_Edit::m_ClearTracker); the frame preparation and the painter
// ask it to bring its drawing up to date and to draw itself on the overlay.
//
// Trackers hold model objects weakly and lock them per call, so a tracker
// whose object was deleted during the drag does nothing.

#include <memory>

#include "core/CMPoint.h"

class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CQVRMapping;
class CQVRObject;
class CWall;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {

class CClickList;
class CurrentCycle;
class DrawDataInEditor;
class LayerDrawing;

// What the plan painter offers a tracker: drawing the current floor beneath
// the drag. The painter implements it.
class TrackerPlanPainter {
public:
    virtual ~TrackerPlanPainter() = default;
    // Draws the current floor's plan; with the highlight, a floor other than
    // the main floor also shows the footprint of its neighbour toward the
    // main floor in light grey.
    virtual void m_DrawPlanBeneathDrag(Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                                       LayerDrawing* mainLayerDrawing, bool highlight)
        = 0;
};

class Tracker {
public:
    virtual ~Tracker() = default;

    // Draws the dragged thing onto the overlay.
    virtual void m_DrawOverlay(CQVRBaseApp_Edit& editor, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                               bool energyView, CClickList& clickList)
        = 0;
    // Brings the draw data of the dragged object up to date for the frame.
    virtual void m_PrepareDraw(CQVRBaseApp_Edit& editor, bool energyView, DrawDataInEditor& drawData) = 0;
    // Targets of the tracker's own while it is active.
    virtual void m_AddClickItems(CClickList& clickList) = 0;
    // A press while the tracker is already active.
    virtual void m_OnTrackerStart(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/) { }
    // A movement with the button held; the caller does not use the result.
    virtual bool m_OnTrackerMouseMove(CQVRBaseApp_Edit& /*editor*/, const CQVRMapping& /*mapping*/,
                                      const CMPoint& /*plan*/)
    {
        return false;
    }
    // A movement without a button while a catalogue item is being added.
    virtual bool m_OnTrackerHover(CurrentCycle& /*cycle*/, const CMPoint& /*plan*/) { return false; }
    // The release that ends the drag; the tracker records its own undo step.
    virtual bool OnTrackerMouseUp(CurrentCycle& /*cycle*/, const CQVRMapping& /*mapping*/, const CMPoint& /*plan*/)
    {
        return false;
    }
    // The object being dragged, which the painter and the target builders
    // leave out of the plan while the drag lasts.
    virtual std::shared_ptr<CQVRObject> m_GetTrackedObject() const { return {}; }
    // The wall this drag moves (the pressed wall of a wall drag); none for
    // every other drag.
    virtual std::shared_ptr<CWall> m_GetDraggedWall() const { return {}; }
    virtual CMPoint m_GetStartPosition() const { return CMPoint(); }
    // Draws what lies beneath the drag: by default the current floor's plan,
    // highlighted as m_HighlightExtras says.
    virtual void m_DrawExtras(TrackerPlanPainter& painter, Tarvex::Drawing& surface, CQVRDrawTextMeasurer* measurer,
                              LayerDrawing* mainLayerDrawing)
    {
        painter.m_DrawPlanBeneathDrag(surface, measurer, mainLayerDrawing,
                                      m_HighlightExtras(painter, surface, measurer, mainLayerDrawing));
    }
    virtual bool m_HighlightExtras(TrackerPlanPainter& /*painter*/, Tarvex::Drawing& /*surface*/,
                                   CQVRDrawTextMeasurer* /*measurer*/, LayerDrawing* /*mainLayerDrawing*/)
    {
        return false;
    }
    // Draws the catalogue icon of the dragged item centred on the pixel.
    virtual void m_DrawGhostIcon(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& /*surface*/, const CMPoint& /*pixel*/)
    {
    }
};

} // namespace Tarvex::editor
