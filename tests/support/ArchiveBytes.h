#pragma once

// Builds the bytes of an older plan archive the way the old releases wrote
// them: little-endian integers and floating values, texts with the shortest
// class-library length prefix.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tarvex_test {

class ArchiveBytes {
public:
    ArchiveBytes& Int(std::int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
        return *this;
    }
    ArchiveBytes& U16(std::uint16_t value)
    {
        m_bytes += static_cast<char>(value & 0xFF);
        m_bytes += static_cast<char>(value >> 8);
        return *this;
    }
    ArchiveBytes& Byte(std::uint8_t value)
    {
        m_bytes += static_cast<char>(value);
        return *this;
    }
    ArchiveBytes& Double(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, 8);
        for (int i = 0; i < 8; ++i)
            m_bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
        return *this;
    }
    ArchiveBytes& Float(float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return Int(static_cast<std::int32_t>(bits));
    }
    ArchiveBytes& Raw(std::string_view raw)
    {
        m_bytes += raw;
        return *this;
    }
    // A narrow text with the shortest length prefix.
    ArchiveBytes& String(std::string_view text)
    {
        if (text.size() < 0xFF) {
            Byte(static_cast<std::uint8_t>(text.size()));
        } else {
            Byte(0xFF);
            U16(static_cast<std::uint16_t>(text.size()));
        }
        return Raw(text);
    }
    ArchiveBytes& Append(const ArchiveBytes& other) { return Raw(other.m_bytes); }
    std::size_t Size() const { return m_bytes.size(); }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace tarvex_test
