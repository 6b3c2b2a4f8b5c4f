/*
 * Repaints running animations through a chain of one-shot timers. Adding to an empty list starts
 * the chain, and each firing drops ended entries, invalidates the remaining rectangles and adds
 * the next timer.
 */
#include "editor/AppAnimations.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor {

bool AppAnimations::OnAnimationTimer::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    auto& list = app.m_animations.m_animations;
    std::erase_if(list, [](const std::weak_ptr<Animation>& entry) {
        auto animation = entry.lock();
        return !animation || animation->m_finished;
    });
    // Adding no timer ends the chain; the next m_AddAnimation finds the list empty and restarts
    // it.
    if (list.empty())
        return true;
    for (const auto& entry : list)
        if (auto animation = entry.lock()) {
            const CMRect rect(animation->m_left, animation->m_top, animation->m_right, animation->m_bottom);
            InvalidateViewRect(app, &rect);
        }
    app.m_timers.m_AddPendingTimer(std::make_shared<OnAnimationTimer>(), s_frameMs,
                                   "AppAnimations::OnAnimationTimer::RunAction-OnAnimationTimer");
    return true;
}

void AppAnimations::m_AddAnimation(CQVRBaseApp_Edit& app, const std::shared_ptr<Animation>& animation)
{
    // Tested before the append: a non-empty list means a timer is already pending, and a second
    // would double the repaints.
    if (m_animations.empty())
        app.m_timers.m_AddPendingTimer(std::make_shared<OnAnimationTimer>(), s_frameMs,
                                       "AppAnimations::m_AddAnimation-OnAnimationTimer");
    m_animations.push_back(animation);
}

} // namespace Tarvex::editor
