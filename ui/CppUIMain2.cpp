/*
 * Turns a widget tree into a flat list of rectangles relative to the root, and adds one origin to
 * them for drawing, click targets and lookups. m_Layout builds the list when there is none, places
 * the root, stores the origin, then settles the hover state and the platform controls. m_Draw and
 * m_AddClickItems build a missing list too, but use the origin left by the last m_Layout. List
 * entries and the text-box list refer to widgets weakly, so they are locked and checked at each
 * use. Moving the UI therefore changes the origin and leaves the list alone.
 */
#include "ui/CppUIMain2.h"

#include "core/CRealRect.h"
#include "drawing/Drawing.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/KeyboardState.h"
#include "editor/UiServices.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

namespace {

// Both corners shift by the same amount, so the size stays: (10, 5, 50, 25) with origin (100, 200)
// gives (110, 205, 150, 225).
CMRect OffsetBy(const CMRect& rect, const CMPoint& origin)
{
    return CMRect(rect.m_left + origin.m_x, rect.m_top + origin.m_y, rect.m_right + origin.m_x,
                  rect.m_bottom + origin.m_y);
}

bool IsEmptyPixelRect(const CMRect& rect) { return rect.m_right <= rect.m_left || rect.m_bottom <= rect.m_top; }

// The platform control of a live hosting widget; null when the widget has
// gone or has no control.
UIEltPlatformControl* ControlOf(const std::weak_ptr<CppUIElement2>& widget)
{
    // The lock ends with this call, so the returned raw pointer does not keep the widget alive;
    // use it at once rather than storing it.
    const std::shared_ptr<CppUIElement2> host = widget.lock();
    const auto* hosting = dynamic_cast<const CppUIPlatformControlHost*>(host.get());
    return hosting ? hosting->m_GetControl() : nullptr;
}

} // namespace

int32_t GetToolbarEdgeMargin(CQVRBaseApp_Edit& app) { return app.m_layoutMode >= 3 && app.m_layoutMode <= 6 ? 8 : 0; }

// The root container receives this while m_app and m_style are still uninitialised, as both are
// declared after m_root; its constructor must not read them through the pointer.
CppUIMain2::CppUIMain2(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height,
                       int32_t horizontalMode, int32_t verticalMode, const CppUIStyle& style)
    : m_name(std::move(name)),
      m_root(std::make_shared<CppUIRootContainer>(this, width, height, horizontalMode, verticalMode)), m_app(&app),
      m_style(style)
{
}

CppUIMain2::~CppUIMain2() = default;

bool CppUIMain2::m_NeedsRebuild(CQVRBaseApp_Edit& /*app*/, const CMRect& viewRect)
{
    // m_lastAvailableRect is what m_Layout stored at its end. After m_ClearLayout the answer is
    // true whatever the rectangle, since both children and list are gone.
    return !(viewRect == m_lastAvailableRect && !m_root->m_children.empty() && m_layout);
}

void CppUIMain2::m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& /*prepare*/, const CMRect& /*clientRect*/,
                           CQVRDrawTextMeasurer* /*measurer*/, int /*first*/, int /*second*/, int /*third*/,
                           int /*dpi*/)
{
    m_Layout(app);
}

CMRect CppUIMain2::m_GetScreenRect() const { return m_GetElementRect(m_root.get()); }

CMRect CppUIMain2::m_CalcRect(CQVRBaseApp_Edit& app)
{
    // Works from the whole client rectangle; neither m_GetAvailableRect nor the raise for text
    // entry enters here.
    return m_root->m_CalcRect(app, app.m_GetClientRect(), app.m_GetTextMeasurer());
}

CMRect CppUIMain2::m_GetElementRect(const CppUIElement2* element) const
{
    // The null test also protects the scan: an expired entry locks to null and would otherwise
    // match a null element.
    if (!m_layout || !element)
        return CMRect();
    for (const CppUILayoutEntry& entry : *m_layout)
        if (entry.element.lock().get() == element)
            return OffsetBy(entry.rect, m_origin);
    return CMRect();
}

// Invalidates references into the list, so a loop over m_layout must not reach this;
// m_ClickByShortcut iterates over a copy for that reason.
void CppUIMain2::m_ClearLayout()
{
    m_layout.reset();
    ++m_layoutGeneration;
    m_root->m_children.clear();
    m_textBoxes.clear();
    m_dropDowns.clear();
}

