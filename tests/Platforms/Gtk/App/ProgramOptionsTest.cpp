// What the program reads before it has a window: the command line, the
// window placement and a partner app's call file; and the small tables of
// the window code. None of it needs a display.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "Platforms/Gtk/App/ProgramOptions.h"
#include "editor/CQVRBaseApp.h"

namespace {

using Tarvex::gtk::CommandLine;
using Tarvex::gtk::ReadCommandLine;
using Tarvex::gtk::ReadPlacement;
using Tarvex::gtk::WindowPlacement;

// One row of the command line table: the arguments and what ReadCommandLine must make of them. The
// name labels a failure.
struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int32_t deviceKind;
    bool touch;
    bool german;
    std::string planFile;
};

TEST(ProgramCommandLine, SwitchesAreWholeArgumentsAndThePlanIsTheFirstOtherArgument)
{
    // Without a device word the kind is 1 and touch is off. Kinds 3 and 4 turn touch on, kind 6
    // does not. A switch may be led by "/", "-" or nothing, but a leading "/" may also begin a
    // path, so the unknown "/ipads" becomes the plan while "-unknown" is dropped. In the mixed row
    // ipad beats mac, giving 3, and second.qvr is ignored because plan.qvr came first.
    const std::vector<CommandLineCase> cases = {
        {"nothing", {}, 1, false, false, ""},
        {"a full path is the plan", {"/home/surveyor/plan.qvr"}, 1, false, false, "/home/surveyor/plan.qvr"},
        // Words of switches inside a path are not switches.
        {"switch words in a path",
         {"/home/mac/ipad-german/android.qvr"},
         1,
         false,
         false,
         "/home/mac/ipad-german/android.qvr"},
        {"the plan among switches", {"/ipad", "-german", "plan.qvr", "/mac", "second.qvr"}, 3, true, true, "plan.qvr"},
        {"an argument led by - is never the plan", {"-unknown", "plan.qvr"}, 1, false, false, "plan.qvr"},
        {"a switch word alone", {"german", "android"}, 4, true, true, ""},
        // The first device word in the fixed order wins, wherever it stands.
        {"ipad before iphone", {"/iphone", "/ipad"}, 3, true, false, ""},
        {"mac is not touch", {"/mac", "/android"}, 6, false, false, ""},
        {"a longer word is not the switch", {"/ipads", "/germany"}, 1, false, false, "/ipads"},
        {"a feature switch is not the plan", {"/fineTunePlusMinus", "x.qvr"}, 1, false, false, "x.qvr"},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = ReadCommandLine(c.arguments);
        EXPECT_EQ(line.deviceKind, c.deviceKind);
        EXPECT_EQ(line.touchMode, c.touch);
        EXPECT_EQ(line.german, c.german);
        EXPECT_EQ(line.planFile, c.planFile);
        // The full list is kept, recognised switches included, because m_ApplyCommandLine later
        // reads the feature switches from it.
        EXPECT_EQ(line.arguments, c.arguments);
    }
}

TEST(ProgramCommandLine, ProgramWordsAndFeatureSwitchesReachTheEditor)
{
    const CommandLine line = ReadCommandLine({"/afterupdate", "-fix9462Plans", "/fineTunePlusMinus", "plan.qvr"});
    EXPECT_TRUE(line.afterUpdate);
    EXPECT_TRUE(line.fixPlans);
    EXPECT_EQ(line.planFile, "plan.qvr");
    // The word inside a path must not turn the option on; it counts only as a whole argument.
    EXPECT_FALSE(ReadCommandLine({"/path/fix9462Plans.qvr"}).fixPlans);

    CQVRBaseApp app;
    app.m_ApplyCommandLine(line.arguments);
    // These flags are checked after the switches above were applied. Flag 7 is the counter-check
    // that applying them does not simply turn everything on.
    for (std::size_t flag : {3u, 5u, 6u, 15u})
        EXPECT_TRUE(app.m_HasFeature(flag)) << flag;
    EXPECT_FALSE(app.m_HasFeature(7));
}

