// Counting an item into an item phrase.

#include "model/items/ItemPhrase.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemTypes.h"

namespace Tarvex {

namespace {

// One entry of a phrase: where its count digits and its text stand.
struct PhraseEntry {
    std::size_t countBegin = 0;
    std::size_t countEnd = 0;
    std::size_t textBegin = 0;
    std::size_t textEnd = 0;
};

// The end of the count marker ", *" digits "*(" starting at pos, or nothing
// when none starts there.
std::optional<std::size_t> MarkerEnd(const std::string& phrase, std::size_t pos, std::size_t* digitsEnd = nullptr)
{
    if (phrase.compare(pos, 3, ", *") != 0)
        return std::nullopt;
    std::size_t i = pos + 3;
    const std::size_t digits = i;
    while (i < phrase.size() && std::isdigit(static_cast<unsigned char>(phrase[i])))
        ++i;
    if (i == digits || phrase.compare(i, 2, "*(") != 0)
        return std::nullopt;
    if (digitsEnd)
        *digitsEnd = i;
    return i + 2;
}

// The entries of the phrase in order. An entry's text runs to the ")" that
// ends the phrase or stands right before the next count marker, so brackets
// inside an item text stay part of it. Nothing when the phrase is not made
// of entries.
std::optional<std::vector<PhraseEntry>> ParsePhrase(const std::string& phrase)
{
    std::vector<PhraseEntry> entries;
    std::size_t pos = 0;
    while (pos < phrase.size()) {
        PhraseEntry entry;
        entry.countBegin = pos + 3;
        const auto textBegin = MarkerEnd(phrase, pos, &entry.countEnd);
        if (!textBegin)
            return std::nullopt;
        entry.textBegin = *textBegin;
        std::size_t close = phrase.find(')', entry.textBegin);
        while (close != std::string::npos && close + 1 != phrase.size() && !MarkerEnd(phrase, close + 1))
            close = phrase.find(')', close + 1);
        if (close == std::string::npos)
            return std::nullopt;
        entry.textEnd = close;
        entries.push_back(entry);
        pos = close + 1;
    }
    return entries;
}

} // namespace

ItemPhraseResult AddItemToPhrase(const ItemContext& context, const CRoomItem& item, const std::string& phrase,
                                 const CRoom* room, bool flag)
{
    // A kind without a description object gives no text, and so leaves the
    // phrase unchanged.
    std::string text = context.m_GetItemDescriptionText(item).value_or(std::string());
    item.m_GetLeadsToText(text, room, flag);
    if (text.empty())
        return {phrase, item.m_GetItemTypeCode() == ToInt(ItemTypeCode::Door)};

    const std::string key = TrimRight(text);
    if (auto entries = ParsePhrase(phrase)) {
        for (const PhraseEntry& entry : *entries) {
            if (phrase.compare(entry.textBegin, entry.textEnd - entry.textBegin, key) != 0)
                continue;
            int32_t count = StringToInt(std::string_view(phrase).substr(entry.countBegin,
                                                                        entry.countEnd - entry.countBegin));
            if (count < std::numeric_limits<int32_t>::max())
                ++count;
            std::string result = phrase.substr(0, entry.countBegin);
            result += FormatInt("%1d", count);
            result += phrase.substr(entry.countEnd);
            return {std::move(result), false};
        }
    }
    return {phrase + ", *1*(" + key + ")", false};
}

} // namespace Tarvex
