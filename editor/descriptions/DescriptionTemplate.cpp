// The template parser: the text is read line by line into a working list of
// groups and phrases; the section's groups and items are made from it once
// the whole text has been read.

#include "editor/descriptions/DescriptionTemplate.h"

#include <string>

#include "core/CoreLog.h"
#include "core/TextHelpers.h"

namespace Tarvex::editor {

namespace {

// Attribute lists and words always shrink as they are read; these bounds
// only guard against a fault in that reasoning.
constexpr int kMaxTemplateRounds = 100000;

// Only the text is lower-cased, so the prefix must be passed in lower case: "{title}" then matches
// "{Title}" as well.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && AsciiLower(text.substr(0, prefix.size())) == prefix;
}

// The attribute pairs of a block, in the order written.
std::vector<std::pair<std::string, std::string>> ReadAttributes(std::string block)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int round = 0; !block.empty() && round < kMaxTemplateRounds; ++round) {
        // Normalising is repeated each round because the rest may still carry braced blocks.
        // "{clickorder}{box}" becomes "clickorder, box", which yields the key "clickorder" and the
        // rest "box" for the next round. Duplicate keys are all kept, in order.
        block = NormaliseAttributeList(block);
        KeyValue entry = SplitKeyValue(block);
        pairs.emplace_back(std::move(entry.key), std::move(entry.value));
        block = std::move(entry.rest);
    }
    return pairs;
}

// Keys arrive lower-cased from SplitKeyValue. For the flag keys presence alone counts and the
// value is not read. Attributes are applied in written order, so the last one that sets the style
// wins, while flags set by earlier ones, such as m_NoSelect, remain.
void ApplyAttribute(CContentsItemBase& item, const std::string& key, const std::string& value,
                    const std::string& sectionName, const std::string& groupName)
{
    if (key == "name") {
        // Replaces the default name built from the item's position. SplitKeyValue trims only the
        // left side of a value, hence the trim here.
        item.m_Name = sectionName + "!" + groupName + "!" + TrimRight(value);
    } else if (key == "bold") {
        item.m_Style = PhraseStyle::Bold;
    } else if (key == "istitle") {
        item.m_Style = PhraseStyle::Title;
        item.m_NoSelect = 1;
    } else if (key == "subtitle") {
        item.m_Style = PhraseStyle::SubTitle;
        item.m_NoSelect = 1;
    } else if (key == "link") {
        item.m_Link = value;
        item.m_Style = PhraseStyle::Link;
        // Link and sublink share m_Link, so each also sets this flag, and the later of the two
        // decides.
        item.m_IsSubLink = 0;
    } else if (key == "sublink") {
        item.m_Link = value;
        item.m_Style = PhraseStyle::SubLink;
        item.m_IsSubLink = 1;
    } else if (key == "roomtype") {
        item.m_RoomType = value;
    } else if (key == "tag") {
        item.m_Tag = value;
    } else if (key == "keepcaps") {
        item.m_KeepCaps = 1;
    } else if (key == "listhead") {
        item.m_ListHead = 1;
    } else if (key == "plural") {
        item.m_Plural = 1;
    } else if (key == "noselect") {
        item.m_NoSelect = 1;
    } else if (key == "noauto") {
        item.m_NoAuto = 1;
    } else if (key == "autoselect") {
        item.m_AutoSelect = 1;
    }
    // "italic" and unknown keys change nothing.
}

} // namespace

// Position 7 gives " 7" and 12 gives "12"; from 100 on the text simply grows. The blank is part of
// the item's name, as in "Kitchen!Floor! 7".
std::string FormatItemPosition(int32_t position)
{
    std::string digits = std::to_string(position);
    return digits.size() < 2 ? " " + digits : digits;
}

