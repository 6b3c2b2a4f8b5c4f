/*
 * Checks a binary reader that runs over a file or a memory file, and the two file types beneath
 * it. The archive moves the file's shared position forward with every read and throws an exception
 * naming EOF when too few bytes are left. Malformed content, such as a bad tag, id or type, is
 * instead reported by returning false. The legacy skip methods keep nothing; they only have to
 * stop exactly where the next record begins, which the tests prove by reading a marker value
 * placed there.
 */
#include "core/CXArchive.h"

#include "core/CXFile.h"
#include "core/CXMemFile.h"

#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tarvex_test::ArchiveBytes;

// Passes only if the read throws a std::runtime_error whose text contains EOF. Other exception
// types are not caught here and fail the calling test, so an allocation failure does not pass as
// an end of file.
void ExpectEof(const std::function<void()>& read)
{
    try {
        read();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("EOF"), std::string::npos) << e.what();
    }
}

TEST(CXArchive, ReadsLittleEndianValues)
{
    ArchiveBytes bytes;
    // The trailing 7 is read back as a bool: a bool takes four bytes here and any non-zero value
    // means true.
    bytes.Int(-2).Int(0x01020304).Byte(0xAB).Double(2.5).Int(7);
    float f = 1.5f;
    std::uint32_t bits;
    // The float is stored through its 32-bit pattern; memcpy copies it without breaking the
    // aliasing rules.
    std::memcpy(&bits, &f, 4);
    bytes.Int(static_cast<std::int32_t>(bits));
    CXMemFile file(bytes.Bytes());
    CXArchive ar(&file);
    EXPECT_EQ(ar.m_ReadInt(), -2);
    std::int32_t v;
    ar >> v;
    EXPECT_EQ(v, 0x01020304);
    EXPECT_EQ(ar.m_ReadByte(), 0xAB);
    EXPECT_DOUBLE_EQ(ar.m_ReadDouble(), 2.5);
    EXPECT_TRUE(ar.m_ReadBool());
    EXPECT_FLOAT_EQ(ar.m_ReadFloat(), 1.5f);
    EXPECT_TRUE(ar.m_IsAtEnd());
    EXPECT_EQ(ar.m_GetBytesRemaining(), 0u);
}

TEST(CXArchive, EveryReadChecksTheEnd)
{
    // The length is given explicitly, and three bytes are one short of an int.
    CXMemFile file(std::string("\x01\x02\x03", 3));
    CXArchive ar(&file);
    try {
        ar.m_ReadInt();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The full message is fixed here, not just the word EOF.
        EXPECT_STREQ(e.what(), "CXArchive::operator>>(int32_t& l) - EOF");
    }
    CXMemFile sevenBytes(std::string(7, '\0'));
    CXArchive ar7(&sevenBytes);
    ExpectEof([&] { ar7.m_ReadDouble(); });
    CXMemFile empty;
    CXArchive arEmpty(&empty);
    ExpectEof([&] { arEmpty.m_ReadByte(); });
    ExpectEof([&] { arEmpty.m_ReadBytes(1); });
    // An archive without a file behaves like one at its end: reads throw and do not touch the null
    // pointer.
    CXArchive noFile(nullptr);
    EXPECT_TRUE(noFile.m_IsAtEnd());
    ExpectEof([&] { noFile.m_ReadInt(); });
    ExpectEof([&] { noFile.m_ReadString(); });
}

