#pragma once

// Reader of the older binary plan archives (and of the image pack), over a
// CXFile or a CXMemFile.
//
// All values are little-endian. Every read checks that the bytes are there
// and otherwise throws std::runtime_error: the data comes from files and
// downloads, so a length or count is never trusted beyond the bytes that
// remain.

#include <cstddef>
#include <cstdint>
#include <string>

class CXFile;

// The header every archived room item starts with.
struct CXItemHeader {
    std::string m_tag;
    std::int32_t m_id = 0;
    std::int32_t m_hasTypedDescription = 0;
    std::int32_t m_isOuter = 0;
    std::int32_t m_isMirrorImage = 0;
    std::int32_t m_isPreRoom = 0;
    std::string m_caption;
    std::string m_contentsMarked;
    std::string m_description;
    std::int32_t m_kind = 0; // 0 ... 20
};

class CXArchive {
public:
    // The text of every end-of-data error.
    static constexpr const char* eofMessage = "CXArchive::operator>>(int32_t& l) - EOF";

    explicit CXArchive(CXFile* file);

    CXFile* m_GetFile() const { return m_file; }

    // Bytes between the read position and the end (0 without a file).
    std::uint64_t m_GetBytesRemaining() const;
    // True without a file or at its end.
    bool m_IsAtEnd() const;

    CXArchive& operator>>(std::int32_t& value);
    CXArchive& operator>>(std::uint8_t& value);
    CXArchive& operator>>(float& value);
    CXArchive& operator>>(double& value);

    std::int32_t m_ReadInt();
    // A 4-byte BOOL: any non-zero value is true.
    bool m_ReadBool();
    std::uint8_t m_ReadByte();
    float m_ReadFloat();
    double m_ReadDouble();
    // count raw bytes.
    std::string m_ReadBytes(std::uint64_t count);

    // A text with a class-library length prefix: a byte n; 0xFF introduces a
    // 16-bit length; a 16-bit 0xFFFE marks UTF-16 text and is followed by the
    // length prefix again; a 16-bit 0xFFFF introduces a 32-bit length and a
    // 32-bit 0xFFFFFFFF a 64-bit one. Narrow text is returned as stored; wide
    // characters are narrowed to their low byte, and a byte of 0x80 or more
    // becomes a blank. A length beyond the remaining bytes throws.
    std::string m_ReadString();

    // The item header; false (with the rest unread) when the id is 0 or below.
    // A kind outside 0 ... 20 becomes 0.
    bool m_ReadItemHeader(CXItemHeader& header);

    // int32 id; when above 0, int32 kind. False when the id is 0 or below or
    // the kind is above 20.
    bool m_ReadShapeHeader(std::int32_t& id, std::int32_t& kind);

    // Readers that consume records of old releases and keep nothing; version
    // is the working file version.
    bool m_SkipLegacyDrawing(std::int32_t version);
    bool m_SkipLegacyItem(std::int32_t version);
    bool m_SkipLegacyPlot(std::int32_t version);
    bool m_SkipLegacyRecord(std::int32_t version);
    bool m_SkipLegacyShape(std::int32_t version);
    bool m_SkipLegacyWall(std::int32_t version);
    bool m_SkipLegacyWallBase(std::int32_t version);

private:
    void m_ReadExact(void* buffer, std::size_t count);
    void m_SkipInts(std::uint64_t count);
    void m_RequireBytes(std::uint64_t count) const;

    CXFile* m_file;
};
