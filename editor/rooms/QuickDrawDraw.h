#pragma once

// QuickDraw's own picture of the floor while the tool runs: the floor as a
// simple map (walls black, rooms white or textured) under the reference
// floor's walls as a pale ghost, the room being drawn with its wall band,
// size labels and guides, and while hovering the distance guides, a hint
// image and a square at the pointer. Drawn in plan coordinates through the
// drawing surface, some groups under its scale transform.

#include "core/CMRect.h"

class CQVRBaseApp_Edit;
class CQVRData;

namespace Tarvex {
class Drawing;
} // namespace Tarvex

namespace Tarvex::editor::quickdraw {

class QuickDraw;
struct QuickDrawGuide;

// Before each frame: item positions and draw data of the reference and the
// current floor, and the stairs reaching it.
void PrepareQuickDrawDrawData(CQVRBaseApp_Edit& app, QuickDraw& quickDraw);
void DrawQuickDrawHover(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing);
void DrawQuickDrawDrag(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing);

// ---- the steps --------------------------------------------------------------------
// The walls of the floor the current one stands on, pale green.
void DrawReferenceFloorWalls(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing);
// The floor's mesh as the simple map.
void DrawQuickDrawFloor(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing);
// The rooms' white polygons, the other rooms, stairs and items of the floor.
void DrawQuickDrawFloorContents(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing);
// The floor, and on an empty floor with "showQuickDrawPlanScale" the plan
// scale along the left and the bottom of the view.
void DrawFloorAndPlanScale(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing);
// A distance guide longer than 100: its line, a tick at its end and its
// length.
void DrawGuideDimension(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int unitKind, const QuickDrawGuide& guide);
// Each inside corner's coordinates beside a short green pointer.
void DrawCornerCoordinates(const QuickDraw& quickDraw, Tarvex::Drawing& drawing);
// The shape being drawn: wall band, inside, guides, side labels and corner
// angles; a dark red frame while there is no outline.
void DrawQuickDrawOutline(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing, bool withCoordinates);

// The pixel square at the current point, half the internal wall thickness
// (in whole pixels) each way.
CMRect GetQuickDrawPointerSquare(const CQVRData& plan, const QuickDraw& quickDraw);
// The fill of a typed-size label by how far the side is from the typed
// size: green under 50, shading to red at 250, red beyond.
int QuickDrawTypedSizeColour(double difference);

} // namespace Tarvex::editor::quickdraw
