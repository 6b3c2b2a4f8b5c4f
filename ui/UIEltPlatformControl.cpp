/*
 * Connects native text boxes and drop-downs with the widget tree. Layout stores the control's band
 * in root coordinates, PositionPlatformControl shifts it by the dialog's origin and passes it to
 * the control, and the first draw places the native part there. Positioning therefore has to come
 * before that draw, since the placed flag stops later draws from placing again. In the other
 * direction, a user's change is stored in the control and then goes either to its change action or
 * to the top dialog.
 */
#include "ui/UIEltPlatformControl.h"

#include "core/CRealRect.h"
#include "drawing/Drawing.h"
#include "editor/CAction.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor::ui {

namespace {

// The background, then the frame one pixel further out on the left and top.
void DrawControlFrame(Tarvex::Drawing& drawing, const CMRect& rect, int32_t background, int32_t frameWidth,
                      int32_t frameColour)
{
    drawing.m_FillRectangle(CRealRect(rect.m_left, rect.m_top, rect.m_right, rect.m_bottom), background, 1.0F);
    if (frameWidth >= 1)
        drawing.m_DrawRectangle(CRealRect(rect.m_left - 1, rect.m_top - 1, rect.m_right, rect.m_bottom), frameColour,
                                Tarvex::DashSolid, static_cast<float>(frameWidth), 1.0F);
}

bool IsTrailingSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

} // namespace

UIEltPlatformControl::~UIEltPlatformControl() = default;

void UIEltPlatformControl::m_SetTextIfChanged(const std::string& text)
{
    if (m_GetText() != text)
        m_SetText(text);
}

void UIEltPlatformControl::m_SetHidden(bool hidden)
{
    const uint8_t flag = hidden ? 1 : 0;
    if (flag == m_hidden)
        return;
    m_hidden = flag;
    m_ShowNative(!hidden);
}

void UIEltPlatformControl::m_Place()
{
    // The inset keeps the native control from covering the frame: with a frame width of 1, a
    // rectangle of 10, 10, 110, 28 becomes 11, 11, 109, 27.
    m_PlaceNative(CMRect(m_nativeRect.m_left + m_frameWidth, m_nativeRect.m_top + m_frameWidth,
                         m_nativeRect.m_right - m_frameWidth, m_nativeRect.m_bottom - m_frameWidth));
    m_placed = 1;
}

void UIEltPlatformControl::m_RouteChange(CurrentCycle& cycle, const std::string& text, bool textBox)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // The text is stored before anyone is told, so an action or dialog that reads the control
    // finds the new value.
    m_SetTextIfChanged(text);
    // A change action takes precedence: once it is queued, the dialog gets no call for this
    // change.
    if (m_changeAction) {
        app.m_QueueAction(m_changeAction);
        return;
    }
    CQVRIfcUI* ui = GetEditorUi(app);
    CppUIMain2* top = ui ? ui->m_GetTopDialog() : nullptr;
    if (!top) {
        // Nobody to tell: the control lies in a toolbar or panel, not a dialog.
        app.m_AddToLog("UIEltPlatformControl::m_OnChanged - no dialog open for the change\r\n");
        return;
    }
    if (textBox)
        top->m_OnTextBoxChanged(cycle, *this);
    else
        top->m_OnDropDownChanged(cycle, *this);
}

void UIEltDropDownBase::m_Draw(Tarvex::Drawing& /*drawing*/)
{
    // No frame or background is painted here, unlike for the text box; drawing merely triggers the
    // one-time placing.
    if (!m_placed)
        m_Place();
}

void UIEltDropDownBase::m_OnChanged(CurrentCycle& cycle, const std::string& text) { m_RouteChange(cycle, text, false); }

void UIEltTextBoxBase::m_Draw(Tarvex::Drawing& drawing)
{
    DrawControlFrame(drawing, m_controlRect, m_backgroundColour, m_frameWidth, m_frameColour);
    if (!m_placed)
        m_Place();
}

void UIEltTextBoxBase::m_OnChanged(CurrentCycle& cycle, const std::string& text) { m_RouteChange(cycle, text, true); }

