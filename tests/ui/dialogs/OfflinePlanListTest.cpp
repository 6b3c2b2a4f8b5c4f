// The offline plan list: the display names of older files, the pages of ten
// with their links, and a fixture offline folder made by the test (good and
// broken offline JSON files, an older file, backups, a sub-folder and a
// link): what is listed, a good file opening its plan, and a broken one
// bringing the start screen back with the file left as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/CCommonFile.h"
#include "model/CQVRData.h"
#include "strings/Strings.h"
#include "tests/ui/dialogs/DialogsFixture.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/dialogs/UIDlgOffline2.h"
#include "ui/dialogs/UIDlgStart2.h"

namespace OfflinePlanListTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::ui;
using dialogs_fixture::DialogsFixture;

// Checks the offline plan list from the file name up to the opened plan. The function that
// shortens older file names is tested alone from a table; the other tests share a fixture that
// creates the editor's offline folder, writes files into it and opens the list over the start
// screen. What is listed is read from the list's entries, and links are looked up by caption in
// the built page so that their actions can run through the editor. A page has to be built again
// after a paging action before its rows are read. The paging test leaves the folder empty and puts
// its entries straight into the list.
TEST(OlderOfflineDisplayName, KeepsTheAddressPartOfTheName)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // The part kept starts after "--" and stops before "$": the first name loses its date in front
    // and its token behind. In the second, the blank after "--" stays while the one before "$"
    // goes.
    const Case cases[] = {
        {"20240101--12 Old Road$abc-1-2-3.qvrxml", "12 Old Road"},
        {"S-77 -- Flat 2, Mill Lane $-0f1e2d.qvrxml", " Flat 2, Mill Lane"},
        // A "$" without "--": the trimmed text before it.
        {" \t7 Lane \r\n$-guid.qvrxml", "7 Lane"},
        // A "--" that ends the name is kept with it.
        {"Flat 9--.qvrxml", "Flat 9--"},
        {"Flat 9 --$tok.tarvex", "Flat 9 --"},
        // Neither: the name less its extension.
        {"Plain Name.tarvex", "Plain Name"},
        {"no extension", "no extension"},
        {"a.b.c.qvrxml", "a.b.c"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OlderOfflineDisplayName(c.name), c.expected) << c.name;
}

class OfflineList : public DialogsFixture {
protected:
    // File names are appended to this path as they are, so it has to end with a separator.
    OfflineList() : folder(editor->m_GetOfflineFolder())
    {
        std::filesystem::create_directories(folder);
    }

    void Write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps every byte as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before anything reads it.
        std::ofstream(folder + name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name)
    {
        // A missing file reads as an empty string, so comparing with a non-empty text also shows
        // that the file still exists.
        std::ifstream in(folder + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An offline JSON file as the offline store writes it, holding the
    // container of a new plan with the address.
    std::string OfflineJsonFor(const std::string& address)
    {
        // Works on the editor's own plan and so replaces it. A test that later asks whether a plan
        // is open closes the document after calling this.
        CQVRData& plan = *editor->m_GetData();
        editor->m_NewDocument(plan);
        plan.m_SetAddress(address);
        const std::string container = editor->m_GetDocumentAsXml(plan, true, "2025.05.26.0", false);
        // An empty container would make a broken file, and later tests would fail for the wrong
        // reason.
        EXPECT_FALSE(container.empty());
        return nlohmann::json{{"accountId", 0}, {"address", address}, {"planGuid", plan.m_planGUID},
                              {"planId", 0},    {"saveType", 0},      {"xml", container}}
            .dump();
    }
    std::shared_ptr<UIDlgOffline2> OpenList()
    {
        Run(std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false));
        auto list = UIDlgOffline2::s_Make(*editor);
        Stack().m_OpenDialog(*editor, list);
        // Builds the page at once, so the links can be searched without a frame being drawn.
        list->m_BuildPage(*editor);
        return list;
    }
    std::vector<std::string> Texts(const UIDlgOffline2& list)
    {
        std::vector<std::string> texts;
        for (const UIDlgOffline2::Entry& entry : list.m_entries)
            texts.push_back(entry.text);
        // Sorted, so that results do not depend on the order in which the folder gives its files.
        // Expected lists must be sorted too, with an empty text first.
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    std::shared_ptr<CAction> LinkAction(UIDlgOffline2& list, const std::string& text)
    {
        // The caption is a child of its link, so the action is found one step up. The result is
        // null when the text is not on the page or its parent cannot be clicked.
        CppUIText2* caption = list.m_root->m_FindText(text);
        auto* link = caption ? dynamic_cast<CppUIClickableElement2*>(caption->m_parent) : nullptr;
        return link ? link->m_action : nullptr;
    }

    std::string folder;
};

TEST_F(OfflineList, ListsOnlyPlanFilesOfTheFolderItself)
{
    Write("20250101120000 - 1 Good Street.offline-json", OfflineJsonFor("1 Good Street"));
    Write("20250101120001 - Broken.offline-json", "{\"address\": ");
    // Listed although its content is no plan: the caption of an older file comes from its name
    // alone.
    Write("20240101--12 Old Road$abc-1-2-3.qvrxml", "not a plan");
    Write("20250101120002 - x.offline-json-backup", OfflineJsonFor("Backup"));
    Write("old.offline-backup", "x");
    Write("plan.autosave", "x");
    // A folder named like a plan file must not be listed itself, nor may the file inside it be
    // found.
    std::filesystem::create_directories(folder + "sub.qvrxml");
    Write("sub.qvrxml/inner.qvrxml", "x");
    const std::string outside = editor->m_GetOfflineFolder() + "../outside.qvrxml";
    std::ofstream(outside) << "x";
    // The link has a plan file's name and a real file behind it, so only its being a link can keep
    // it off the list.
    std::filesystem::create_symlink(outside, folder + "Link Road.qvrxml");

    const auto list = OpenList();
    // The broken file still gets its (empty) line.
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"", "1 Good Street", "12 Old Road"}));
}