TEST(CXArchive, StringPrefixes)
{
    std::string longText(300, 'x');
    ArchiveBytes bytes;
    // A length below 0xFF takes one byte. 0xFF announces a 16-bit length, 0xFFFF there a 32-bit
    // one, and all ones there a 64-bit one. The value 0xFFFE in the 16-bit place marks wide text,
    // after which the length prefix starts again from its one-byte form. The text of 300 is too
    // long for one byte.
    bytes.String("abc").String(longText).String("");
    // 32-bit and 64-bit lengths.
    bytes.Byte(0xFF).U16(0xFFFF).Int(2).Raw("hi");
    // The -1 fills the 32-bit length, so the reader goes on to 64 bits, low half first: 3 and then
    // 0.
    bytes.Byte(0xFF).U16(0xFFFF).Int(-1).Int(3).Int(0).Raw("six");
    // Wide text: "é" becomes a blank, "A" stays, U+0141 narrows to 0x41.
    bytes.Byte(0xFF).U16(0xFFFE).Byte(3).U16(0x00E9).U16(0x0041).U16(0x0141);
    // Wide text with a 16-bit length.
    bytes.Byte(0xFF).U16(0xFFFE).Byte(0xFF).U16(2).U16('o').U16('k');
    CXMemFile file(bytes.Bytes());
    CXArchive ar(&file);
    EXPECT_EQ(ar.m_ReadString(), "abc");
    EXPECT_EQ(ar.m_ReadString(), longText);
    EXPECT_EQ(ar.m_ReadString(), "");
    EXPECT_EQ(ar.m_ReadString(), "hi");
    EXPECT_EQ(ar.m_ReadString(), "six");
    // Wide lengths count characters, not bytes: three characters took six bytes.
    EXPECT_EQ(ar.m_ReadString(), " AA");
    EXPECT_EQ(ar.m_ReadString(), "ok");
    EXPECT_TRUE(ar.m_IsAtEnd());
}

TEST(CXArchive, HugeOrShortStringLengthsFailCleanly)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Lengths have to be compared with the bytes left before any memory is taken. A 64-bit length
    // of all ones would otherwise raise length_error or bad_alloc, neither of which is a
    // runtime_error. The wide huge case has 2^63 - 1 characters, whose doubled byte count no
    // longer fits a signed 64-bit number. The odd case needs four bytes for two characters and
    // finds three.
    const Case cases[] = {
        {"byte length past end", ArchiveBytes().Byte(10).Raw("short").Bytes()},
        {"16-bit length past end", ArchiveBytes().Byte(0xFF).U16(1000).Raw("x").Bytes()},
        {"32-bit huge", ArchiveBytes().Byte(0xFF).U16(0xFFFF).Int(0x7FFFFFFF).Raw("x").Bytes()},
        {"64-bit huge", ArchiveBytes().Byte(0xFF).U16(0xFFFF).Int(-1).Int(-1).Int(-1).Bytes()},
        {"wide huge",
         ArchiveBytes().Byte(0xFF).U16(0xFFFE).Byte(0xFF).U16(0xFFFF).Int(-1).Int(-1).Int(0x7FFFFFFF).Bytes()},
        {"wide odd", ArchiveBytes().Byte(0xFF).U16(0xFFFE).Byte(2).Raw("abc").Bytes()},
        {"double wide marker", ArchiveBytes().Byte(0xFF).U16(0xFFFE).Byte(0xFF).U16(0xFFFE).Bytes()},
        {"prefix cut", ArchiveBytes().Byte(0xFF).Byte(0x01).Bytes()},
    };
    for (const Case& c : cases) {
        CXMemFile file(c.bytes);
        CXArchive ar(&file);
        SCOPED_TRACE(c.what);
        ExpectEof([&] { ar.m_ReadString(); });
    }
}

