/*
 * Answers whether the pointer is on a clickable target and where that target lies on screen.
 * Shapes kept in plan units are converted with the mapping passed to each call, so a target needs
 * no rebuilding when the view zooms. The coarse tests work on rectangles, while the target with an
 * action tests its real outline and, once clicked, hands its action to the app's queue instead of
 * running it.
 */
#include "editor/ClickItem.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/CQVRObject.h"
#include "core/CRealRect.h"
#include "core/RealGeometry.h"
#include "drawing/CQVRMapping.h"
#include "editor/CAction.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor {

ClickItem::ClickItem(const std::shared_ptr<CQVRObject>& owner, int32_t part) : m_owner(owner), m_part(part) { }

ClickItem::~ClickItem() = default;

CQVRObject* ClickItem::m_GetObject() const { return m_owner.lock().get(); }

bool PixelRectContains(const CMRect& rect, const CMPoint& pixel)
{
    // The half-open ranges keep neighbours apart: of two rectangles spanning 0 to 10 and 10 to 20,
    // only the second contains pixel 10. A rectangle without width or height contains nothing.
    return pixel.m_x >= rect.m_left && pixel.m_x < rect.m_right && pixel.m_y >= rect.m_top && pixel.m_y < rect.m_bottom;
}

// ---- pixels -----------------------------------------------------------------------

ClickItemPixels::ClickItemPixels(const std::shared_ptr<CQVRObject>& owner, int32_t part, const CMRect& rect)
    : ClickItem(owner, part), m_rect(rect)
{
}

bool ClickItemPixels::m_HitTest(const CQVRMapping&, const CMPoint& pixel, const CMPoint&) const
{
    return PixelRectContains(m_rect, pixel);
}

CMRect ClickItemPixels::m_GetRect(const CQVRMapping&) const { return m_rect; }

// ---- metric -----------------------------------------------------------------------

ClickItemMetric::ClickItemMetric(const std::shared_ptr<CQVRObject>& owner, int32_t part, const CMRect& planRect,
                                 int32_t minHalfSize)
    : ClickItem(owner, part), m_planRect(planRect), m_minHalfSize(minHalfSize)
{
}

// Gives the true size; m_HitTest alone enlarges small targets, so the area that takes a hit can be
// larger than this rectangle.
CMRect ClickItemMetric::m_GetRect(const CQVRMapping& mapping) const { return mapping.m_PlanToScreenRect(m_planRect); }

bool ClickItemMetric::m_HitTest(const CQVRMapping& mapping, const CMPoint& pixel, const CMPoint& plan) const
{
    // Without a minimum the test stays in plan units and ignores the pixel; otherwise it is made
    // on screen and ignores the plan point.
    if (m_minHalfSize == 0)
        return m_planRect.m_ContainsPoint(plan);
    CMRect rect = mapping.m_PlanToScreenRect(m_planRect);
    // A target smaller than its minimum grows about its centre, so that a
    // small item stays easy to hit when zoomed out.
    const int64_t width = int64_t(rect.m_right) - rect.m_left;
    if (width < m_minHalfSize) {
        // With a minimum of 10, a target from 100 to 106 is 6 wide, grows by 10 - 3 = 7 on each
        // side and then runs from 93 to 113.
        const int64_t grow = m_minHalfSize - width / 2;
        rect.m_left = static_cast<int32_t>(rect.m_left - grow);
        rect.m_right = static_cast<int32_t>(rect.m_right + grow);
    }
    const int64_t height = int64_t(rect.m_bottom) - rect.m_top;
    if (height < m_minHalfSize) {
        // Height is judged apart from width, so a long thin target grows only across its thin
        // side.
        const int64_t grow = m_minHalfSize - height / 2;
        rect.m_top = static_cast<int32_t>(rect.m_top - grow);
        rect.m_bottom = static_cast<int32_t>(rect.m_bottom + grow);
    }
    return PixelRectContains(rect, pixel);
}

// ---- hybrid -----------------------------------------------------------------------

ClickItemHybrid::ClickItemHybrid(const std::shared_ptr<CQVRObject>& owner, int32_t part, const CMPoint& planCentre,
                                 int32_t width, int32_t height)
    : ClickItem(owner, part), m_planCentre(planCentre), m_width(width), m_height(height)
{
}

CMRect ClickItemHybrid::m_GetRect(const CQVRMapping& mapping) const
{
    // Only the centre is mapped, so the size on screen is the same at any zoom: a centre at x 100
    // with width 30 gives 85 to 115.
    const CMPoint centre = mapping.m_PlanToScreen(m_planCentre);
    // A label far off screen may sit at the edge of the pixel range: its
    // rectangle stops at that edge instead of wrapping onto the screen.
    const auto edge = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    return CMRect(edge(int64_t(centre.m_x) - m_width / 2), edge(int64_t(centre.m_y) - m_height / 2),
                  edge(int64_t(centre.m_x) + m_width / 2), edge(int64_t(centre.m_y) + m_height / 2));
}

bool ClickItemHybrid::m_HitTest(const CQVRMapping& mapping, const CMPoint& pixel, const CMPoint&) const
{
    return PixelRectContains(m_GetRect(mapping), pixel);
}

// ---- metric with an action ------------------------------------------------------------

namespace {

CMRect TruncatedBounds(const std::vector<CRealPoint>& outline)
{
    if (outline.empty())
        return CMRect();
    const CRealRect box = GetRealBoundingBox(outline);
    // Coordinates beyond the 32-bit range (or not numbers) take the usual
    // substitute instead of an undefined conversion.
    return CMRect(CMPoint::m_TruncateToCoordinate(box.m_left), CMPoint::m_TruncateToCoordinate(box.m_top),
                  CMPoint::m_TruncateToCoordinate(box.m_right), CMPoint::m_TruncateToCoordinate(box.m_bottom));
}

} // namespace

// The base is initialised before the members, so TruncatedBounds reads the outline before it is
// moved into m_outline. Such a target has no owner.
ClickItemMetricWithAction::ClickItemMetricWithAction(std::shared_ptr<CAction> action, std::vector<CRealPoint> outline,
                                                     int32_t minHalfSize)
    : ClickItemMetric(nullptr, -1, TruncatedBounds(outline), minHalfSize),
      m_action(std::move(action)),
      m_outline(std::move(outline))
{
}

bool ClickItemMetricWithAction::m_HitTestExact(CQVRBaseApp_Edit&, CQVRDrawTextMeasurer*, const CQVRMapping& mapping,
                                               const CMPoint& pixel) const
{
    // The outline itself decides, at an unrounded plan position, so a point inside the bounding
    // box but outside a slanted side misses.
    return IsPointInRealPolygon(m_outline, mapping.m_ScreenToPlanReal(pixel));
}

void ClickItemMetricWithAction::m_OnClick(CurrentCycle& cycle, const CQVRMapping&, const CMPoint&)
{
    // A target without an action does nothing when clicked.
    if (m_action)
        cycle.m_GetApp().m_QueueAction(m_action);
}

} // namespace Tarvex::editor
