/*
 * Implements the simple elements of the UI: texts, images, rectangles, lines, links and hosted
 * text boxes. Sizes and rectangles are worked out from the content rectangle the caller passes,
 * and drawing then paints into the screen rectangle it is given. Hover and enabled state are asked
 * while drawing and not stored, so a repaint is enough to show a change. Links and, in test runs,
 * text boxes hold a text element as a child, which is how searches by text can reach them.
 */
#include "ui/CppUIWidgets.h"

#include "core/CRealPoint.h"
#include "core/CRealRect.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "drawing/Drawing.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/UiServices.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor::ui {

namespace {

CRealRect Real(const CMRect& rect) { return CRealRect(rect.m_left, rect.m_top, rect.m_right, rect.m_bottom); }

// Nothing is clamped, so the paddings must fit: a width of 30 with 20 on each side would put the
// right edge left of the left one.
CMRect ShrunkByPadding(const CMRect& rect, const CMRect& padding)
{
    return CMRect(rect.m_left + padding.m_left, rect.m_top + padding.m_top, rect.m_right - padding.m_right,
                  rect.m_bottom - padding.m_bottom);
}

CMRect Moved(const CMRect& rect, int32_t dx, int32_t dy)
{
    return CMRect(rect.m_left + dx, rect.m_top + dy, rect.m_right + dx, rect.m_bottom + dy);
}

// A rectangle relative to the content rectangle, a zero width or height
// taking the content's.
CMRect PlaceRelative(const CMRect& relative, const CMRect& content)
{
    // The size is completed before the move. (10, 5, 10, 25) in content (100, 200, 300, 400) takes
    // the width 200 and becomes (110, 205, 310, 225); the width is not reduced by the offset, so
    // it ends 10 beyond the content.
    CMRect placed = relative;
    if (placed.m_right == placed.m_left)
        placed.m_right = placed.m_left + (content.m_right - content.m_left);
    if (placed.m_bottom == placed.m_top)
        placed.m_bottom = placed.m_top + (content.m_bottom - content.m_top);
    return Moved(placed, content.m_left, content.m_top);
}

bool IsHovered(CQVRBaseApp_Edit& app, const CppUIElement2* element)
{
    // The null test matters: with nothing hovered, or the hovered element gone, lock() gives null,
    // which would equal a null element.
    return element && app.m_GetUiServices().m_hoveredElement.lock().get() == static_cast<const CQVRObject*>(element);
}

} // namespace

// ---- texts -----------------------------------------------------------------------------------

CppUIText2::CppUIText2(CppUIElement2* parent, std::string text, const TextStyle& style, int32_t horizontalMode,
                       int32_t verticalMode)
    : m_text(std::move(text)), m_style(style)
{
    // These members belong to the base class, so they are assigned here and cannot stand in the
    // initialiser list.
    m_parent = parent;
    m_horizontalMode = horizontalMode;
    m_verticalMode = verticalMode;
}

CppUISize CppUIText2::m_GetSize(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer)
{
    // A paragraph is not measured; it takes the whole content rectangle and its text flows within
    // that.
    if (m_style.m_paragraph)
        return {content.m_right - content.m_left, content.m_bottom - content.m_top};
    // Without a measurer the extent of a line cannot be known, so a default size is returned.
    if (!measurer)
        return {};
    const CQVRDrawTextMeasurer::Size size
        = measurer->m_MeasureText(m_text, app.m_GetFontName(m_style.m_fontId), m_style.m_size, m_style.m_IsBold(),
                                  m_style.m_italic != 0, m_style.m_underline != 0);
    return {size.width, size.height};
}

// The style is a parameter so that a subclass can draw with an altered copy while m_style stays as
// set.
void CppUIText2::m_DrawText(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                            const TextStyle& style)
{
    if (m_text.empty())
        return;
    // A single line is placed by the middle of its rectangle. The pair "\r\n" sends the text to
    // the rectangle path even without a paragraph style; a lone "\n" does not.
    if (!style.m_paragraph && m_text.find("\r\n") == std::string::npos) {
        // The sum is taken in 64 bits because two large int32_t coordinates can overflow when
        // added.
        const auto x = static_cast<int32_t>((int64_t(screenRect.m_left) + screenRect.m_right) / 2);
        const auto y = static_cast<int32_t>((int64_t(screenRect.m_top) + screenRect.m_bottom) / 2);
        drawing.m_DrawTextAtPoint(CRealPoint(x, y), m_text, style, 1);
        return;
    }
    // A paragraph may run as far down as the view is high.
    const CMRect client = app.m_GetClientRect();
    const double height = double(client.m_bottom) - client.m_top;
    // The lower edge is the top plus the client height, so the text is not cut at
    // screenRect.m_bottom.
    drawing.m_DrawTextInRect(CRealRect(screenRect.m_left, screenRect.m_top, screenRect.m_right,
                                       screenRect.m_top + height),
                             m_text, style, 1);
}

