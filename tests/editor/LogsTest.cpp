// The in-memory log, the error log and core diagnostics.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/CCommonFile.h"
#include "core/CoreLog.h"
#include "tests/headless/HeadlessEditor.h"

namespace {

using tarvex_test::HeadlessEditor;

// Checks the text and storage of two logs: the in-memory log, which is read back through the
// editor, and the error log, which is read back from its file. Time stamps vary from run to run,
// so the tests check lengths and fixed positions instead of whole texts. The permission tests use
// ModeOf, which returns -1 when the path cannot be examined, a value no real mode can equal. The
// final test follows core diagnostics into the error log and back to the earlier sink.
int ModeOf(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return -1;
    // The mask drops the file type bits, leaving the nine permission bits that the octal values
    // below describe.
    return static_cast<int>(info.st_mode & 0777);
}

TEST(EditorLogs, TestRunsLogTheTextsAsGiven)
{
    HeadlessEditor editor;
    editor.m_AddToLog("CQVRData::setPlanGUID to 'x'\r\n");
    editor.m_AddToLog("second\r\n");
    EXPECT_EQ(editor.m_GetLogText(), "CQVRData::setPlanGUID to 'x'\r\nsecond\r\n");
    editor.m_ClearLog();
    EXPECT_EQ(editor.m_GetLogText(), "");
}

// An entry is a 17-character stamp, a space and the text. With "one\r\n" that makes 17 + 1 + 5 =
// 23 characters, so the second entry starts at index 23.
TEST(EditorLogs, OtherRunsLeadEachEntryWithTheLocalTime)
{
    HeadlessEditor editor;
    editor.m_testRun = false;
    editor.m_AddToLog("one\r\n");
    editor.m_AddToLog("two\r\n");
    const std::string log = editor.m_GetLogText();
    ASSERT_EQ(log.size(), 2 * (17 + 1 + 5u));
    for (size_t start : {size_t(0), size_t(23)}) {
        const std::string stamp = log.substr(start, 17);
        // Eight characters of date, a space, then the time with colons at 11 and 14.
        EXPECT_EQ(stamp[8], ' ') << stamp;
        EXPECT_EQ(stamp[11], ':') << stamp;
        EXPECT_EQ(stamp[14], ':') << stamp;
        EXPECT_EQ(log[start + 17], ' ');
    }
    EXPECT_EQ(log.substr(18, 5), "one\r\n");
}

TEST(EditorLogs, TraceScopesWriteTheirTwoLines)
{
    HeadlessEditor editor;
    {
        tarvex_test::HeadlessCycle cycle(editor, false);
        Tarvex::editor::TraceScope scope(cycle, "IntegrationCall::m_Start");
        editor.m_AddToLog("  inside\r\n");
    }
    EXPECT_EQ(editor.m_GetLogText(), "IntegrationCall::m_Start\r\n  inside\r\n/IntegrationCall::m_Start\r\n");
}

// The blank line comes from the "\r\n\r\n" that leads each entry, so it appears although the first
// message has no line end.
TEST(EditorLogs, ErrorLogEntriesAreStampedAndSeparated)
{
    HeadlessEditor editor;
    editor.m_AddToErrorLog("Undo::m_SaveUndo:\r\nfirst");
    editor.m_AddToErrorLog("second\r\n");
    const std::string text = CCommonFile::m_ReadTextFile(editor.m_GetErrorLogPath());
    // "\r\n\r\n" + 17-character stamp + "\r\n" + message, twice.
    ASSERT_EQ(text.size(), 4 + 17 + 2 + 24 + 4 + 17 + 2 + 8u);
    EXPECT_EQ(text.substr(0, 4), "\r\n\r\n");
    EXPECT_EQ(text.substr(21, 2 + 24), "\r\nUndo::m_SaveUndo:\r\nfirst");
    // The first entry takes 4 + 17 + 2 + 24 = 47 characters, so the second separator starts at 47,
    // and its message follows the stamp at 47 + 4 + 17 = 68.
    EXPECT_EQ(text.substr(47, 4), "\r\n\r\n") << "one blank line between the entries";
    EXPECT_EQ(text.substr(68), "\r\nsecond\r\n");
}

// The folder needs the execute bit so that its owner can enter it; the file needs only read and
// write.
TEST(EditorLogs, TheDataFolderAndErrorLogAreTheOwnersAlone)
{
    HeadlessEditor editor;
    EXPECT_EQ(ModeOf(editor.m_GetDataFolder()), 0700);
    editor.m_AddToErrorLog("x");
    EXPECT_EQ(ModeOf(editor.m_GetErrorLogPath()), 0600);
}

TEST(EditorLogs, AnErrorLogThatCannotBeWrittenIsNoError)
{
    HeadlessEditor editor;
    // A folder where the file should be: every append fails.
    ASSERT_TRUE(CCommonFile::m_CreateFolder(editor.m_GetErrorLogPath()));
    EXPECT_NO_THROW(editor.m_AddToErrorLog("lost"));
}

// An editor installs its own sink when built and puts back the one it found when destroyed.
TEST(EditorLogs, CoreDiagnosticsReachTheErrorLogWhileTheEditorLives)
{
    std::vector<std::string> outside;
    // The line arrives as a view, so it is copied into a string that outlasts the call.
    auto previous = Tarvex::SetCoreLogSink([&](std::string_view line) { outside.emplace_back(line); });
    std::string path;
    {
        HeadlessEditor editor;
        path = editor.m_GetErrorLogPath();
        Tarvex::CoreLog("CXArchive: short read");
        const std::string text = CCommonFile::m_ReadTextFile(path);
        EXPECT_NE(text.find("\r\nCXArchive: short read"), std::string::npos) << text;
    }
    Tarvex::CoreLog("after the editor");
    EXPECT_EQ(outside, std::vector<std::string>{"after the editor"}) << "the sink before the editor is back";
    // The test's sink refers to the local vector, so it has to be removed before the function
    // returns.
    Tarvex::SetCoreLogSink(std::move(previous));
}

} // namespace
