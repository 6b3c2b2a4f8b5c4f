#pragma once

// QuickDraw's own picture of the floor while the tool runs: the floor as a
// simple map (walls black, rooms white), the room being drawn with its wall
// band and guides, and while hovering the distance guides and a square at
// the pointer. Drawn in plan coordinates.

class CQVRBaseApp_Edit;

namespace Tarvex {
class Drawing;
} // namespace Tarvex

namespace Tarvex::editor::quickdraw {

class QuickDraw;

void PrepareQuickDrawDrawData(CQVRBaseApp_Edit& app, QuickDraw& quickDraw);
void DrawQuickDrawHover(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing);
void DrawQuickDrawDrag(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing);
// The floor's mesh as the simple map.
void DrawQuickDrawFloor(CQVRBaseApp_Edit& app, QuickDraw& quickDraw, Tarvex::Drawing& drawing);

} // namespace Tarvex::editor::quickdraw
