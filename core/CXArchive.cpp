/*
 * Decodes little-endian values from a CXFile and steps over older record layouts. Every read
 * passes a check of the bytes remaining before it touches the file, and the skip methods are built
 * from the same typed reads. Running out of bytes throws, while a count, type or marker that does
 * not fit the layout returns false. Nothing rewinds, so after either failure the position stays
 * inside the record. The order of the reads is the stored format and must not change.
 */
#include "core/CXArchive.h"

#include "core/CXFile.h"

#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void ThrowEof() { throw std::runtime_error(CXArchive::eofMessage); }

[[noreturn]] void ThrowStringEof() { throw std::runtime_error("CXArchive::m_ReadString - EOF"); }

// Assembling by shifts gives the same value on any host byte order. Each byte is widened first, so
// the top one is not shifted into an int's sign bit.
std::uint32_t LittleEndian32(const unsigned char* b)
{
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}

// Bytes of the body of each legacy drawing record type after its type
// number: int32 fields, and for the two point-list types an int32 count
// followed by that many x, y pairs.
constexpr int kLegacyDrawingFields[10] = {
    3,  // 0 pen: style, width, colour
    1,  // 1 fill: colour
    4,  // 2 line: x1, y1, x2, y2
    -1, // 3 polygon: point list
    4,  // 4 rectangle: left, top, right, bottom
    -1, // 5 polyline: point list
    3,  // 6 circle: centre x, centre y, radius
    5,  // 7 arc: centre x, centre y, radius, start, sweep
    0,  // 8 not used
    0,  // 9 end of group: no fields
};

} // namespace

CXArchive::CXArchive(CXFile* file) : m_file(file) { }

std::uint64_t CXArchive::m_GetBytesRemaining() const
{
    // A null or closed file counts as having no bytes left, so reads end in the EOF error instead
    // of using the pointer.
    if (!m_file || !m_file->IsOpen())
        return 0;
    return m_file->GetBytesRemaining();
}

bool CXArchive::m_IsAtEnd() const { return m_GetBytesRemaining() == 0; }

void CXArchive::m_RequireBytes(std::uint64_t count) const
{
    if (m_GetBytesRemaining() < count)
        ThrowEof();
}

void CXArchive::m_ReadExact(void* buffer, std::size_t count)
{
    m_RequireBytes(count);
    // A short read counts as end of file even though the size check passed.
    if (m_file->Read(buffer, count) != count)
        ThrowEof();
}

void CXArchive::m_SkipInts(std::uint64_t count)
{
    // Checks the whole run at once, so an oversized count fails before the loop starts.
    m_RequireBytes(count * 4);
    for (std::uint64_t i = 0; i < count; ++i)
        m_ReadInt();
}

CXArchive& CXArchive::operator>>(std::int32_t& value)
{
    unsigned char bytes[4];
    m_ReadExact(bytes, 4);
    value = static_cast<std::int32_t>(LittleEndian32(bytes));
    return *this;
}

CXArchive& CXArchive::operator>>(std::uint8_t& value)
{
    m_ReadExact(&value, 1);
    return *this;
}

CXArchive& CXArchive::operator>>(float& value)
{
    unsigned char bytes[4];
    m_ReadExact(bytes, 4);
    std::uint32_t bits = LittleEndian32(bytes);
    // Copies the bit pattern without converting the number: 0x3F800000 becomes 1.0f.
    std::memcpy(&value, &bits, sizeof value);
    return *this;
}

CXArchive& CXArchive::operator>>(double& value)
{
    unsigned char bytes[8];
    m_ReadExact(bytes, 8);
    // The low 32 bits are stored first.
    std::uint64_t bits = std::uint64_t(LittleEndian32(bytes)) | (std::uint64_t(LittleEndian32(bytes + 4)) << 32);
    std::memcpy(&value, &bits, sizeof value);
    return *this;
}

std::int32_t CXArchive::m_ReadInt()
{
    std::int32_t value;
    *this >> value;
    return value;
}

// A flag takes four bytes in the stream, and any nonzero value is true.
bool CXArchive::m_ReadBool() { return m_ReadInt() != 0; }

std::uint8_t CXArchive::m_ReadByte()
{
    std::uint8_t value;
    *this >> value;
    return value;
}

float CXArchive::m_ReadFloat()
{
    float value;
    *this >> value;
    return value;
}

double CXArchive::m_ReadDouble()
{
    double value;
    *this >> value;
    return value;
}

