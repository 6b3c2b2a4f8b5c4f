/*
 * Exercises the file and folder helpers against real files: writing and replacing text, file
 * modes, links, numbered names, path and name rules, searches and reads with a size limit. The
 * fixture gives each of its tests an empty folder, so a listing of that folder also shows whether
 * a temporary file was left behind. Writers report failure by a non-empty error text, and the
 * tests then check that the old content survived. The umask and the environment belong to the
 * whole process, so scoped objects put them back.
 */
#include "core/CCommonFile.h"

#include "core/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh folder below the test output folder for each test.
class FileFolder : public ::testing::Test {
protected:
    // The folder is cleared before the test and not after it, so leftovers of an earlier run
    // cannot change the result and those of a failed test stay to be looked at. The folder is
    // named after the test alone, so two tests of the same name would share it.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::string(TARVEX_TEST_OUTPUT_DIR) + "/common-file/" + info->name();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }
    // A file that cannot be opened reads as empty, just like an empty file, so existence has to be
    // checked separately.
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    // Folder listings come in no fixed order, so they are sorted before being compared with a list
    // of names.
    static std::vector<std::string> Sorted(std::vector<std::string> names)
    {
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string m_folder;
};

TEST_F(FileFolder, AddToTextFileAppendsAsGiven)
{
    std::string path = Path("log.txt");
    // An append adds no line ending of its own: "one" and then "two\r\n" give "onetwo\r\n".
    EXPECT_EQ(CCommonFile::m_AddToTextFile(path, "one", false), "");
    EXPECT_EQ(CCommonFile::m_AddToTextFile(path, "two\r\n", false), "");
    EXPECT_EQ(Read(path), "onetwo\r\n");
    EXPECT_EQ(CCommonFile::m_AddToTextFile(path, "new", true), "");
    EXPECT_EQ(Read(path), "new");
    // Replacing with empty text leaves an empty file; it does not delete it.
    EXPECT_EQ(CCommonFile::m_AddToTextFile(path, "", true), "");
    EXPECT_EQ(Read(path), "");
    // No temporary file is left behind.
    EXPECT_EQ(CCommonFile::m_FindFiles(m_folder, "*.*"), std::vector<std::string>{"log.txt"});
}

TEST_F(FileFolder, AddToTextFileReportsFailuresWithPrefix)
{
    std::string inMissingFolder = Path("missing/x.txt");
    for (bool replace : {false, true}) {
        std::string error = CCommonFile::m_AddToTextFile(inMissingFolder, "text", replace);
        // Searching backwards from position 0 can match there alone, so this tests that the error
        // starts with the prefix.
        EXPECT_EQ(error.rfind("CCommonFile::m_AddToTextFile('" + inMissingFolder + "', ...) - ", 0), 0u) << error;
        // The fixed parts of the prefix are 30 and 10 characters long, so a text longer than the
        // path plus 40 has a reason after the prefix.
        EXPECT_GT(error.size(), inMissingFolder.size() + 40);
    }
    // Replacing a folder fails and leaves it as it was.
    fs::create_directories(Path("folder/inside"));
    EXPECT_NE(CCommonFile::m_AddToTextFile(Path("folder"), "text", true), "");
    EXPECT_TRUE(fs::is_directory(Path("folder/inside")));
}

TEST_F(FileFolder, ReplaceKeepsOldContentWhenWritingFails)
{
    std::string path = Path("keep.txt");
    ASSERT_EQ(CCommonFile::m_AddToTextFile(path, "old", true), "");
    // The folder loses its write permission but the file does not. A replace that wrote straight
    // into the file would therefore succeed and be caught below, while one that needs a new name
    // in the folder fails.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error = CCommonFile::m_AddToTextFile(path, "new", true);
    // The permissions go back before any check or skip can leave the test, as otherwise the next
    // run could not clear the folder.
    fs::permissions(m_folder, fs::perms::owner_all);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into a read-only folder";
    EXPECT_NE(error, "");
    EXPECT_EQ(Read(path), "old");
}

TEST_F(FileFolder, RetryTriesOnceMoreAfterAFailure)
{
    // The folder "later" is not created at any point, so the second try fails like the first.
    std::string path = Path("later/x.txt");
    auto start = std::chrono::steady_clock::now();
    std::string error = CCommonFile::m_AddToTextFileRetry(path, "text");
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_NE(error, "");
    // The wait between the tries is what shows that the first failure did not end the call. The
    // success below has to return without that wait.
    EXPECT_GE(waited, std::chrono::milliseconds(450));

    start = std::chrono::steady_clock::now();
    EXPECT_EQ(CCommonFile::m_AddToTextFileRetry(Path("ok.txt"), "text", true), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
    EXPECT_EQ(Read(Path("ok.txt")), "text");
}

TEST_F(FileFolder, FailedAppendLeavesTheFileAsItWas)
{
    // The limit cuts the append half way, as a full disk does.
    std::string path = Path("log.txt");
    ASSERT_EQ(CCommonFile::m_AddToTextFile(path, "old\r\n", false), "");
    std::string created = Path("new.txt");
    {
        // The file holds 5 bytes, so a limit of 12 lets in 7 of the 16 new ones before the write
        // fails. The append then has to cut the file back to 5 bytes.
        FileSizeLimit limit(12);
        // Without a working limit the appends would succeed and the checks below would say nothing
        // about a full disk.
        ASSERT_TRUE(limit.m_active);
        EXPECT_NE(CCommonFile::m_AddToTextFile(path, "0123456789abcdef", false), "");
        EXPECT_EQ(Read(path), "old\r\n");
        // Both tries fail; neither leaves part of the text behind.
        EXPECT_NE(CCommonFile::m_AddToTextFileRetry(path, "0123456789abcdef"), "");
        EXPECT_EQ(Read(path), "old\r\n");
        // A file the failed append created is gone again.
        EXPECT_NE(CCommonFile::m_AddToTextFile(created, "0123456789abcdef", false), "");
        EXPECT_FALSE(CCommonFile::m_FileExists(created));
    }
    // Once there is room the text goes in once.
    EXPECT_EQ(CCommonFile::m_AddToTextFileRetry(path, "0123456789abcdef"), "");
    EXPECT_EQ(Read(path), "old\r\n0123456789abcdef");
}

// The umask of the process while it lives.
class Umask {
public:
    // umask sets the new mask and returns the old one in the same call, so this one step both
    // applies the mask and keeps what the destructor puts back.
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) { }
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// The mask 07777 drops the file type and keeps the permission, set-ID and sticky bits. A file that
// cannot be examined gives 0, which matches none of the expected modes. Links are followed, so
// this is the mode of the target.
mode_t ModeOf(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

TEST_F(FileFolder, NewFilesGetTheAskedModeLessTheUmaskAndOldFilesKeepTheirs)
{
    using Mode = CCommonFile::NewFileMode;
    // With this mask a shared file asked for as 0666 ends as 0640, while 0600 has no bit that the
    // mask removes. Setting it here keeps the expected modes independent of the user's own umask.
    Umask umask(027);
    struct Case {
        const char* name;
        bool replace;
        Mode mode;
        mode_t expected;
    };
    const Case cases[] = {
        {"shared-replace", true, Mode::shared, 0640},
        {"shared-append", false, Mode::shared, 0640},
        {"owner-replace", true, Mode::ownerOnly, 0600},
        {"owner-append", false, Mode::ownerOnly, 0600},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(CCommonFile::m_AddToTextFile(Path(c.name), "x", c.replace, c.mode), "") << c.name;
        EXPECT_EQ(ModeOf(Path(c.name)), c.expected) << c.name;
    }
    // Existing files keep their mode whatever is asked for new ones.
    for (mode_t kept : {0604, 0640, 0755}) {
        std::string path = Path("kept");
        ASSERT_EQ(CCommonFile::m_AddToTextFile(path, "old", true), "");
        ::chmod(path.c_str(), kept);
        for (Mode mode : {Mode::shared, Mode::ownerOnly}) {
            ASSERT_EQ(CCommonFile::m_AddToTextFile(path, "new", true, mode), "");
            // The modes 0604 and 0755 contain bits that the umask 027 takes from new files, so a
            // replacement made as a new file keeps them only when its mode is set explicitly.
            EXPECT_EQ(ModeOf(path), kept);
            EXPECT_EQ(Read(path), "new");
        }
    }
}

TEST_F(FileFolder, ReplaceThroughALinkWritesTheFileItNames)
{
    fs::create_directories(Path("real"));
    std::string target = Path("real/plan.json");
    ASSERT_EQ(CCommonFile::m_AddToTextFile(target, "old", true), "");
    ::chmod(target.c_str(), 0640);
    fs::create_symlink("real/plan.json", Path("link.json"));   // relative to the link's folder
    fs::create_symlink(Path("link.json"), Path("chain.json")); // a link to the link

    // Each round writes the name of the link it went through, so the second check cannot pass on
    // the text left by the first.
    for (const char* via : {"link.json", "chain.json"}) {
        ASSERT_EQ(CCommonFile::m_AddToTextFile(Path(via), via, true), "") << via;
        // symlink_status looks at the link itself. Had the replace renamed a new file over the
        // link, a regular file would be found here.
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path(via)))) << via;
        EXPECT_EQ(Read(target), via);
        EXPECT_EQ(ModeOf(target), 0640u);
    }
    // The listing of the target's folder shows that no temporary stayed there either.
    EXPECT_EQ(Sorted(CCommonFile::m_FindFiles(Path("real"), "*")), std::vector<std::string>{"plan.json"});

