#pragma once

// Rooms on a real floor mesh, open in a headless editor whose mesh-editor
// role is the mesh editor: 10 plan units to the pixel, plan (0, 0) at pixel
// (100, 100). The mesh-editing tests build their scenes on it.

#include "drawing/CQVRMapping.h"
#include "editor/Tracker.h"
#include "editor/mesh/MeshEditor.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"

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

} // namespace tarvex_test