TEST_F(OfflineList, ALongAddressIsCutWithAnEllipsis)
{
    // 400 bytes at 1.4 pixels are 560 pixels, well over the 320 that fit.
    const std::string address(400, 'A');
    Write("20250101120000 - long.offline-json", nlohmann::json{{"address", address}}.dump());
    const auto list = OpenList();
    ASSERT_EQ(list->m_entries.size(), 1U);
    const std::string& text = list->m_entries[0].text;
    // Keeps the subtraction of 3 below from wrapping round, as sizes are unsigned.
    ASSERT_GT(text.size(), 3U);
    EXPECT_LT(text.size(), address.size());
    EXPECT_EQ(text.substr(text.size() - 3), "...");
    // 1.4 pixels a byte at 14 points: the longest part that fits 320
    // pixels, then the ellipsis.
    EXPECT_LE(double(text.size() - 3) * 1.4, 320.0);
}

TEST_F(OfflineList, AnAddressOfSeveralLinesIsListedOnOneLine)
{
    Write("20250101120000 - a.offline-json", nlohmann::json{{"address", "1 Good Street\r\nLeeds"}}.dump());
    // Blanks around each line are dropped, the empty line adds no second comma, and the line break
    // at the end adds none either.
    Write("20250101120001 - b.offline-json", nlohmann::json{{"address", " Flat 2\n\n  Mill Lane \r\nYork\r\n"}}.dump());
    const auto list = OpenList();
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"1 Good Street, Leeds", "Flat 2, Mill Lane, York"}));
}

TEST_F(OfflineList, AGoodFileOpensItsPlanAndClosesEveryDialog)
{
    const std::string name = "20250101120000 - 1 Good Street.offline-json";
    Write(name, OfflineJsonFor("1 Good Street"));
    // Writing the file left a plan in the editor. With that closed, the plan found open below can
    // only come from the file.
    editor->m_CloseDocument();
    const auto list = OpenList();
    const std::shared_ptr<CAction> open = LinkAction(*list, "1 Good Street");
    ASSERT_NE(open, nullptr);
    Run(open);
    editor->m_RunScheduledPasses();
    EXPECT_TRUE(Stack().m_IsEmpty());
    ASSERT_TRUE(editor->m_IsPlanOpen()) << editor->m_openRefusal;
    EXPECT_EQ(editor->m_GetData()->m_address, "1 Good Street");
    EXPECT_EQ(editor->m_ShownAlert(), nullptr);
}

TEST_F(OfflineList, ABrokenFileIsSaidAndTheStartScreenComesBackWithTheFileUnchanged)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Three kinds of damage: JSON that is cut off, sound JSON whose "xml" holds no plan, and an
    // older file with nothing usable inside its root element.
    const Case cases[] = {
        {"20250101120001 - Broken.offline-json", "{\"address\": \"2 Broken Road\", \"xml\": 12"},
        {"20250101120002 - No plan.offline-json", nlohmann::json{{"address", "3 Empty Road"}, {"xml", "no plan here"}}.dump()},
        {"9 Bad Way$tok.qvrxml", "<qvrfile>garbage</qvrfile>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.text);
        editor->m_CloseDocument();
        const auto list = OpenList();
        // One entry, because each round removes its own file at the end.
        ASSERT_EQ(list->m_entries.size(), 1U);
        // Opened by file name and not through its link, since a broken file may have an empty
        // caption to search for.
        Run(std::make_shared<UIDlgOffline2::OpenFile>(list->m_entries[0].fileName));
        editor->m_RunScheduledPasses();
        EXPECT_FALSE(editor->m_IsPlanOpen());
        EXPECT_EQ(StackNames(), std::vector<std::string>{"UIDlgStart2"});
        ASSERT_NE(editor->m_ShownAlert(), nullptr);
        // Takes the alert away, so the next round cannot mistake it for its own.
        editor->m_AnswerAlert();
        EXPECT_EQ(Read(c.name), c.text);
        std::filesystem::remove(folder + c.name);
    }
}

