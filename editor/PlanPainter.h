#pragma once

// The plan painter: composes each frame of the editor view in the editor's
// mode (the start placeholder, compass editing, the energy view, QuickDraw,
// the room creator, the floor view with its size-check and wall-drag
// variants), and under a drag repaints only what changed below the overlay,
// keeping a saved picture of the rest.

#include <memory>

#include "drawing/CQVRDrawScreenSaveBase.h"
#include "editor/EditorView.h"

class CFloor;
class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CRoom;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {

class CurrentCycle;
class DrawDataForFloorInEditor;

// The saved picture of the main layer under a drag, held by the interaction
// state while the tracker lasts.
class ScreenSaveDrawing : public LayerDrawing {
public:
    explicit ScreenSaveDrawing(std::unique_ptr<CQVRDrawScreenSaveBase> save) : m_save(std::move(save)) { }
    std::unique_ptr<CQVRDrawScreenSaveBase> m_save;
};

// A whole frame without a drag.
void DrawEditorFrame(CurrentCycle& cycle, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer& measurer,
                     LayerMain& mainLayer);
// The contents of the current floor, in plan units.
void DrawFloorContents(CurrentCycle& cycle, Tarvex::Drawing& drawing, CQVRDrawTextMeasurer* measurer,
                       CQVRBaseApp_Edit& app);
// The current floor as an image of the plan shows it, in plan units: faces,
// walls, room fills, items, titles, size labels and the compass; no current
// room, offers, hover or mesh marks, reference floor or diagnostics. The
// frame must have been prepared for the floor at the drawing's mapping.
void DrawFloorForImage(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing);
// The floor beneath a drag: title, footprint of the neighbouring floor (with
// the highlight), faces, room fills, items and titles.
void DrawFloorDuringDrag(CurrentCycle& cycle, Tarvex::Drawing& drawing, LayerMain& mainLayer, bool highlight);
// The floor while the current room's sizes are checked.
void DrawFloorForSizeCheck(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, DrawDataForFloorInEditor& floorData,
                           const std::shared_ptr<CRoom>& room);
// The floor while a wall of the current room is dragged.
void DrawFloorForWallDrag(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing);
// A floor without rooms: the stairs reaching it, its title, the compass.
void DrawEmptyFloor(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, DrawDataForFloorInEditor& floorData);
// Compass editing: the floor in outline, the toolbars, the compass.
void DrawCompassEdit(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, LayerMain& mainLayer);
void DrawFloorForCompassEdit(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, CFloor& floor, bool flag);

} // namespace Tarvex::editor