void CppUIText2::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                        const CMPoint& /*pointer*/)
{
    m_DrawText(app, drawing, screenRect, m_style);
}

CppUIText2* CppUIText2::m_FindText(const std::string& text) { return text == m_text ? this : nullptr; }

// Appends to the list without clearing it, so one vector can gather the matches of a whole tree.
// The text must match exactly.
void CppUIText2::m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found)
{
    if (text == m_text)
        found.push_back(this);
}

// The clickable becomes the parent, and its state decides the colour and underline at drawing
// time.
CppUITextWithinClickable::CppUITextWithinClickable(CppUIElement2* clickable, std::string text,
                                                   const TextStyle& style, int32_t horizontalMode,
                                                   int32_t verticalMode, int32_t disabledColour)
    : CppUIText2(clickable, std::move(text), style, horizontalMode, verticalMode), m_disabledColour(disabledColour)
{
}

void CppUITextWithinClickable::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                                      const CMPoint& /*pointer*/)
{
    // A copy, so the disabled colour and the underline last for this drawing alone.
    TextStyle style = m_style;
    CppUIElement2* clickable = m_GetClickable();
    if (clickable && !clickable->m_IsEnabled(app))
        style.m_colour = static_cast<uint32_t>(m_disabledColour);
    // Pointing anywhere on the clickable underlines the caption, not just pointing at the text.
    // This does not depend on the enabled state.
    if (IsHovered(app, this) || IsHovered(app, clickable))
        style.m_underline = 1;
    m_DrawText(app, drawing, screenRect, style);
}

// ---- images ----------------------------------------------------------------------------------------

CppUIImage2::CppUIImage2(CppUIElement2* parent, std::string imageName, int32_t width, int32_t height,
                         int32_t horizontalMode, int32_t verticalMode)
    : m_imageName(std::move(imageName)), m_shownImageName(m_imageName)
{
    // The shown name is initialised from the member m_imageName, as the parameter has been moved
    // from by then. This needs m_imageName to be declared first, since members are initialised in
    // declaration order.
    m_parent = parent;
    m_fixedWidth = width;
    m_fixedHeight = height;
    m_horizontalMode = horizontalMode;
    m_verticalMode = verticalMode;
}

bool CppUIImage2::m_IsEnabled(CQVRBaseApp_Edit& app)
{
    CppUIElement2* clickable = m_GetClickable();
    // An image outside any clickable counts as enabled.
    return !clickable || clickable->m_IsEnabled(app);
}

void CppUIImage2::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, const CMRect& screenRect,
                         const CMPoint& /*pointer*/)
{
    // Images come from the image pack by name; a path is never opened.
    if (m_shownImageName.find_first_of("/\\") != std::string::npos)
        return;
    // The parent is asked as well as the clickable, so an image is also shown disabled inside a
    // disabled parent. The drawing call takes the opposite flag, hence the negation.
    const bool enabled = m_IsEnabled(app) && (!m_parent || m_parent->m_IsEnabled(app));
    drawing.m_DrawImageByNameInRect(m_shownImageName, screenRect, true, !enabled);
}

// Compares the name being shown, so once another image is shown the search follows it and the
// first name no longer matches.
CppUIImage2* CppUIImage2::m_FindImage(const std::string& name) { return name == m_shownImageName ? this : nullptr; }

void CppUIImage2::m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found)
{
    if (name == m_shownImageName)
        found.push_back(this);
}

// ---- rectangles --------------------------------------------------------------------------------------

CppUIRectangle::CppUIRectangle(CppUIElement2* parent, const CMRect& rect, int32_t fillColour, double opacity,
                               int32_t borderColour, int32_t borderWidth, bool shadow, const CMRect& padding,
                               int32_t cornerKind)
    : CppUIClickableElement2(parent, nullptr, std::string(), rect.m_right - rect.m_left, rect.m_bottom - rect.m_top,
                             1, 1, padding),
      m_rect(rect), m_fillColour(fillColour), m_opacity(opacity), m_borderColour(borderColour),
      m_borderWidth(borderWidth), m_shadow(shadow), m_cornerKind(cornerKind)
{
}

CMRect CppUIRectangle::m_CalcRect(CQVRBaseApp_Edit& /*app*/, const CMRect& content,
                                  CQVRDrawTextMeasurer* /*measurer*/)
{
    // One nonzero extent is enough for m_rect to count; the other is then taken from the content.
    // With both zero, the position in m_rect is ignored as well.
    const bool hasExtent = m_rect.m_right != m_rect.m_left || m_rect.m_bottom != m_rect.m_top;
    if (hasExtent)
        return ShrunkByPadding(PlaceRelative(m_rect, content), m_padding);
    // An exact fill ignores the padding and covers the whole content rectangle.
    return m_exactFill ? content : ShrunkByPadding(content, m_padding);
}

