/*
 * Builds the image pack in one string held in memory. Encode writes the count and then each entry
 * in the order given, calling EncodeName for the name, and AppendLittleEndian writes the integers
 * of both byte by byte, so the result does not depend on the machine's byte order.
 */
#include "Platforms/Gtk/ImagePack.h"

#include <cstdint>

namespace ImagePack {

namespace {
void AppendLittleEndian(std::string& out, uint64_t value, int bytes)
{
    // Lowest byte first: 300 (0x012C) in two bytes gives 2C 01. Bits above the given byte count
    // are dropped.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

std::string EncodeName(const std::string& name)
{
    std::string out;
    out += static_cast<char>(0xFF);
    AppendLittleEndian(out, 0xFFFE, 2);
    const uint64_t length = name.size();
    // The length takes the shortest form that holds it, and 0xFF or 0xFFFF announces a wider one:
    // 5 is written as 05, 300 as FF 2C 01.
    if (length < 0xFF) {
        AppendLittleEndian(out, length, 1);
    } else if (length < 0xFFFE) {
        out += static_cast<char>(0xFF);
        AppendLittleEndian(out, length, 2);
    } else {
        out += static_cast<char>(0xFF);
        AppendLittleEndian(out, 0xFFFF, 2);
        AppendLittleEndian(out, length, 4);
    }
    // Each char becomes one UTF-16 unit with a zero high byte, which is right for ASCII only.
    for (char c : name) {
        out += c;
        out += '\0';
    }
    return out;
}

std::string Encode(const std::vector<Entry>& entries)
{
    std::string out;
    AppendLittleEndian(out, entries.size(), 4);
    for (const Entry& entry : entries) {
        out += EncodeName(entry.first);
        AppendLittleEndian(out, entry.second.size(), 4);
        out += entry.second;
    }
    return out;
}

} // namespace ImagePack
