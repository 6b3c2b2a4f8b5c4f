/*
 * Shows a text in the middle of the view by sizing a dialog to the client rectangle and painting
 * over it. The constructor fixes size, style and follow-up through the base class, while drawing
 * measures the view afresh and stacks the lines around its centre.
 */
#include "ui/UIDlgCenteredMessage.h"

#include <vector>

#include "core/CRealPoint.h"
#include "core/CRealRect.h"
#include "core/TextHelpers.h"
#include "drawing/Drawing.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor::ui {

namespace {

CppUIStyle MessageStyle()
{
    CppUIStyle style;
    GetMessageDialogStyle(style);
    return style;
}

int32_t MessageWidth(CQVRBaseApp_Edit& app)
{
    const CMRect client = app.m_GetClientRect();
    return client.m_right - client.m_left;
}

int32_t MessageHeight(CQVRBaseApp_Edit& app)
{
    const CMRect client = app.m_GetClientRect();
    return client.m_bottom - client.m_top;
}

} // namespace

UIDlgCenteredMessage::UIDlgCenteredMessage(CQVRBaseApp_Edit& app, std::string text, std::shared_ptr<CAction> followUp)
    : CppUIDialog2(app, kCentredMessageName, MessageWidth(app), MessageHeight(app), MessageStyle(),
                   std::move(followUp)),
      m_text(std::move(text))
{
    // A click inside the message runs the follow-up too.
    m_panelTarget = 0;
}

void UIDlgCenteredMessage::m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third)
{
    CppUIDialog2::m_Draw(app, drawing, first, second, third);
    TextStyle style;
    style.m_fontId = 0;
    style.m_size = 20.0;
    style.m_weight = 1;
    style.m_colour = 0xFFFFFF;
    // Read again on each draw, so the dimming and the text fit the present view even if its size
    // has changed since construction.
    const CMRect client = app.m_GetClientRect();
    drawing.m_FillRectangle(CRealRect(client.m_left, client.m_top, client.m_right, client.m_bottom), 0x000000,
                            50.0F / 255.0F);
    const std::vector<std::string> lines = SplitString(m_text, "\r\n");
    const int32_t x = (client.m_left + client.m_right) / 2;
    const int32_t centre = (client.m_top + client.m_bottom) / 2;
    // Half the block's height goes above the centre: three lines around a centre of 300 start at
    // 300 - 3 * 20 * 0.5 = 270 and follow at 290 and 310.
    double y = centre - static_cast<double>(lines.size()) * 20 * 0.5;
    for (const std::string& line : lines) {
        // An empty line only takes its place.
        if (!line.empty())
            drawing.m_DrawTextAtPoint(CRealPoint(x, y), line, style, 1);
        y += 20;
    }
}

} // namespace Tarvex::editor::ui
