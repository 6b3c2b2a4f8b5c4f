// The description section layout: rows, groups, columns and centring.

#include "editor/descriptions/DescriptionLayout.h"

#include <algorithm>

#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionPhrases.h"

namespace Tarvex::editor {

namespace {

void MoveBy(CMRect& rect, int32_t dx, int32_t dy)
{
    rect.m_left += dx;
    rect.m_right += dx;
    rect.m_top += dy;
    rect.m_bottom += dy;
}

void MoveGroup(CContentsGroup& group, int32_t dx, int32_t dy)
{
    MoveBy(group.m_Rect, dx, dy);
    MoveBy(group.m_BoxRect, dx, dy);
}

int32_t VerticalCentre(const CContentsItemBase& item) { return (item.m_Rect.m_top + item.m_Rect.m_bottom) / 2; }

// Where the next group of a column starts: below the group by half its last
// phrase's height; a group without phrases leaves it.
int32_t NextTop(const CContentsGroup& group, int32_t y)
{
    if (group.m_Items.empty())
        return y;
    const CMRect& last = group.m_Items.back()->m_Rect;
    return group.m_Rect.m_bottom + (last.m_bottom - last.m_top) / 2;
}

} // namespace

std::vector<DescriptionRow> BuildDescriptionRows(const CContentsGroup& group)
{
    std::vector<DescriptionRow> rows;
    for (const auto& owned : group.m_Items) {
        CContentsItemBase* item = owned.get();
        if (item->m_Text.empty())
            continue;
        if (rows.empty() || rows.back().templateLine != item->m_TemplateLine) {
            rows.emplace_back();
            rows.back().templateLine = item->m_TemplateLine;
            rows.back().lines.emplace_back();
        }
        std::vector<DescriptionLine>& lines = rows.back().lines;
        const bool joins = item->m_Style == PhraseStyle::OptionalAfter || lines.back().phrases.empty()
                           || lines.back().phrases.back()->m_Style == PhraseStyle::OptionalBefore;
        if (!joins)
            lines.emplace_back();
        lines.back().phrases.push_back(item);
    }
    return rows;
}

namespace {

// Places the lines [first, last) of the row side by side at the top within
// the width: one line is centred; more are spread with a gap of at least 2
// and at most width / 6, the whole centred.
void PlaceDescriptionLines(std::vector<DescriptionLine>::iterator first, std::vector<DescriptionLine>::iterator last,
                           int32_t top, int32_t width)
{
    const auto count = static_cast<int32_t>(last - first);
    int32_t total = 0;
    for (auto line = first; line != last; ++line)
        total += line->width;
    int32_t gap = 0;
    int32_t start = 0;
    if (count == 1) {
        start = width / 2 - total / 2;
    } else {
        gap = std::max(std::min((width - total) / count, width / 6), 2);
        start = (width - gap * (count - 1) - total) / 2;
    }
    for (auto line = first; line != last; ++line) {
        int32_t x = start;
        for (CContentsItemBase* phrase : line->phrases) {
            const int32_t phraseWidth = phrase->m_Rect.m_right - phrase->m_Rect.m_left;
            phrase->m_Rect = CMRect(x, top, x + phraseWidth, top + line->height);
            x += phraseWidth + 1;
        }
        start += line->width + gap;
    }
}

// How far the line reaches: its phrases stand one pixel apart.
int32_t LineSpan(const DescriptionLine& line) { return line.width + static_cast<int32_t>(line.phrases.size()) - 1; }

// The end of the part of a row that starts at `first`: the lines that reach
// no further than the limit side by side, 2 apart; at least one line, so a
// line wider than the limit stands alone.
std::vector<DescriptionLine>::iterator NextPart(std::vector<DescriptionLine>::iterator first,
                                                std::vector<DescriptionLine>::iterator end, int32_t limit)
{
    auto last = first + 1;
    for (int32_t reach = LineSpan(*first); last != end && reach + 2 + LineSpan(*last) <= limit; ++last)
        reach += 2 + LineSpan(*last);
    return last;
}

} // namespace

int32_t LayoutDescriptionRow(CQVRBaseApp_Edit& editor, DescriptionRow& row, int32_t top, int32_t width)
{
    if (row.lines.empty())
        return top;
    for (DescriptionLine& line : row.lines) {
        line.width = 0;
        line.height = 0;
        for (CContentsItemBase* phrase : line.phrases) {
            const CQVRDrawTextMeasurer::Size size = MeasureDescriptionPhrase(editor, *phrase);
            line.width += size.width;
            line.height = std::max(line.height, size.height);
        }
    }
    // A row whose lines do not fit side by side at the least gap goes on
    // below, broken between lines into as few parts as fit the width, the
    // parts as even in width as they can be: the narrowest reach that still
    // needs no more parts than filling each part up to the width does.
    const auto parts = [&row](int32_t limit) {
        int32_t count = 0;
        for (auto first = row.lines.begin(); first != row.lines.end(); first = NextPart(first, row.lines.end(), limit))
            ++count;
        return count;
    };
    const int32_t fewest = parts(width);
    int32_t low = 0;
    int32_t high = width;
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (parts(middle) <= fewest)
            high = middle;
        else
            low = middle + 1;
    }
    for (auto first = row.lines.begin(); first != row.lines.end();) {
        const auto last = NextPart(first, row.lines.end(), high);
        PlaceDescriptionLines(first, last, top, width);
        top += 5 * first->height / 4;
        first = last;
    }
    return top;
}