    // A link to a missing file: the file is made where the link points.
    fs::create_symlink("real/later.json", Path("dangling.json"));
    // Nothing exists yet whose mode could be kept, so the mode asked for applies to the file made
    // at the far end of the link.
    ASSERT_EQ(CCommonFile::m_AddToTextFile(Path("dangling.json"), "made", true, CCommonFile::NewFileMode::ownerOnly),
              "");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("dangling.json"))));
    EXPECT_EQ(Read(Path("real/later.json")), "made");
    EXPECT_EQ(ModeOf(Path("real/later.json")), 0600u);

    // Links in a loop are refused and stay as they were.
    fs::create_symlink("loop-b", Path("loop-a"));
    fs::create_symlink("loop-a", Path("loop-b"));
    EXPECT_NE(CCommonFile::m_AddToTextFile(Path("loop-a"), "x", true), "");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("loop-a"))));
}

TEST_F(FileFolder, ReplaceWorksForNamesUpToTheFolderLimit)
{
    // pathconf gives -1 when there is no fixed limit or it cannot be told, and then the system
    // constant is used.
    long limit = ::pathconf(m_folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    const std::string twoBytes = "\xC3\xA9"; // a character the temporary name must not cut
    std::vector<std::string> names;
    // A temporary name is 8 bytes longer than its file's name: a dot in front, then a dot and six
    // characters. With a limit of 255 the longest name that fits whole is therefore 247, and the
    // lengths lie on both sides of it: 246, 247, 248, 254 and 255.
    for (long length : {limit - 9, limit - 8, limit - 7, limit - 1, limit})
        names.push_back(std::string(static_cast<std::size_t>(length) - 5, 'n') + ".json");
    std::string wide;
    // This fills the name with two-byte characters up to the limit: for 255 bytes, 125 of them and
    // the 5 bytes of ".json". A name shortened at a fixed byte could then split a character.
    while (wide.size() + twoBytes.size() + 5 <= static_cast<std::size_t>(limit))
        wide += twoBytes;
    names.push_back(wide + ".json");
    for (const std::string& name : names) {
        std::string path = Path(name);
        // The first write creates the file and the second replaces it, so both paths meet the long
        // name.
        EXPECT_EQ(CCommonFile::m_AddToTextFile(path, "first", true), "") << name.size();
        EXPECT_EQ(CCommonFile::m_AddToTextFile(path, "second", true), "") << name.size();
        EXPECT_EQ(Read(path), "second") << name.size();
        // Nothing but the file itself is left.
        EXPECT_EQ(CCommonFile::m_FindFiles(m_folder, "*"), std::vector<std::string>{name});
        // The file has to go before the next round, whose listing expects a single name.
        fs::remove(path);
    }
}

TEST_F(FileFolder, ReplaceFlushesTheFolderAfterTheRename)
{
    // A flush cannot be seen from outside, but the folder has to be opened to
    // flush it, and it must still be open when the rename is done: watch for
    // the folder itself being closed after the new name appeared.
    std::string path = Path("plan.json");
    ASSERT_EQ(CCommonFile::m_AddToTextFile(path, "old", true), "");
    // A non-blocking watch makes the read below fail when no event came, where a blocking one
    // would hang the test.
    int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch starts after the first write, so the queued events belong to the replace alone.
    ASSERT_GE(::inotify_add_watch(watch, m_folder.c_str(), IN_MOVED_TO | IN_OPEN | IN_CLOSE_NOWRITE), 0);
    ASSERT_EQ(CCommonFile::m_AddToTextFile(path, "new", true), "");

    // The bytes are read as inotify_event records, so the buffer needs their alignment.
    alignas(inotify_event) char buffer[16384];
    ssize_t length = ::read(watch, buffer, sizeof buffer);
    ::close(watch);
    ASSERT_GT(length, 0);
    bool renamed = false, folderOpened = false, folderClosedAfterRename = false;
    for (char* at = buffer; at < buffer + length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        // An event on the watched folder itself carries no name, so its length is 0; events on
        // files inside it have a name.
        bool folderItself = event->len == 0;
        if ((event->mask & IN_MOVED_TO) && std::string(event->name) == "plan.json")
            renamed = true;
        if (folderItself && (event->mask & IN_OPEN))
            folderOpened = true;
        // The flag renamed counts only if it was set by an earlier event, which is how the order
        // of rename and close is checked. A folder is opened for reading, so its close is reported
        // as one without writing.
        if (folderItself && (event->mask & IN_CLOSE_NOWRITE) && renamed)
            folderClosedAfterRename = true;
        // Records vary in size: the fixed head is followed by len bytes of padded name.
        at += sizeof(inotify_event) + event->len;
    }
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(folderOpened);
    EXPECT_TRUE(folderClosedAfterRename);
    EXPECT_EQ(Read(path), "new");
}

TEST_F(FileFolder, NewFilesTakeTheFirstFreeNameAndLeaveOtherFilesAlone)
{
    // Taken names: a file of another writer, and a link that must not be
    // written through.
    ASSERT_EQ(CCommonFile::m_AddToTextFile(Path("t-3.x"), "theirs", true), "");
    // The target does not exist, so an existence check that follows links would take this name for
    // free, and opening it for writing would create "elsewhere".
    ASSERT_EQ(symlink("elsewhere", Path("t-4.x").c_str()), 0);
    // Counting starts at 3. Numbers 3 and 4 are taken, so the file becomes t-5.x.
    const CCommonFile::NewFile first = CCommonFile::m_WriteNewFile(m_folder, "t", ".x", 3, true, "one");
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.name, "t-5.x");
    EXPECT_EQ(first.number, 5u);
    // The search begins at 3 again and now passes over 5 as well.
    EXPECT_EQ(CCommonFile::m_WriteNewFile(m_folder, "t", ".x", 3, true, "two").name, "t-6.x");
    // Unnumbered first: the bare name, then "-1", ...
    EXPECT_EQ(CCommonFile::m_WriteNewFile(m_folder, "r", ".x", 0, false, "").name, "r.x");
    EXPECT_EQ(CCommonFile::m_WriteNewFile(m_folder, "r", ".x", 0, false, "").name, "r-1.x");
    EXPECT_EQ(Read(Path("t-3.x")), "theirs");
    EXPECT_FALSE(fs::exists(Path("elsewhere")));
    EXPECT_EQ(Read(Path("t-5.x")), "one");
    EXPECT_EQ(Read(Path("t-6.x")), "two");
    struct stat info { };
    ASSERT_EQ(stat(Path("t-5.x").c_str(), &info), 0);
    // No mode was asked for, and the new file is still open to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_nlink, 1u); // the temporary is gone
    EXPECT_EQ(Sorted(CCommonFile::m_FindFiles(m_folder, "*")),
              (std::vector<std::string>{"r-1.x", "r.x", "t-3.x", "t-4.x", "t-5.x", "t-6.x"}));
    // When the folder is missing, the error names the folder and the file name stays empty.
    const CCommonFile::NewFile missing = CCommonFile::m_WriteNewFile(Path("missing"), "t", ".x", 0, true, "");
    EXPECT_EQ(missing.error.rfind("CCommonFile::m_WriteNewFile('" + Path("missing") + "', ...) - ", 0), 0u)
        << missing.error;
    EXPECT_EQ(missing.name, "");
}

