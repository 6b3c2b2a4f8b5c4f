#pragma once

// The styles role: what the layers below the image style pages (ui/styles/)
// ask of them. By default no style dialog can be opened. Set by the
// composition root (CQVRBaseApp_Edit::m_SetStyleServices).

class CQVRBaseApp_Edit;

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
};

} // namespace Tarvex::editor
