#pragma once

// The painter's pointer state as the pointer leaves it: the wall under the
// pointer (from the hovered target) and the wall a drag in progress moves
// (from the active tracker). The composition root installs it as the
// editor's frame services.

#include <memory>

#include "editor/FrameServices.h"

namespace Tarvex::editor {

class PointerFrameServices : public FrameServices {
public:
    // The active tracker's dragged wall; none without a tracker.
    std::shared_ptr<CWall> m_GetDraggedWall(CQVRBaseApp_Edit& app) override;
    // The hovered target's wall: a wall itself, or the wall of a mesh edge.
    // Of the two sides of a shared wall, the side of the current room is
    // taken when the hovered edge is on the other side.
    std::shared_ptr<CWall> m_GetHoveredWall(CQVRBaseApp_Edit& app) override;
};

} // namespace Tarvex::editor