TEST(CommonFilePaths, CombineSplitAndExtensions)
{
    EXPECT_EQ(CCommonFile::m_CombinePath("/a", "b"), "/a/b");
    EXPECT_EQ(CCommonFile::m_CombinePath("/a/", "b"), "/a/b");
    // An empty folder adds no slash, as "/b" would turn a relative name into an absolute one.
    EXPECT_EQ(CCommonFile::m_CombinePath("", "b"), "b");
    EXPECT_EQ(CCommonFile::m_GetExtension("a.b.c"), "c");
    EXPECT_EQ(CCommonFile::m_GetExtension("abc"), "");
    EXPECT_EQ(CCommonFile::m_RemoveExtension("a.b.c"), "a.b");
    EXPECT_EQ(CCommonFile::m_RemoveExtension("abc"), "abc");
    EXPECT_EQ(CCommonFile::m_GetFileName("/x/y/z.txt"), "z.txt");
    EXPECT_EQ(CCommonFile::m_GetFileName("z.txt"), "z.txt");
    EXPECT_EQ(CCommonFile::m_GetFolder("/x/y/z.txt"), "/x/y/");
    // Without a slash the whole text comes back, not an empty folder.
    EXPECT_EQ(CCommonFile::m_GetFolder("z.txt"), "z.txt");
}