CMRect CppUIRectangle::m_GetContentRect(const CMRect& rect)
{
    // A positive width or height is measured from the left or top of the rectangle passed in. With
    // width 100, padding 5 on each side and left 20, the content runs from 25 to 115; without a
    // width, the passed right edge is used.
    const int32_t width = m_rect.m_right - m_rect.m_left;
    const int32_t height = m_rect.m_bottom - m_rect.m_top;
    return CMRect(rect.m_left + m_padding.m_left, rect.m_top + m_padding.m_top,
                  (width > 0 ? rect.m_left + width : rect.m_right) - m_padding.m_right,
                  (height > 0 ? rect.m_top + height : rect.m_bottom) - m_padding.m_bottom);
}

void CppUIRectangle::m_Draw(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& drawing, const CMRect& screenRect,
                            const CMPoint& /*pointer*/)
{
    const CRealRect rect = Real(screenRect);
    // The shadowed fill bypasses m_FillBackground, so a subclass's own fill applies to rectangles
    // without a shadow.
    if (m_shadow)
        drawing.m_FillRoundRectWithShadow(rect, 8.0F, m_fillColour, static_cast<float>(m_opacity), 1);
    else
        m_FillBackground(drawing, rect);
    if (m_borderWidth < 1)
        return;
    // The border uses the same radius of 8 and the same corner kind as the plain rounded fill, so
    // the two edges coincide.
    if (m_cornerKind == 0)
        drawing.m_DrawRectangle(rect, m_borderColour, Tarvex::DashSolid, static_cast<float>(m_borderWidth), 1.0F);
    else
        drawing.m_DrawRoundRect(rect, 8.0F, m_borderColour, static_cast<float>(m_borderWidth), m_cornerKind);
}

void CppUIRectangle::m_FillBackground(Tarvex::Drawing& drawing, const CRealRect& rect)
{
    // The plain fill is opaque: the opacity belongs to the shadowed fill.
    if (m_cornerKind == 0)
        drawing.m_FillRectangle(rect, m_fillColour, 1.0F);
    else
        drawing.m_FillRoundRect(rect, 8.0F, m_fillColour, 1.0F, m_cornerKind);
}

// The base gets no shadow, no border and square corners, so drawing comes down to the fill below.
CppUIGradientRectangle::CppUIGradientRectangle(CppUIElement2* parent, const CMRect& rect, int32_t fillColour,
                                               int32_t secondColour, int32_t direction, const CMRect& padding)
    : CppUIRectangle(parent, rect, fillColour, 1.0, 0, 0, false, padding, 0), m_secondColour(secondColour),
      m_direction(direction)
{
}

void CppUIGradientRectangle::m_FillBackground(Tarvex::Drawing& drawing, const CRealRect& rect)
{
    // The casts lose nothing for rectangles from m_Draw, which were converted from integers.
    // Direction 1 passes false, any other value true.
    drawing.m_FillRectGradient(CMRect(static_cast<int32_t>(rect.m_left), static_cast<int32_t>(rect.m_top),
                                      static_cast<int32_t>(rect.m_right), static_cast<int32_t>(rect.m_bottom)),
                               m_fillColour, m_secondColour, m_direction != 1);
}

// ---- lines --------------------------------------------------------------------------------------------

CppUILine::CppUILine(CppUIElement2* parent, const CMRect& lineRect, int32_t colour, int32_t width)
    : m_lineRect(lineRect), m_colour(colour), m_width(width)
{
    m_parent = parent;
    m_horizontalMode = 1;
    m_verticalMode = 1;
    // The fixed size is the extent of the line's rectangle; the thickness of the stroke is
    // m_width, kept apart from it.
    m_fixedWidth = lineRect.m_right - lineRect.m_left;
    m_fixedHeight = lineRect.m_bottom - lineRect.m_top;
}

CMRect CppUILine::m_CalcRect(CQVRBaseApp_Edit& /*app*/, const CMRect& content, CQVRDrawTextMeasurer* /*measurer*/)
{
    // An empty rectangle means the line follows the content it is put in.
    if (m_lineRect.m_IsEmpty())
        return content;
    return PlaceRelative(m_lineRect, content);
}

