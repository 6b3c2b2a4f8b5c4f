#pragma once

// The description template language: a line-oriented text that names a
// section, divides it into groups and lists each group's phrases with the
// structure markers ("<", ">", "<AND", "<WITH", "<LIST") that the expansion
// joins them by, optional parts in "[...]" and attribute blocks in "{...}".
// Everything is read leniently; nothing is reported to the surveyor.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/descriptions/DescriptionContents.h"

namespace Tarvex::editor {

// The working state of one parse.
struct TemplateParseState {
    struct Phrase {
        std::vector<std::pair<std::string, std::string>> attributes;
        int32_t line = 0;
        std::string text;
        PhraseStyle style = PhraseStyle::Plain;
        std::string sectionName;
        std::string openMarkers;
        std::string closeMarkers;
    };
    struct Group {
        std::string name;
        int32_t clickOrder = 0;
        int32_t box = 0;
        int32_t hasTitle = 0;
        int32_t hasFooter = 0;
        std::vector<Phrase> phrases;
    };

    std::string m_PendingOpen;
    std::string m_PendingClose;
    std::vector<Group> m_Groups;
    std::string m_SectionName;
    int32_t m_ItemLines = 0;
};

// Parses the template into the section (its name, exclusive flag, groups and
// items); the contents make the groups. Item lines before any GROUP line are
// skipped, with one log line per parse.
void ParseSectionTemplate(std::string text, CContentsSection& section, CContents& contents);

// Moves the markers at the start of the text to the pending marker text.
void TakeLeadingMarkers(std::string& text, TemplateParseState& state);

struct KeyValue {
    std::string key;
    std::string value;
    std::string rest;
};
// Splits off the first entry of an attribute list: its lower-cased key, its
// value and the rest of the list.
KeyValue SplitKeyValue(std::string_view text);

// Drops the outer brackets or braces of a list and joins neighbouring blocks
// into one comma-separated list.
std::string NormaliseAttributeList(std::string_view text);

// Parses an item line into the group's phrases.
void ParseItemLine(std::string_view line, TemplateParseState& state, TemplateParseState::Group& group, int32_t lineNumber);
// Parses one alternative; returns how many phrases it added to the group.
std::size_t ParseAlternative(std::string_view alternative, TemplateParseState& state, TemplateParseState::Group& group,
                             int32_t lineNumber);
// Takes the next word off the text.
std::string TakeNextWord(std::string& text, TemplateParseState& state);

// The default item name's position part: "%2i" of the position.
std::string FormatItemPosition(int32_t position);

} // namespace Tarvex::editor