TEST(CXArchive, ItemAndShapeHeaders)
{
    ArchiveBytes good;
    good.String("<IT>")
        .Int(57)
        .Int(1)
        .Int(0)
        .Int(1)
        .Int(0)
        .String("Door")
        .String("{Door!Glazing!Double}")
        .String("desc")
        .Int(21);
    CXMemFile file(good.Bytes());
    CXArchive ar(&file);
    CXItemHeader header;
    ASSERT_TRUE(ar.m_ReadItemHeader(header));
    EXPECT_EQ(header.m_tag, "<IT>");
    EXPECT_EQ(header.m_id, 57);
    EXPECT_EQ(header.m_hasTypedDescription, 1);
    EXPECT_EQ(header.m_isMirrorImage, 1);
    EXPECT_EQ(header.m_caption, "Door");
    EXPECT_EQ(header.m_contentsMarked, "{Door!Glazing!Double}");
    EXPECT_EQ(header.m_description, "desc");
    // An unknown kind in an item header is replaced by 0 and the read still succeeds, whereas a
    // shape header with kind 21 is refused below.
    EXPECT_EQ(header.m_kind, 0); // 21 is out of range
    EXPECT_TRUE(ar.m_IsAtEnd());

    CXMemFile badId(ArchiveBytes().String("<IT>").Int(0).Int(99).Bytes());
    CXArchive arBad(&badId);
    EXPECT_FALSE(arBad.m_ReadItemHeader(header));
    // The four bytes are the 99 after the id, so reading stops as soon as the id is refused.
    EXPECT_EQ(arBad.m_GetBytesRemaining(), 4u); // nothing more read

    struct ShapeCase {
        std::string bytes;
        bool ok;
        std::uint64_t left;
    };
    // The id must be positive and is checked before the kind is read, which leaves four bytes
    // behind. A kind of 21 is refused only after it was read, so nothing is left.
    const ShapeCase shapes[] = {
        {ArchiveBytes().Int(3).Int(20).Bytes(), true, 0},
        {ArchiveBytes().Int(3).Int(21).Bytes(), false, 0},
        {ArchiveBytes().Int(0).Int(5).Bytes(), false, 4},
        {ArchiveBytes().Int(-4).Int(5).Bytes(), false, 4},
    };
    for (const ShapeCase& s : shapes) {
        CXMemFile f(s.bytes);
        CXArchive a(&f);
        std::int32_t id, kind;
        EXPECT_EQ(a.m_ReadShapeHeader(id, kind), s.ok);
        EXPECT_EQ(a.m_GetBytesRemaining(), s.left);
    }
}

// One legacy wall of the given version (curve flag set when curved).
void AppendLegacyWall(ArchiveBytes& b, std::int32_t version, bool curved)
{
    // The tag and four ints are present in every version; the fields after them come and go with
    // it.
    b.String("<W>").Int(1).Int(2).Int(3).Int(4);
    if (version <= 4904)
        b.Int(1).Int(7).Int(8).Int(9);
    if (version <= 4922)
        b.Int(0).Int(0);
    if (version >= 4935) {
        b.Int(curved ? 1 : 0);
        if (curved) {
            // The extra curve fields add up, except the last pair, which belongs to exactly two
            // versions and not to the range between them. A curved wall of version 532000 writes 4
            // + 32 + 4 + 16 = 56 bytes from the flag on, one of version 4935 only the flag.
            if (version >= 530001)
                b.Double(1).Double(2).Double(3).Double(4);
            if (version >= 530002)
                b.Int(5);
            if (version == 530400 || version == 532000)
                b.Double(6).Double(7);
        }
    }
}

TEST(CXArchive, LegacyShapesAcrossVersions)
{
    // The versions lie on both sides of the format changes, such as 530000, 530001 and 530002, so
    // a threshold off by one shifts the marker.
    for (std::int32_t version : {4904, 4913, 4922, 4935, 530000, 530001, 530002, 530400, 532000, 7010100}) {
        ArchiveBytes b;
        b.String("<SH>").Int(2);
        // The first wall is straight and the second curved, so both forms are skipped in one
        // shape.
        for (int w = 0; w < 2; ++w) {
            AppendLegacyWall(b, version, w == 1);
            if (version < 4914)
                b.Int(0);
        }
        b.Int(0);
        if (version >= 530000)
            b.Double(0).Double(0);
        b.Int(424242); // what follows the shape
        CXMemFile file(b.Bytes());
        CXArchive ar(&file);
        EXPECT_TRUE(ar.m_SkipLegacyShape(version)) << version;
        // The marker comes back only if the skip consumed exactly the shape; a field too many or
        // too few would give another number or an EOF.
        EXPECT_EQ(ar.m_ReadInt(), 424242) << version;
    }

    CXMemFile wrongTag(ArchiveBytes().String("<SX>").Int(0).Int(0).Bytes());
    CXArchive a1(&wrongTag);
    EXPECT_FALSE(a1.m_SkipLegacyShape(5000));
    // A negative wall count is malformed and returns false, while a count far beyond the bytes
    // left, as in the next case, ends in the EOF exception.
    CXMemFile negative(ArchiveBytes().String("<SH>").Int(-1).Bytes());
    CXArchive a2(&negative);
    EXPECT_FALSE(a2.m_SkipLegacyShape(5000));
    CXMemFile huge(ArchiveBytes().String("<SH>").Int(0x7FFFFFFF).Int(0).Bytes());
    CXArchive a3(&huge);
    ExpectEof([&] { a3.m_SkipLegacyShape(5000); });
}