void CppUILine::m_Draw(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& drawing, const CMRect& screenRect,
                       const CMPoint& /*pointer*/)
{
    // The longer side gives the direction: a rectangle 1 wide and 24 high is drawn down its left
    // edge, one 24 wide and 1 high along its top. A square counts as vertical.
    const bool horizontal = screenRect.m_bottom - screenRect.m_top < screenRect.m_right - screenRect.m_left;
    const CRealPoint from(screenRect.m_left, screenRect.m_top);
    const CRealPoint to = horizontal ? CRealPoint(screenRect.m_right, screenRect.m_top)
                                     : CRealPoint(screenRect.m_left, screenRect.m_bottom);
    drawing.m_DrawLine(from, to, m_colour, 1.0F, Tarvex::DashSolid, static_cast<float>(m_width));
}

// ---- links -------------------------------------------------------------------------------------------

CppUIHyperlink2::CppUIHyperlink2(CppUIElement2* parent, const std::string& text, const TextStyle& style,
                                 int32_t horizontalMode, int32_t verticalMode, std::shared_ptr<CAction> action,
                                 std::string shortcut)
    : CppUIClickableElement2(parent, std::move(action), std::move(shortcut), 0, 0, horizontalMode, verticalMode,
                             CMRect())
{
    // The caption is held twice, by m_caption for direct calls and by m_children for walks over
    // the tree; both are the same object. The link passes itself as parent so that the caption can
    // find its clickable.
    m_caption
        = std::make_shared<CppUITextWithinClickable>(this, text, style, horizontalMode, verticalMode, 0xC0C0C0);
    m_children.push_back(m_caption);
}

CMRect CppUIHyperlink2::GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    m_caption->GetRect(editor, pixelPoint);
    // The link's own rectangle is the answer; what the caption returned is not used.
    return CppUIElement2::GetRect(editor, pixelPoint);
}

CMRect CppUIHyperlink2::GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    CppUIClickableElement2::GetRectAt(editor, pixelPoint);
    // Gives the same answer as GetRect, as the clickable's result above is dropped.
    return CppUIElement2::GetRect(editor, pixelPoint);
}

void CppUIHyperlink2::m_AddClickItem(CClickList& list, const CMRect& screenRect,
                                     std::shared_ptr<CppUIElement2> /*self*/)
{
    // Grows the hit area up and down but not sideways, so links next to each other do not overlap:
    // with a margin of 3, rows 20 to 32 become 17 to 35. The drawn text is unaffected.
    const CMRect grown(screenRect.m_left, screenRect.m_top - m_verticalHitMargin, screenRect.m_right,
                       screenRect.m_bottom + m_verticalHitMargin);
    list.m_AddItem(std::make_unique<CppUIElementClickItem2>(m_action, grown, m_GetShortcutText()));
}

CMRect CppUIHyperlink2::m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer)
{
    // The link has no size of its own (0, 0 in the constructor) and is exactly as large as its
    // caption.
    return m_caption->m_CalcRect(app, content, measurer);
}

CppUIText2* CppUIHyperlink2::m_FindText(const std::string& text)
{
    return m_caption->m_text == text ? m_caption.get() : nullptr;
}

void CppUIHyperlink2::m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found)
{
    // The caption is also in m_children, which is not walked here, so a match is listed once.
    if (m_caption->m_text == text)
        found.push_back(m_caption.get());
}

CppUIElement2* CppUIHyperlink2::m_FindByName(const std::string& name)
{
    // The link's own name is tested before the base class goes on searching.
    if (name == m_name)
        return this;
    return CppUIClickableElement2::m_FindByName(name);
}

// ---- text boxes ------------------------------------------------------------------------------------------

CppUITextBox2::CppUITextBox2(CppUIElement2* parent, CQVRBaseApp_Edit& app, std::string name,
                             const std::string& initialText, const std::string& extraText, bool multiLine)
    : CppUIPlatformControlHost(parent, multiLine), m_name(std::move(name))
{
    // Either the UI or its factory may be absent; m_control then stays null.
    CQVRIfcUI* ui = GetEditorUi(app);
    if (CUIFactory* factory = ui ? ui->m_GetFactory() : nullptr)
        m_control = factory->m_CreateTextBox(app, std::string(), m_name, initialText, extraText, multiLine);
    // The mirror is made before the return for a null control, so test runs have it either way. It
    // starts empty and does not take over the initial text.
    if (app.m_IsTestRun()) {
        TextStyle style;
        style.m_fontId = 1;
        style.m_size = 12.0;
        m_mirror = std::make_shared<CppUIText2>(this, std::string(), style, 1, 0);
        m_children.push_back(m_mirror);
    }
    if (!m_control)
        return;
    // Set before m_Create, so the control is created with wrapping already chosen.
    if (multiLine)
        m_control->m_wrap = "Wrap";
    m_control->m_Create(app);
    // The text is given again once the control exists, in addition to the copy handed to the
    // factory.
    m_control->m_SetText(initialText);
}

CppUITextBox2::~CppUITextBox2() = default;

} // namespace Tarvex::editor::ui
