#pragma once

// Rooms on a real floor mesh, open in a headless editor whose mesh-editor
// role is the mesh editor: 10 plan units to the pixel, plan (0, 0) at pixel
// (100, 100). The mesh-editing tests build their scenes on it.

#include <string>
#include <vector>

#include "drawing/CQVRMapping.h"
#include "editor/Tracker.h"
#include "editor/mesh/MeshEditor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "tests/support/RecordingDrawing.h"

namespace tarvex_test {

struct MeshEditorScene : RealMeshPlan {
    HeadlessEditor editor;

    MeshEditorScene()
    {
        plan->m_services.host = editor.m_GetData()->m_services.host;
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        editor.m_RunEvent();
        plan->m_mapping.m_SetScales(0.1, 1.0);
        plan->m_mapping.m_deviceOrigin = CMPoint(100, 100);
        plan->m_mapping.m_planCentre = CMPoint();
        Tarvex::editor::InstallMeshEditor(editor);
    }
    ~MeshEditorScene()
    {
        editor.m_ClearTracker();
        editor.m_data.reset();
        plan->m_services.host = nullptr;
    }
    MeshEditorScene(const MeshEditorScene&) = delete;
    MeshEditorScene& operator=(const MeshEditorScene&) = delete;
};

// The painter's stand-in: counts the plan drawn beneath a drag and notes
// whether it was highlighted.
class NotingPlanPainter : public Tarvex::editor::TrackerPlanPainter {
public:
    void m_DrawPlanBeneathDrag(Tarvex::Drawing&, CQVRDrawTextMeasurer*, Tarvex::editor::LayerDrawing*, bool highlight) override
    {
        ++drawn;
        highlighted = highlight;
    }
    int drawn = 0;
    bool highlighted = true;
};

// One frame as the window paints it while a drag lasts; the calls of the
// drag's own picture, those after the picture of the plan beneath was saved
// or restored.
inline std::vector<std::string> DragPictureOfFrame(HeadlessEditor& editor)
{
    RecordingDrawing drawing;
    HeadlessCycle cycle(editor, false);
    cycle.m_DrawFrame(drawing, *editor.m_GetTextMeasurer());
    std::vector<std::string> picture;
    for (const std::string& call : drawing.calls) {
        if (call == "saveScreen" || call == "restoreScreen")
            picture.clear();
        else
            picture.push_back(call);
    }
    return picture;
}

// The calls of the list that start with the prefix.
inline int CountCallsStarting(const std::vector<std::string>& calls, const std::string& prefix)
{
    int count = 0;
    for (const std::string& call : calls)
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

} // namespace tarvex_test