TEST(CXArchive, LegacyItemsPlotsAndDrawings)
{
    for (std::int32_t version : {4100, 4904, 4907, 4925, 4933, 4938, 4950, 7010100}) {
        ArchiveBytes b;
        // Seven ints open every version, and an eighth follows before version 4904.
        for (int i = 0; i < 7; ++i)
            b.Int(i);
        if (version < 4904)
            b.Int(0);
        b.Int(0).Int(0).Int(0).String("tags");
        if (version >= 4907)
            b.String("script");
        if (version >= 4925)
            b.Int(0);
        if (version >= 4933)
            b.Int(0);
        // The fields are not in order of their versions: this double came with 4950 but stands
        // before the drawing list of 4938.
        if (version >= 4950)
            b.Double(0.5);
        if (version >= 4938) {
            b.Int(1);                                    // a drawing list follows
            b.Int(3);                                    // three records
            b.Int(0).Int(1).Int(2).Int(3);               // pen
            // The type 3 is followed by the point count and then by x and y for each point.
            b.Int(3).Int(2).Int(0).Int(0).Int(5).Int(5); // polygon of two points
            b.Int(9);                                    // end of group
        }
        if (version >= 7010100)
            b.Int(0).Int(0).Int(0).Int(0);
        b.Int(-77);
        CXMemFile file(b.Bytes());
        CXArchive ar(&file);
        EXPECT_TRUE(ar.m_SkipLegacyItem(version)) << version;
        EXPECT_EQ(ar.m_ReadInt(), -77) << version;
    }

    // One record is announced, but 8 is not a type the skipper accepts, so it returns false.
    CXMemFile badType(ArchiveBytes().Int(1).Int(8).Bytes());
    CXArchive a1(&badType);
    EXPECT_FALSE(a1.m_SkipLegacyDrawing(5000));
    CXMemFile hugeCount(ArchiveBytes().Int(0x7FFFFFFF).Int(9).Bytes());
    CXArchive a2(&hugeCount);
    ExpectEof([&] { a2.m_SkipLegacyDrawing(5000); });
    // At two ints a point, 0x40000000 points take 2^33 bytes. That product wraps to 0 in 32 bits,
    // so it has to be computed in 64 for the check to work.
    CXMemFile hugePoints(ArchiveBytes().Int(1).Int(5).Int(0x40000000).Bytes());
    CXArchive a3(&hugePoints);
    ExpectEof([&] { a3.m_SkipLegacyDrawing(5000); });

    ArchiveBytes plot;
    // The leading 1 says that a plot follows. After two and then nine more ints comes a legacy
    // shape with no walls, whose closing int is the last 0; 11 is the marker.
    plot.Int(1).Int(0).Int(0);
    for (int i = 0; i < 9; ++i)
        plot.Int(i);
    plot.String("<SH>").Int(0).Int(0).Int(11);
    CXMemFile plotFile(plot.Bytes());
    CXArchive a4(&plotFile);
    EXPECT_TRUE(a4.m_SkipLegacyPlot(4950));
    EXPECT_EQ(a4.m_ReadInt(), 11);
    // A leading 0 means there is no plot, which is valid; any value other than 0 and 1, like the 2
    // below, is refused.
    CXMemFile noPlot(ArchiveBytes().Int(0).Bytes());
    CXArchive a5(&noPlot);
    EXPECT_TRUE(a5.m_SkipLegacyPlot(4950));
    CXMemFile otherPlot(ArchiveBytes().Int(2).Bytes());
    CXArchive a6(&otherPlot);
    EXPECT_FALSE(a6.m_SkipLegacyPlot(4950));
}