// When read is false, the expected placement is not compared, so those rows leave it empty.
struct PlacementCase {
    const char* text;
    bool read;
    WindowPlacement expected;
};

TEST(ProgramPlacement, StoredValuesAreClampedToTheScreen)
{
    // On the 1920 by 1080 screen used below, the smallest window is 780 by 730, so x can be at
    // most 1920 - 780 = 1140 and y at most 1080 - 730 = 350. The position is clamped first and the
    // size is then cut to the space left: x 1500 becomes 1140, which leaves 780 of the width 1000.
    // With x 200, a width of 1900 becomes 1720. A number is read up to its first other character,
    // so "900x" counts as 900, and a number too big for 32 bits counts as 0.
    const std::vector<PlacementCase> cases = {
        {"100,50,1000,800", true, {100, 50, 1000, 800}},
        {"-50,20,300,200", true, {0, 20, 780, 730}},
        // Past the right edge: the width is cut to end there.
        {"1500,10,1000,800", true, {1140, 10, 780, 800}},
        {"200,10,1900,800", true, {200, 10, 1720, 800}},
        {"10,900,800,900", true, {10, 350, 800, 730}},
        // Malformed: not four parts.
        {"", false, {}},
        {"1,2,3", false, {}},
        {"1,2,3,4,5", false, {}},
        // Parts that are not numbers count as 0.
        {"x,y,w,h", true, {0, 0, 780, 730}},
        {" 12,abc,900x,800", true, {12, 0, 900, 800}},
        // Values beyond 32 bits, and sums that would overflow.
        {"99999999999,2147483647,2147483647,2147483647", true, {0, 350, 1920, 730}},
        {"-2147483648,-2147483648,-2147483648,-2147483648", true, {0, 0, 780, 730}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto placement = ReadPlacement(c.text, 1920, 1080);
        // This must stop on a mismatch, because the comparisons below read through the optional.
        ASSERT_EQ(placement.has_value(), c.read);
        if (!placement)
            continue;
        EXPECT_EQ(placement->x, c.expected.x);
        EXPECT_EQ(placement->y, c.expected.y);
        EXPECT_EQ(placement->width, c.expected.width);
        EXPECT_EQ(placement->height, c.expected.height);
    }
}

TEST(ProgramPlacement, WrittenLocaleFreeAndReadBack)
{
    // The window fits the 2560 by 1440 screen, as 1234 + 1000 = 2234, so reading it back clamps
    // nothing. The four-digit values matter: a locale's grouping comma, as in "1,234", would add
    // parts and make the text malformed.
    const WindowPlacement placement{1234, 5, 1000, 1000};
    EXPECT_EQ(Tarvex::gtk::FormatPlacement(placement), "1234,5,1000,1000");
    const auto back = ReadPlacement(Tarvex::gtk::FormatPlacement(placement), 2560, 1440);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 1234);
    EXPECT_EQ(back->width, 1000);
}

TEST(ProgramAppCall, PayloadTakesTheAppNameAndFillsTheFirstMarksOnly)
{
    int ids = 0;
    // The counter is captured by reference, so the test can see afterwards how often an id was
    // requested.
    const auto newId = [&ids] { return "id-" + std::to_string(++ids); };
    const std::string file = "<call><androidappname>Surveys</androidappname>"
                             "<payload><qvropen><ref>{NewId}</ref><ref2>{NewId}</ref2>"
                             "<address>{NewAddress}</address><again>{NewAddress}</again></qvropen></payload></call>";
    // The app name goes in right after the payload's root tag. The house number 1234 matches the
    // last four digits of the time text passed in.
    EXPECT_EQ(Tarvex::gtk::ExtractAppCallPayload(file, newId, "20261214081234"),
              "<qvropen><appname>Surveys</appname><ref>id-1</ref><ref2>{NewId}</ref2>"
              "<address>1234 The Street, TarvexVille</address><again>{NewAddress}</again></qvropen>");
    // One id for two marks: the second mark is left alone and does not use up an id.
    EXPECT_EQ(ids, 1);
    // Without the app name or marks the payload stays as it is.
    EXPECT_EQ(Tarvex::gtk::ExtractAppCallPayload("<payload><qvropen/></payload>", newId, "20261214081234"),
              "<qvropen/>");
    EXPECT_EQ(Tarvex::gtk::ExtractAppCallPayload("no payload here", newId, "20261214081234"), "");
}