void TakeLeadingMarkers(std::string& text, TemplateParseState& state)
{
    // "< AND >LIST oak" leaves "oak" and adds "<AND>LIST" to the pending text. A keyword counts
    // only after a bracket, with blanks allowed between. The pending text is appended to, never
    // replaced, so markers from several calls add up until a phrase takes them.
    while (!text.empty() && (text.front() == '<' || text.front() == '>')) {
        state.m_PendingOpen += text.front();
        text = TrimLeft(std::string_view(text).substr(1));
        if (StartsWith(text, "AND")) {
            state.m_PendingOpen += "AND";
            text.erase(0, 3);
        } else if (StartsWith(text, "WITH") || StartsWith(text, "LIST")) {
            state.m_PendingOpen += text.substr(0, 4);
            text.erase(0, 4);
        }
        text = TrimLeft(text);
    }
}

// Also splits the SECTION and GROUP lines: "GROUP: Floor {box}" gives the key "group", the value
// "Floor" and the rest "{box}".
KeyValue SplitKeyValue(std::string_view input)
{
    std::string text = Trim(input);
    std::string brace;
    // Braced blocks are set aside first, so a comma inside them cannot end the entry; they rejoin
    // the rest at the end. The search starts at 1, so a brace in first place does not count as a
    // following block.
    if (const std::size_t open = text.find('{', 1); open != std::string::npos && !text.empty()) {
        brace = text.substr(open);
        text = TrimRight(std::string_view(text).substr(0, open));
    }
    // The added comma guarantees that the search below finds one, even for a single entry.
    if (!EndsWith(text, ","))
        text += ',';
    const std::size_t comma = text.find(',');
    const std::string entry = text.substr(0, comma);
    std::string rest = TrimLeft(std::string_view(text).substr(comma + 1));
    // The comma that closed the last entry is no entry of its own.
    if (EndsWith(rest, ","))
        rest.pop_back();

    KeyValue result;
    // "=" takes precedence over ":" wherever it stands: "a:b=c" has the key "a:b" and the value
    // "c". An entry that starts with its separator becomes a key as a whole, with an empty value.
    std::size_t separator = entry.find('=');
    if (separator == std::string::npos)
        separator = entry.find(':');
    if (separator != std::string::npos && separator > 0) {
        result.key = entry.substr(0, separator);
        result.value = TrimLeft(std::string_view(entry).substr(separator + 1));
    } else {
        result.key = entry;
    }
    result.key = TrimLeft(AsciiLower(result.key));
    result.rest = Trim(rest + " " + brace);
    return result;
}

std::string NormaliseAttributeList(std::string_view input)
{
    std::string text = Trim(input);
    if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
        // The last character is dropped without a look at what it is, so a list that opens with a
        // bracket must end with its closing one. The empty check covers a lone bracket.
        text.erase(0, 1);
        if (!text.empty())
            text.pop_back();
    }
    for (const char* joint : { "}{", "][", "} {", "] [" })
        text = ReplaceAllOf(text, joint, ", ");
    return text;
}

// Returns an empty word when only closing markers were left. What it does not take stays in the
// text for the next call.
std::string TakeNextWord(std::string& text, TemplateParseState& state)
{
    // Closing markers are taken from the end of the whole remaining text, so they are already
    // pending when the first word is read. ParseItemLine gives them to the last phrase of the
    // alternative.
    while (EndsWith(text, ">")) {
        state.m_PendingClose += '>';
        text.pop_back();
        text = TrimRight(text);
    }
    std::string word;
    bool taken = false;
    if (StartsWith(text, "[")) {
        if (const std::size_t close = text.find(']'); close != std::string::npos) {
            std::string remainder = TrimLeft(std::string_view(text).substr(close + 1));
            // An optional part directly followed by "{" is not taken here, so that its attribute
            // block stays with it: "[polished] {bold} oak" yields "[polished] {bold}" through the
            // search for "}" below.
            if (!StartsWith(remainder, "{")) {
                word = text.substr(0, close + 1);
                text = std::move(remainder);
                taken = true;
            }
        }
    }
    if (!taken) {
        if (const std::size_t close = text.find('}'); close != std::string::npos) {
            word = text.substr(0, close + 1);
            text = TrimLeft(std::string_view(text).substr(close + 1));
        } else {
            word = std::move(text);
            text.clear();
        }
    }
    // An optional part behind the word is put back for the next call. "oak [floor] {bold}" is
    // first taken whole, then split into the word "oak" and the text "[floor] {bold}", so the
    // block goes with the optional part.
    if (const std::size_t open = word.find('[', 1); open != std::string::npos) {
        text = word.substr(open) + text;
        word = TrimRight(std::string_view(word).substr(0, open));
    }
    return TrimLeft(word);
}

