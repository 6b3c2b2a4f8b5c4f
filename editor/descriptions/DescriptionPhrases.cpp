// Measuring, placing, drawing and toggling one phrase item of the
// description dialog.

#include "editor/descriptions/DescriptionPhrases.h"

#include "core/CRealPoint.h"
#include "core/TextHelpers.h"
#include "core/TextStyle.h"
#include "drawing/Drawing.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/descriptions/DescriptionContents.h"

namespace Tarvex::editor {

namespace {

// Shared by measuring and placing, so both passes use the same font for an item. With no text
// measurer it returns a value-initialised Size instead of failing, and the callers carry on with
// that.
CQVRDrawTextMeasurer::Size MeasureShown(CQVRBaseApp_Edit& editor, const CContentsItemBase& item,
                                        const std::string& shown)
{
    CQVRDrawTextMeasurer* measurer = editor.m_GetTextMeasurer();
    if (!measurer)
        return {};
    const PhraseFont font = PhraseFontOf(item.m_Style);
    return measurer->m_MeasureText(shown, kPhraseFontName, editor.m_GetFontSize(kPhraseFontRole), font.bold,
                                   font.italic, font.underline);
}

} // namespace

// Plain, like a style not named here, leaves all three flags false. Link is italic and underlined,
// SubLink underlined only.
PhraseFont PhraseFontOf(PhraseStyle style)
{
    PhraseFont font;
    font.bold = style == PhraseStyle::Bold || style == PhraseStyle::Title;
    font.italic = style == PhraseStyle::SubTitle || style == PhraseStyle::Link
                  || style == PhraseStyle::OptionalBefore || style == PhraseStyle::OptionalAfter;
    font.underline = style == PhraseStyle::Link || style == PhraseStyle::SubLink;
    return font;
}

std::string ShownPhraseText(const CContentsItemBase& item)
{
    // "*" goes before the length test below, so "*s" becomes "s" and then " s ", the exact text
    // LayoutDescriptionPhrase looks for. An empty text stays empty.
    std::string shown = ReplaceAllOf(item.m_SubText.empty() ? item.m_Text : item.m_SubText, "*", "");
    shown = ReplaceAllOf(shown, "~s~", "(s)");
    if (shown.size() == 1)
        shown = " " + shown + " ";
    return shown;
}

CQVRDrawTextMeasurer::Size MeasureDescriptionPhrase(CQVRBaseApp_Edit& editor, CContentsItemBase& item)
{
    // A blank after the text keeps the next phrase a word space away: the
    // placing that follows the layout narrows the box to the text again,
    // about its centre.
    const CQVRDrawTextMeasurer::Size size = MeasureShown(editor, item, ShownPhraseText(item) + " ");
    // Only the right and bottom edges change, so the top-left corner must already hold the wanted
    // values.
    item.m_Rect.m_right = item.m_Rect.m_left + size.width;
    item.m_Rect.m_bottom = item.m_Rect.m_top + size.height;
    return size;
}

PhrasePlacement LayoutDescriptionPhrase(CQVRBaseApp_Edit& editor, CContentsItemBase& item, PhrasePlacement previous)
{
    const std::string shown = ShownPhraseText(item);
    const int32_t width = MeasureShown(editor, item, shown).width;
    CMRect& rect = item.m_Rect;
    // Example: a box measured as 10 to 70 with a text width of 50 has its centre at 40, so the
    // text runs from 15 to 65.
    int32_t left = (rect.m_left + rect.m_right) / 2 - width / 2;
    // The equal top limits the shift to phrases of one row. If the previous phrase ends at 65 and
    // the centred " s " would start at 63, it starts at 66; the right edge moves along, as it is
    // derived from left.
    if (shown == " s " && rect.m_top == previous.first && left < previous.second + 1)
        left = previous.second + 1;
    rect.m_left = left;
    rect.m_right = left + width;
    return { rect.m_top, rect.m_right };
}

void DrawDescriptionPhrase(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, const CContentsItemBase& item,
                           const CMPoint& origin)
{
    const std::string shown = ShownPhraseText(item);
    const PhraseFont font = PhraseFontOf(item.m_Style);
    TextStyle style;
    style.m_fontId = 0;
    style.m_size = editor.m_GetFontSize(kPhraseFontRole);
    style.m_weight = font.bold ? 1 : 0;
    style.m_italic = font.italic ? 1 : 0;
    style.m_underline = font.underline ? 1 : 0;
    const bool marked = item.m_Marked != 0;
    style.m_colour = static_cast<uint32_t>(marked ? kPhraseMarkedText : kPhraseText);
    const int box = !marked ? kPhraseBox : item.m_IsSubLink ? kPhraseMarkedSubLinkBox : kPhraseMarkedBox;
    const CRealPoint at(static_cast<double>(item.m_Rect.m_left) + origin.m_x,
                        static_cast<double>(item.m_Rect.m_top) + origin.m_y);
    // The box goes first, or it would cover the text. Both calls take the same point, text and
    // style so that they line up.
    drawing.m_FillTextBackground(at, shown, style, 0, box);
    drawing.m_DrawTextAtPoint(at, shown, style, 0);
}

void ToggleDescriptionPhrase(CQVRBaseApp_Edit& editor, CContents& contents, CContentsItemBase& item)
{
    // The flag and the recorded choice are set before the contents are told, so m_Select and
    // m_Deselect find the item in its new state.
    item.m_Marked = item.m_Marked ? 0 : 1;
    if (item.m_AutoSelect)
        item.m_UserChoice = item.m_Marked ? 999 : -999;
    const bool reordered = item.m_Marked ? item.m_Select(contents) : item.m_Deselect(contents);
    if (reordered)
        InvalidateWholeView(editor);
}

} // namespace Tarvex::editor
