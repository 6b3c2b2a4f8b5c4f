// The index of a plan's JSON text: the spans of the document's members, its
// floors, their members and their rooms (see PlanTextIndex.h).

#include "model/json/PlanTextIndex.h"

#include <algorithm>
#include <cstring>

namespace Tarvex::plan_json {

namespace {

// Walks the text once. Every step returns false as soon as the text leaves
// the shape the index takes; nothing is thrown.
class TextIndexer {
public:
    TextIndexer(std::string_view text, std::size_t nesting) : m_text(text), m_nesting(nesting) { }

    bool m_Document(PlanTextIndex& index)
    {
        m_SkipSpace();
        return m_Object([&](std::string_view key) {
            if (key == "floors") {
                // A repeated key: the parsed object keeps the last value.
                index.hasFloors = true;
                index.floors.clear();
                return m_Array([&] {
                    index.floors.emplace_back();
                    return m_Floor(index.floors.back());
                });
            }
            return m_Member(index.members, key);
        }) && m_AtEnd();
    }

private:
    bool m_Floor(IndexedFloor& floor)
    {
        return m_Object([&](std::string_view key) {
            if (key == "rooms" || key == "sides") {
                const bool rooms = key == "rooms";
                (rooms ? floor.hasRooms : floor.hasSides) = true;
                std::vector<IndexedRoom>& list = rooms ? floor.rooms : floor.sides;
                list.clear();
                return m_Array([&] {
                    list.emplace_back();
                    return m_Room(list.back());
                });
            }
            if (key == "mesh")
                return m_Value(floor.mesh);
            return m_Member(floor.members, key);
        });
    }

    bool m_Room(IndexedRoom& room)
    {
        room.object.begin = m_at;
        // The counts of the last value of each counted key, as the parsed
        // object keeps them.
        std::size_t walls = 0;
        std::size_t extraWalls = 0;
        std::size_t hypers = 0;
        const bool read = m_Object([&](std::string_view key) {
            if (key == "items") {
                room.itemCount = 0;
                const std::size_t begin = m_at;
                if (!m_CountOrSkip(room.itemCount))
                    return false;
                room.items = {begin, m_at};
                return true;
            }
            if (key == "walls")
                return m_CountOrSkip(walls = 0);
            if (key == "extraWalls")
                return m_CountOrSkip(extraWalls = 0);
            if (key == "namedAreas") {
                hypers = 0;
                return m_NamedAreas(hypers);
            }
            TextSpan skipped;
            return m_Value(skipped);
        });
        room.object.end = m_at;
        room.walls = walls + extraWalls;
        room.itemCount += hypers;
        return read;
    }

    // The hypers of every named area that is an object with an array under
    // "hypers" (its last one).
    bool m_NamedAreas(std::size_t& hypers)
    {
        if (m_Peek() != '[') {
            TextSpan skipped;
            return m_Value(skipped);
        }
        return m_Array([&] {
            if (m_Peek() != '{') {
                TextSpan skipped;
                return m_Value(skipped);
            }
            std::size_t last = 0;
            const bool read = m_Object([&](std::string_view key) {
                if (key == "hypers")
                    return m_CountOrSkip(last = 0);
                TextSpan skipped;
                return m_Value(skipped);
            });
            hypers += last;
            return read;
        });
    }

    // Counts the elements of an array; any other value counts nothing.
    bool m_CountOrSkip(std::size_t& count)
    {
        if (m_Peek() != '[') {
            TextSpan skipped;
            return m_Value(skipped);
        }
        return m_Array([&] {
            ++count;
            TextSpan skipped;
            return m_Value(skipped);
        });
    }

    bool m_Member(std::vector<IndexedMember>& members, std::string_view key)
    {
        IndexedMember member{key, {}};
        if (!m_Value(member.value))
            return false;
        members.push_back(member);
        return true;
    }

