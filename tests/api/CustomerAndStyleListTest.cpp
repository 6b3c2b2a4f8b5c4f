// The account's list of customers and saved styles: display texts, the
// lookups by display text, name and id, the removal with the repair of the
// plan's remembered ids, and reading the list from a reply.

#include "api/CustomerAndStyleList.h"
#include "core/CCommonFile.h"
#include "editor/AppState.h"
#include "editor/SaveFormat.h"
#include "headless/HeadlessEditor.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace CustomerAndStyleListTest {

using namespace Tarvex::editor;
using namespace Tarvex::editor::api;
using tarvex_test::HeadlessEditor;

// The two texts decide what an entry counts as: with an e-mail it is a customer, with only a name
// a saved style, with neither the default style.
std::shared_ptr<CustomerAndStyleInfo> Entry(int32_t id, const char* name, const char* email)
{
    auto entry = std::make_shared<CustomerAndStyleInfo>();
    entry->m_id = id;
    entry->m_name = name;
    entry->m_email = email;
    return entry;
}

// Keeps the order of the list, so comparing the result also checks the order of the entries.
std::vector<int32_t> Ids(const CustomerAndStyleList& list)
{
    std::vector<int32_t> ids;
    for (const auto& entry : list)
        ids.push_back(entry->m_id);
    return ids;
}

// A default style, two customers with the same display text, one without a
// name, and two saved styles.
CustomerAndStyleList Sample()
{
    // Ids 11 and 13 show the same text, and 15 shares their name without an e-mail. The lookups
    // below depend on this order, since the first match wins.
    return {Entry(10, "", ""),
            Entry(11, "Ann", "ann@example.com"),
            Entry(12, "", "bob@example.com"),
            Entry(13, "Ann", "ann@example.com"),
            Entry(14, "Plain", ""),
            Entry(15, "Ann", "")};
}

