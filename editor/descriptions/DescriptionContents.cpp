// The description contents: sections found and loaded on demand, items
// marked from marker texts and toggled, click-order groups kept in choice
// order, presses, links and nested sub-link levels.

#include "editor/descriptions/DescriptionContents.h"

#include <exception>
#include <stdexcept>

#include "core/TextHelpers.h"
#include "editor/descriptions/DescriptionBook.h"
#include "editor/descriptions/DescriptionPhrases.h"
#include "editor/descriptions/DescriptionTemplate.h"
#include "editor/descriptions/PhraseExpansion.h"

namespace Tarvex::editor {

namespace {

// Upper bound on the passes of m_ReorderGroup, which normally stops earlier, at the first pass
// without a swap.
constexpr int kMaxReorderPasses = 1000;

// open + name + close, built by appending (g++ misreads the operator chain of
// a temporary as an overlapping copy).
std::string Wrapped(std::string_view open, std::string_view name, std::string_view close)
{
    std::string text;
    text.reserve(open.size() + name.size() + close.size());
    text.append(open).append(name).append(close);
    return text;
}

std::string MarkerOf(std::string_view name) { return Wrapped("{", name, "}"); }

// Inserts the marker at the end of the text's marker part.
void InsertMarker(std::string& text, std::string_view marker)
{
    // The insertion point is just before the first "[", or the end of the text when there is none:
    // adding {c} to "{a}[b:{x}:b]" gives "{a}{c}[b:{x}:b]". Appending here is what keeps the
    // markers in choice order.
    text.insert(MarkerPart(text).size(), marker);
}

// Removes every copy of the marker from the text's marker part.
void RemoveMarker(std::string& text, std::string_view marker)
{
    // The tail from the first "[" is put back untouched, so markers inside sub-link blocks
    // survive.
    const std::size_t end = MarkerPart(text).size();
    text = ReplaceAllOf(std::string_view(text).substr(0, end), marker, "") + text.substr(end);
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so a point on
// the edge shared by two neighbours hits just one of them.
bool Contains(const CMRect& rect, const CMPoint& point)
{
    return point.m_x >= rect.m_left && point.m_x < rect.m_right && point.m_y >= rect.m_top
           && point.m_y < rect.m_bottom;
}

} // namespace

std::string AsciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Without a "[" the search gives npos and the whole text is returned. The result is a view into
// the caller's text and must not outlive it or a change to it.
std::string_view MarkerPart(std::string_view text) { return text.substr(0, text.find('[')); }

// ---- items ------------------------------------------------------------------------------

CContentsItemBase::~CContentsItemBase() = default;
CContentsGroup::~CContentsGroup() = default;
CContentsSection::~CContentsSection() = default;

// The objects stay where they are and only their contents move, so a pointer or reference to an
// item may stand for another phrase afterwards. A new per-phrase field has to be swapped here as
// well, or it would stay behind when its phrase moves.
void SwapItemContents(CContentsItemBase& a, CContentsItemBase& b)
{
    using std::swap;
    swap(a.m_Text, b.m_Text);
    swap(a.m_CloseMarkers, b.m_CloseMarkers);
    swap(a.m_Link, b.m_Link);
    swap(a.m_Name, b.m_Name);
    swap(a.m_OpenMarkers, b.m_OpenMarkers);
    swap(a.m_RoomType, b.m_RoomType);
    swap(a.m_SubText, b.m_SubText);
    swap(a.m_Tag, b.m_Tag);
    swap(a.m_AutoSelect, b.m_AutoSelect);
    swap(a.m_KeepCaps, b.m_KeepCaps);
    swap(a.m_Plural, b.m_Plural);
    swap(a.m_ListHead, b.m_ListHead);
    swap(a.m_NoAuto, b.m_NoAuto);
    swap(a.m_NoSelect, b.m_NoSelect);
    swap(a.m_IsSubLink, b.m_IsSubLink);
    swap(a.m_Style, b.m_Style);
    swap(a.m_Rect, b.m_Rect);
    swap(a.m_TemplateLine, b.m_TemplateLine);
    swap(a.m_UserChoice, b.m_UserChoice);
    swap(a.m_Marked, b.m_Marked);
    swap(a.m_OrderedAsMarked, b.m_OrderedAsMarked);
    swap(a.m_Index, b.m_Index);
}

void CContentsItemBase::m_MarkFromText(std::string_view text)
{
    // The braces make the match exact: an item named "a!b!c" is not marked by "{a!b!cd}".
    m_Marked = MarkerPart(text).find(MarkerOf(m_Name)) != std::string_view::npos ? 1 : 0;
}

// The item's own room type goes before its group's; when both are empty the contents keep the one
// they had. The reordering comes last because it may swap another phrase into this object, after
// which m_Name is no longer the selected one.
bool CContentsItemBase::m_Select(CContents& contents)
{
    CContentsGroup& group = contents.m_FindGroupContainingItem(*this);
    InsertMarker(contents.m_CurrentText(), MarkerOf(m_Name));
    if (!m_RoomType.empty())
        contents.m_RoomType = m_RoomType;
    else if (!group.m_RoomType.empty())
        contents.m_RoomType = group.m_RoomType;
    return group.m_ClickOrder ? m_ReorderGroup(group) : false;
}

// Takes out the marker but leaves the contents' room type as the last selection set it.
bool CContentsItemBase::m_Deselect(CContents& contents)
{
    CContentsGroup& group = contents.m_FindGroupContainingItem(*this);
    RemoveMarker(contents.m_CurrentText(), MarkerOf(m_Name));
    return group.m_ClickOrder ? m_ReorderGroup(group) : false;
}

bool CContentsItemBase::m_ReorderGroup(CContentsGroup& group)
{
    if (!group.m_ClickOrder)
        return false;
    // A sub-link counts as chosen through its sub-text, not its marked flag, so m_SubText must be
    // up to date before this call.
    const int32_t placed = m_IsSubLink ? (m_SubText.empty() ? 0 : 1) : (m_Marked ? 1 : 0);
    // An unchanged flag means the item is already placed, so nothing moves. Once the flag has
    // changed the result is true, even if no swap turns out to be needed.
    if (placed == m_OrderedAsMarked)
        return false;
    m_OrderedAsMarked = placed;

    auto& items = group.m_Items;
    const std::size_t count = items.size();
    bool swapped = true;
    // Bubbles chosen phrases ahead of the others, never swapping two with equal flags, so earlier
    // choices keep their order. From A, B, C, choosing C gives C, A, B, and then choosing B gives
    // C, B, A. Unchoosing C now gives B, C, A: the template order is not restored.
    for (int pass = 0; swapped && pass < kMaxReorderPasses; ++pass) {
        swapped = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (i + 1 < count && !items[i]->m_OrderedAsMarked && items[i + 1]->m_OrderedAsMarked) {
                SwapItemContents(*items[i], *items[i + 1]);
                swapped = true;
            }
            if (i > 0 && items[i]->m_OrderedAsMarked && !items[i - 1]->m_OrderedAsMarked) {
                SwapItemContents(*items[i], *items[i - 1]);
                swapped = true;
            }
        }
    }
    return true;
}

void CContentsSection::m_MarkItemsFromText(std::string_view text)
{
    const std::string_view markers = MarkerPart(text);
    for (const auto& group : m_Groups) {
        for (const auto& item : group->m_Items)
            item->m_MarkFromText(markers);
    }
}

// ---- contents ---------------------------------------------------------------------------

CContents::CContents(std::shared_ptr<const DescriptionBook> book) : m_book(std::move(book)) { }
CContents::~CContents() = default;

std::unique_ptr<CContentsSection> CContents::NewSection() { return std::make_unique<CContentsSection>(*this); }

std::unique_ptr<CContentsGroup> CContents::NewGroup(CContentsSection& section)
{
    return std::make_unique<CContentsGroup>(section);
}

// Only names the sections; their groups are parsed when m_FindSection first reaches them. Sections
// are appended without clearing the list, so a second call would add each key again.
void CContents::m_CreateSections()
{
    if (m_book) {
        for (const std::string& key : m_book->GetDescriptionSectionKeys()) {
            m_Sections.push_back(NewSection());
            m_Sections.back()->m_Name = key;
        }
    }
    m_SectionsCreated = 1;
}

CContentsSection* CContents::m_FindSection(std::string_view name)
{
    for (const auto& section : m_Sections) {
        if (CompareNoCase(section->m_Name, name) == 0) {
            m_LoadSection(*section);
            return section.get();
        }
    }
    return nullptr;
}

void CContents::m_LoadSection(CContentsSection& section)
{
    // Having groups is the sign that a section was loaded. A section whose template yields none is
    // parsed again at the next look-up.
    if (!section.m_Groups.empty() || !m_book)
        return;
    ParseSectionTemplate(m_book->GetDescriptionTemplate(section.m_Name), section, *this);
}

// Compares addresses, not names, so the item must be the very object owned by these contents. Only
// sections already loaded have items to search.
CContentsGroup& CContents::m_FindGroupContainingItem(const CContentsItemBase& item)
{
    for (const auto& section : m_Sections) {
        for (const auto& group : section->m_Groups) {
            for (const auto& candidate : group->m_Items) {
                if (candidate.get() == &item)
                    return *group;
            }
        }
    }
    throw std::exception();
}

CContentsSection& CContents::m_FindSectionContainingGroup(const CContentsGroup& group)
{
    for (const auto& section : m_Sections) {
        for (const auto& candidate : section->m_Groups) {
            if (candidate.get() == &group)
                return *section;
        }
    }
    throw std::runtime_error("CContents::m_FindSectionContainingGroup");
}

// The fallback to the first section does not load it, unlike m_FindSection, so it may still be
// without groups.
CContentsSection* CContents::m_ShownSection()
{
    if (m_CurrentSection)
        return m_CurrentSection;
    return m_Sections.empty() ? nullptr : m_Sections.front().get();
}

void CContents::m_ShowSection(CContentsSection* section, bool clearSubTexts)
{
    if (clearSubTexts) {
        for (const auto& each : m_Sections) {
            for (const auto& group : each->m_Groups) {
                for (const auto& item : group->m_Items)
                    item->m_SubText.clear();
            }
        }
    }
    // Null is allowed: it leaves no section current, and m_ShownSection then falls back to the
    // first. Marking afterwards brings the items' flags in line with the current level's text.
    m_CurrentSection = section;
    if (section)
        section->m_MarkItemsFromText(m_CurrentText());
}

void CContents::m_PressAt(CQVRBaseApp_Edit& editor, const CMPoint& point, bool drag)
{
    // Item rectangles are relative to their group, and the group's to the area. With the area at
    // (100, 50), a press at (130, 90) becomes (30, 40); an item from (5, 10) to (60, 30) in a
    // group at (10, 20) covers (15, 30) to (70, 50) and is hit.
    const CMPoint local(point.m_x - m_Area.m_left, point.m_y - m_Area.m_top);
    CContentsSection* section = m_ShownSection();
    if (!section)
        return;
    CContentsItemBase* hit = nullptr;
    CMRect hitRect;
    for (const auto& group : section->m_Groups) {
        for (const auto& item : group->m_Items) {
            const CMRect moved(item->m_Rect.m_left + group->m_Rect.m_left, item->m_Rect.m_top + group->m_Rect.m_top,
                               item->m_Rect.m_right + group->m_Rect.m_left,
                               item->m_Rect.m_bottom + group->m_Rect.m_top);
            if (Contains(moved, local)) {
                hit = item.get();
                hitRect = moved;
                break;
            }
        }
        if (hit)
            break;
    }
    if (!hit || hit->m_NoSelect)
        return;
    // Uses the rectangle found before any toggle, since a toggle can reorder the group and change
    // what the item holds.
    m_PressedRect = hitRect;

    if (hit->m_Link.empty()) {
        if (drag) {
            // Dragging spreads the state set by the initial press: after a press that marked a
            // phrase, m_DragState is 1, so unmarked phrases passed over are toggled and marked
            // ones are left alone.
            if (hit->m_Marked != m_DragState)
                ToggleDescriptionPhrase(editor, *this, *hit);
            return;
        }
        // The state toggled to: a click-order group may move the phrase to
        // another item of its list.
        const int32_t state = hit->m_Marked ? 0 : 1;
        ToggleDescriptionPhrase(editor, *this, *hit);
        m_DragState = state;
        return;
    }
    if (drag)
        return;
    if (hit->m_IsSubLink) {
        m_OpenSubLink(*hit);
        return;
    }
    CContentsSection* target = m_FindSection(hit->m_Link);
    // The link's own marker is taken out before the target is shown, because m_ShowSection marks
    // its items from the text as it stands then. This happens even when the target does not exist.
    if (hit->m_Marked)
        ToggleDescriptionPhrase(editor, *this, *hit);
    if (target)
        m_ShowSection(target, true);
}

void CContents::m_OpenSubLink(CContentsItemBase& item)
{
    // Ten levels: a sub-link opened from the last one is refused, which keeps
    // its sub-text in the current level's text.
    if (m_Level + 1 >= s_levelCount)
        return;
    CContentsSection* section = m_FindSection(item.m_Link);
    if (!section)
        return;
    // Splits while the parent is still the current level, because m_CurrentText follows m_Level.
    // For item s, "{a}{s}[s:{x}:s]" leaves "{a}" in the parent, and "{x}" becomes the text of the
    // new level.
    auto [remainder, subText] = SplitSubText(m_CurrentText(), item.m_Name);
    m_CurrentText() = std::move(remainder);
    ++m_Level;
    m_CurrentText() = std::move(subText);
    m_LevelLinks.at(static_cast<std::size_t>(m_Level)) = &item;
    m_CurrentSection = section;
    section->m_MarkItemsFromText(m_CurrentText());
}

// The reverse of m_OpenSubLink; does nothing at level 0.
void CContents::m_CloseSubLink(CContentsItemBase& item)
{
    if (m_Level <= 0)
        return;
    // The expansion and the block both read the sub-level's text, so they must be made before
    // m_Level goes down.
    const std::string expanded = ExpandDescription(*this, m_CurrentText());
    item.m_SubText = expanded;
    const std::string block = "[" + item.m_Name + ":" + m_CurrentText() + ":" + item.m_Name + "]";
    m_LevelLinks.at(static_cast<std::size_t>(m_Level)) = nullptr;
    --m_Level;

    std::string& parent = m_CurrentText();
    const std::string marker = MarkerOf(item.m_Name);
    // The old marker is removed first so that it cannot appear twice. With a non-empty expansion,
    // "{a}" and the sub-text "{x}" of item s become "{a}{s}[s:{x}:s]"; with an empty one the
    // parent stays "{a}", and the sub-link counts as not chosen.
    RemoveMarker(parent, marker);
    if (!expanded.empty()) {
        InsertMarker(parent, marker);
        parent += block;
    }
    CContentsGroup& group = m_FindGroupContainingItem(item);
    // Runs after m_SubText is set, which decides a sub-link's place. It may swap the item's
    // contents, so from here on only the group is used.
    item.m_ReorderGroup(group);
    CContentsSection& section = m_FindSectionContainingGroup(group);
    m_CurrentSection = &section;
    section.m_MarkItemsFromText(m_CurrentText());
}

std::pair<std::string, std::string> SplitSubText(std::string_view input, std::string_view name)
{
    std::string text(input);
    std::string subText;
    const std::string opening = Wrapped("[", name, ":");
    const std::string closing = Wrapped(":", name, "]");
    if (const std::size_t open = text.find(opening); open != std::string::npos) {
        const std::size_t start = open + opening.size();
        // A closing that stands before the opening gives two empty texts.
        if (const std::size_t first = text.find(closing); first != std::string::npos && first < open)
            return { std::string(), std::string() };
        const std::size_t close = text.find(closing, start);
        if (close == std::string::npos) {
            // No closing: the rest of the text is the sub-text.
            subText = text.substr(start);
            text.erase(open);
        } else {
            // The whole block goes, from its "[" to its "]"; blocks of other names stay in the
            // text.
            subText = text.substr(start, close - start);
            text.erase(open, close + closing.size() - open);
        }
        // Strips name prefixes repeated at the start of the sub-text: for s, the block
        // "[s:s:{x}:s]" yields "{x}".
        const std::string repeated = Wrapped("", name, ":");
        while (!repeated.empty() && StartsWith(subText, repeated))
            subText.erase(0, repeated.size());
    }
    // Measured again because the erasing above may have changed the text. The marker is removed
    // even when no block was found, so a bare "{s}" also disappears.
    const std::size_t markersEnd = MarkerPart(text).size();
    text = ReplaceAllOf(std::string_view(text).substr(0, markersEnd), MarkerOf(name), "") + text.substr(markersEnd);
    return { std::move(text), std::move(subText) };
}

} // namespace Tarvex::editor