// Replaces an existing list without asking. With no children the list is empty but not null, so
// m_Layout will not build again until the list is cleared or rebuilt; create the widgets first.
void CppUIMain2::m_BuildLayout(CQVRBaseApp_Edit& app)
{
    const CMRect view = app.m_GetClientRect();
    CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer();
    m_layout = std::make_unique<CppUILayoutList>();
    ++m_layoutGeneration;
    if (m_root->m_children.empty())
        return;
    const CppUISize size = m_root->m_GetSize(app, view, measurer);
    const CMRect rootRect(0, 0, size.width, size.height);
    // The root goes in first at (0, 0), so its element rectangle is the whole UI on screen: size
    // 300 by 200 with origin (50, 40) gives (50, 40, 350, 240).
    m_layout->push_back({m_root, rootRect});
    m_root->m_Layout(app, *m_layout, m_root->m_GetContentRect(rootRect), measurer);
}

CMRect CppUIMain2::m_PlaceUI(CQVRBaseApp_Edit& app, const CMRect& available, CQVRDrawTextMeasurer* measurer)
{
    CMRect placed = m_root->m_CalcRect(app, available, measurer);
    bool hasTextBox = false;
    // Registered boxes whose widgets are gone do not count, so they cannot cause a raise.
    for (const auto& box : m_textBoxes)
        hasTextBox = hasTextBox || !box.expired();
    if (hasTextBox && app.m_HasModeFlag() && m_CanRaiseForTextEntry()) {
        // On a touch screen the on-screen keyboard covers the lower half.
        const int32_t height = placed.m_bottom - placed.m_top;
        // Centres the UI on the line a quarter of the way down, the middle of the upper half. With
        // 800 available from 0, a height of 200 gives top 100; a height of 500 gives -50, which
        // becomes 4.
        int32_t top = available.m_top + (available.m_bottom - available.m_top) / 4 - height / 2;
        if (top < 4)
            top = 4;
        placed = CMRect(placed.m_left, top, placed.m_right, top + height);
    }
    return placed;
}

void CppUIMain2::m_Layout(CQVRBaseApp_Edit& app)
{
    bool built = false;
    if (!m_layout) {
        m_BuildLayout(app);
        // The flag is set even when nothing could be focused, and m_ClearLayout keeps it, so a
        // later rebuild does not pull the focus away from where the user is.
        if (!m_focusDone) {
            m_FocusFirstControl();
            m_focusDone = true;
        }
        built = true;
    }
    const CMRect available = m_GetAvailableRect(app);
    const CMRect placed = m_PlaceUI(app, available, app.m_GetTextMeasurer());
    // Must precede the hover step, which converts the pointer with it: pixel (70, 90) with origin
    // (50, 40) is (20, 50) in list coordinates.
    m_origin = CMPoint(placed.m_left, placed.m_top);

    const PointerEvents& pointer = app.m_pointerEvents;
    const CMPoint pixel = pointer.m_currentPixel;
    const bool touch = app.m_HasModeFlag();
    // With a finger and nothing pressed nothing can be under the pointer.
    const CMPoint local = touch && !pointer.m_buttonDown ? CMPoint(-9999, -9999) : pixel - m_origin;

    UiServices& services = app.m_GetUiServices();
    // The hovered element is shared through the app's services, so this root may reset it only
    // when it is one of its own widgets.
    const auto belongsHere = [this](const std::shared_ptr<CQVRObject>& object) {
        CppUIElement2* widget = object ? object->AsUIElement() : nullptr;
        return widget && widget->m_GetMain() == this;
    };
    if (!touch && belongsHere(services.m_hoveredElement.lock()) && !PixelRectContains(placed, pixel))
        services.m_hoveredElement.reset();

    // A fresh list may have put another widget under a resting pointer, so the old hover is
    // dropped. Entries are tested in root coordinates, while the widget is handed the view pixel;
    // the returned rectangle is not used.
    if (built && !touch) {
        if (PixelRectContains(placed, pixel) && belongsHere(services.m_hoveredElement.lock()))
            services.m_hoveredElement.reset();
        for (const CppUILayoutEntry& entry : *m_layout) {
            const std::shared_ptr<CppUIElement2> widget = entry.element.lock();
            if (widget && widget->IsClickable() && PixelRectContains(entry.rect, local))
                widget->GetRectAt(app, pixel);
        }
    }

    // Runs on every layout, not just after a build, because the origin can move while the list
    // stays the same.
    for (const CppUILayoutEntry& entry : *m_layout)
        if (const std::shared_ptr<CppUIElement2> widget = entry.element.lock())
            widget->PositionPlatformControl(app);

    // The stored screen rectangle is the one without the raise for text entry.
    m_root->m_screenRect = m_CalcRect(app);
    m_lastAvailableRect = available;
}