std::string CXArchive::m_ReadBytes(std::uint64_t count)
{
    // Checked before the string is allocated, so a count larger than the file cannot request that
    // much memory.
    m_RequireBytes(count);
    std::string bytes(static_cast<std::size_t>(count), '\0');
    // A count of 0 passes the check even without a file, so m_ReadExact, which uses m_file, must
    // not be called then.
    if (count > 0)
        m_ReadExact(bytes.data(), bytes.size());
    return bytes;
}

std::string CXArchive::m_ReadString()
{
    auto readRaw = [this](void* buffer, std::size_t count) {
        if (m_GetBytesRemaining() < count || m_file->Read(buffer, count) != count)
            ThrowStringEof();
    };
    auto readLength = [&](bool& wide) -> std::uint64_t {
        std::uint8_t byteLength;
        readRaw(&byteLength, 1);
        // The largest value of each size means that the next wider size follows. Byte 05 is length
        // 5, while FF 2C 01 is length 300.
        if (byteLength < 0xFF)
            return byteLength;
        unsigned char word[2];
        readRaw(word, 2);
        std::uint16_t shortLength = static_cast<std::uint16_t>(word[0] | (word[1] << 8));
        // Must be tested before the ordinary lengths, or the wide marker would be taken as 65534.
        if (shortLength == 0xFFFE) {
            wide = true;
            return std::uint64_t(-1); // the prefix follows again
        }
        if (shortLength < 0xFFFF)
            return shortLength;
        unsigned char dword[4];
        readRaw(dword, 4);
        std::uint32_t longLength = LittleEndian32(dword);
        if (longLength < 0xFFFFFFFFu)
            return longLength;
        unsigned char qword[8];
        readRaw(qword, 8);
        return std::uint64_t(LittleEndian32(qword)) | (std::uint64_t(LittleEndian32(qword + 4)) << 32);
    };

    bool wide = false;
    std::uint64_t length = readLength(wide);
    if (wide) {
        bool again = false;
        length = readLength(again);
        if (again)
            ThrowStringEof(); // a second wide marker is not a length
    }
    // A wide length counts 16-bit units: FF FE FF 02 followed by 41 00 42 00 has length 2, takes 4
    // bytes and reads as "AB".
    std::uint64_t bytes = wide ? length * 2 : length;
    // Doubling a huge length can wrap to a small number, 2^63 becoming 0, so the length itself is
    // tested as well. Both tests come before the allocation.
    if ((wide && length > (std::uint64_t(1) << 62)) || m_GetBytesRemaining() < bytes)
        ThrowStringEof();
    std::string raw(static_cast<std::size_t>(bytes), '\0');
    if (bytes > 0)
        readRaw(raw.data(), raw.size());
    if (!wide)
        return raw;
    std::string narrow(static_cast<std::size_t>(length), ' ');
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        // Each unit yields one character from its low byte, and 0x80 or above becomes a blank, so
        // the result keeps the stored length.
        unsigned char low = static_cast<unsigned char>(raw[2 * i]);
        narrow[i] = low >= 0x80 ? ' ' : static_cast<char>(low);
    }
    return narrow;
}

bool CXArchive::m_ReadItemHeader(CXItemHeader& header)
{
    header.m_tag = m_ReadString();
    header.m_id = m_ReadInt();
    // An id of 0 or less ends the header here: only the tag and id have been read, and the other
    // fields keep their earlier values.
    if (header.m_id <= 0)
        return false;
    header.m_hasTypedDescription = m_ReadInt();
    header.m_isOuter = m_ReadInt();
    header.m_isMirrorImage = m_ReadInt();
    header.m_isPreRoom = m_ReadInt();
    header.m_caption = m_ReadString();
    header.m_contentsMarked = m_ReadString();
    header.m_description = m_ReadString();
    header.m_kind = m_ReadInt();
    // An out-of-range kind is replaced by 0 and the header still succeeds, unlike in
    // m_ReadShapeHeader, where a kind above 20 returns false.
    if (header.m_kind < 0 || header.m_kind > 20)
        header.m_kind = 0;
    return true;
}

bool CXArchive::m_ReadShapeHeader(std::int32_t& id, std::int32_t& kind)
{
    // Gives kind a defined value when the id ends the header early.
    kind = 0;
    id = m_ReadInt();
    if (id <= 0)
        return false;
    kind = m_ReadInt();
    return kind <= 20;
}