TEST_F(OfflineList, PagesOfTenWithTheirLinks)
{
    struct Case {
        int32_t count;
        std::vector<int32_t> shown;
    };
    // An empty list still has one page, with nothing on it. Ten entries fill one page without an
    // empty second one, the eleventh starts another, and 25 make 10, 10 and 5.
    const Case cases[] = {{0, {0}}, {10, {10}}, {11, {10, 1}}, {25, {10, 10, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // This pointer keeps the list alive for the paging actions, as it is never put on the
        // stack.
        const auto held = UIDlgOffline2::s_Make(*editor);
        UIDlgOffline2& list = *held;
        for (int32_t i = 0; i < c.count; ++i) {
            std::string name = "f";
            name += std::to_string(i);
            name += ".qvrxml";
            list.m_entries.push_back({name, "Entry " + std::to_string(i)});
        }
        list.m_BuildPage(*editor);
        UIDlgOffline2::NextPage next(held);
        UIDlgOffline2::PrevPage prev(held);
        for (std::size_t page = 0; page < c.shown.size(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(list.m_shown, c.shown[page]);
            // Ten shaded rows whatever is shown.
            EXPECT_EQ(list.m_list->m_rows.size(), 10U);
            EXPECT_EQ(prev.IsEnabled(), page != 0);
            EXPECT_EQ(next.IsEnabled(), page + 1 < c.shown.size());
            // On the second page this is 10, so "Entry 10" must be there and "Entry 20" must not.
            const int32_t firstShown = 10 * static_cast<int32_t>(page);
            if (c.shown[page] > 0) {
                EXPECT_NE(list.m_root->m_FindText("Entry " + std::to_string(firstShown)), nullptr);
            }
            EXPECT_EQ(list.m_root->m_FindText("Entry " + std::to_string(firstShown + 10)), nullptr);
            if (page + 1 < c.shown.size()) {
                Run(std::make_shared<UIDlgOffline2::NextPage>(held));
                list.m_BuildPage(*editor);
            }
        }
        // Back to the first page, where "prev" is off again.
        while (prev.IsEnabled()) {
            Run(std::make_shared<UIDlgOffline2::PrevPage>(held));
            // The step moves only the first index; the shown count and the links follow with the
            // build.
            list.m_BuildPage(*editor);
        }
        EXPECT_EQ(list.m_firstIndex, 0);
        EXPECT_EQ(list.m_shown, c.shown[0]);
    }
}

// A page link queued behind the list's close in one pass, then run once more
// as a stale click item delivers it: it finds the list gone and the program
// goes on.
TEST_F(OfflineList, APageLinkQueuedBehindTheCloseFindsTheListGone)
{
    // Eleven files are the fewest that give a second page.
    for (int32_t i = 0; i < 11; ++i)
        Write("f" + std::to_string(i) + ".qvrxml", "x");
    // Working offline makes the start screen's open action bring up this list.
    editor->m_workOffline = true;
    const Strings& strings = editor->m_GetStringsTable();
    for (const std::string& caption : {"< " + strings.m_Prev(), strings.m_Next() + " >"}) {
        SCOPED_TRACE(caption);
        Run(std::make_shared<UIDlgStart2::OpenAPlan>());
        auto* list = dynamic_cast<UIDlgOffline2*>(Stack().m_GetTop());
        ASSERT_NE(list, nullptr);
        CppUIText2* text = list->m_root->m_FindText(caption);
        ASSERT_NE(text, nullptr);
        auto* link = dynamic_cast<CppUIClickableElement2*>(text->m_parent);
        ASSERT_TRUE(link && link->m_action);
        // A copy of the shared pointer keeps the action usable after the close. The list, text and
        // link are plain pointers into the dialog and are not used after that.
        const std::shared_ptr<CAction> action = link->m_action;
        // Both actions are queued before the editor wakes, so the close runs first and the link's
        // action right behind it.
        editor->m_QueueAction(std::make_shared<CppUIDialog2::CloseOneDialog>());
        editor->m_QueueAction(action);
        editor->m_WakeUp();
        editor->m_RunScheduledPasses();
        EXPECT_EQ(Stack().m_GetTop(), nullptr);
        Run(action);
        EXPECT_EQ(Stack().m_GetTop(), nullptr);
    }
}

} // namespace OfflinePlanListTest
