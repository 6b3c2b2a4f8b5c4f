/*
 * Runs toolbars that hang on one another as a chain, each owning at most one open sub-toolbar in
 * m_subToolbar. Layout, drawing, click items and searches handle the toolbar itself and pass the
 * call down the chain. Layout has to come first, because the outline, the opener's rectangle and
 * the bridge are worked out from the rectangles it places. Pointer moves enter through
 * m_TrackPointer, which closes the first sub-toolbar down the chain that the pointer has left.
 */
#include "ui/CppUIToolbar.h"

#include <utility>

#include "core/ClipperBridge.h"
#include "core/CRealRect.h"
#include "core/IntegerGeometry.h"
#include "core/RealGeometry.h"
#include "drawing/Drawing.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/ClickItem.h"
#include "editor/CurrentCycle.h"
#include "strings/Strings.h"
#include "ui/CppUIWidgets.h"

namespace Tarvex::editor::ui {

namespace {

constexpr const char* s_largerToolbarsWord = "largerYellowToolbarsOnTablets";
// Clipper units: points closer than about 1.38 pixels to their neighbours
// are dropped from the outline.
constexpr double s_outlineCleanDistance = 1415.0;

} // namespace

// ---- the toolbar ----------------------------------------------------------------------------

CppUIToolbar::CppUIToolbar(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height,
                           int32_t horizontalMode, int32_t verticalMode, const CppUIStyle& style, int32_t kind)
    : CppUIMain2(app, std::move(name), width, height, horizontalMode, verticalMode, style), m_kind(kind)
{
}

CppUIToolbar::~CppUIToolbar() = default;

// Works on a copy, so the stored style keeps its size and repeated calls do not compound: size 12
// gives 18 each time.
TextStyle CppUIToolbar::m_Grown(TextStyle style)
{
    if (m_kind == 2 && m_app->m_HasFeatureWord(s_largerToolbarsWord) && m_app->m_IsLargeScreen())
        style.m_size *= 1.5;
    return style;
}

TextStyle CppUIToolbar::m_GetLinkTextStyle() { return m_Grown(m_style.m_linkTextStyle); }

TextStyle CppUIToolbar::m_GetNormalTextStyle() { return m_Grown(m_style.m_normalTextStyle); }

int32_t CppUIToolbar::m_GetExtraInset()
{
    if (m_kind != 2 || !m_app->m_HasModeFlag())
        return 0;
    // The screen size is not asked here, unlike in m_Grown, so the wider inset can apply while the
    // texts keep their size.
    return m_app->m_HasFeatureWord(s_largerToolbarsWord) ? 16 : 9;
}

CMRect CppUIToolbar::m_GetFrameRect()
{
    // A copy, so the root's own rectangle stays as laid out: (10, 20, 110, 50) gives (9, 19, 110,
    // 50) for kinds other than 2.
    CMRect frame = m_root->m_screenRect;
    if (m_kind != 2) {
        frame.m_left -= 1;
        frame.m_top -= 1;
    }
    return frame;
}

std::vector<CRealPoint> CppUIToolbar::m_GetOutline()
{
    const CMRect frame = m_GetFrameRect();
    std::vector<CRealPoint> own
        = RealRectToPolygon(CRealRect(frame.m_left, frame.m_top, frame.m_right, frame.m_bottom));
    if (!m_subToolbar)
        return own;
    // The sub-toolbar is asked to compute its outline afresh, since m_outline is filled for kind 0
    // alone. The recursion unites from the deepest toolbar upwards. One polygon is returned, so a
    // single line round the chain presumes frames that touch or overlap.
    const std::vector<std::vector<CRealPoint>> united
        = UnionRealPolygonsCleaned({own, m_subToolbar->m_GetOutline()}, s_outlineCleanDistance);
    // Degenerate frames unite to nothing: the toolbar keeps its own frame.
    for (const std::vector<CRealPoint>& polygon : united)
        if (polygon.size() >= 3)
            return polygon;
    return own;
}

void CppUIToolbar::m_Layout(CQVRBaseApp_Edit& app)
{
    CppUIMain2::m_Layout(app);
    // After this toolbar, so that the opener's rectangle is known.
    if (m_subToolbar)
        m_subToolbar->m_Layout(app);
    // Rebuilt after the whole chain has been placed, because m_GetOutline reads the screen
    // rectangle of each toolbar in it. Opening or closing a sub-toolbar therefore shows in the
    // outline after the next layout.
    m_outline.clear();
    if (m_kind == 0)
        m_outline = m_GetOutline();
}

void CppUIToolbar::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    CppUIMain2::m_Draw(app, drawing, first, second, third);
    if (m_subToolbar)
        m_subToolbar->m_Draw(app, drawing, first, second, third);
    // Drawn last so that the fills of the sub-toolbars cannot cover it.
    if (!m_outline.empty())
        drawing.m_DrawPolygonSkia(m_outline, m_style.m_frameColour, Tarvex::DashSolid,
                                  static_cast<float>(m_style.m_frameWidth), 1.0F);
}

