/*
 * Ends a drag's touch hold and marks the overlay as out of date; both functions only set flags,
 * and the drawing itself happens later.
 */
#include "editor/mesh/TouchHold.h"

#include <cstdint>
#include <cstdlib>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorView.h"

namespace Tarvex::editor {

void EndTouchHold(CQVRBaseApp_Edit& editor, const Tracker* tracker, bool& pending)
{
    // The tracker is compared by address and not read, so a late call for one that was replaced
    // does nothing.
    if (!tracker || editor.m_state->m_tracker.get() != tracker || !pending)
        return;
    pending = false;
    const CMPoint now = editor.m_pointerEvents.m_currentPixel;
    const CMPoint press = editor.m_pointerEvents.m_pressPixel;
    // The differences are taken in 64 bits so that they cannot overflow. A move of exactly 6
    // pixels on an axis still counts as holding; 7 does not.
    if (std::abs(int64_t(now.m_x) - press.m_x) <= 6 && std::abs(int64_t(now.m_y) - press.m_y) <= 6)
        editor.m_layers->m_overlay.m_repaint = true;
}

void MarkMeshDragChanged(CQVRBaseApp_Edit& editor)
{
    editor.m_layers->m_overlay.m_prepare = true;
    editor.m_layers->m_overlay.m_repaint = true;
}

} // namespace Tarvex::editor
