#pragma once

// Filling the editor's overlay lists of a floor and drawing three of the
// editor's own marks: the size labels of the current room's sides (laid out
// so that they do not overlap), the size labels of every other wall (red when
// a typed size disagrees with the drawn one), the marks across walls where
// the mesh splits a straight wall, the corner angle label and the background
// grid.
//
// Nothing here divides by the mapping's scale when it is 0 or less: the
// builders then build nothing and the drawing routines draw nothing.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/CQVRMapping.h"
#include "model/StandardThicknesses.h"
#include "render/DrawDataInEditor.h"

class CRoom;
class CWall;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::mesh {
class Mesh;
class MeshFace;
} // namespace Tarvex::mesh

namespace Tarvex::editor {

// What sizing a label on the screen takes from the editor: the plan's
// mapping, the editor's text measurer and the UI font size of plan labels.
struct SizeLabelMetrics {
    CQVRMapping mapping;
    CQVRDrawTextMeasurer* measurer = nullptr;
    double fontSize = 0.0;
};

// Where a size label goes and how large its text measured.
struct SizeLabelPlacement {
    CRealPoint centre;
    CQVRDrawTextMeasurer::Size size;
};

// The straight sides of a mesh face, each with its rank.
std::vector<SideRun> CollectSideRuns(const mesh::MeshFace& face);
// Lower rank first; within a rank the side whose first edge's midpoint has
// the smaller y (by 0.001 or more), else the larger x. The tolerance on y
// makes this no strict weak order for nearly level midpoints: sort with
// std::stable_sort, which stays within the list whatever the order says.
bool CompareSideRuns(const SideRun& a, const SideRun& b);
// Empties every later side that lies opposite an earlier one of the same
// length and ends where the earlier one starts, so that the pair shows one
// label.
void DropOppositeEqualSides(std::vector<SideRun>& runs);
// One run label per non-empty side; the walls of the sides' first edges go
// into the labelled walls.
void BuildWallRunLabels(DrawDataForFloorInEditor& floorData, const SizeLabelMetrics& metrics, int units,
                        StandardThicknesses thicknesses, const std::vector<SideRun>& runs);
// Moves a label out beyond its wall wherever two labels' boxes overlap, and
// gives both a leader back to their sides.
void SeparateOverlappingRunLabels(DrawDataForFloorInEditor& floorData, StandardThicknesses thicknesses);
// The leader from the point to the border of the box on the way to its
// centre; all zero when the point is the centre or no side is met.
CRealLine LeaderToRectBorder(const PlanBox& rect, const CRealPoint& point);
// Copies each run label's box (truncated) into its wall's label rectangle.
void StoreRunLabelRects(DrawDataForFloorInEditor& floorData);

// The marks across straight walls at vertices where the mesh splits a wall
// into two edges that run on alike.
std::vector<WallSplitMark> CollectWallSplitMarks(const mesh::Mesh& mesh);

// The size labels of the straight walls of the floor's rooms, leaving out
// the current room's walls that already have a run label.
std::vector<WallSizeLabel> BuildWallSizeLabels(CQVRDrawTextMeasurer& measurer, const CQVRMapping& mapping,
                                               const DrawDataForFloorInEditor& floorData, const CRoom* currentRoom,
                                               int units, const std::set<const CWall*>& labelledWalls);
// The same labels into the floor record, with each room's share noted. A
// room in `kept` (one the change record shows unchanged since the frame
// before, whose record `before` is, made for the same view and settings)
// takes its share over from `before` while the share still labels the
// room's own walls; every other room's share is made again. The labels are
// those BuildWallSizeLabels makes, in its order.
void BuildFloorWallSizeLabels(CQVRDrawTextMeasurer& measurer, const CQVRMapping& mapping,
                              DrawDataForFloorInEditor& floorData, const CRoom* currentRoom, int units,
                              const std::set<const CWall*>& labelledWalls, DrawDataForFloorInEditor* before,
                              const std::unordered_set<const CRoom*>& kept);
// A wall size label beside the middle of the line, in plan units: half the
// text's height (horizontal lines) or width (others) plus 6 off the line, on
// the side of (-dy, dx).
SizeLabelPlacement PlaceWallSizeLabel(const CRealLine& line, const std::string& text, CQVRDrawTextMeasurer& measurer,
                                      double size);
// The same on the screen: the line's middle mapped to pixels.
SizeLabelPlacement PlaceSizeLabelOnScreen(const CRealLine& line, const std::string& text, const CQVRMapping& mapping,
                                          CQVRDrawTextMeasurer& measurer, double size);
// The box of the length's label beside the line, in plan units: 22.5 by 9
// pixels each side of the label's centre. At scale 0 the box has no size and
// its centre stays in screen units; at a negative scale it is all zero.
PlanBox GetSizeLabelRect(const SizeLabelMetrics& metrics, const CRealLine& line, int32_t length, int units);
// GetSizeLabelRect of the wall's typed size (its drawn length when none).
PlanBox GetWallSizeLabelRect(const SizeLabelMetrics& metrics, const CWall& wall, int units);

// The angle from arm b to arm a at the corner, in degrees to a tenth, on a
// filled box inside the angle, drawn in plan units (the caller applies the
// transform). Nothing for a 0 or 360 degree corner.
void DrawAngleLabel(Drawing& drawing, const CQVRMapping& mapping, const CRealPoint& a, const CRealPoint& corner,
                    const CRealPoint& b, double margin, int colour);
// The grid over the view's client rectangle: lines every 500 plan units,
// the step doubled (up to 8000) until it is 10 pixels or more; lines a whole
// multiple of 1000 from the first one darker.
void DrawPlanGrid(Drawing& drawing, const CQVRMapping& mapping);

} // namespace Tarvex::editor
