/*
 * Keeps the change state of the editor's two layers: the rectangles waiting to be repainted and
 * the flags for preparing, repainting and rebuilding the click list. In the main layer, setting
 * works per sub-layer, while testing and clearing span all of them, so one flagged sub-layer makes
 * the whole layer count as changed.
 */
#include "editor/EditorView.h"

#include <algorithm>

namespace Tarvex::editor {

namespace {
bool IsWholeView(const CMRect& rect) { return rect.m_IsEmpty(); }

bool SameRect(const CMRect& a, const CMRect& b)
{
    return a.m_left == b.m_left && a.m_top == b.m_top && a.m_right == b.m_right && a.m_bottom == b.m_bottom;
}

CMRect UnionOf(const CMRect& a, const CMRect& b)
{
    return CMRect(std::min(a.m_left, b.m_left), std::min(a.m_top, b.m_top), std::max(a.m_right, b.m_right),
                  std::max(a.m_bottom, b.m_bottom));
}
} // namespace

// The whole view is handled before the loop because its rectangle has no extent: a union of
// (0,0,0,0) with (10,10,20,20) gives (0,0,20,20), which equals neither, so the merge tests would
// miss it.
void EditorView::m_AddDirtyRect(const CMRect& rect)
{
    if (m_dirtyRects.size() == 1 && IsWholeView(m_dirtyRects.front()))
        return;
    if (IsWholeView(rect)) {
        m_dirtyRects.clear();
        m_dirtyRects.push_back(rect);
        return;
    }
    for (CMRect& listed : m_dirtyRects) {
        const CMRect both = UnionOf(listed, rect);
        // With (0,0,50,50) listed, adding (10,10,20,20) leaves the union equal to the listed one,
        // so nothing is added. Partly overlapping rectangles match neither test and are both kept.
        if (SameRect(both, listed))
            return;
        if (SameRect(both, rect)) {
            listed = rect;
            return;
        }
    }
    m_dirtyRects.push_back(rect);
}

LayerMain::LayerMain(EditorLayers* layers) : EditorView(layers) { m_inUse = true; }

bool LayerMain::m_IsChanged1() const
{
    for (const SubLayer& sub : m_subLayers)
        if (sub.prepare)
            return true;
    return false;
}

bool LayerMain::m_IsChanged2() const
{
    for (const SubLayer& sub : m_subLayers)
        if (sub.repaint)
            return true;
    return false;
}

bool LayerMain::m_IsChanged3() const
{
    for (const SubLayer& sub : m_subLayers)
        if (sub.clickList)
            return true;
    return false;
}

void LayerMain::m_ClearChanged1()
{
    for (SubLayer& sub : m_subLayers)
        sub.prepare = false;
}

void LayerMain::m_ClearChanged2()
{
    for (SubLayer& sub : m_subLayers)
        sub.repaint = false;
}

void LayerMain::m_ClearChanged3()
{
    for (SubLayer& sub : m_subLayers)
        sub.clickList = false;
}

void LayerMain::m_ClearAllChanged()
{
    m_ClearChanged1();
    m_ClearChanged2();
    m_ClearChanged3();
}

void LayerMain::m_SetChanged(int subLayer)
{
    // An index outside 0 to 6 is ignored, which also keeps the cast to size_t from turning a
    // negative number into a huge index.
    if (subLayer < 0 || subLayer >= s_subLayerCount)
        return;
    SubLayer& sub = m_subLayers[static_cast<size_t>(subLayer)];
    sub.prepare = true;
    sub.repaint = true;
    sub.clickList = true;
}

LayerOverlay::LayerOverlay(EditorLayers* layers) : EditorView(layers) { }

void LayerOverlay::m_ClearAllChanged()
{
    m_prepare = false;
    m_repaint = false;
}

} // namespace Tarvex::editor