    // '{' then members, each handed to readValue at its value; the colon and
    // the commas are checked here.
    template <typename ReadValue> bool m_Object(const ReadValue& readValue)
    {
        if (m_Peek() != '{' || !m_Enter())
            return false;
        ++m_at;
        m_SkipSpace();
        if (m_Peek() == '}') {
            ++m_at;
            m_SkipSpace();
            --m_depth;
            return true;
        }
        for (;;) {
            std::string_view key;
            if (!m_Key(key))
                return false;
            m_SkipSpace();
            if (m_Peek() != ':')
                return false;
            ++m_at;
            m_SkipSpace();
            if (!readValue(key))
                return false;
            m_SkipSpace();
            const char next = m_Peek();
            ++m_at;
            if (next == '}') {
                m_SkipSpace();
                --m_depth;
                return true;
            }
            if (next != ',')
                return false;
            m_SkipSpace();
        }
    }

    template <typename ReadElement> bool m_Array(const ReadElement& readElement)
    {
        if (m_Peek() != '[' || !m_Enter())
            return false;
        ++m_at;
        m_SkipSpace();
        if (m_Peek() == ']') {
            ++m_at;
            m_SkipSpace();
            --m_depth;
            return true;
        }
        for (;;) {
            if (!readElement())
                return false;
            m_SkipSpace();
            const char next = m_Peek();
            ++m_at;
            if (next == ']') {
                m_SkipSpace();
                --m_depth;
                return true;
            }
            if (next != ',')
                return false;
            m_SkipSpace();
        }
    }

    // A key of printable ASCII without escapes: any other key might read as
    // one of the keys compared here once unescaped, or be refused by the
    // parser, so the text is left to the whole-tree reader.
    bool m_Key(std::string_view& key)
    {
        if (m_Peek() != '"')
            return false;
        const std::size_t begin = ++m_at;
        while (m_at < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') {
                key = m_text.substr(begin, m_at - begin);
                ++m_at;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x80)
                return false;
            ++m_at;
        }
        return false;
    }

    // Skips one value of any kind and gives its span; containers are
    // skipped by their brackets (outside strings), scalars up to the next
    // comma, bracket or space. The parse of the span checks the value.
    bool m_Value(TextSpan& span)
    {
        span.begin = m_at;
        std::size_t depth = 0;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                if (!m_SkipString())
                    return false;
                if (depth == 0)
                    break;
                continue;
            }
            if (c == '{' || c == '[') {
                if (++depth > m_nesting - m_depth)
                    return false;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    break;
                if (--depth == 0) {
                    ++m_at;
                    break;
                }
            } else if (depth == 0 && (c == ',' || IsSpace(c))) {
                break;
            }
            ++m_at;
        }
        span.end = m_at;
        return span.end > span.begin && depth == 0;
    }

    // One level deeper, for an object or array that opens here; false past
    // the deepest nesting the index takes.
    bool m_Enter() { return ++m_depth <= m_nesting; }

    bool m_SkipString()
    {
        const std::size_t end = FindJsonStringEnd(m_text, m_at + 1);
        if (end == std::string_view::npos)
            return false;
        m_at = end;
        return true;
    }

    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    void m_SkipSpace()
    {
        while (m_at < m_text.size() && IsSpace(m_text[m_at]))
            ++m_at;
    }

    char m_Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }

    bool m_AtEnd()
    {
        m_SkipSpace();
        return m_at == m_text.size();
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    // The deepest nesting taken, and the objects and arrays open around the
    // place the walk is at (a value being skipped counts its own).
    std::size_t m_nesting;
    std::size_t m_depth = 0;
};

} // namespace

std::size_t FindJsonStringEnd(std::string_view text, std::size_t from)
{
    const char* const first = text.data() + std::min(from, text.size());
    const char* const end = text.data() + text.size();
    for (const char* at = first; at < end;) {
        const void* found = std::memchr(at, '"', static_cast<std::size_t>(end - at));
        if (!found)
            break;
        const char* quote = static_cast<const char*>(found);
        std::size_t backslashes = 0;
        for (const char* before = quote; before > first && before[-1] == '\\'; --before)
            ++backslashes;
        at = quote + 1;
        if (backslashes % 2 == 0)
            return static_cast<std::size_t>(at - text.data());
    }
    return std::string_view::npos;
}

bool IndexPlanText(std::string_view text, PlanTextIndex& index, std::size_t nesting)
{
    index = PlanTextIndex();
    return TextIndexer(text, nesting).m_Document(index);
}

} // namespace Tarvex::plan_json
