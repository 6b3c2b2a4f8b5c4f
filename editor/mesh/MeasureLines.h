#pragma once

// The measuring lines of a room in measure mode: the targets of their four
// arrow ends and two size labels, and their drawing (the lines with arrow
// heads and end guides, their size labels), so that the user can drag the
// arrow ends onto the walls whose distance is to be shown in the room.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/CMRect.h"

class CMeasureLine;
class CMeasurePoint;
class CNamedArea;
class CQVRBaseApp_Edit;
class CQVRMapping;
class CQVRObject;
class CRoomItem;
class MeasureLinePair;

namespace Tarvex {
class Drawing;
class Measures;
} // namespace Tarvex

namespace Tarvex::editor {

class CClickList;

// The size text (FormatMeasurement) and the caption, "..." when it is empty.
std::pair<std::string, std::string> MakeSizeAndCaption(int32_t size, int units, const std::string& caption);

// The size a measure line shows: its own when either point was moved by the
// user or when it is above 0; else the fallback (the title's width or
// height).
int32_t GetShownMeasureSize(const CMeasureLine& line, int32_t fallback);

// The caption of a measure's size item: its description text, else its
// typed text.
std::string GetMeasureCaption(CQVRBaseApp_Edit& editor, const CRoomItem* item);

// The line's colour: the given one when both its points lie on walls and the
// walls differ, else grey.
int GetMeasureLineColour(const CMeasureLine& line, int attachedColour);

// One target over the measure point's handle, r pixels each way.
void AddMeasurePointItem(CClickList& list, const std::shared_ptr<CMeasurePoint>& point, const CQVRMapping& mapping,
                         int32_t r);

// The six targets of a measure pair: the length line's from and to points,
// the width line's from and to points, then the width and the length size
// labels. The handles are placed first around the active point.
void AddMeasureClickItems(CQVRBaseApp_Edit& editor, CClickList& list, Measures& measures, const CQVRObject* active,
                          int units, const CMRect& titleRect);

// The lines of the pair in their colours, each with its end guides and arrow
// heads; the handles of the points are placed again around the active point
// (the length line's to point counts as none).
void DrawMeasureLinePair(Drawing& drawing, const CQVRMapping& mapping, MeasureLinePair& pair,
                         const CMeasurePoint* active);

// A two-line size label (size over caption) centred on the pixel point.
void DrawMeasureSizeLabel(CQVRBaseApp_Edit& editor, Drawing& drawing, int units, int32_t size,
                          const std::string& caption, const CMPoint& point, int style);

// The sizes of both lines recalculated and drawn at their midpoints: the
// width's in style 0, the length's in style 1.
void DrawMeasureSizeLabels(CQVRBaseApp_Edit& editor, Drawing& drawing, Measures& measures, const CMRect& titleRect);

// The measures the room's measure mode shows: the plus measures in mode 2
// (when the area has them), else the main measures.
Measures* GetShownMeasures(CNamedArea& area, int32_t measureMode);

// The named area's shown measures: lines, arrow ends, guides, size labels.
void DrawMeasureLines(CQVRBaseApp_Edit& editor, Drawing& drawing, CNamedArea& area, const CMeasurePoint* active);

} // namespace Tarvex::editor