std::size_t ParseAlternative(std::string_view alternative, TemplateParseState& state, TemplateParseState::Group& group,
                             int32_t lineNumber)
{
    std::string text = TrimLeft(alternative);
    // Starting as OptionalBefore makes leading optional parts belong to the word that follows. In
    // "[old] oak [floor]" the styles are OptionalBefore, Plain and OptionalAfter; once a plain
    // phrase has been seen, no later part of this alternative is OptionalBefore.
    PhraseStyle previous = PhraseStyle::OptionalBefore;
    std::size_t made = 0;
    for (int round = 0; !text.empty() && round < kMaxTemplateRounds; ++round) {
        TakeLeadingMarkers(text, state);
        // Title and footer tags set a flag on the group and add no phrase. Markers read just
        // before them stay pending for the next phrase.
        if (StartsWithNoCase(text, "{title}")) {
            group.hasTitle = 1;
            text = TrimLeft(std::string_view(text).substr(7));
            continue;
        }
        if (StartsWithNoCase(text, "{footer}")) {
            group.hasFooter = 1;
            text = TrimLeft(std::string_view(text).substr(8));
            continue;
        }
        const std::string word = TakeNextWord(text, state);
        if (word.empty())
            continue;

        TemplateParseState::Phrase phrase;
        std::string block;
        if (const std::size_t open = word.find('{', 1); open != std::string::npos) {
            phrase.text = TrimRight(std::string_view(word).substr(0, open));
            block = word.substr(open);
        } else {
            phrase.text = word;
        }
        if (StartsWith(phrase.text, "[")) {
            // An optional part left open takes the rest of the alternative.
            if (phrase.text.find(']') == std::string::npos)
                phrase.text = Trim(std::string_view(phrase.text).substr(1));
            else
                phrase.text = NormaliseAttributeList(phrase.text);
            phrase.style
                = previous == PhraseStyle::OptionalBefore ? PhraseStyle::OptionalBefore : PhraseStyle::OptionalAfter;
        } else {
            phrase.style = PhraseStyle::Plain;
        }
        previous = phrase.style;
        phrase.attributes = ReadAttributes(std::move(block));
        phrase.line = lineNumber;
        phrase.sectionName = state.m_SectionName;
        phrase.openMarkers = std::move(state.m_PendingOpen);
        // A moved-from string has an unspecified value, so it is cleared explicitly to keep these
        // markers off the next phrase.
        state.m_PendingOpen.clear();
        group.phrases.push_back(std::move(phrase));
        ++made;
    }
    return made;
}

void ParseItemLine(std::string_view input, TemplateParseState& state, TemplateParseState::Group& group, int32_t lineNumber)
{
    std::string line = Trim(input);
    while (!line.empty()) {
        // The closing semicolon guarantees that the search finds an end. "oak; pine" yields the
        // alternatives "oak" and "pine", both with the same line number and so in the same row.
        if (!EndsWith(line, ";"))
            line += ';';
        const std::size_t end = line.find(';');
        const std::string alternative = line.substr(0, end);
        line = TrimLeft(std::string_view(line).substr(end + 1));
        // An alternative without phrases leaves its closing markers pending for a later one; the
        // count also ensures that back() has a phrase to return.
        if (ParseAlternative(alternative, state, group, lineNumber) > 0) {
            group.phrases.back().closeMarkers = std::move(state.m_PendingClose);
            state.m_PendingClose.clear();
        }
    }
}

