#pragma once

// Painting the walls of room outlines in the editor view: the wall's band
// (straight or curved) with the white joint line that hides the seam where a
// wall runs straight on from the previous one, the red repaint of walls that
// are nearly but not exactly level or plumb, the size label of a side of the
// current room with its leader, and the two angle texts of a slanted wall.
//
// Unless said otherwise the routines map plan points to pixels themselves
// with the surface's mapping and expect the plan transform not to be applied.

#include <cstdint>
#include <unordered_map>
#include <utility>

class CNormalWall;
class CQVRMapping;
class CWall;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {

struct WallRunLabel;

// The editor's wall spans: wall id to the start and end of the part drawn.
using WallSpanMap = std::unordered_map<int32_t, std::pair<int32_t, int32_t>>;

// True when the wall has a span (either stored position non-zero); the
// room's wall list leaves such walls out.
bool IsWallSpanned(const WallSpanMap& spans, const CWall& wall);

// The band of the wall (filled first when asked) and its joint line.
void DrawEditorWall(const CNormalWall& wall, Drawing& drawing, int outlineColour, float width, bool fill,
                    int fillColour);
// The band of a straight wall from its outline polygon; nothing for an
// empty outline.
void DrawWallOutline(const CNormalWall& wall, Drawing& drawing, int outlineColour, float width, bool fill,
                     int fillColour);
// DrawEditorWall 1 pixel wide, then again in red when the wall is off level
// or plumb by 10 plan units or less (but not 0).
void DrawEditorRoomWall(const CNormalWall& wall, Drawing& drawing, int outlineColour, bool fill, int fillColour);
// The leader and the length label of a side of the current room; the
// default font size is the UI size of plan labels.
void DrawWallRunLabel(const WallRunLabel& label, Drawing& drawing, const CQVRMapping& mapping, double defaultFontSize);
// The wall's angle off the nearest axis and its complement, on either side
// of the wall near its start, 10 pixels high. Drawn in plan units: the
// caller applies the transform. Nothing while the scale is 0 or less.
void DrawWallAngleTexts(const CWall& wall, Drawing& drawing);

} // namespace Tarvex::editor