TEST(CXMemFile, WriteSeekAndRead)
{
    CXMemFile file;
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_TRUE(file.Write("hello", 5));
    // Reading and writing share one position, so the file has to be rewound between them. Writing
    // one byte at the start then replaces the h and keeps the length at 5.
    file.SeekToBegin();
    EXPECT_TRUE(file.Write("J", 1));
    file.SeekToBegin();
    char buffer[8] = {};
    // Asking for more than is left returns what there is. The buffer was zeroed, so the text is
    // terminated.
    EXPECT_EQ(file.Read(buffer, 8), 5u);
    EXPECT_STREQ(buffer, "Jello");
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    EXPECT_EQ(file.m_GetBytes(), "Jello");
    // The image store writes a pack into a memory file and reads it back.
    CXMemFile pack;
    std::int32_t count = 1;
    pack.Write(&count, 4);
    // The 3 is the string's length prefix. It is a literal of its own because a hex escape takes
    // in all hex digits that follow, and would swallow the a.
    pack.Write("\x03"
               "a.b",
               4);
    pack.SeekToBegin();
    CXArchive ar(&pack);
    EXPECT_EQ(ar.m_ReadInt(), 1);
    EXPECT_EQ(ar.m_ReadString(), "a.b");
}

TEST(CXFile, OpensForReadingOrWriting)
{
    std::string folder = std::string(TARVEX_TEST_OUTPUT_DIR) + "/xfile";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/data.bin";
    CXFile out;
    ASSERT_TRUE(out.Open(path, CXFile::modeWrite));
    // The count is needed because the bytes contain zeros; they are the little-endian int 5.
    EXPECT_TRUE(out.Write("\x05\x00\x00\x00", 4));
    // The file is closed before a second object opens it, so that the bytes written have reached
    // it.
    out.Close();
    CXFile in;
    EXPECT_FALSE(in.Open(folder + "/missing.bin", 0));
    // The same object can be opened again after a failed attempt.
    ASSERT_TRUE(in.Open(path, 0));
    EXPECT_EQ(in.GetLength(), 4u);
    CXArchive ar(&in);
    EXPECT_EQ(ar.m_GetBytesRemaining(), 4u);
    EXPECT_EQ(ar.m_ReadInt(), 5);
    EXPECT_TRUE(ar.m_IsAtEnd());
    ExpectEof([&] { ar.m_ReadInt(); });
}