void CppUIToolbar::m_DrawFrame(Tarvex::Drawing& drawing, const CRealRect& rect, int32_t cornerKind)
{
    // An ordinary toolbar's border is its outline.
    if (m_outline.empty())
        CppUIMain2::m_DrawFrame(drawing, rect, cornerKind);
}

void CppUIToolbar::m_AddClickItems(CQVRBaseApp_Edit& app, CClickList& list)
{
    // The sub-toolbar's items follow the toolbar's own, the same order in which the two are drawn.
    CppUIMain2::m_AddClickItems(app, list);
    if (m_subToolbar)
        m_subToolbar->m_AddClickItems(app, list);
}

CppUIElement2* CppUIToolbar::m_FindByName(const std::string& name)
{
    // Since each toolbar asks its sub-toolbar first, the deepest one wins when a name occurs more
    // than once in the chain.
    if (m_subToolbar)
        if (CppUIElement2* found = m_subToolbar->m_FindByName(name))
            return found;
    return CppUIMain2::m_FindByName(name);
}

CppUIImage2* CppUIToolbar::m_FindImage(const std::string& name)
{
    if (m_subToolbar)
        if (CppUIImage2* found = m_subToolbar->m_FindImage(name))
            return found;
    return CppUIMain2::m_FindImage(name);
}

std::shared_ptr<CppUIRow> CppUIToolbar::m_AddMainRow(CQVRBaseApp_Edit& app)
{
    const std::shared_ptr<CppUIRowSet> rows = m_root->m_AddRowSet();
    const int32_t margin = GetToolbarEdgeMargin(app);
    // The spacer is a row of its own above the buttons, so it takes height without changing the
    // row that is returned.
    if (m_kind == 0 && margin > 0)
        rows->m_AddRow(margin);
    return rows->m_AddRow(0);
}

void CppUIToolbar::m_AddSeparatorColumn(CppUIColumnSet& set)
{
    // Padding and colour are public members, so a toolbar can set its own before it adds
    // separators.
    const std::shared_ptr<CppUIColumn> column
        = set.m_AddColumnWithPadding(1, m_separatorPadding.m_left, m_separatorPadding.m_top, m_separatorPadding.m_right,
                                     m_separatorPadding.m_bottom);
    column->m_AddLine(m_separatorColour, 0);
}

void CppUIToolbar::m_ToggleSubToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIToolbar> subToolbar)
{
    // A null argument lands in this branch and closes whatever is open. With an equal name and no
    // mode flag, the open sub-toolbar stays and the new object is dropped.
    if (!m_subToolbar || !subToolbar || m_subToolbar->m_name != subToolbar->m_name)
        m_subToolbar = std::move(subToolbar);
    else if (app.m_HasModeFlag())
        m_subToolbar.reset();
    InvalidateWholeView(app);
}

bool CppUIToolbar::m_CloseSubToolbar()
{
    if (!m_subToolbar)
        return false;
    // The view is not invalidated here, unlike in m_TrackPointer; the result tells the caller
    // whether something changed.
    m_subToolbar.reset();
    return true;
}

// A point on this toolbar itself does not count unless it lies on the opener or the bridge, so
// moving to a neighbouring button closes the sub-toolbar.
bool CppUIToolbar::m_ContainsPoint(const CMPoint& point)
{
    if (!m_subToolbar)
        return false;
    if (m_subToolbar->m_ContainsPoint(point))
        return true;
    const CMRect sub = m_subToolbar->m_root->m_screenRect;
    if (PixelRectContains(sub, point))
        return true;
    // A sub-toolbar whose opener has gone is held by its own rectangle only.
    const std::shared_ptr<CppUIElement2> opener = m_subToolbar->m_GetOpener();
    if (!opener)
        return false;
    const CMRect openerRect = m_OpenerRect(opener.get());
    if (PixelRectContains(openerRect, point))
        return true;
    // Lets the pointer cross the gap between button and sub-toolbar without closing it on the way.
    const std::vector<CMPoint> bridge = GetSubToolbarBridge(sub, openerRect);
    return !bridge.empty() && IsPointInsidePolygon(bridge, point);
}