TEST(ProgramTables, CursorNamesOfEveryKind)
{
    // Kind 11 lies inside the range yet maps to default, as do 16 and -1, which lie outside it. A
    // lookup by kind therefore needs a check at both ends.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "default"},     {1, "text"},        {2, "wait"},      {3, "crosshair"}, {4, "n-resize"},    {5, "move"},
        {6, "nwse-resize"}, {7, "nesw-resize"}, {8, "ew-resize"}, {9, "ns-resize"}, {10, "all-scroll"}, {11, "default"},
        {12, "pointer"},    {13, "progress"},   {14, "help"},     {15, "none"},     {16, "default"},    {-1, "default"},
    };
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(Tarvex::gtk::CursorNameForKind(kind), name) << kind;
}

TEST(ProgramTables, FileChooserFilters)
{
    // The open filter shows its patterns in the name, while the save filter below keeps the plain
    // name. An empty extension list gives no patterns.
    const auto open = Tarvex::gtk::OpenFileFilter("Images", {"jpg", "png"});
    EXPECT_EQ(open.name, "Images (*.jpg;*.png)");
    EXPECT_EQ(open.patterns, (std::vector<std::string>{"*.jpg", "*.png"}));
    EXPECT_TRUE(Tarvex::gtk::OpenFileFilter("Images", {}).patterns.empty());

    const auto save = Tarvex::gtk::SaveFileFilter("Plans", "qvr");
    EXPECT_EQ(save.name, "Plans");
    // A lower-case extension also gets its upper-case form, so PLAN.QVR is listed too. "TXT" is
    // already upper case and gives one pattern, not a duplicate.
    EXPECT_EQ(save.patterns, (std::vector<std::string>{"*.qvr", "*.QVR"}));
    EXPECT_EQ(Tarvex::gtk::SaveFileFilter("Text", "TXT").patterns, (std::vector<std::string>{"*.TXT"}));
}

TEST(ProgramTables, OnlyWebAddressesAreOpened)
{
    for (const char* url : {"http://example.com", "https://example.com/a?b=c"})
        EXPECT_TRUE(Tarvex::gtk::IsOpenableWebAddress(url)) << url;
    // The scheme must be in lower case, stand at the very start and be followed by something. A
    // blank or control character, 0x7f included, rejects the address wherever it stands.
    for (const char* url :
         {"", "http://", "https://", "file:///etc/passwd", "ftp://host", "HTTP://host", "/usr/bin/xterm",
          "javascript:alert(1)", "https://host/a b", "https://host/\n", "https://host/\x7f", " https://host"})
        EXPECT_FALSE(Tarvex::gtk::IsOpenableWebAddress(url)) << url;
}

TEST(ProgramTables, FilesOfTheProgramAreNeverInTheWorkingFolder)
{
    // The first folder wins when it is not empty; otherwise the second is used. One folder ends in
    // a slash and the other does not, yet both results have a single slash at the join.
    EXPECT_EQ(Tarvex::gtk::CallBackFilePath("/src/tarvex/", "/home/u/.local/share/Tarvex"),
              "/src/tarvex/_output_/call-back-app.txt");
    EXPECT_EQ(Tarvex::gtk::CallBackFilePath("", "/home/u/.local/share/Tarvex"),
              "/home/u/.local/share/Tarvex/_output_/call-back-app.txt");
    EXPECT_EQ(Tarvex::gtk::InstanceLockPath("/run/user/1000", "/data"), "/run/user/1000/Tarvex-9.6.4.lock");
    EXPECT_EQ(Tarvex::gtk::InstanceLockPath("", "/data"), "/data/Tarvex-9.6.4.lock");
}

