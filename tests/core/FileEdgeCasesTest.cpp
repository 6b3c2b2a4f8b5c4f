// Files at their edges: extensions of paths and text files whose writes
// fail.

#include "core/CCommonFile.h"
#include "core/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// --- CCommonFile extensions of paths ----------------------------------------

TEST(PathExtensionEdgeCases, OnlyTheLastPathElementHasAnExtension)
{
    // A dot counts only in the last path element. In "my.plans/house" the last dot belongs to the
    // folder, so a search over the whole string would wrongly yield "plans/house" as extension and
    // cut the path to "my".
    const struct {
        const char* path;
        const char* extension;
        const char* withoutExtension;
    } cases[] = {
        {"a.b.c", "c", "a.b"},
        {"abc", "", "abc"},
        {"/home/u/.local/share/Tarvex/autosave", "", "/home/u/.local/share/Tarvex/autosave"},
        {"/home/u/.local/share/Tarvex/plan.json", "json", "/home/u/.local/share/Tarvex/plan"},
        {"my.plans/house", "", "my.plans/house"},
        {"my.plans/house.v2.json", "json", "my.plans/house.v2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CCommonFile::m_GetExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(CCommonFile::m_RemoveExtension(c.path), c.withoutExtension) << c.path;
    }
}

// --- CCommonFile::m_AddToTextFile under a failing write ---------------------

std::string ReadWhole(const std::string& path)
{
    // Binary mode keeps the byte count unchanged, which the size check against the limit relies
    // on.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(AddToTextFileEdgeCases, FailedWriteIsReportedAndReplaceKeepsTheOldFile)
{
    const std::string folder = std::string(TARVEX_TEST_OUTPUT_DIR) + "/acceptance-write-failure";
    // Remains of an earlier run would show up in the folder listing at the end.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/notes.txt";
    ASSERT_EQ(CCommonFile::m_AddToTextFile(path, "old", true), "");

    const std::string prefix = "CCommonFile::m_AddToTextFile('" + path + "', ...) - ";
    std::string replaceError;
    std::string appendError;
    {
        // The limit holds for the whole process, so both messages are only stored here and checked
        // after the block, when the destructor has restored the previous limit.
        FileSizeLimit limit(8);
        // Without an active limit both writes would succeed and the checks below would fail for a
        // misleading reason.
        ASSERT_TRUE(limit.m_active);
        replaceError = CCommonFile::m_AddToTextFile(path, "a new text longer than the limit", true);
        appendError = CCommonFile::m_AddToTextFile(path, " and a longer tail than the limit", false);
    }
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(replaceError.rfind(prefix, 0), 0u) << replaceError;
    EXPECT_EQ(appendError.rfind(prefix, 0), 0u) << appendError;
    // The replacement never reached the file; the append got no further than the limit.
    EXPECT_EQ(ReadWhole(path).substr(0, 3), "old");
    // The three bytes of "old" leave room for at most five bytes of the tail.
    EXPECT_LE(ReadWhole(path).size(), 8u);
    // No temporary file is left beside it.
    EXPECT_EQ(CCommonFile::m_FindFiles(folder, "*"), std::vector<std::string>{"notes.txt"});
}

} // namespace