bool CXArchive::m_SkipLegacyDrawing(std::int32_t)
{
    std::int32_t count = m_ReadInt();
    if (count < 0)
        return false;
    // Each record holds at least its type number.
    m_RequireBytes(std::uint64_t(count) * 4);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t type = m_ReadInt();
        // Must precede the table lookup, which has ten entries. Type 8 is refused although the
        // table gives it a size.
        if (type < 0 || type > 9 || type == 8)
            return false;
        int fields = kLegacyDrawingFields[type];
        if (fields >= 0) {
            // The table counts int32 values, not bytes: a circle's 3 skips 12 bytes.
            m_SkipInts(static_cast<std::uint64_t>(fields));
        } else {
            std::int32_t points = m_ReadInt();
            if (points < 0)
                return false;
            // Widened to 64 bits before doubling, as 2000000000 points would overflow an int32.
            m_SkipInts(std::uint64_t(points) * 2);
        }
    }
    return true;
}

bool CXArchive::m_SkipLegacyItem(std::int32_t version)
{
    // Each version test adds or removes one stored field at its place in the sequence. Version
    // 4925, for example, has ten int32, two texts and one more int32.
    m_SkipInts(7);
    if (version < 4904)
        m_SkipInts(1);
    m_SkipInts(3);
    m_ReadString();
    if (version >= 4907)
        m_ReadString();
    if (version >= 4925)
        m_SkipInts(1);
    if (version >= 4933)
        m_SkipInts(1);
    if (version >= 4950)
        m_ReadDouble();
    // The drawing flag exists from 4938 on; the version is tested first so that older items do not
    // lose four bytes to it.
    if (version >= 4938 && m_ReadInt() != 0) {
        if (!m_SkipLegacyDrawing(version))
            return false;
    }
    if (version >= 7010100)
        m_SkipInts(4);
    return true;
}

bool CXArchive::m_SkipLegacyPlot(std::int32_t version)
{
    // 0 means no plot follows and 1 means one does; any other value is refused.
    std::int32_t marker = m_ReadInt();
    if (marker == 0)
        return true;
    if (marker != 1)
        return false;
    m_SkipInts(2);
    // The result can be ignored because this method returns true or throws.
    m_SkipLegacyRecord(version);
    return m_SkipLegacyShape(version);
}

bool CXArchive::m_SkipLegacyRecord(std::int32_t)
{
    m_SkipInts(9);
    return true;
}

bool CXArchive::m_SkipLegacyShape(std::int32_t version)
{
    // The tag confirms that the stream stands at a shape; on a mismatch the text has already been
    // consumed.
    if (m_ReadString() != "<SH>")
        return false;
    std::int32_t walls = m_ReadInt();
    if (walls < 0)
        return false;
    // A wall holds at least a one-byte text and four int32.
    m_RequireBytes(std::uint64_t(walls) * 17);
    for (std::int32_t i = 0; i < walls; ++i) {
        if (!m_SkipLegacyWall(version))
            return false;
        // Before 4914 an extra int32 follows each wall, so it is skipped inside the loop.
        if (version < 4914)
            m_SkipInts(1);
    }
    m_SkipInts(1);
    if (version >= 530000) {
        m_ReadDouble();
        m_ReadDouble();
    }
    return true;
}

bool CXArchive::m_SkipLegacyWallBase(std::int32_t version)
{
    m_ReadString();
    m_SkipInts(4);
    if (version <= 4904) {
        // A negative count holds no groups, as old releases read it.
        std::int32_t groups = m_ReadInt();
        // Each group is three int32, 12 bytes.
        if (groups > 0)
            m_SkipInts(std::uint64_t(groups) * 3);
    }
    return true;
}

bool CXArchive::m_SkipLegacyWall(std::int32_t version)
{
    if (!m_SkipLegacyWallBase(version))
        return false;
    // This bound includes 4922 itself, unlike the "less than" tests elsewhere.
    if (version <= 4922)
        m_SkipInts(2);
    if (version >= 4935) {
        std::int32_t curved = m_ReadInt();
        // The flag is stored from 4935 on, but its curve data only from 530001; in between, a
        // curved wall has the flag alone.
        if (curved != 0) {
            if (version >= 530001)
                for (int k = 0; k < 4; ++k)
                    m_ReadDouble();
            if (version >= 530002)
                m_SkipInts(1);
            // An exact match, not a range: only these two versions store the extra pair. A curved
            // wall in 530400 has 32 + 4 + 16 = 52 bytes after the flag.
            if (version == 530400 || version == 532000) {
                m_ReadDouble();
                m_ReadDouble();
            }
        }
    }
    return true;
}