CMRect CContentsGroup::m_Layout(CQVRBaseApp_Edit& editor, int32_t x, int32_t y, int32_t width)
{
    std::vector<DescriptionRow> rows = BuildDescriptionRows(*this);
    int32_t offset = 8;
    for (DescriptionRow& row : rows)
        offset = LayoutDescriptionRow(editor, row, offset, width);
    const CMRect rect(x, y, x + width, y + 1 + offset);
    if (m_Box != 0 && !rows.empty()) {
        const CContentsItemBase& first = *rows.front().lines.front().phrases.front();
        const CContentsItemBase& last = *rows.back().lines.front().phrases.front();
        m_BoxRect = CMRect(rect.m_left, m_HasTitle != 0 ? y + VerticalCentre(first) : y - 1, rect.m_right,
                           m_HasFooter != 0 ? y + VerticalCentre(last) : rect.m_bottom);
    }
    m_Rect = rect;
    return rect;
}

void CContentsSection::m_Layout(CQVRBaseApp_Edit& editor, int32_t width, int32_t height)
{
    if (m_Groups.empty())
        return;
    const bool wide = width > height;
    const int32_t columnWidth = wide ? (width - 8) / 2 : width;
    const int32_t secondColumn = (width + 8) / 2;

    int32_t y = 0;
    for (const auto& group : m_Groups) {
        group->m_Layout(editor, 0, y, columnWidth);
        y = NextTop(*group, y);
    }

    bool moved = false;
    if (wide && y > height) {
        const int32_t half = y / 2;
        CContentsGroup& first = *m_Groups.front();
        for (const auto& group : m_Groups) {
            if (!moved && group->m_Rect.m_top <= half)
                continue;
            if (!moved)
                y = first.m_Rect.m_top;
            moved = true;
            group->m_Layout(editor, secondColumn, y, columnWidth);
            if (group->m_BoxRect.m_top <= 0)
                MoveGroup(*group, 0, first.m_BoxRect.m_top - group->m_BoxRect.m_top);
            y = NextTop(*group, y);
        }
    }
    if (wide && !moved) {
        if (m_Groups.size() == 1) {
            m_SplitSingleGroup(secondColumn);
        } else {
            int32_t widest = 0;
            for (const auto& group : m_Groups)
                widest = std::max(widest, group->m_Rect.m_right - group->m_Rect.m_left);
            const int32_t dx = (width - widest) / 2 - m_Groups.front()->m_Rect.m_left;
            for (const auto& group : m_Groups)
                MoveGroup(*group, dx, 0);
        }
    }

    int32_t top = 999;
    int32_t bottom = 0;
    for (const auto& group : m_Groups) {
        top = std::min(top, group->m_Rect.m_top);
        bottom = std::max(bottom, group->m_Rect.m_bottom);
    }
    const int32_t dy = (height + top - bottom) / 2 - top;
    for (const auto& group : m_Groups)
        MoveGroup(*group, 0, dy);
}

void CContentsSection::m_SplitSingleGroup(int32_t secondColumnX)
{
    if (m_Groups.empty())
        return;
    CContentsGroup& group = *m_Groups.front();
    // Only the phrases the layout placed (those with a text) take part.
    std::vector<CContentsItemBase*> placed;
    for (const auto& item : group.m_Items)
        if (!item->m_Text.empty())
            placed.push_back(item.get());
    if (placed.empty())
        return;
    const int32_t half = placed.back()->m_Rect.m_bottom / 2;
    const auto firstMoved = std::find_if(placed.begin(), placed.end(),
                                         [half](const CContentsItemBase* item) { return item->m_Rect.m_top > half; });
    if (firstMoved != placed.end()) {
        const int32_t dy = placed.front()->m_Rect.m_top - (*firstMoved)->m_Rect.m_top;
        for (auto it = firstMoved; it != placed.end(); ++it)
            MoveBy((*it)->m_Rect, secondColumnX, dy);
    }
    int32_t lowest = 0;
    for (const CContentsItemBase* item : placed)
        lowest = std::max(lowest, item->m_Rect.m_bottom);
    group.m_Rect.m_right += secondColumnX;
    group.m_Rect.m_bottom = group.m_Rect.m_top + lowest + 8;
    group.m_BoxRect.m_right = group.m_Rect.m_right;
    group.m_BoxRect.m_bottom = group.m_Rect.m_bottom;
    if (group.m_BoxRect.m_top <= 0)
        group.m_BoxRect.m_top = 1;
}

} // namespace Tarvex::editor