CMRect CppUIToolbar::m_OpenerRect(const CppUIElement2* opener)
{
    if (!m_layout)
        return CMRect();
    OpenerRectCache& cache = m_openerRectCache;
    // The generation changes with the layout list and the origin with the toolbar's position, so
    // either makes the stored rectangle stale. The stored opener pointer is compared but not
    // followed.
    const bool same
        = cache.valid && cache.generation == m_layoutGeneration && cache.origin == m_origin && cache.opener == opener;
    if (!same) {
        cache.rect = m_GetElementRect(opener);
        cache.generation = m_layoutGeneration;
        cache.origin = m_origin;
        cache.opener = opener;
        cache.valid = true;
    }
    return cache.rect;
}

bool CppUIToolbar::m_TrackPointer(CQVRBaseApp_Edit& app, const CMPoint& point)
{
    if (!m_subToolbar)
        return false;
    // With A, B and C open in a chain and the pointer on B, away from C, its opener and their
    // bridge, A passes the call on and B closes C.
    if (m_ContainsPoint(point))
        return m_subToolbar->m_TrackPointer(app, point);
    m_subToolbar.reset();
    InvalidateWholeView(app);
    return true;
}

// ---- sub-toolbars ---------------------------------------------------------------------------

namespace {

// The getter fills a record by reference, while the constructor below needs a finished value for
// its base.
CppUIStyle ToolbarStyle()
{
    CppUIStyle style;
    GetToolbarStyle(style);
    return style;
}

} // namespace

CppUISubToolbar::CppUISubToolbar(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener, std::string name,
                                 int32_t width, int32_t height, int32_t horizontalMode, int32_t verticalMode)
    : CppUIToolbar(app, std::move(name), width, height, 0, 0, ToolbarStyle(), 1), m_opener(opener)
{
    // Set on the root after the base was built with 0, 0; these modes decide where the sub-toolbar
    // is placed.
    m_root->m_horizontalMode = horizontalMode;
    m_root->m_verticalMode = verticalMode;
    // The background: the root's first child, under everything added later.
    const CppUIButtonStyle background(m_style.m_backgroundColour1, m_style.m_backgroundColour1, 0, 0);
    m_root->m_AddButton(background, std::string(), width, height, 0, 0, nullptr, std::string());
}

CppUISubToolbar::~CppUISubToolbar() = default;

// ---- free functions -------------------------------------------------------------------------

std::vector<CMPoint> GetSubToolbarBridge(const CMRect& subToolbar, const CMRect& opener)
{
    // Starting from the middle line makes the bridge overlap the opener, so no strip is left
    // between them. An opener (20, 0, 60, 40) above a sub-toolbar (0, 50, 100, 90) gives (20, 20),
    // (60, 20), (100, 50), (0, 50), corners listed in turn so that the sides do not cross.
    const int32_t middle = (opener.m_top + opener.m_bottom) / 2;
    if (subToolbar.m_bottom < opener.m_bottom)
        return {CMPoint(subToolbar.m_left, subToolbar.m_bottom), CMPoint(subToolbar.m_right, subToolbar.m_bottom),
                CMPoint(opener.m_right, middle), CMPoint(opener.m_left, middle)};
    if (opener.m_top < subToolbar.m_top)
        return {CMPoint(opener.m_left, middle), CMPoint(opener.m_right, middle),
                CMPoint(subToolbar.m_right, subToolbar.m_top), CMPoint(subToolbar.m_left, subToolbar.m_top)};
    return {};
}

std::string GetEpcViewSwitchImage(CQVRBaseApp_Edit& app)
{
    const Tarvex::editor::Strings& strings = app.m_GetStringsTable();
    return app.m_IsEnergyViewOn() ? strings.m_SwitchStdViewPng() : strings.m_SwitchEpcViewPng();
}

} // namespace Tarvex::editor::ui
