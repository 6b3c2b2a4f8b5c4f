#pragma once

// Small painting routines of the plan painter that the energy view, the
// room creation tools and the item editors also call: the boxed size label
// at a plan point, a plus-sign marker, wall size label texts, the fine-tune
// measure, the tooltip, the wall under a dragged wall item, the developer
// overlays (item ids, wall ids, debug points) and the UI layers (dialogs and
// toolbars) drawn over every mode.
//
// Routines drawing at plan points expect the caller to have applied the
// mapping transform unless they say otherwise; those that size by the scale
// draw nothing while it is 0 or less.

#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "render/DrawDataInEditor.h"
#include "render/RoomPainting.h"

class CQVRDrawTextMeasurer;
class CQVRMapping;
class CQVRObject;

namespace Tarvex {

class Drawing;
class FloorHeatLossQueries;

// A boxed size label centred on the plan point: the value (thousandths)
// formatted for the unit kind, 12 pixels high in a box 4 by 5/3 of that.
void DrawSizeLabelAtPoint(CQVRDrawTextMeasurer& measurer, double defaultFontSize, Drawing& drawing, int unitKind,
                          const CRealPoint& point, int borderColour, int value, int fillColour, int textColour);

// The frame of a text label in a 44 x 18 pixel box centred on the point's
// pixel, moved to stay inside the bounds (pixels).
CMRect MakeClampedLabelRect(CQVRDrawTextMeasurer& measurer, double defaultFontSize, const std::string& text,
                            const CRealPoint& point, const CQVRMapping& mapping, const CMRect& bounds);

// A plus sign of arms 0.4 of the size around the centre.
void DrawCross(Drawing& drawing, double size, int colour, float width, const CRealPoint& centre);

// Each label's text centred on its centre in its own style.
void DrawWallSizeLabelTexts(Drawing& drawing, const std::vector<editor::WallSizeLabel>& labels);

// The fine-tune measure's line and its two ticks in grey, 1 pixel wide, and
// the length of the line in a label.
void DrawFineTuneMeasure(Drawing& drawing, CQVRDrawTextMeasurer& measurer, double defaultFontSize, int unitKind,
                         const editor::FineTuneLine& measure);

// Where a tooltip's lines go (pixels).
struct TooltipLayout {
    std::vector<std::string> lines;
    int lineHeight = 0;
    CMRect textRect;
    CMRect frameRect;
};

// The text split at line breaks (an empty line becomes " "), measured in
// "Arial" at the size, placed 40 pixels below the pointer and kept inside
// the client rectangle.
TooltipLayout LayoutTooltip(CQVRDrawTextMeasurer& measurer, double fontSize, const std::string& text,
                            const CMPoint& pointer, const CMRect& client);

// The tooltip of the source's hint: a white framed box with the lines in
// black. Nothing without a source.
void DrawTooltip(Drawing& drawing, CQVRDrawTextMeasurer& measurer, double fontSize, CQVRObject* source, int hintIndex,
                 const CMPoint& pointer);

// What decides whether the wall under a dragged wall item is highlighted.
struct DraggedItemWall {
    // QuickDraw or the room creator runs.
    bool drawingToolRunning = false;
    // The item tracker will make the item follow the wall.
    bool wallFollow = false;
    bool planAlive = false;
    // The tracked object (may be null or not a wall item).
    std::shared_ptr<CRoomItem> tracked;
};

// The tracked wall item's wall drawn in navy.
void DrawDraggedItemWall(Drawing& drawing, const DraggedItemWall& state, WallPainter& painter);

// The radius of the disc an item id is drawn on.
int ItemIdDiscRadius(int id);
// A green disc with the id of every item (wall) of the live rooms, at the
// middle of its bounds (an eighth along it). These apply the transform.
void DrawItemIds(Drawing& drawing, const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms);
void DrawWallIds(Drawing& drawing, const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms);

// Developer points by kind: 1 the edge starts of each room's face, 2 each
// face's outline points, 3 the first point of each heat-loss run, 4 the
// start of every wall; any other kind nothing. The heat-loss runs may be
// null.
void DrawDebugPoints(Drawing& drawing, int kind, const DrawDataForFloor& floorData,
                     const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms, const FloorHeatLossQueries* heatLoss);

// ---- UI layers ---------------------------------------------------------------

// A layer of the view whose second changed flag the UI drawing clears.
class UiSubLayer {
public:
    virtual ~UiSubLayer() = default;
    virtual void m_ClearSecondFlag() = 0;
};

// The dialogs, toolbars and number pad the editor shows, as the UI layers
// paint them.
class UiLayerSource {
public:
    enum class Toolbar { BottomRightLinks, EpcLinks, BottomToolbar, AddRoomHint, TopToolbar };

    virtual ~UiLayerSource() = default;
    // The open dialogs, from the bottom (0) up.
    virtual int m_GetDialogCount() = 0;
    // Draws the dialog with the energy-view flag.
    virtual void m_DrawDialog(int index, Drawing& drawing, bool energyView) = 0;
    virtual bool m_HidesLowerDialogs(int index) = 0;
    // The dialog dims the toolbars too (most do; the start screen does not).
    virtual bool m_DimsToolbars(int index) = 0;
    virtual bool m_ShowBottomRightLinks() = 0;
    virtual int m_GetEpcLinksMode() = 0;
    // Draws the element when it exists, with the flag.
    virtual void m_DrawToolbar(Toolbar element, Drawing& drawing, bool flag) = 0;
    virtual bool m_IsNumberPadOpen() = 0;
    virtual void m_DrawNumberPad(Drawing& drawing, bool flag) = 0;
    // 3 and 5 are the tablet and phone kinds, which fill a strip above the
    // top toolbar in its style's colour.
    virtual int m_GetDeviceKind() = 0;
    virtual int m_GetTopToolbarColour() = 0;
    virtual float m_GetTopToolbarOpacity() = 0;
    virtual bool m_GetEnergyView() = 0;
};

// The open dialogs: the top one alone when it hides the lower ones, else all
// from the bottom up.
void DrawDialogs(Drawing& drawing, UiLayerSource& ui);
// The links panels, the bottom toolbar, the add-room hint (no dialog open)
// and the top toolbar; then clears the sub-layer's second flag.
void DrawToolbars(Drawing& drawing, UiLayerSource& ui, UiSubLayer* subLayer, bool flag);
// Dialogs and toolbars in the order the top dialog asks for, and the number
// pad when no dialog is open.
void DrawUiLayers(Drawing& drawing, UiLayerSource& ui, UiSubLayer* toolbarLayer, UiSubLayer* mainLayer);

} // namespace Tarvex
