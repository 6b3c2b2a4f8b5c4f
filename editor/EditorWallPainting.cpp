/*
 * Connects the editor to the shared drawing code: each function gathers what the editor holds,
 * such as its client area, symbol list, mapping or font size, and passes it on. The size label
 * functions share one set of metrics, so both label boxes are computed from the same measures.
 */
#include <memory>

#include "drawing/PlanDrawingRoutines.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorSizeLabels.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "render/RecreateItemMetaDrawGeneral.h"
#include "render/WallPainting.h"

// Walls with a span are left out by the room's wall list (m_DrawRoomWalls),
// not here: the wall being dragged is drawn whatever its span.
void CQVRBaseApp_Edit::m_DrawWall(const CNormalWall& wall, Tarvex::Drawing& drawing, int outlineColour, float width,
                                  bool fill, int fillColour)
{
    Tarvex::editor::DrawEditorWall(wall, drawing, outlineColour, width, fill, fillColour);
}

void CQVRBaseApp_Edit::m_DrawRoomWall(const CNormalWall& wall, Tarvex::Drawing& drawing, int outlineColour, bool fill,
                                      int fillColour)
{
    Tarvex::editor::DrawEditorRoomWall(wall, drawing, outlineColour, fill, fillColour);
}

bool CQVRBaseApp_Edit::m_IsRectVisible(const CMRect& rect) { return Tarvex::IsRectVisible(m_GetClientRect(), rect); }

void CQVRBaseApp_Edit::m_RecreateSymbolMetaDraw(const std::shared_ptr<CRoomItem>& item)
{
    // Without a symbol list there is nothing to rebuild the drawing from, so the item is left as
    // it is.
    if (CQVRSymbolList* symbols = m_GetSymbolList())
        Tarvex::RecreateSymbolMetaDraw(*symbols, m_GetItemContext(), item);
}

namespace Tarvex::editor {

SizeLabelMetrics GetSizeLabelMetrics(CQVRBaseApp_Edit& editor)
{
    SizeLabelMetrics metrics;
    CQVRData* plan = editor.m_GetData();
    // Without a plan the metrics go back as constructed, so callers of the label functions need no
    // plan check of their own.
    if (!plan)
        return metrics;
    metrics.mapping = plan->m_mapping;
    metrics.measurer = editor.m_GetSizeLabelMeasurer();
    metrics.fontSize = editor.m_GetFontSize(0);
    return metrics;
}

PlanBox GetSizeLabelRect(CQVRBaseApp_Edit& editor, const CRealLine& line, int32_t length, int units)
{
    // The metrics as first argument select the overload that computes the box, so this is no call
    // to itself.
    return GetSizeLabelRect(GetSizeLabelMetrics(editor), line, length, units);
}

PlanBox GetWallSizeLabelRect(CQVRBaseApp_Edit& editor, const CWall& wall, int units)
{
    return GetWallSizeLabelRect(GetSizeLabelMetrics(editor), wall, units);
}

} // namespace Tarvex::editor
