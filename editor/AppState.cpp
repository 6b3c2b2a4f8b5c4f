/*
 * Keeps the editor's tool tip and hover state and tells whether a usable image style is chosen.
 * setToolTip stores the element and adds a timer, whose action later reads the element back from
 * this state.
 */
#include "editor/AppState.h"

#include "core/CQVRObject.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor {

AppState::AppState() : m_wallSpans(8), m_imageSettings(std::make_unique<PlanImageSettings>())
{
    m_wallSpans.max_load_factor(1.0f);
}

AppState::~AppState() = default;

void AppState::setToolTip(CQVRBaseApp_Edit& app, const std::shared_ptr<CQVRObject>& element)
{
    // The timer uses whichever element is stored when it fires, not the one that started it.
    m_toolTipObject = element;
    m_toolTipKind = -1;
    m_toolTipDue = static_cast<int32_t>(app.m_GetTickCount() + 250u);
    app.m_timers.m_AddPendingTimer(std::make_shared<OnToolTipTimer>(), 250, "AppState::setToolTip");
}

void AppState::m_ClearHover()
{
    m_hoverItem.reset();
    m_hoverPart = -1;
    m_hoverRect = CMRect();
}

bool AppState::m_HasChosenStyle(const CQVRBaseApp_Edit& app, bool is3d) const
{
    const int32_t id = is3d ? m_imageSettings->m_save3D.m_currentCustomerAndStyleId
                            : m_imageSettings->m_save2D.m_currentCustomerAndStyleId;
    // Id 0 and the default style both count as no choice.
    if (id == 0 || id == m_defaultStyleId)
        return false;
    for (const auto& entry : app.m_imageStyles) {
        // The first entry with this id decides; an id not in the list gives false.
        if (entry && entry->m_id == id)
            return entry->m_HasStyleData();
    }
    return false;
}

bool AppState::OnToolTipTimer::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    std::shared_ptr<CQVRObject> element = app.m_state->m_toolTipObject.lock();
    // The element may have been deleted during the delay.
    if (!element)
        return true;
    const std::string hint = element->GetHintText(app.m_state->m_toolTipKind);
    const CMRect box = app.m_GetToolTipRect(hint);
    InvalidateViewRect(app, &box);
    return true;
}

} // namespace Tarvex::editor