TEST(CommonFilePaths, ValidAndSafeFileNames)
{
    EXPECT_EQ(CCommonFile::m_MakeValidFileName("a*b\\c/d?e>f<g"), "a b c d e f g");
    // A run of white space becomes a single space, so the four characters between the two lines
    // give one, and the ends are trimmed.
    EXPECT_EQ(CCommonFile::m_MakeValidFileName("  1 High St\r\n\r\nTown  "), "1 High St Town");
    EXPECT_EQ(CCommonFile::m_MakeValidFileName(""), "");

    struct Case {
        std::string text;
        std::string safe;
    };
    // Separators become spaces, while dots at the start and dots and spaces at the end are
    // dropped. A name with nothing left becomes "_", so the result can always be used as a file
    // name.
    const Case cases[] = {
        {"..", "_"},
        {".", "_"},
        {"", "_"},
        {"../../etc/passwd", "etc passwd"},
        {"/root", "root"},
        {".hidden", "hidden"},
        {"name. . .", "name"},
        {"a\x01"
         "b",
         "a b"},
        {"Flat 2, 1 High St", "Flat 2, 1 High St"},
        {"Stra\xC3\x9F"
         "e",
         "Stra\xC3\x9F"
         "e"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommonFile::m_MakeSafeFileName(c.text), c.safe) << c.text;

    // The two-byte character takes bytes 150 and 151, so it does not fit and is dropped whole,
    // leaving 149 bytes. Cutting at exactly 150 would leave half of it, which is not valid UTF-8.
    std::string longName(149, 'a');
    longName += "\xC3\xA9xyz"; // a two-byte character across the 150-byte limit
    std::string safe = CCommonFile::m_MakeSafeFileName(longName);
    EXPECT_EQ(safe, std::string(149, 'a'));

    // Whatever the outside text, the combined path stays in the folder.
    for (const char* outside : {"..", "../x", "/etc/passwd", "a/../../b", "....", " . ", "\\..\\x"}) {
        // lexically_normal works out ".." from the text alone, so the folder need not exist. A
        // name that climbed out would show as a different parent.
        fs::path combined
            = fs::path(CCommonFile::m_CombinePath("/data/plans", CCommonFile::m_MakeSafeFileName(outside)));
        EXPECT_EQ(combined.lexically_normal().parent_path(), fs::path("/data/plans")) << outside;
    }
}

TEST_F(FileFolder, FindListAndDelete)
{
    for (const char* name : {"a.json", "b.JSON", "c.txt", "noext", "pre-1.json"})
        ASSERT_EQ(CCommonFile::m_AddToTextFile(Path(name), "x", true), "");
    // A folder whose name matches the pattern shows which calls treat folders like files: the
    // pattern search lists it, the listing by type leaves it out.
    fs::create_directories(Path("sub.json"));
    ASSERT_EQ(CCommonFile::m_AddToTextFile(Path("sub.json/inner.txt"), "x", true), "");

    // The pattern "*.*" takes all names, even "noext", which has no dot.
    EXPECT_EQ(Sorted(CCommonFile::m_FindFiles(m_folder, "*.*")),
              (std::vector<std::string>{"a.json", "b.JSON", "c.txt", "noext", "pre-1.json", "sub.json"}));
    EXPECT_EQ(Sorted(CCommonFile::m_FindFiles(m_folder, "*.json")),
              (std::vector<std::string>{"a.json", "b.JSON", "pre-1.json", "sub.json"}));
    EXPECT_EQ(Sorted(CCommonFile::m_ListFolder(m_folder, "?.txt")), (std::vector<std::string>{"c.txt"}));
    EXPECT_EQ(Sorted(CCommonFile::m_ListFilesOfType(m_folder, "json", "")),
              (std::vector<std::string>{"a.json", "b.JSON", "pre-1.json"}));
    EXPECT_EQ(CCommonFile::m_ListFilesOfType(m_folder, "json", "pre-"), (std::vector<std::string>{"pre-1.json"}));
    EXPECT_TRUE(CCommonFile::m_FindFiles(Path("missing"), "*.*").empty());

    // Matching ignores case, so b.JSON is deleted too, but the folder sub.json stays although its
    // name matches.
    CCommonFile::m_DeleteMatchingFiles(m_folder, "*.json");
    EXPECT_EQ(Sorted(CCommonFile::m_FindFiles(m_folder, "*")),
              (std::vector<std::string>{"c.txt", "noext", "sub.json"}));
    // Files directly in the folder go; folders inside it stay with their contents.
    CCommonFile::m_DeleteFilesInFolder(m_folder);
    EXPECT_EQ(CCommonFile::m_FindFiles(m_folder, "*"), std::vector<std::string>{"sub.json"});
    EXPECT_TRUE(CCommonFile::m_FileExists(Path("sub.json/inner.txt")));
    // A missing folder is no error: the call just has to return.
    CCommonFile::m_DeleteFilesInFolder(Path("missing"));
}

TEST(CommonFileWildcards, StarQuestionAndCase)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // A star may stand for no characters at all, as the last one in "a*c*" does for "abc", while a
    // question mark takes exactly one. Matching has to reach the end of the name, so plan.qvr.bak
    // fails "*.qvr".
    const Case cases[] = {
        {"plan.qvr", "*.qvr", true},
        {"plan.QVR", "*.qvr", true},
        {"plan.qvr.bak", "*.qvr", false},
        {"noext", "*.*", true},
        {"a", "?", true},
        {"ab", "?", false},
        {"x.autosave1", "*.autosave*", true},
        {"", "*", true},
        {"abc", "a*c*", true},
        {"aXbXc", "a*b*c", true},
        {"abc", "a*d", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCommonFile::m_MatchesWildcard(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(FileFolder, ExistsCreateAndReadText)
{
    EXPECT_TRUE(CCommonFile::m_FileExists(m_folder));
    EXPECT_FALSE(CCommonFile::m_FileExists(Path("none")));
    EXPECT_FALSE(CCommonFile::m_FileExists(""));
    // A link to nothing still counts as existing, because its name is taken.
    fs::create_symlink(Path("none"), Path("dangling"));
    EXPECT_TRUE(CCommonFile::m_FileExists(Path("dangling")));

    // Missing parents are made as well, and a slash at the end does no harm.
    EXPECT_TRUE(CCommonFile::m_CreateFolder(Path("new/deep/")));
    EXPECT_TRUE(fs::is_directory(Path("new/deep")));
    EXPECT_TRUE(CCommonFile::m_CreateFolder(Path("new")));
    ASSERT_EQ(CCommonFile::m_AddToTextFile(Path("file"), "x", true), "");
    // An existing folder counts as success, but a file of that name does not.
    EXPECT_FALSE(CCommonFile::m_CreateFolder(Path("file")));

    // Folders made for the owner alone, parents too; an existing folder
    // keeps its own permissions.
    auto permissions = [](const std::string& path) { return fs::status(path).permissions() & fs::perms::all; };
    EXPECT_TRUE(CCommonFile::m_CreateFolder(Path("private/data"), CCommonFile::NewFileMode::ownerOnly));
    EXPECT_EQ(permissions(Path("private")), fs::perms::owner_all);
    EXPECT_EQ(permissions(Path("private/data")), fs::perms::owner_all);
    const auto before = permissions(Path("new"));
    EXPECT_TRUE(CCommonFile::m_CreateFolder(Path("new"), CCommonFile::NewFileMode::ownerOnly));
    EXPECT_EQ(permissions(Path("new")), before);

    struct Case {
        const char* content;
        const char* read;
    };
    // Line feeds become "\r\n" only when the text holds no "\r\n" yet. The second case already has
    // one, so its lone line feed stays as it is.
    const Case cases[] = {{"a\nb", "a\r\nb"}, {"a\r\nb\nc", "a\r\nb\nc"}, {"", ""}, {"\n\n", "\r\n\r\n"}};
    for (const Case& c : cases) {
        ASSERT_EQ(CCommonFile::m_AddToTextFile(Path("text.txt"), c.content, true), "");
        EXPECT_EQ(CCommonFile::m_ReadTextFile(Path("text.txt")), c.read);
    }
    EXPECT_EQ(CCommonFile::m_ReadTextFile(Path("missing.txt")), "");
}

TEST(CommonFileFolders, DevelopmentRootAndDataFolders)
{
    // The root is what stands before "_output_/", with its slash kept. A path without that folder
    // gives an empty root.
    EXPECT_EQ(CCommonFile::m_GetDevelopmentRootOf("/home/dev/Tarvex/_output_/bin/tarvex"), "/home/dev/Tarvex/");
    EXPECT_EQ(CCommonFile::m_GetDevelopmentRootOf("/usr/bin/tarvex"), "");
    EXPECT_EQ(CCommonFile::m_GetDevelopmentRoot(), "");

    // Each variable is put back as it was when the test ends.
    struct SavedVariable {
        const char* name;
        // An unset variable and an empty one both have an empty value, but they have to be
        // restored differently.
        bool set;
        std::string value;
        // A string must not be built from the null that getenv gives for an unset variable, so the
        // value looks at set, which is declared before it and so initialised first.
        explicit SavedVariable(const char* n)
            : name(n), set(std::getenv(n) != nullptr), value(set ? std::getenv(n) : "")
        {
        }
        ~SavedVariable()
        {
            if (set)
                setenv(name, value.c_str(), 1);
            else
                unsetenv(name);
        }
    };
    // All four are saved before the first change, and their destructors run even when a check
    // fails.
    SavedVariable data("TARVEX_DATA_DIR"), config("TARVEX_CONFIG_DIR"), xdgData("XDG_DATA_HOME"),
        xdgConfig("XDG_CONFIG_HOME");
    setenv("TARVEX_DATA_DIR", "/tmp/td", 1);
    setenv("TARVEX_CONFIG_DIR", "/tmp/tc", 1);
    EXPECT_EQ(CCommonFile::m_GetLocalDataFolder(), "/tmp/td");
    EXPECT_EQ(CCommonFile::m_GetConfigFolder(), "/tmp/tc");
    unsetenv("TARVEX_DATA_DIR");
    // An empty variable counts as not set, so the configuration folder falls through to the XDG
    // one below.
    setenv("TARVEX_CONFIG_DIR", "", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // The slash at the end must not be doubled when "Tarvex" is added.
    setenv("XDG_CONFIG_HOME", "/xdg/config/", 1);
    EXPECT_EQ(CCommonFile::m_GetLocalDataFolder(), "/xdg/data/Tarvex");
    EXPECT_EQ(CCommonFile::m_GetConfigFolder(), "/xdg/config/Tarvex");
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
    // With neither pair of variables set, the folders lie below the home folder, or the current
    // one if HOME is missing too.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
    EXPECT_EQ(CCommonFile::m_GetLocalDataFolder(), CCommonFile::m_CombinePath(home, ".local/share/Tarvex"));
    EXPECT_EQ(CCommonFile::m_GetConfigFolder(), CCommonFile::m_CombinePath(home, ".config/Tarvex"));
}

} // namespace

namespace {

using Status = CCommonFile::FileRead::Status;

TEST_F(FileFolder, ReadFileTakesOnlyRegularFilesWithinTheLimit)
{
    const std::string text = "0123456789";
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before anything reads it.
    std::ofstream(Path("ten.txt"), std::ios::binary) << text;
    fs::create_symlink(Path("ten.txt"), Path("link.txt"));
    fs::create_directory(Path("folder"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    // A sparse file far larger than memory: its size refuses it at once.
    {
        std::ofstream(Path("huge.bin"));
        fs::resize_file(Path("huge.bin"), std::uintmax_t(1) << 40);
    }
    struct Case {
        std::string path;
        std::size_t limit;
        Status status;
        std::string bytes;
    };
    // The limit is inclusive: ten bytes pass a limit of 10, and a limit of 9 refuses the file
    // without handing over its first nine. A link is judged by its target.
    for (const Case& c : {
             Case{Path("ten.txt"), 10, Status::read, text},
             Case{Path("ten.txt"), 9, Status::tooLarge, ""},
             Case{Path("link.txt"), 100, Status::read, text},
             Case{Path("missing.txt"), 100, Status::cannotOpen, ""},
             Case{Path("folder"), 100, Status::notAFile, ""},
             // Opened without waiting for a writer, which never comes.
             Case{Path("pipe"), 100, Status::notAFile, ""},
             Case{"/dev/zero", 100, Status::notAFile, ""},
             Case{Path("huge.bin"), std::size_t(32) << 20, Status::tooLarge, ""},
         }) {
        const auto start = std::chrono::steady_clock::now();
        const CCommonFile::FileRead read = CCommonFile::m_ReadFile(c.path, c.limit);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.bytes, c.bytes) << c.path;
        // The time shows that a file is refused by its kind or size and not after being read; the
        // huge one would give 2^40 bytes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.path;
    }
    // The text reader gives nothing for what is not a readable file, and
    // never throws.
    for (const std::string& path : {Path("folder"), Path("pipe"), std::string("/dev/zero"), Path("huge.bin")})
        EXPECT_EQ(CCommonFile::m_ReadTextFile(path), "") << path;
    // A file over the limit gives empty text, not a shortened one.
    EXPECT_EQ(CCommonFile::m_ReadTextFile(Path("ten.txt"), 9), "");
}

// A plan is read whole and held while it opens: the text takes the file's
// size, not the doubled block a string grows into, whether the size is a
// whole number of the reader's chunks or not.
TEST_F(FileFolder, ReadFileHoldsTheFileInItsOwnSize)
{
    // The sizes are 10 bytes, 1 MiB, and 2.5 MiB with 7 bytes more.
    for (const std::size_t size : {std::size_t(10), std::size_t(1) << 20, (std::size_t(5) << 19) + 7}) {
        const std::string text(size, 'p');
        std::ofstream(Path("plan.json"), std::ios::binary | std::ios::trunc) << text;
        const CCommonFile::FileRead read = CCommonFile::m_ReadFile(Path("plan.json"), std::size_t(32) << 20);
        ASSERT_EQ(read.status, Status::read) << size;
        EXPECT_EQ(read.bytes, text) << size;
        // The 64 bytes allow for the string's own rounding. Doubling from 1 MiB would end at 4 MiB
        // for the largest size and fail.
        EXPECT_LE(read.bytes.capacity(), size + 64) << size;
    }
}

// A temporary of a replace that was cut short, "minutes" old.
void LeaveTemporary(const std::string& path, int minutes)
{
    std::ofstream(path, std::ios::binary) << "half a plan";
    const auto when = fs::file_time_type::clock::now() - std::chrono::minutes(minutes);
    // The time is set after the stream has closed, since a later write would make the file new
    // again.
    fs::last_write_time(path, when);
}

TEST_F(FileFolder, AReplaceRemovesStaleTemporariesOfItsOwnNamingOnly)
{
    // This file makes the temporary named after it a stale one of this folder. There is no
    // gone.txt, so the temporary with that name has to stay.
    std::ofstream(Path("other.address")) << "kept";
    struct Case {
        std::string name;
        int minutes;
        bool removed;
    };
    const Case cases[] = {
        {".plan.autosave.Ab12Cd", 60, true},     // of the file being written
        {".other.address.x9Y8z7", 60, true},     // of another file of the folder
        {".plan.autosave.Fresh1", 1, false},     // maybe being written now
        {".gone.txt.Ab12Cd", 60, false},         // stands for no file of the folder
        {".plan.autosave.Ab12C", 60, false},     // not six letters or digits
        {".plan.autosave.Ab-2Cd", 60, false},    // not letters or digits
        {"plan.autosave.Ab12Cd", 60, false},     // not hidden
        {".plan.autosave.Ab12Cd.bak", 60, false} // something else
    };
    for (const Case& c : cases)
        LeaveTemporary(Path(c.name), c.minutes);
    // An old one that a writer holds locked: another copy writing right now.
    LeaveTemporary(Path(".plan.autosave.Locked"), 60);
    // flock ties the lock to this one opening of the file, so another opening conflicts with it
    // even in the same process. That lets the test play the other writer.
    const int held = ::open(Path(".plan.autosave.Locked").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    // One replace has to do the whole clean-up, including the stale temporary of the other file.
    ASSERT_EQ(CCommonFile::m_AddToTextFile(Path("plan.autosave"), "whole plan", true), "");
    for (const Case& c : cases)
        EXPECT_EQ(CCommonFile::m_FileExists(Path(c.name)), !c.removed) << c.name;
    // At 60 minutes this one is as old as those removed, so the lock is all that keeps it.
    EXPECT_TRUE(CCommonFile::m_FileExists(Path(".plan.autosave.Locked")));
    ::close(held);
    EXPECT_EQ(Read(Path("plan.autosave")), "whole plan");
    EXPECT_EQ(Read(Path("other.address")), "kept");
}

TEST_F(FileFolder, AFailedWriteIsToldFromAFailedOpen)
{
    // The flag starts as true, so the call has to clear it: here the file could not even be
    // opened.
    bool writeFailed = true;
    EXPECT_NE(CCommonFile::m_AddToTextFile(Path("missing/x.txt"), "text", true, CCommonFile::NewFileMode::shared,
                                           &writeFailed),
              "");
    EXPECT_FALSE(writeFailed);
    // The file-size limit fails the write as a full disk does.
    FileSizeLimit limit(4);
    ASSERT_TRUE(limit.m_active);
    for (bool replace : {true, false}) {
        // The flag is reset for each round, so the append cannot pass on the value that the
        // replace left.
        writeFailed = false;
        EXPECT_NE(CCommonFile::m_AddToTextFile(Path("x.txt"), "longer than four", replace,
                                               CCommonFile::NewFileMode::shared, &writeFailed),
                  "");
        EXPECT_TRUE(writeFailed) << replace;
    }
}

} // namespace