// The same steps on a file and on a memory file, with the length, position
// and bytes remaining after each: a write past the end grows the file, one
// inside it does not, a seek past the end leaves nothing to read.
TEST(CXFile, LengthAndRemainingFollowWritesReadsAndSeeks)
{
    std::string folder = std::string(TARVEX_TEST_OUTPUT_DIR) + "/xfile";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/steps.bin";
    struct Step {
        char op; // 'w' write count bytes, 'r' read count bytes, 's' seek to count
        std::uint64_t count;
        std::uint64_t result; // bytes read, or 1 for a write or seek that worked
        std::uint64_t length, position;
    };
    // Ten bytes are written, then three from position 4, which end at 7 without growing the file.
    // Two more past 10 make the length 12. The seek to 20 leaves the length alone; only the next
    // write extends it to 21, with a gap from 12 to 19.
    const Step writing[] = {
        {'w', 10, 1, 10, 10}, {'s', 4, 1, 10, 4},   {'w', 3, 1, 10, 7},  {'w', 3, 1, 10, 10},
        {'w', 2, 1, 12, 12},  {'s', 20, 1, 12, 20}, {'w', 1, 1, 21, 21}, {'s', 0, 1, 21, 0},
    };
    // From position 8 a request for 20 bytes gets the remaining 13. A read at position 30 returns
    // nothing and does not move the position back.
    const Step reading[] = {
        {'r', 8, 8, 21, 8},  {'r', 20, 13, 21, 21}, {'r', 1, 0, 21, 21}, {'s', 30, 1, 21, 30},
        {'r', 4, 0, 21, 30}, {'s', 17, 1, 21, 17},  {'r', 4, 4, 21, 21}, {'w', 1, 0, 21, 21},
    };
    // Takes the base type so that files and memory files go through the same steps. Writes may ask
    // for at most 26 bytes, the length of the text, and reads for 32, the size of the buffer.
    auto run = [](CXFile& file, const Step* steps, std::size_t count, const char* what) {
        char buffer[32] = {};
        for (std::size_t i = 0; i < count; ++i) {
            const Step& s = steps[i];
            std::uint64_t result = s.op == 'w' ? file.Write("abcdefghijklmnopqrstuvwxyz", s.count)
                : s.op == 'r'                  ? file.Read(buffer, s.count)
                                               : file.Seek(s.count);
            EXPECT_EQ(result, s.result) << what << " step " << i;
            EXPECT_EQ(file.GetLength(), s.length) << what << " step " << i;
            EXPECT_EQ(file.GetPosition(), s.position) << what << " step " << i;
            // The values are unsigned, so subtracting with the position past the end would wrap to
            // a huge number.
            EXPECT_EQ(file.GetBytesRemaining(), s.position < s.length ? s.length - s.position : 0)
                << what << " step " << i;
        }
    };
    CXFile out;
    ASSERT_TRUE(out.Open(path, CXFile::modeWrite));
    run(out, writing, std::size(writing), "file writing");
    out.Close();
    // After Close the object no longer reports the length of the file it had open.
    EXPECT_EQ(out.GetLength(), 0u);
    CXFile in;
    ASSERT_TRUE(in.Open(path, 0));
    run(in, reading, std::size(reading), "file reading"); // the last step: a file open for reading takes no writes

    CXMemFile memory;
    run(memory, writing, std::size(writing), "memory writing");
    // Comparing whole contents also covers the gap left by the seek to 20, which must hold the
    // same bytes in memory as on disk.
    EXPECT_EQ(std::string(memory.m_GetBytes()), [&] {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }());
}

// Read system calls this process has made so far.
long ReadCallsSoFar()
{
    // Linux lists the process's counters here as name and number pairs, and syscr counts read
    // calls. Where the file cannot be opened the loop never runs and -1 is returned, which makes
    // the test skip itself.
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return -1;
}

TEST(CXFile, ReadingManyValuesDoesNotAskForTheLengthEachTime)
{
    // Each value read checks the bytes remaining; asking the system for the
    // length each time also throws away the read buffer, so every value
    // became a read of its own.
    if (ReadCallsSoFar() < 0)
        GTEST_SKIP() << "no /proc/self/io";
    std::string folder = std::string(TARVEX_TEST_OUTPUT_DIR) + "/xfile";
    std::filesystem::create_directories(folder);
    std::string path = folder + "/many.bin";
    constexpr std::int32_t kCount = 100000;
    {
        // The inner block ends the writer's life before the file is opened for reading.
        CXFile out;
        ASSERT_TRUE(out.Open(path, CXFile::modeWrite));
        std::vector<std::int32_t> values(kCount);
        for (std::int32_t i = 0; i < kCount; ++i)
            values[static_cast<std::size_t>(i)] = i;
        ASSERT_TRUE(out.Write(values.data(), values.size() * 4));
    }
    CXFile in;
    ASSERT_TRUE(in.Open(path, 0));
    CXArchive ar(&in);
    // Taken after opening, so only the reading loop is measured, plus the few reads the counter
    // itself needs.
    long before = ReadCallsSoFar();
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < kCount; ++i)
        sum += ar.m_ReadInt();
    long calls = ReadCallsSoFar() - before;
    // The sum is 4999950000, too large for 32 bits, so the first factor is widened before the
    // multiplication. A right sum shows that buffering lost or repeated no value.
    EXPECT_EQ(sum, std::int64_t(kCount) * (kCount - 1) / 2);
    EXPECT_TRUE(ar.m_IsAtEnd());
    // 400 KB through the stream buffer: some hundreds of reads at most.
    EXPECT_LT(calls, kCount / 20);
}

} // namespace