void ParseSectionTemplate(std::string text, CContentsSection& section, CContents& contents)
{
    // Bare "\n" line ends become "\r\n" before PopFirstLine splits the text; a text that holds any
    // "\r" is left as it is.
    if (text.find('\r') == std::string::npos)
        text = ReplaceAllOf(text, "\n", "\r\n");

    TemplateParseState state;
    state.m_SectionName = section.m_Name;
    bool orphanLogged = false;
    while (!text.empty()) {
        std::string line = PopFirstLine(text);
        for (char& c : line) {
            if (c == '\t')
                c = ' ';
        }
        line = Trim(line);
        // A line of semicolons alone ends up empty here and is skipped without using up a line
        // number.
        while (EndsWith(line, ";")) {
            line.pop_back();
            line = TrimRight(line);
        }
        // Runs before the kind of line is tested, so a "<" on a line of its own is kept for the
        // next phrase, even one in a later group.
        TakeLeadingMarkers(line, state);

        if (line.empty() || StartsWith(line, "//") || StartsWith(line, "\\\\") || StartsWith(line, "TITLE:"))
            continue;
        if (StartsWith(line, "SECTION:")) {
            KeyValue entry = SplitKeyValue(line);
            section.m_Name = entry.value;
            // Each phrase copies this name as it is read, so the item names keep the section name
            // in force at their line. The section itself ends up with the last one.
            state.m_SectionName = entry.value;
            // Any attribute on the SECTION line makes the section exclusive; its key is not looked
            // at.
            if (!ReadAttributes(std::move(entry.rest)).empty())
                section.m_Exclusive = 1;
            continue;
        }
        if (StartsWith(line, "GROUP:")) {
            KeyValue entry = SplitKeyValue(line);
            TemplateParseState::Group group;
            group.name = entry.value;
            for (const auto& [key, value] : ReadAttributes(std::move(entry.rest))) {
                // Every key other than "clickorder" turns the box on.
                if (key == "clickorder")
                    group.clickOrder = 1;
                else
                    group.box = 1;
            }
            state.m_Groups.push_back(std::move(group));
            continue;
        }
        // Counted before the check for a group, so skipped phrase lines use up numbers too. The
        // count runs on across groups, which keeps template lines distinct within the section.
        const int32_t lineNumber = state.m_ItemLines++;
        if (state.m_Groups.empty()) {
            if (!orphanLogged) {
                Tarvex::CoreLog("Description template \"" + section.m_Name
                                + "\": phrases before the first GROUP line skipped");
                orphanLogged = true;
            }
            continue;
        }
        ParseItemLine(line, state, state.m_Groups.back(), lineNumber);
    }

    for (const TemplateParseState::Group& parsed : state.m_Groups) {
        std::unique_ptr<CContentsGroup> made = contents.NewGroup(section);
        // The reference stays valid after the move below, since only the owning pointer moves into
        // the section, not the group itself.
        CContentsGroup& group = *made;
        section.m_Groups.push_back(std::move(made));
        group.m_Name = parsed.name;
        group.m_ClickOrder = parsed.clickOrder;
        group.m_Box = parsed.box;
        group.m_HasTitle = parsed.hasTitle;
        group.m_HasFooter = parsed.hasFooter;
        for (const TemplateParseState::Phrase& phrase : parsed.phrases) {
            group.m_Items.push_back(std::make_unique<CContentsItemBase>(group));
            CContentsItemBase& item = *group.m_Items.back();
            // Taken after the item was added, so positions start at 1 in each group.
            const auto position = static_cast<int32_t>(group.m_Items.size());
            item.m_Name = phrase.sectionName + "!" + group.m_Name + "!" + FormatItemPosition(position);
            // The top starts out as a template line number, not as a pixel position;
            // m_TemplateLine holds the same number separately.
            item.m_Rect.m_top = phrase.line;
            item.m_TemplateLine = phrase.line;
            item.m_Text = Trim(phrase.text);
            item.m_OpenMarkers = phrase.openMarkers;
            item.m_CloseMarkers = phrase.closeMarkers;
            item.m_Style = phrase.style;
            // Applied after the default name and style are set so that attributes can override
            // them: "name=oak" turns "Kitchen!Floor! 1" into "Kitchen!Floor!oak".
            for (const auto& [key, value] : phrase.attributes)
                ApplyAttribute(item, key, value, phrase.sectionName, group.m_Name);
            item.m_Index = position;
        }
    }
}

} // namespace Tarvex::editor