std::string CapitaliseWords(const std::string& text)
{
    // Noted before the loop, because the loop adds a blank after each word and the trimming below
    // removes them again. "new york " passes through "New York  " and "New York" and ends as "New
    // York ".
    const bool endsWithBlank = !text.empty() && text.back() == ' ';
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        // Two blanks in a row give an empty word, which still adds its blank, so inner spacing
        // survives. After a final blank, start equals the text's length, which substr accepts and
        // answers with an empty string.
        std::string word = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        // Only ASCII letters change: a word led by a multi-byte character is
        // left whole.
        if (word.size() > 1 && word[0] >= 'a' && word[0] <= 'z')
            word[0] = static_cast<char>(word[0] - 'a' + 'A');
        result += word;
        result += ' ';
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    // This also drops tabs and line breaks at the end of the text; several trailing blanks shrink
    // to the one restored below.
    while (!result.empty() && IsTrailingSpace(result.back()))
        result.pop_back();
    if (endsWithBlank)
        result += ' ';
    return result;
}

// ---- hosting widgets --------------------------------------------------------------------

CppUIPlatformControlHost::CppUIPlatformControlHost(CppUIElement2* parent, bool multiLine)
    : CppUIContainer(parent, dynamic_cast<CppUIBasicContainer*>(parent), 0, 0, 0, 0, CMRect()), m_multiLine(multiLine)
{
}

int32_t CppUIPlatformControlHost::m_GetBandHeight() const
{
    UIEltPlatformControl* control = m_GetControl();
    return control ? control->m_GetHeight() : m_DefaultBandHeight();
}

CMRect CppUIPlatformControlHost::m_GetContentRect(const CMRect& rect)
{
    if (m_multiLine)
        return rect;
    const int32_t height = m_GetBandHeight();
    // A band 24 high in a widget from 100 to 140 starts at 100 + (40 - 24) / 2 = 108 and ends at
    // 132. If the widget is lower than the control, the offset turns negative and the band sticks
    // out above and below.
    const int32_t top = rect.m_top + (rect.m_bottom - rect.m_top - height) / 2;
    return CMRect(rect.m_left, top, rect.m_right, top + height);
}

CMRect CppUIPlatformControlHost::m_CalcRect(CQVRBaseApp_Edit& /*app*/, const CMRect& content,
                                           CQVRDrawTextMeasurer* /*measurer*/)
{
    return m_GetContentRect(content);
}

void CppUIPlatformControlHost::m_Layout(CQVRBaseApp_Edit& app, CppUILayoutList& list, const CMRect& rect,
                                        CQVRDrawTextMeasurer* measurer)
{
    // The rectangle may already be the band from m_CalcRect; centring a band in a rectangle of its
    // own height leaves it unchanged.
    m_controlRect = m_GetContentRect(rect);
    CppUIContainer::m_Layout(app, list, rect, measurer);
}

void CppUIPlatformControlHost::PositionPlatformControl(CQVRBaseApp_Edit& /*editor*/)
{
    UIEltPlatformControl* control = m_GetControl();
    CppUIMain2* main = m_GetMain();
    if (!control || !main)
        return;
    const CMPoint origin = main->m_GetOrigin();
    const CMRect rect(m_controlRect.m_left + origin.m_x, m_controlRect.m_top + origin.m_y,
                      m_controlRect.m_right + origin.m_x, m_controlRect.m_bottom + origin.m_y);
    // The frame is painted from m_controlRect and the native part is placed from the rectangle
    // given to m_SetRect, so both must receive the same shifted values.
    control->m_controlRect = rect;
    control->m_SetRect(rect, 96);
}

void CppUIPlatformControlHost::m_Draw(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& drawing, const CMRect& screenRect,
                                      const CMPoint& /*pointer*/)
{
    if (UIEltPlatformControl* control = m_GetControl()) {
        // The control paints at the position PositionPlatformControl gave it; screenRect matters
        // only for the empty frame below.
        control->m_Draw(drawing);
        return;
    }
    // Without a control the frame still shows where it would be.
    CppUIMain2* main = m_GetMain();
    const CppUIStyle style = main ? main->m_GetStyle() : CppUIStyle();
    DrawControlFrame(drawing, m_GetContentRect(screenRect), style.m_controlBackgroundColour,
                     style.m_controlFrameWidth, style.m_controlFrameColour);
}

} // namespace Tarvex::editor::ui
