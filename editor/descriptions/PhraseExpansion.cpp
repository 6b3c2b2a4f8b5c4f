// The phrase expansion in five phases: the levels of the marker text expanded
// innermost and last first, the text tidied, sub-descriptions put in place
// of their sub-links, the constructs joined innermost first, and the result
// finished.

#include "editor/descriptions/PhraseExpansion.h"

#include <cstdint>
#include <string>

#include "core/CoreLog.h"
#include "core/TextHelpers.h"
#include "editor/descriptions/DescriptionContents.h"

namespace Tarvex::editor {

namespace {

constexpr int kMaxExpansionRounds = 1000;
// A sub-description that holds its own placeholder grows with every round of
// a block that cannot be removed; a sound text puts each sub-description in
// once, so a text grown far beyond its marker text is given up.
std::size_t MaxWorkingText(std::size_t markerTextSize) { return 16 * markerTextSize + 4096; }

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void Replace(std::string& text, std::string_view from, std::string_view to) { text = ReplaceAllOf(text, from, to); }

// The text with its last occurrence of c replaced by the replacement.
void ReplaceLast(std::string& text, char c, char replacement)
{
    if (const std::size_t at = text.rfind(c); at != std::string::npos)
        text[at] = replacement;
}

// One run of markers expanded into the phrases of its sections, in template
// order, with their structure markers.
std::string ExpandRun(CContents& contents, std::string run)
{
    std::string expanded;
    std::string pending;
    CContentsSection* section = nullptr;
    bool needSection = true;
    // The current group and the item before the next one; -1 for none.
    std::ptrdiff_t group = -1;
    std::ptrdiff_t item = -1;
    // A lookup that finds no section, or finds again the section just walked
    // without a marker taken out of the run, leaves the run as it is for
    // every further step: the rest of the run is dropped at once.
    std::string walked;
    bool taken = true;
    for (int step = 0; !run.empty() && step < kMaxExpansionRounds; ++step) {
        if (needSection || !section) {
            const std::size_t close = run.find('}');
            if (close == 0) {
                run.clear();
                continue;
            }
            const std::string inner = close == std::string::npos ? run.substr(1) : run.substr(1, close - 1);
            std::string name = inner.substr(0, inner.find('!'));
            if (!taken && name == walked)
                break;
            section = contents.m_FindSection(name);
            if (!section)
                break;
            walked = std::move(name);
            taken = false;
            needSection = false;
            group = -1;
            item = -1;
            continue;
        }
        const auto groupCount = static_cast<std::ptrdiff_t>(section->m_Groups.size());
        if (group < 0) {
            group = 0;
            item = -1;
        }
        if (group >= groupCount) {
            section = nullptr;
            continue;
        }
        ++item;
        if (item >= static_cast<std::ptrdiff_t>(section->m_Groups[static_cast<std::size_t>(group)]->m_Items.size())) {
            ++group;
            item = -1;
            if (group >= groupCount)
                section = nullptr;
            continue;
        }
        const CContentsItemBase& phrase
            = *section->m_Groups[static_cast<std::size_t>(group)]->m_Items[static_cast<std::size_t>(item)];
        pending += phrase.m_OpenMarkers;
        const std::string marker = "{" + phrase.m_Name + "}";
        if (Has(run, marker)) {
            if (phrase.m_IsSubLink)
                expanded += pending + marker + phrase.m_CloseMarkers;
            else
                expanded += pending + "{" + phrase.m_GetPhraseText() + "}" + phrase.m_CloseMarkers;
            pending.clear();
            Replace(run, marker, "");
            taken = true;
        } else {
            pending += phrase.m_CloseMarkers;
        }
    }
    std::ptrdiff_t balance = 0;
    for (char c : expanded) {
        if (c == '<')
            ++balance;
        else if (c == '>')
            --balance;
    }
    if (balance > 0)
        expanded.append(static_cast<std::size_t>(balance), '>');
    return expanded;
}

// Phrases joined by ", " and a last " and ".
void JoinWithAnd(std::string& text)
{
    Replace(text, "}{", "}%{");
    ReplaceLast(text, '%', '&');
    Replace(text, "}%{", ", ");
    Replace(text, "}&{", " and ");
    Replace(text, "{", "");
    Replace(text, "}", "");
}

// One construct's content (without "<" and ">") joined into one phrase.
std::string JoinConstruct(std::string content)
{
    if (StartsWith(content, "AND")) {
        content.erase(0, 3);
        JoinWithAnd(content);
    } else if (StartsWith(content, "LIST")) {
        content.erase(0, 4);
        Replace(content, "}{", ", ");
        Replace(content, "{", "");
        Replace(content, "}", "");
    } else if (StartsWith(content, "WITH")) {
        content.erase(0, 4);
        std::string head = content.substr(0, 6);
        for (char& c : head) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        }
        if (head == "{WITH}")
            content.erase(0, 6);
        std::string word = "with";
        if (StartsWith(content, "{*w*")) {
            content.erase(0, 4);
            const std::size_t close = content.find('}');
            if (close == std::string::npos) {
                word = content;
                content.clear();
            } else {
                word = content.substr(0, close);
                content.erase(0, close + 1);
            }
        }
        JoinWithAnd(content);
        if (!content.empty())
            content = word + " " + content;
    } else {
        Replace(content, "}{", " ");
        Replace(content, "{", "");
        Replace(content, "}", "");
    }
    content = "{" + content + "}";