void CppUIMain2::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int /*first*/, int /*second*/,
                        int /*third*/)
{
    if (!m_layout)
        m_BuildLayout(app);
    // A root without widgets has an empty list and draws nothing, not even its panel.
    if (m_layout->empty())
        return;

    // The panel is drawn at the root's fixed size.
    const CRealRect panel(m_origin.m_x, m_origin.m_y, m_origin.m_x + m_root->m_fixedWidth,
                          m_origin.m_y + m_root->m_fixedHeight);
    const auto opacity = static_cast<float>(m_style.m_backgroundOpacity);
    // A rounded panel uses the first background colour alone and gets no frame; background kind
    // and frame style matter just for square corners.
    if (m_style.m_panelCornerKind != 0) {
        if (app.m_displaySwitches.m_noShadow != 0)
            drawing.m_FillRoundRect(panel, 8.0F, m_style.m_backgroundColour1, opacity, m_style.m_panelCornerKind);
        else
            drawing.m_FillRoundRectWithShadow(panel, 8.0F, m_style.m_backgroundColour1, opacity,
                                              m_style.m_panelCornerKind);
    } else {
        // Kind 0 is a plain fill and kinds 1 and 2 are gradients differing in the last argument;
        // another value leaves just the frame.
        if (m_style.m_backgroundKind == 0)
            drawing.m_FillRectangle(panel, m_style.m_backgroundColour1, opacity);
        else if (m_style.m_backgroundKind == 1 || m_style.m_backgroundKind == 2)
            drawing.m_FillRectGradient(CMRect(m_origin.m_x, m_origin.m_y, m_origin.m_x + m_root->m_fixedWidth,
                                              m_origin.m_y + m_root->m_fixedHeight),
                                       m_style.m_backgroundColour1, m_style.m_backgroundColour2,
                                       m_style.m_backgroundKind == 2);
        m_DrawFrame(drawing, panel, 0);
    }

    const CMPoint pointer = app.m_pointerEvents.m_currentPixel;
    // List order puts parents before children, so children are painted over them.
    for (const CppUILayoutEntry& entry : *m_layout) {
        const std::shared_ptr<CppUIElement2> widget = entry.element.lock();
        if (!widget || IsEmptyPixelRect(entry.rect))
            continue;
        widget->m_Draw(app, drawing, OffsetBy(entry.rect, m_origin), pointer);
    }
}

void CppUIMain2::m_DrawFrame(Tarvex::Drawing& drawing, const CRealRect& rect, int32_t cornerKind)
{
    // A frame width below 1 turns the frame off.
    if (m_style.m_frameWidth < 1)
        return;
    const auto width = static_cast<float>(m_style.m_frameWidth);
    if (cornerKind == 0)
        drawing.m_DrawRectangle(rect, m_style.m_frameColour, Tarvex::DashSolid, width, 1.0F);
    else
        drawing.m_DrawRoundRect(rect, 8.0F, m_style.m_frameColour, width, cornerKind);
}

CppUIPanelClickItem::CppUIPanelClickItem(const std::shared_ptr<CppUIPanelBackground>& background,
                                         const CMRect& screenRect)
    : ClickItemPixels(background, -1, screenRect), m_background(background)
{
}

// Tests the view pixel against the rectangle this item was made with, so later changes to the
// shared background's m_rect do not move it.
bool CppUIPanelClickItem::m_HitTestExact(CQVRBaseApp_Edit& /*editor*/, CQVRDrawTextMeasurer* /*measurer*/,
                                         const CQVRMapping& /*mapping*/, const CMPoint& pixel) const
{
    return !m_background.expired() && PixelRectContains(m_rect, pixel);
}

void CppUIMain2::m_AddBackgroundClickItems(CQVRBaseApp_Edit& /*app*/, CClickList& list)
{
    const CMRect rect = m_GetScreenRect();
    if (IsEmptyPixelRect(rect))
        return;
    // One background object serves all rebuilds of the click list, so the hover state keeps the
    // same identity while its rectangle is refreshed. The rectangle comes from the origin and so
    // includes a raise for text entry.
    m_background->m_rect = rect;
    list.m_AddItem(std::make_unique<CppUIPanelClickItem>(m_background, rect));
}

void CppUIMain2::m_AddClickItems(CQVRBaseApp_Edit& app, CClickList& list)
{
    if (!m_layout)
        m_BuildLayout(app);
    // Added ahead of the widgets so that, in a search from the end, the panel is found last.
    m_AddBackgroundClickItems(app, list);
    // Parents before children: the list is searched from its end, so a
    // widget wins over its parents and a later widget over an earlier one.
    for (const CppUILayoutEntry& entry : *m_layout)
        if (std::shared_ptr<CppUIElement2> widget = entry.element.lock())
            widget->m_AddClickItem(list, OffsetBy(entry.rect, m_origin), widget);
}

