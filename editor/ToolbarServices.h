#pragma once

// The toolbar role: the toolbars, the link panels and the energy view's
// choice of extension. The toolbars fill it (ui/toolbars/); every operation has
// a neutral default, so the editor core works without toolbars. Set by the
// composition root (CQVRBaseApp_Edit::m_SetToolbarServices).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CQVRBaseApp_Edit;
class CQVRObject;

namespace Tarvex::editor {

class FramePanel;

class ToolbarServices {
public:
    ToolbarServices();
    virtual ~ToolbarServices();
    ToolbarServices(const ToolbarServices&) = delete;
    ToolbarServices& operator=(const ToolbarServices&) = delete;

    // ---- input: the ghost and the bottom toolbar -------------------------------
    // The bottom toolbar taken out of the UI while the ghost exists (none by
    // default), and given back.
    virtual std::shared_ptr<CQVRObject> m_TakeBottomToolbar(CQVRBaseApp_Edit& /*editor*/) { return {}; }
    virtual void m_GiveBackBottomToolbar(CQVRBaseApp_Edit& /*editor*/, std::shared_ptr<CQVRObject> /*toolbar*/) { }

    // ---- the frame: link panels and the energy view ----------------------------
    // Makes a link panel ("UIBottomRightLinks" or "UIEpcLinks") with its root
    // container's two sizes and two values and the toolbars' style; none by
    // default.
    virtual std::shared_ptr<FramePanel> m_MakeLinksPanel(CQVRBaseApp_Edit& /*app*/, const std::string& /*name*/,
                                                         int32_t /*width*/, int32_t /*height*/, int32_t /*first*/,
                                                         int32_t /*second*/)
    {
        return {};
    }
    // The extension the energy view shows, as chosen in the energy links
    // panel; none for every extension.
    virtual std::optional<int32_t> m_GetEnergyViewExtension(CQVRBaseApp_Edit& /*app*/) { return std::nullopt; }
    // The energy view was switched on: every extension is shown again.
    virtual void m_ClearEnergyViewExtension(CQVRBaseApp_Edit& /*app*/) { }

    // ---- the editor's hooks the toolbars answer --------------------------------
    // Brings the top toolbar up to date with the editor's mode.
    virtual void m_UpdateTopToolbar(CQVRBaseApp_Edit& /*app*/) { }
    virtual void m_CreateToolbars(CQVRBaseApp_Edit& /*app*/) { }
    // Toolbars made again for the plan now open; by default the editor's
    // own reset of the toolbar state.
    virtual void m_ResetUI(CQVRBaseApp_Edit& app);
};

} // namespace Tarvex::editor