    bool counted = false;
    for (char digit = '2'; digit <= '9'; ++digit)
        counted = counted || Has(content, std::string("*") + digit + "*");
    const bool single = Has(content, "*1*");
    for (std::size_t at = content.find("*s*"); content.size() >= 3 && at != std::string::npos;
         at = content.find("*s*")) {
        content.replace(at, 3, counted ? "s" : single ? "" : "~s~");
    }
    return ReplaceCountPlaceholders(content);
}

} // namespace

std::string CContentsItemBase::m_GetPhraseText() const
{
    std::string text = ReplaceAllOf(m_Text, "(s)", "*s*");
    text = ReplaceAllOf(text, "(", "*o*");
    text = ReplaceAllOf(text, ")", "*c*");
    if (!m_KeepCaps)
        text = AsciiLower(text);
    if (m_Plural)
        text += "*p*";
    if (m_ListHead)
        text = "*w*" + text;
    return text;
}

std::string ExpandDescription(CContents& contents, std::string_view markerText)
{
    if (markerText.empty())
        return {};
    if (markerText.size() > kMaxExpandedMarkerText) {
        Tarvex::CoreLog("Description marker text of " + std::to_string(markerText.size())
                        + " bytes not expanded");
        return {};
    }

    // Phase 1: the levels, innermost and last first.
    std::string whole;
    whole.reserve(markerText.size() + 6);
    whole.append("[").append(markerText).append("     ");
    for (int round = 0; Has(whole, "[") && round < kMaxExpansionRounds; ++round) {
        const std::size_t cut = whole.rfind('[');
        const std::string tail = whole.substr(cut);
        whole.erase(cut);
        std::string lead;
        std::string run;
        std::string rest;
        if (const std::size_t brace = tail.find('{'); brace == std::string::npos) {
            lead = tail;
        } else {
            lead = tail.substr(0, brace);
            run = tail.substr(brace);
        }
        if (const std::size_t colon = run.find(':'); colon != std::string::npos) {
            rest = run.substr(colon);
            run.erase(colon);
        }
        if (const std::size_t paren = run.find('('); paren != std::string::npos) {
            rest = run.substr(paren) + rest;
            run.erase(paren);
        }
        const std::string expanded = ExpandRun(contents, std::move(run));
        for (std::string* part : { &lead, &rest }) {
            Replace(*part, "[", "(");
            Replace(*part, "]", ")");
        }
        whole += lead + expanded + rest;
    }

    // Phase 2: tidying; constructs without a chosen phrase vanish.
    if (whole.size() > 2)
        whole.erase(0, 1);
    for (int round = 0; round < kMaxExpansionRounds; ++round) {
        const std::string before = whole;
        for (const char* empty : { "<>", "<WITH>", "<LIST>", "<AND>" })
            Replace(whole, empty, "");
        if (whole == before)
            break;
    }
    Replace(whole, "(", "[");
    Replace(whole, ")", "]");
    Replace(whole, "*o*", "(");
    Replace(whole, "*c*", ")");

    // Phase 3: each sub-link's placeholder replaced by its sub-description.
    for (int round = 0; Has(whole, "[") && round < kMaxExpansionRounds; ++round) {
        const std::string block = whole.substr(whole.rfind('['));
        const std::size_t colon = block.find(':');
        if (colon == std::string::npos) {
            whole.clear();
            break;
        }
        const std::string name = block.substr(1, colon - 1);
        const std::size_t subEnd = block.find(":" + name + "]", colon + 1);
        const std::string sub
            = block.substr(colon + 1, subEnd == std::string::npos ? std::string::npos : subEnd - colon - 1);
        Replace(whole, "[" + name + ":" + sub + ":" + name + "]", "");
        Replace(whole, "{" + name + "}", "<" + sub + ">");
        if (whole.size() > MaxWorkingText(markerText.size())) {
            Tarvex::CoreLog("Description marker text with a sub-description that holds itself not expanded");
            return {};
        }
    }

    // Phase 4: constructs, innermost and last first.
    whole = "<" + whole + ">";
    for (int round = 0; Has(whole, "<") && round < kMaxExpansionRounds; ++round) {
        std::string content = whole.substr(whole.rfind('<') + 1);
        const std::size_t close = content.find('>');
        if (content.empty() || close == std::string::npos) {
            whole = "*BadPhrase*" + content;
            continue;
        }
        content.erase(close);
        const std::string original = content;
        Replace(whole, "<" + original + ">", JoinConstruct(std::move(content)));
    }

    // Phase 5: finishing.
    Replace(whole, "{", "");
    Replace(whole, "}", "");
    whole += ' ';
    Replace(whole, " s ", "s ");
    Replace(whole, " s,", "s,");
    Replace(whole, " s.", "s.");
    whole = TrimRight(TrimLeft(whole));
    while (Has(whole, "  "))
        Replace(whole, "  ", " ");
    while (Has(whole, " ,"))
        Replace(whole, " ,", ",");
    return whole;
}

} // namespace Tarvex::editor
