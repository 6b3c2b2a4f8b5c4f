/*
 * Measures a styled text through the editor's measurer, turning the style's font id into a font
 * name and its other fields into arguments.
 */
#include "editor/StyledTextWidth.h"

#include "core/TextStyle.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/CQVRBaseApp_Edit.h"

int32_t MeasureStyledTextWidth(CQVRBaseApp_Edit& app, const std::string& text, const TextStyle& style)
{
    CQVRDrawTextMeasurer* measurer = app.m_GetTextMeasurer();
    if (!measurer)
        return 0;
    // The cast cuts a fractional width toward zero.
    return static_cast<int32_t>(measurer
                                    ->m_MeasureText(text, app.m_GetFontName(style.m_fontId), style.m_size,
                                                    style.m_IsBold(), style.m_italic != 0, style.m_underline != 0)
                                    .width);
}
