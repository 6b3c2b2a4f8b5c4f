#pragma once

// Animations: while any is running, the editor repaints their rectangles
// every 50 ms through one repeating timer.

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/CAction.h"

namespace Tarvex::editor {

class CurrentCycle;

// A running animation: owners keep it alive and set m_finished when it is
// over; the editor repaints its rectangle every 50 ms until then.
class Animation {
public:
    explicit Animation(uint32_t startTick, int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0)
        : m_startTick(startTick), m_left(left), m_top(top), m_right(right), m_bottom(bottom)
    {
    }

    uint32_t m_startTick = 0;
    int32_t m_left = 0;
    int32_t m_top = 0;
    int32_t m_right = 0;
    int32_t m_bottom = 0;
    bool m_finished = false;
};

class AppAnimations {
public:
    static constexpr uint32_t s_frameMs = 50;

    // The repeating repaint of the running animations.
    class OnAnimationTimer : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // Lists the animation; the first one starts the animation timer.
    void m_AddAnimation(CQVRBaseApp_Edit& app, const std::shared_ptr<Animation>& animation);

    std::vector<std::weak_ptr<Animation>> m_animations;
};

} // namespace Tarvex::editor