CMRect CppUIMain2::m_GetRect() { return m_root ? m_GetElementRect(m_root.get()) : CMRect(); }

void CppUIMain2::m_FocusFirstControl()
{
    // Tries the first registered text box alone; if its widget is gone, no later box is tried.
    if (m_textBoxes.empty() || !m_CanAutoFocus())
        return;
    // Without a control (no factory) there is nothing to focus.
    if (UIEltPlatformControl* control = ControlOf(m_textBoxes.front()))
        control->m_SetNativeFocus();
}

CMRect CppUIMain2::m_GetAvailableRect(CQVRBaseApp_Edit& app) { return app.m_GetClientRect(); }

CppUIElement2* CppUIMain2::m_FindByName(const std::string& name) { return m_root->m_FindByName(name); }

CppUIImage2* CppUIMain2::m_FindImage(const std::string& name) { return m_root->m_FindImage(name); }

void CppUIMain2::m_UpdateText(CurrentCycle& cycle, CppUIText2& text, const std::string& newText)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // Taken before the text changes, because the rebuild overwrites it. If the text shrinks from
    // (10, 10, 50, 30) to (10, 10, 30, 30), the union still repaints the old tail. The origin is
    // not recomputed here.
    const CMRect before = m_GetElementRect(&text);
    text.m_text = newText;
    m_BuildLayout(app);
    const CMRect after = m_GetElementRect(&text);
    const CMRect repaint = before.m_UnionWith(after);
    InvalidateViewRect(app, &repaint);
}

// Esc and Enter count as used even when no widget carries that shortcut, so the caller does not
// see them as unhandled.
bool CppUIMain2::m_OnKey(CQVRBaseApp_Edit& app, const KeyboardState& key)
{
    if (key.m_MatchesShortcut("Esc")) {
        m_ClickByShortcut(app, "Esc");
        return true;
    }
    if (key.m_MatchesShortcut("Enter")) {
        m_ClickByShortcut(app, "Enter");
        return true;
    }
    if (key.m_MatchesShortcut("Ctrl-V")) {
        app.m_Paste();
        return true;
    }
    return false;
}

void CppUIMain2::m_ClickByShortcut(CQVRBaseApp_Edit& app, const std::string& shortcut)
{
    if (!m_layout)
        return;
    // Copied: the click may change the tree.
    const CppUILayoutList entries = *m_layout;
    // The first match in list order wins and the search stops. The locked pointer keeps the widget
    // alive through its own click, and afterwards only the app is used, not this root's members.
    for (const CppUILayoutEntry& entry : entries) {
        const std::shared_ptr<CppUIElement2> widget = entry.element.lock();
        if (widget && widget->m_GetShortcutText() == shortcut) {
            widget->m_OnClick(app);
            InvalidateWholeView(app);
            return;
        }
    }
}

namespace {

// The live controls of the hosting widgets, in list order.
std::vector<UIEltPlatformControl*> LiveControls(const std::vector<std::weak_ptr<CppUIElement2>>& hosts)
{
    // Dropping dead hosts first lets Tab order step over them without leaving gaps.
    std::vector<UIEltPlatformControl*> controls;
    for (const auto& host : hosts)
        if (UIEltPlatformControl* control = ControlOf(host))
            controls.push_back(control);
    return controls;
}

UIEltPlatformControl* Neighbour(const std::vector<std::weak_ptr<CppUIElement2>>& hosts,
                                const UIEltPlatformControl* control, bool next)
{
    const std::vector<UIEltPlatformControl*> controls = LiveControls(hosts);
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control) {
            const std::size_t count = controls.size();
            // Wraps at both ends: with 3 controls, next from index 2 is 0 and previous from 0 is
            // (0 + 3 - 1) % 3 = 2. Adding count first keeps the unsigned index from going below
            // zero. A single control is its own neighbour.
            return controls[next ? (i + 1) % count : (i + count - 1) % count];
        }
    return nullptr;
}

} // namespace

UIEltPlatformControl* CppUIMain2::m_NextPlatformControl(const UIEltPlatformControl* control)
{
    return Neighbour(m_textBoxes, control, true);
}

UIEltPlatformControl* CppUIMain2::m_PreviousPlatformControl(const UIEltPlatformControl* control)
{
    return Neighbour(m_textBoxes, control, false);
}

} // namespace Tarvex::editor::ui
