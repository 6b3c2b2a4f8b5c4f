// The call-back file: answers appended in order and whole, a failed write
// keeping the old file, a large file cut to its last whole lines, and a
// writer killed at any point never leaving half a line.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/CCommonFile.h"

namespace call_back_file_test {

struct TempFolder {
    std::filesystem::path path;
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-callback-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Line n of the writer: its number and a body long enough that a write of it
// takes more than one step.
std::string NumberedLine(int n)
{
    std::string line = "line-" + std::to_string(n) + "-";
    line.append(300, static_cast<char>('a' + n % 26));
    return line;
}

} // namespace call_back_file_test

using namespace call_back_file_test;

TEST(CallBackFile, LinesAreAppendedInOrderAndWholeOwnerOnly)
{
    TempFolder folder;
    const std::string path = (folder.path / "call-back-app.txt").string();
    for (const char* line : {"first", "second", "third"})
        ASSERT_EQ(CCommonFile::m_AppendLineDurably(path, line), "");
    EXPECT_EQ(ReadAll(path), "first\nsecond\nthird\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A file whose last line lacks its end gets one before the new line.
    std::ofstream(path, std::ios::app) << "torn";
    ASSERT_EQ(CCommonFile::m_AppendLineDurably(path, "fourth"), "");
    EXPECT_EQ(ReadAll(path), "first\nsecond\nthird\ntorn\nfourth\n");
    // Nothing of the writer's own is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
}

TEST(CallBackFile, AFailedWriteKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = (folder.path / "call-back-app.txt").string();
    ASSERT_EQ(CCommonFile::m_AppendLineDurably(path, "kept"), "");
    // Files may not grow past 100 bytes: the new content cannot be written.
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = CCommonFile::m_AppendLineDurably(path, std::string(500, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error.rfind("CCommonFile::m_AppendLineDurably('" + path + "') - ", 0), 0u) << error;
    EXPECT_EQ(ReadAll(path), "kept\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1);
}

TEST(CallBackFile, ALargeFileKeepsOnlyItsLastWholeLines)
{
    TempFolder folder;
    const std::string path = (folder.path / "call-back-app.txt").string();
    std::string big;
    int count = 0;
    while (big.size() <= CCommonFile::s_appendKeepBytes + 5000)
        big += NumberedLine(count++) + "\n";
    std::ofstream(path, std::ios::binary) << big;
    bool trimmed = false;
    ASSERT_EQ(CCommonFile::m_AppendLineDurably(path, "new", &trimmed), "");
    EXPECT_TRUE(trimmed);
    const std::string text = ReadAll(path);
    EXPECT_LE(text.size(), CCommonFile::s_appendKeepBytes + 4);
    EXPECT_EQ(text.rfind("line-", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 4), "new\n");
    EXPECT_NE(text.find(NumberedLine(count - 1) + "\nnew\n"), std::string::npos);
}

TEST(CallBackFile, AWriterKilledAtAnyPointNeverLeavesATornLine)
{
    std::mt19937 random(20261215);
    for (int round = 0; round < 12; ++round) {
        TempFolder folder;
        const std::string path = (folder.path / "call-back-app.txt").string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n)
                if (!CCommonFile::m_AppendLineDurably(path, NumberedLine(n)).empty())
                    ::_exit(1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string text = ReadAll(path);
        std::istringstream lines(text);
        int n = 0;
        for (std::string line; std::getline(lines, line); ++n)
            ASSERT_EQ(line, NumberedLine(n)) << "round " << round;
        EXPECT_TRUE(text.empty() || text.back() == '\n') << "round " << round;
    }
}