TEST(CustomerAndStyleList, DisplayTexts)
{
    // A name always brings the parentheses, even around a missing e-mail, so a saved style shows
    // as "Plain ()". Without a name the e-mail stands alone.
    const struct {
        const char* name;
        const char* email;
        const char* shown;
    } cases[] = {
        {"Ann", "ann@example.com", "Ann (ann@example.com)"},
        {"", "bob@example.com", "bob@example.com"},
        {"Plain", "", "Plain ()"},
        {"", "", ""},
        {"Zoë", "zoë@example.com", "Zoë (zoë@example.com)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Entry(1, c.name, c.email)->m_GetDisplayName(), c.shown) << c.name << "|" << c.email;
}

TEST(CustomerAndStyleList, FindCustomerIdByName)
{
    const auto list = Sample();
    // The text is compared with the whole display text, exactly. Saved styles are not left out:
    // "Plain ()" gives 14. A miss gives -1, unlike the style lookup, which falls back to the
    // default style.
    const std::pair<const char*, int32_t> cases[] = {
        {"Ann (ann@example.com)", 11},  // the earlier of two equal texts
        {"Ann", -1},                    // a named customer is not found by its name alone
        {"bob@example.com", 12},        // one without a name is found by its e-mail
        {"ann (ann@example.com)", -1},  // letter case counts
        {"Ann (ann@example.com) ", -1}, // so does a trailing blank
        {" bob@example.com", -1},
        {"Plain ()", 14},
        {"nobody", -1},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(FindCustomerIdByName(list, text), id) << text;
    EXPECT_EQ(FindCustomerIdByName({}, "Ann"), -1);
}

TEST(CustomerAndStyleList, FindStyleIdByName)
{
    const auto list = Sample();
    // Only entries without an e-mail are compared, by name. "Ann" passes over 11 and 13 and stops
    // at 15.
    const std::pair<const char*, int32_t> cases[] = {
        {"Plain", 14},  {"Ann", 15}, // the customer named Ann has an e-mail and is passed over
        {"", 10},                    // the default style
        {"plain", 10},               // no match: the default style id
        {"Nobody", 10},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(FindStyleIdByName(list, name), id) << name;
    // With no entries there is no default style to fall back to, so the result is 0 and not -1.
    EXPECT_EQ(FindStyleIdByName({}, "Plain"), 0);
    // Without a default style entry, no match gives 0.
    EXPECT_EQ(FindStyleIdByName({Entry(3, "Ann", "a@b"), Entry(4, "Plain", "")}, "Other"), 0);
}

TEST(CustomerAndStyleList, FindListEntryById)
{
    const auto list = Sample();
    // This compares pointers, so the lookup must return the very entry the list holds, not an
    // equal copy. An unknown id gives a null pointer.
    EXPECT_EQ(FindListEntryById(list, 13), list[3]);
    EXPECT_EQ(FindListEntryById(list, 99), nullptr);
    EXPECT_EQ(FindListEntryById({}, 0), nullptr);
}

TEST(CustomerAndStyleList, RemoveListEntryById)
{
    // A remembered id changes only if it equals the removed id; it then becomes the id of the
    // first entry left, or 0 when none is left. Removing 10 with 10 remembered gives 11, so the
    // replacement is picked after the removal. In the empty list 3 becomes 0, while 4 stays
    // although no entry has it. Of the two entries with id 6 one remains at the front, so the
    // remembered 6 stays 6.
    const struct {
        const char* what;
        CustomerAndStyleList list;
        int32_t remembered2d;
        int32_t remembered3d;
        int32_t removed;
        std::vector<int32_t> idsAfter;
        int32_t expected2d;
        int32_t expected3d;
    } cases[] = {
        {"the 2D entry goes, the 3D one stays", Sample(), 14, 15, 14, {10, 11, 12, 13, 15}, 10, 15},
        {"an id not in the list still moves the plan", Sample(), 77, 77, 77, {10, 11, 12, 13, 14, 15}, 10, 10},
        {"the first entry goes", Sample(), 10, 12, 10, {11, 12, 13, 14, 15}, 11, 12},
        {"the only entry goes: the ids become 0", {Entry(5, "Plain", "")}, 5, 5, 5, {}, 0, 0},
        {"an empty list", {}, 3, 4, 3, {}, 0, 4},
        {"of two entries with one id only the first goes",
         {Entry(6, "A", ""), Entry(6, "B", ""), Entry(7, "C", "")},
         6,
         7,
         6,
         {6, 7},
         6,
         7},
    };
    for (const auto& c : cases) {
        // Each case gets its own editor, so no remembered id carries over from the case before.
        HeadlessEditor editor;
        auto& settings = *editor.m_state->m_imageSettings;
        settings.m_save2D.m_currentCustomerAndStyleId = c.remembered2d;
        settings.m_save3D.m_currentCustomerAndStyleId = c.remembered3d;
        // The cases are const and the removal changes the list, so it works on a copy.
        auto list = c.list;
        RemoveListEntryById(list, editor, c.removed);
        EXPECT_EQ(Ids(list), c.idsAfter) << c.what;
        EXPECT_EQ(settings.m_save2D.m_currentCustomerAndStyleId, c.expected2d) << c.what;
        EXPECT_EQ(settings.m_save3D.m_currentCustomerAndStyleId, c.expected3d) << c.what;
    }
}

TEST(CustomerAndStyleList, ReadReplacesTheListWhenEveryElementReads)
{
    // Null counts as an empty list. The JSON library keeps object keys sorted, so "a" comes before
    // "b" and the ids are 1, 2 although "b" is written first. Booleans read as 1 and 0, and 7.0 is
    // accepted because it has no fraction. The lowest id is spelled -2147483647 - 1 because the
    // literal 2147483648 does not fit a 32-bit int.
    const struct {
        const char* what;
        const char* json;
        std::vector<int32_t> ids;
    } cases[] = {
        {"an array", R"([{"nID":3,"strEmail":"a@b","strName":"A"},{"nID":-4,"strEmail":"","strName":""}])", {3, -4}},
        {"an empty array", "[]", {}},
        {"null", "null", {}},
        {"an object's values in key order",
         R"({"b":{"nID":2,"strEmail":"","strName":"B"},"a":{"nID":1,"strEmail":"","strName":"A"}})",
         {1, 2}},
        {"booleans", R"([{"nID":true,"strEmail":"","strName":""},{"nID":false,"strEmail":"","strName":""}])", {1, 0}},
        {"a whole floating id and the 32-bit limits",
         R"([{"nID":7.0,"strEmail":"","strName":""},{"nID":2147483647,"strEmail":"","strName":""},{"nID":-2147483648,"strEmail":"","strName":""}])",
         {7, 2147483647, -2147483647 - 1}},
    };
    for (const auto& c : cases) {
        // The old entry must be gone afterwards, even when the reply holds none: reading replaces
        // the list and does not add to it.
        CustomerAndStyleList list = {Entry(99, "old", "")};
        std::string problem;
        EXPECT_TRUE(ReadCustomerAndStyleList(list, nlohmann::json::parse(c.json), problem))
            << c.what << ": " << problem;
        EXPECT_EQ(Ids(list), c.ids) << c.what;
    }
    CustomerAndStyleList list;
    std::string problem;
    // Stops the test on failure, since list[0] below needs an entry to exist.
    ASSERT_TRUE(ReadCustomerAndStyleList(list, nlohmann::json::parse(R"([{"nID":3,"strEmail":"a@b","strName":"Ann"}])"),
                                         problem));
    // The reply's three fields fill id, e-mail and name; the third text and the style data stay
    // empty.
    EXPECT_EQ(list[0]->m_email, "a@b");
    EXPECT_EQ(list[0]->m_name, "Ann");
    EXPECT_TRUE(list[0]->m_thirdText.empty());
    EXPECT_FALSE(list[0]->m_HasStyleData());
}

TEST(CustomerAndStyleList, ReadKeepsTheOldListWhenAnElementDoesNotRead)
{
    // In the first case the first element reads and the second lacks its id, so one bad element
    // refuses the whole reply. The others cover missing fields, wrong types, a fraction, ids one
    // beyond either 32-bit limit (2147483648 and -2147483649), and replies that are a bare text or
    // number.
    const char* cases[] = {
        R"([{"nID":3,"strEmail":"a@b","strName":"A"},{"strEmail":"","strName":""}])",
        R"([{"nID":3,"strName":"A"}])",
        R"([{"nID":3,"strEmail":"a@b"}])",
        R"([{"nID":"3","strEmail":"","strName":""}])",
        R"([{"nID":null,"strEmail":"","strName":""}])",
        R"([{"nID":3.5,"strEmail":"","strName":""}])",
        R"([{"nID":2147483648,"strEmail":"","strName":""}])",
        R"([{"nID":-2147483649,"strEmail":"","strName":""}])",
        R"([{"nID":1e300,"strEmail":"","strName":""}])",
        R"([{"nID":3,"strEmail":5,"strName":""}])",
        R"([{"nID":3,"strEmail":"","strName":null}])",
        R"([3])",
        R"([[]])",
        R"("text")",
        R"(42)",
    };
    for (const char* json : cases) {
        // Entry 99 must survive alone: elements that did read before the failure may not reach the
        // caller's list.
        CustomerAndStyleList list = {Entry(99, "old", "")};
        std::string problem;
        EXPECT_FALSE(ReadCustomerAndStyleList(list, nlohmann::json::parse(json), problem)) << json;
        EXPECT_FALSE(problem.empty()) << json;
        EXPECT_EQ(Ids(list), std::vector<int32_t>{99}) << json;
    }
}

TEST(CustomerAndStyleList, ARefusedReplyIsLogged)
{
    HeadlessEditor editor;
    editor.m_imageStyles = {Entry(99, "old", "")};
    // This overload takes the editor in place of the problem text and reports the refusal in
    // errorlog.txt in the editor's data folder. The old list stays here as well.
    EXPECT_FALSE(ReadCustomerAndStyleList(editor.m_imageStyles, nlohmann::json::parse(R"([{"nID":"x"}])"), editor));
    EXPECT_EQ(Ids(editor.m_imageStyles), std::vector<int32_t>{99});
    const std::string log = CCommonFile::m_ReadTextFile(editor.m_GetDataFolder() + "/errorlog.txt");
    EXPECT_NE(log.find("ReadCustomerAndStyleList"), std::string::npos) << log;
}

// The editor's list holds the one record that the filters of the persistence
// library split.
TEST(CustomerAndStyleList, TheEditorsListIsTheFiltersRecord)
{
    HeadlessEditor editor;
    editor.m_imageStyles = Sample();
    // Index 4 is the saved style with id 14, which is the first entry of the filtered styles
    // below.
    editor.m_imageStyles[4]->m_styleData = "{\"pen\":1}";
    // The two filters do not cover the whole list between them: the default style, id 10, has
    // neither name nor e-mail and appears in neither result.
    const CustomerAndStyleList customers = FilterCustomers(editor.m_imageStyles);
    EXPECT_EQ(Ids(customers), (std::vector<int32_t>{11, 12, 13}));
    const CustomerAndStyleList styles = FilterStyles(editor.m_imageStyles);
    // Checked with an assert because styles[0] is read next. The filter has to hand on the style
    // data along with the id.
    ASSERT_EQ(Ids(styles), (std::vector<int32_t>{14, 15}));
    EXPECT_TRUE(styles[0]->m_HasStyleData());
    EXPECT_EQ(styles[0]->m_styleData, "{\"pen\":1}");
}

} // namespace CustomerAndStyleListTest
