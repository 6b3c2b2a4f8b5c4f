/*
 * Converts bytes to base64 text and back, and encodes whole files. The encoder indexes one
 * alphabet string, and the decoder looks characters up in the inverse table, built from that
 * string on first use. Both work on 24-bit groups, three bytes to four characters, and finish a
 * short last group separately. A file is encoded only after its read has succeeded.
 */
#include "core/CBase64.h"

#include "core/CCommonFile.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both marks are negative, so they cannot collide with the digit values 0 to 63.
constexpr int kSkip = -2;
constexpr int kInvalid = -1;

// The decode table, built once. A function-local static is initialised under
// the compiler's own lock, so threads that decode at the same time are safe.
const std::array<int, 256>& DecodeTable()
{
    static const std::array<int, 256> table = [] {
        std::array<int, 256> t{};
        // Must come first: a zero left in the table would decode as "A".
        t.fill(kInvalid);
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kAlphabet[i])] = i;
        for (int c = 7; c <= 13; ++c)
            t[c] = kSkip;
        t[' '] = kSkip;
        return t;
    }();
    return table;
}

} // namespace

std::string CBase64::m_Encode(const void* bytes, std::size_t length)
{
    const auto* in = static_cast<const unsigned char*>(bytes);
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        std::uint32_t group = (std::uint32_t(in[i]) << 16) | (std::uint32_t(in[i + 1]) << 8) | in[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    std::size_t rest = length - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: the single byte 0x4D gives the digits 19 and 16,
        // so "TQ==".
        std::uint32_t group = std::uint32_t(in[i]) << 16;
        if (rest == 2)
            group |= std::uint32_t(in[i + 1]) << 8;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

CBase64::Decoded CBase64::m_Decode(const char* text, std::size_t length)
{
    const auto& table = DecodeTable();
    Decoded result;
    result.m_data.reserve(length / 4 * 3 + 3);
    std::uint32_t group = 0;
    int count = 0;
    std::size_t lastStart = 0;
    for (std::size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Padding is not counted, so "TQ" and "TQ==" decode alike.
        if (c == '=')
            break;
        int value = table[c];
        if (value == kSkip)
            continue;
        if (value == kInvalid) {
            result.m_valid = false;
            result.m_errorAt = i;
            break;
        }
        if (count == 0)
            lastStart = i;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++count == 4) {
            result.m_data += static_cast<char>((group >> 16) & 0xFF);
            result.m_data += static_cast<char>((group >> 8) & 0xFF);
            result.m_data += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // Leftover low bits are dropped: "TQ" holds 12 bits, 1232, and 1232 >> 4 is 0x4D. This also
    // runs after a bad character, keeping the whole bytes before it.
    if (count == 2) {
        result.m_data += static_cast<char>((group >> 4) & 0xFF);
    } else if (count == 3) {
        result.m_data += static_cast<char>((group >> 10) & 0xFF);
        result.m_data += static_cast<char>((group >> 2) & 0xFF);
    } else if (count == 1 && result.m_valid) {
        result.m_valid = false;
        result.m_errorAt = lastStart;
    }
    return result;
}

std::string Base64EncodeString(std::string_view bytes) { return CBase64::m_Encode(bytes.data(), bytes.size()); }

std::pair<std::string, bool> ReadFileAsBase64(const std::string& path)
{
    const CCommonFile::FileRead file = CCommonFile::m_ReadFile(path, CCommonFile::s_imageFileBytes);
    // An empty file gives ("", true), so only the flag tells it from a failure.
    if (!file.m_Read())
        return {std::string(), false};
    return {Base64EncodeString(file.bytes), true};
}
