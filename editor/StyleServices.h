#pragma once

// The styles role: what the layers below the image style pages (ui/styles/)
// ask of them. By default no style dialog can be opened. Set by the
// composition root (CQVRBaseApp_Edit::m_SetStyleServices).

#include <memory>

class CQVRBaseApp_Edit;
class CAction;

namespace Tarvex::editor {

class StyleServices {
public:
    StyleServices();
    virtual ~StyleServices();
    StyleServices(const StyleServices&) = delete;
    StyleServices& operator=(const StyleServices&) = delete;

    // Whether the 2D style dialog can be opened at all.
    virtual bool m_Can2dStyleDialog() const { return false; }
    // Opens the "Change Style" dialog of the plan's 2D images on the dialog
    // stack.
    virtual void m_Open2dStyleDialog(CQVRBaseApp_Edit& /*editor*/) { }

    // The 3D renders: an action that asks the service about the render in
    // progress (or about the plan's renders) and queues the follow-up once
    // the reply is read; null when there are no 3D renders.
    virtual std::shared_ptr<CAction> m_MakeActiveRenderStatusCheck(CQVRBaseApp_Edit& /*editor*/,
                                                                   std::shared_ptr<CAction> /*followUp*/)
    {
        return nullptr;
    }
    virtual std::shared_ptr<CAction> m_MakePlanRenderStatusCheck(CQVRBaseApp_Edit& /*editor*/,
                                                                 std::shared_ptr<CAction> /*followUp*/)
    {
        return nullptr;
    }
    // Opens "3D Images" on the dialog stack.
    virtual void m_Open3dOptions(CQVRBaseApp_Edit& /*editor*/) { }
};

} // namespace Tarvex::editor