TEST(ProgramTables, LocaleNamesForTheLanguage)
{
    // The name is cut at "." or "@" and the underscore becomes a hyphen: "de_DE@euro" gives
    // "de-DE". Names with none of these, the empty one included, pass through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"de_DE.UTF-8", "de-DE"}, {"de_DE", "de-DE"}, {"de_DE@euro", "de-DE"},
        {"de_AT.UTF-8", "de-AT"}, {"C", "C"},         {"", ""},
    };
    for (const auto& [language, locale] : cases)
        EXPECT_EQ(Tarvex::gtk::LocaleNameFromLanguageName(language), locale) << language;
}

TEST(ProgramTables, TheInstalledProgramFindsItsImagePack)
{
    // A set variable would decide the result before the program's folder matters, so the
    // expectations below would not hold.
    if (std::getenv("TARVEX_IMAGE_PACK"))
        GTEST_SKIP() << "TARVEX_IMAGE_PACK chooses the pack here";
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/tarvex-install-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string root = folder;
    std::filesystem::create_directories(root + "/bin");
    std::filesystem::create_directories(root + "/share/tarvex");
    // No file is created at this path: the search needs just the program's folder, not the program
    // itself.
    const std::string program = root + "/bin/tarvex";
    // Without an installed pack: the one the build wrote.
    EXPECT_EQ(Tarvex::gtk::FindImagePack(program), PNGStoreGtk::m_DefaultPackPath());
    // The unnamed stream closes at the end of this statement, so the pack is complete on disk
    // before the next search.
    std::ofstream(root + "/share/tarvex/tarvex-images.pack") << "pack";
    // The path is compared as text, so the ".." step must stay in it unresolved.
    EXPECT_EQ(Tarvex::gtk::FindImagePack(program), root + "/bin/../share/tarvex/tarvex-images.pack");
    std::filesystem::remove_all(root);
}

// A press and the answer expected for it: second is true when it completes a double click.
struct PressCase {
    uint32_t time;
    double x;
    double y;
    bool second;
};

TEST(ProgramPointer, DoubleClickIsASecondPressWithinTimeAndDistance)
{
    // 400 ms and 5 pixels.
    const std::vector<std::vector<PressCase>> sequences = {
        {{1000, 10, 10, false}, {1300, 12, 14, true}},
        {{1000, 10, 10, false}, {1401, 10, 10, false}},
        {{1000, 10, 10, false}, {1100, 16, 10, false}},
        // A third press starts a new pair.
        {{1000, 10, 10, false}, {1100, 10, 10, true}, {1200, 10, 10, false}, {1300, 10, 10, true}},
        // The clock wraps between the presses.
        {{0xFFFFFF00u, 10, 10, false}, {0x40, 10, 10, true}},
    };
    for (const auto& sequence : sequences) {
        // A new detector for each sequence, because it remembers the previous press and would pair
        // it with the next sequence's first one.
        Tarvex::gtk::DoubleClickDetector detector;
        for (const PressCase& press : sequence)
            EXPECT_EQ(detector.m_OnPress(press.time, press.x, press.y, 400, 5), press.second)
                << "press at " << press.time;
    }
}

TEST(ProgramPointer, SmoothWheelDeltasAddUpToWholeSteps)
{
    // Whole steps are returned and the fraction is carried on. Three times 0.4 is 1.2, which gives
    // 1 and keeps 0.2; adding -2.5 makes -2.3, which gives -2, rounded towards zero.
    Tarvex::gtk::WheelSteps wheel;
    EXPECT_EQ(wheel.m_Add(0.4), 0);
    EXPECT_EQ(wheel.m_Add(0.4), 0);
    EXPECT_EQ(wheel.m_Add(0.4), 1);
    EXPECT_EQ(wheel.m_Add(-2.5), -2);
    // Infinity and NaN must not enter the running sum, as no later delta could bring it back to a
    // finite value. The last call shows that counting still works afterwards and that one call
    // gives at most 100 steps for a huge delta.
    EXPECT_EQ(wheel.m_Add(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(wheel.m_Add(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(wheel.m_Add(1e300), 100);
}

} // namespace
