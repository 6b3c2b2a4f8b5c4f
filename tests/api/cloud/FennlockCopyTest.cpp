// A Fennlock plan opened as the drawing of a new survey: what the copy clears
// in the plan JSON, the forms of plan text it takes, the plans it refuses
// (leaving the open plan as it was), and the result of the download that
// runs it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/cloud/OpenPlanFromFennlock.h"
#include "core/CBase64.h"
#include "core/Compression.h"
#include "editor/AppState.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/IntegrationCall.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "persistence/CTagBuffer.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/ArchivePlanWriter.h"
#include "tests/support/PlanJsonFixtures.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/UIDlgCenteredMessage.h"

namespace FennlockCopyTest {

using nlohmann::json;
using namespace Tarvex::editor;
using Tarvex::editor::api::OpenPlanFromFennlock;

// The open plan and the stored plan carry different GUIDs, so a test can tell three outcomes
// apart: the open plan was left in place, the stored plan was opened under its own identity, or a
// copy got a fresh GUID.
constexpr const char* kOpenGuid = "0a1b2c3d-0000-4000-8000-000000000001";
constexpr const char* kStoredGuid = "0a1b2c3d-0000-4000-8000-000000000002";

// A described item of a named area, every text filled in.
json Described(const std::string& text)
{
    // Each text is built from the argument and the typed flag is 1, so no field already holds its
    // reset value. The same call rebuilds an identical item, which is how the width item is later
    // shown to be untouched.
    return {{"contentsMarked", text + " marked"}, {"description", text}, {"hasTypedDescription", 1},
            {"tags", text + " tags"},             {"id", 7}};
}

json Title(const std::string& caption)
{
    // A title spells its typed flag "typedDescription", where a described item has
    // "hasTypedDescription", and its description repeats the caption. The copy has to treat the
    // two shapes differently.
    return {{"contentsMarked", "marked"}, {"description", caption}, {"typedDescription", 1},
            {"tags", "tags"},             {"caption", caption}};
}

json NamedArea()
{
    // The width item is filled just like its neighbours, yet it is the one the copy must leave
    // alone, so a reset applied to every length and width item would show up.
    return {{"lengthItem", Described("length")},
            {"plusLengthItem", Described("plus length")},
            {"plusWidthItem", Described("plus width")},
            {"widthItem", Described("width")},
            {"titleItem", Title("Lounge")},
            {"hypers", json::array({Described("walls"), Described("floor")})}};
}

json Item(int id, json extra = json::object())
{
    // The starting values differ from what the copy writes: draftProofing goes from 2 to 0,
    // openingsForEPCActual from 3 to -1. A field the copy skipped would therefore fail its check.
    json item = {{"id", id},           {"contentsMarked", "marked"}, {"description", "a door"}, {"tags", "t"},
                 {"hasTypedDescription", 1}, {"draftProofing", 2}, {"openingsForEPCActual", 3}, {"itemType", 6}};
    // The merge works on top-level keys: a key in extra is added, or replaces the default of the
    // same name. Passing a "note" object, for example, turns the plain item into a note.
    item.update(extra);
    return item;
}

// A plan JSON with one room holding every kind of value the copy resets,
// and a house side with a named area of its own.
json SurveyedPlan()
{
    // Apart from the name, which must survive, each value here differs from its reset value, such
    // as squareAreaGroup 3 against 1 and habitable 1 against -1. A new reset key needs a non-reset
    // value here too, or its check proves nothing.
    json room = {{"extension", 2},     {"habitable", 1},        {"heated", 1},         {"isRoomInRoof", 1},
                 {"lightsLowEnergy", 4}, {"lightsStandard", 5}, {"squareAreaGroup", 3}, {"userContents", "sofa"},
                 {"userPreRoom", "hall"}, {"userSizeAndShape", "large"}, {"name", "Lounge"}};
    // Items to drop (ids 1, 3 and 5) alternate with items to keep (2, 4 and 6, then the title), so
    // both the removal and the remaining order are tested. The malformed cases reach the door at
    // index 1 and the window at index 3, so changing this order breaks them.
    room["items"] = json::array({
        Item(1, {{"note", {{"text", "first note"}}}}),
        Item(2, {{"roomItemDoor", {{"glazing", 2}, {"isInsulated", true}, {"style", 4}}}}),
        Item(3, {{"line", {{"points", json::array()}}}}),
        Item(4, {{"roomItemWindow", {{"glazing", 3}, {"sill", 900}}}}),
        Item(5, {{"note", {{"text", "second note"}}}}),
        Item(6, {{"roomItemDoor", {{"glazing", 1}, {"isInsulated", true}}}}),
        Title("Kitchen"),
    });
    // One wall has perimeter info and the other has none: the copy must remove the key where it
    // exists and accept a wall without it.
    room["walls"] = json::array({{{"id", 1}, {"wallPerimeterInfo", json::array({1, 2})}}, {{"id", 2}}});
    room["namedAreas"] = json::array({NamedArea()});
    json floor = {{"rooms", json::array({room})},
                  {"sides", json::array({{{"namedAreas", json::array({NamedArea()})}}})},
                  {"titleItem", Title("Ground floor")}};
    // The two references and the GUID hold values of the earlier survey that must be replaced,
    // while the address is there to show that unrelated plan keys are carried over.
    return {{"planGUID", "old"},        {"extensions", json::array({1})}, {"floors", json::array({floor})},
            {"address", "1 Road"},      {"theirReference", "JOB-5521"},   {"extappTheirId", "S-77"}};
}

void ExpectDescribedCleared(const json& item)
{
    // The item is const, so operator[] cannot insert a missing key: callers must pass an item that
    // already has all four keys.
    EXPECT_EQ(item["contentsMarked"], "");
    EXPECT_EQ(item["description"], "");
    EXPECT_EQ(item["hasTypedDescription"], 0);
    EXPECT_EQ(item["tags"], "");
}

void ExpectTitleCleared(const json& title, const std::string& caption)
{
    EXPECT_EQ(title["contentsMarked"], "");
    EXPECT_EQ(title["tags"], "");
    EXPECT_EQ(title["typedDescription"], 0);
    // The title's description is its caption: it stays.
    EXPECT_EQ(title["description"], caption);
    // Resetting a title through the described-item path would write this key into it, so its
    // absence shows that the title was handled as a title.
    EXPECT_FALSE(title.contains("hasTypedDescription"));
}

void ExpectNamedAreaCleared(const json& area)
{
    for (const char* key : {"lengthItem", "plusLengthItem", "plusWidthItem"}) {
        SCOPED_TRACE(key);
        ExpectDescribedCleared(area[key]);
    }
    // The width item keeps its texts.
    EXPECT_EQ(area["widthItem"], Described("width"));
    ExpectTitleCleared(area["titleItem"], "Lounge");
    // ASSERT leaves only this helper, not the calling test. It is needed because the loop below
    // would pass without checking anything if the list came back empty.
    ASSERT_EQ(area["hypers"].size(), 2U);
    for (const json& hyper : area["hypers"])
        ExpectDescribedCleared(hyper);
}

TEST(FennlockCopyJson, EveryKeyOfTheCopyIsResetAndNotesAndLinesGo)
{
    // The plan is changed in place, so everything below reads the same object that was passed in.
    json plan = SurveyedPlan();
    ASSERT_TRUE(OpenPlanFromFennlock::m_ClearForCopy(plan, "new-guid", 812));
    EXPECT_FALSE(plan.contains("extensions"));
    EXPECT_EQ(plan["planGUID"], "new-guid");
    EXPECT_EQ(plan["fennlockOriginalID"], 812);
    EXPECT_EQ(plan["address"], "1 Road");
    // The client's reference and the partner app's survey id named the
    // earlier survey: the copy has none ("0" is the plan's no-reference).
    EXPECT_EQ(plan["theirReference"], "0");
    EXPECT_EQ(plan["extappTheirId"], "");
    const json& floor = plan["floors"][0];
    const json& room = floor["rooms"][0];
    // The resets are not all zero: habitable and heated become -1, squareAreaGroup becomes 1, and
    // the texts become empty. The name is listed as well, to show that it is kept.
    const json expectedRoom = {{"extension", 0},       {"habitable", -1},      {"heated", -1},
                               {"isRoomInRoof", 0},    {"lightsLowEnergy", 0}, {"lightsStandard", 0},
                               {"squareAreaGroup", 1}, {"userContents", ""},   {"userPreRoom", ""},
                               {"userSizeAndShape", ""}, {"name", "Lounge"}};
    for (const auto& [key, value] : expectedRoom.items())
        EXPECT_EQ(room[key], value) << key;
    // The doors, the window and the title, in their former order.
    const json& items = room["items"];
    // Seven items went in; the two notes and the line go, which leaves four. The check is fatal
    // because the lines below index up to 3.
    ASSERT_EQ(items.size(), 4U);
    EXPECT_EQ(items[0]["id"], 2);
    EXPECT_EQ(items[1]["id"], 4);
    EXPECT_EQ(items[2]["id"], 6);
    EXPECT_EQ(items[3]["caption"], "Kitchen");
    // The loop includes the title, so a title in a room's item list is cleared like any other
    // item: its description is emptied, although the titles of named areas and floors keep theirs.
    // Only its caption still says "Kitchen".
    for (const json& item : items) {
        SCOPED_TRACE(item.dump());
        EXPECT_EQ(item["contentsMarked"], "");
        EXPECT_EQ(item["description"], "");
        EXPECT_EQ(item["tags"], "");
        EXPECT_EQ(item["hasTypedDescription"], 0);
        EXPECT_EQ(item["draftProofing"], 0);
        EXPECT_EQ(item["openingsForEPCActual"], -1);
    }
    // Comparing whole objects also catches keys that were added or lost. The first door keeps
    // style 4 while its glazing goes from 2 to 0; the window keeps its sill and must not gain an
    // isInsulated key.
    EXPECT_EQ(items[0]["roomItemDoor"], (json{{"glazing", 0}, {"isInsulated", false}, {"style", 4}}));
    EXPECT_EQ(items[1]["roomItemWindow"], (json{{"glazing", 0}, {"sill", 900}}));
    EXPECT_EQ(items[2]["roomItemDoor"], (json{{"glazing", 0}, {"isInsulated", false}}));
    // A title among the items keeps its typed flag as "typedDescription".
    EXPECT_EQ(items[3]["typedDescription"], 0);
    EXPECT_EQ(room["walls"], (json::array({{{"id", 1}}, {{"id", 2}}})));
    ExpectNamedAreaCleared(room["namedAreas"][0]);
    // The areas of a house side hang on the floor rather than on a room, so the copy has to reach
    // them by a separate path with the same result.
    ExpectNamedAreaCleared(floor["sides"][0]["namedAreas"][0]);
    ExpectTitleCleared(floor["titleItem"], "Ground floor");
}

TEST(FennlockCopyJson, MissingPartsStayMissing)
{
    // A floor without a title and a named area without plus items: nothing is
    // made up for them (a made-up title would be half a title).
    json plan = {{"floors", json::array({{{"rooms", json::array({{{"namedAreas", json::array({json::object()})}}})},
                                          {"titleItem", nullptr}}})}};
    ASSERT_TRUE(OpenPlanFromFennlock::m_ClearForCopy(plan, "g", 1));
    // A null title counts as missing and is accepted as it stands, whereas a title of another
    // type, such as a number, makes the copy refuse the plan.
    EXPECT_TRUE(plan["floors"][0]["titleItem"].is_null());
    EXPECT_EQ(plan["floors"][0]["rooms"][0]["namedAreas"][0], json::object());
    EXPECT_FALSE(plan["floors"][0]["rooms"][0].contains("items"));
    // A plan without floors is left to the loader.
    json noFloors = json::object();
    // Only an absent floors key passes. A floors value that is not a list, or a floor that has no
    // rooms, is refused by the next test.
    EXPECT_TRUE(OpenPlanFromFennlock::m_ClearForCopy(noFloors, "g", 1));
}

TEST(FennlockCopyJson, MalformedPlansAndEmptyFloorsAreRefused)
{
    // Each call starts from a fresh, complete plan and spoils one thing in its first room, so a
    // refusal can only come from that change.
    const auto withRoom = [](const std::function<void(json&)>& change) {
        json plan = SurveyedPlan();
        change(plan["floors"][0]["rooms"][0]);
        return plan;
    };
    struct Case {
        const char* name;
        json plan;
    };
    // Braces such as {{"floors", 3}} build a JSON object, because nlohmann reads a list of pairs
    // that each start with a string as keys and values. Real lists need json::array, as the cases
    // here show.
    const Case cases[] = {
        {"an array", json::array({1})},
        {"a text", "plan"},
        {"null", nullptr},
        {"floors not a list", {{"floors", 3}}},
        {"a floor not an object", {{"floors", json::array({7})}}},
        {"a floor without rooms", {{"floors", json::array({json::object()})}}},
        {"a floor with null rooms", {{"floors", json::array({{{"rooms", nullptr}}})}}},
        {"a floor with no room", {{"floors", json::array({{{"rooms", json::array()}}})}}},
        {"an empty floor after a full one",
         [] {
             // The first floor is valid, so this case is refused only if the check goes on to the
             // later floors.
             json plan = SurveyedPlan();
             plan["floors"].push_back({{"rooms", json::array()}});
             return plan;
         }()},
        {"rooms not a list", {{"floors", json::array({{{"rooms", "x"}}})}}},
        {"a room not an object", {{"floors", json::array({{{"rooms", json::array({1})}}})}}},
        {"items not a list", withRoom([](json& room) { room["items"] = 1; })},
        {"an item not an object", withRoom([](json& room) { room["items"].push_back("door"); })},
        {"a door part not an object", withRoom([](json& room) { room["items"][1]["roomItemDoor"] = 2; })},
        {"a window part not an object", withRoom([](json& room) { room["items"][3]["roomItemWindow"] = "w"; })},
        {"a wall not an object", withRoom([](json& room) { room["walls"].push_back(5); })},
        {"walls not a list", withRoom([](json& room) { room["walls"] = json::object(); })},
        {"a named area not an object", withRoom([](json& room) { room["namedAreas"].push_back(1); })},
        {"a length item not an object", withRoom([](json& room) { room["namedAreas"][0]["lengthItem"] = 1; })},
        {"a title not an object", withRoom([](json& room) { room["namedAreas"][0]["titleItem"] = "t"; })},
        {"hypers not a list", withRoom([](json& room) { room["namedAreas"][0]["hypers"] = "h"; })},
        {"a hyper not an object", withRoom([](json& room) { room["namedAreas"][0]["hypers"].push_back(2); })},
        {"a side not an object",
         [] {
             json plan = SurveyedPlan();
             plan["floors"][0]["sides"].push_back(1);
             return plan;
         }()},
        {"a floor title not an object",
         [] {
             json plan = SurveyedPlan();
             plan["floors"][0]["titleItem"] = 4;
             return plan;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clearing needs a plan it can modify and the table is const, hence the working copy.
        // Only the refusal is checked here, not what state the refused plan is left in.
        json plan = c.plan;
        EXPECT_FALSE(OpenPlanFromFennlock::m_ClearForCopy(plan, "g", 1));
    }
}

// ---- the copy in the editor ---------------------------------------------------------------------

class RecordingDialogs : public DialogServices {
public:
    std::shared_ptr<CAction> m_MakeCopyPlanOpenAddress(CQVRBaseApp_Edit& /*editor*/) override
    {
        // The count rises when the returned action runs, not when it is made, so it proves that
        // the request was carried out. The action holds a plain pointer into this object, which
        // must therefore outlive it.
        int* asked = &addressAsked;
        return std::make_shared<CAction>([asked] { ++*asked; });
    }
    int addressAsked = 0;
};

class PartnerCall : public IntegrationCall {
public:
    bool m_HasActiveDetails() const override { return true; }
    int32_t m_GetCallingScheme() const override { return 3; }
    void m_ApplyToAppState(AppState& /*state*/) const override { ++*applied; }
    // The counter is shared so that a test can still read it after the call object has been moved
    // into the editor.
    std::shared_ptr<int> applied = std::make_shared<int>(0);
};

struct FennlockCopy : ::testing::Test {
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<ui::CQVRIfcUI> ui;
    std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
    const int32_t accountId = 31;
    const int32_t thirdId = 5;

    FennlockCopy()
    {
        ui = std::make_shared<ui::CQVRIfcUI>(std::make_unique<tarvex_test::StandInFactory>());
        editor.m_SetUiServices(ui);
        editor.m_SetDialogServices(dialogs);
        // The services are set first, then a plan is opened, so every test starts with a changed,
        // unsaved plan that a copy must replace or leave alone.
        OpenPrevious();
    }
    CQVRData& Plan() { return *editor.m_GetData(); }
    // The plan open before each copy, changed and not saved.
    void OpenPrevious()
    {
        json plan = tarvex_test::TwoRoomPlanWithStairsJson();
        plan["planGUID"] = kOpenGuid;
        EXPECT_TRUE(editor.m_OpenFromString(plan.dump()));
        // The unsaved mark matters later: a failed copy must leave m_saved false, so the user's
        // pending change is not taken for saved.
        editor.m_SetChanged("Test change");
    }
    // The Fennlock plan: the two rooms, a note added to the first.
    static json StoredPlan()
    {
        json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
        plan["planGUID"] = kStoredGuid;
        plan["extensions"] = json::array();
        // This is a separate value, not a reference into the list, so adding the note does not
        // touch the original first item and the push below cannot invalidate it.
        json note = plan["floors"][0]["rooms"][0]["items"][0];
        note["note"] = {{"text", "old survey"}};
        plan["floors"][0]["rooms"][0]["items"].push_back(note);
        return plan;
    }
    static std::string Packed(const std::string& text) { return Base64EncodeString(CompressString(text)); }
    // The stored plan as an older archive, packed.
    std::string PackedArchive()
    {
        // A second editor builds the archive, so the plan open in the fixture's own editor is not
        // disturbed.
        tarvex_test::HeadlessEditor writer;
        json plan = tarvex_test::TwoRoomPlanJsonWithoutMeshes();
        plan["planGUID"] = kStoredGuid;
        // The function returns a string, and GoogleTest's ASSERT macros need a void function, so a
        // failed load is reported here without stopping.
        EXPECT_TRUE(writer.m_LoadDataFromJson(*writer.m_GetData(), plan));
        for (const auto& floor : writer.m_GetData()->m_floors)
            for (const auto& room : floor->m_rooms)
                room->m_items.clear();
        // The items were removed before writing, so the archive forms have no note to lose and the
        // test that opens them expects no item count.
        tarvex_test::ArchiveWriteOptions options;
        options.meshes = false;
        const std::string bytes = tarvex_test::WriteArchivePlan(*writer.m_GetData(), options).bytes;
        return PackBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    std::string Token(int32_t planId) const { return CreateQIRT(accountId, planId, thirdId); }
    // Runs the download's result with the reply, and what it queued.
    void RunResult(const std::string& token, json reply)
    {
        // The reply is put straight into the result, so no request is sent. The plan id reaches
        // the result only through the token: a token made for 642 gives a copy whose original id
        // is 642.
        auto result = std::make_shared<OpenPlanFromFennlock::OpenPlanResult>(token);
        result->m_jsonReply = std::move(reply);
        editor.m_RunEvent([&](CurrentCycle& cycle) { result->RunAction(cycle); });
        editor.m_RunScheduledPasses();
    }
    void ShowRetrieving()
    {
        editor.m_RunEvent([&](CurrentCycle& cycle) {
            ui::CUIGroupDialogs::ShowCentredMessage("Retrieving your plan...", nullptr).RunAction(cycle);
        });
    }
    std::string TopMessage()
    {
        auto* message = dynamic_cast<ui::UIDlgCenteredMessage*>(ui->m_GetDialogGroup().m_GetTop());
        // An empty string means either that no dialog is open or that the top one is of another
        // kind, so callers read it as "the retrieving message is not on top".
        return message ? message->m_text : std::string();
    }
};

TEST_F(FennlockCopy, EveryFormOfPlanTextOpensAsACopy)
{
    const std::string text = StoredPlan().dump();
    const std::string archive = PackedArchive();
    const auto container = [](const std::string& inside) { return "<plan><qvrfile>" + inside + "</qvrfile></plan>"; };
    struct Case {
        const char* name;
        std::string text;
        bool hadNote;
    };
    const Case cases[] = {
        {"packed plan JSON", Packed(text), true},
        {"plan JSON", text, true},
        {"container holding plan JSON", container(text), true},
        {"container holding packed JSON", container(Packed(text)), true},
        {"packed archive", archive, false},
        {"container holding a packed archive", container(archive), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous plan is reopened for every form. Without this, the second case would start
        // from the first case's copy, and the check against the open GUID would pass even if
        // nothing was opened.
        OpenPrevious();
        ASSERT_TRUE(OpenPlanFromFennlock::m_OpenPlanAsCopy(editor, c.text, 640)) << editor.m_openRefusal;
        EXPECT_EQ(Plan().m_documentOpen, 1);
        EXPECT_NE(Plan().m_planGUID, kStoredGuid);
        EXPECT_NE(Plan().m_planGUID, kOpenGuid);
        EXPECT_FALSE(Plan().m_planGUID.empty());
        EXPECT_EQ(Plan().m_fennlockOriginalID, 640);
        ASSERT_EQ(Plan().m_floors.size(), 1U);
        ASSERT_EQ(Plan().m_floors[0]->m_rooms.size(), 2U);
        // The note went, the other items stayed.
        const json written = Plan().m_SaveDataToJson();
        const json& items = written["floors"][0]["rooms"][0]["items"];
        if (c.hadNote) {
            ASSERT_EQ(items.size(), 2U);
        }
        for (const json& item : items) {
            EXPECT_FALSE(item.contains("note"));
            // The fallback "?" makes a missing description fail too: the key must be present and
            // empty. For the archive forms the loop may have nothing to visit.
            EXPECT_EQ(item.value("description", std::string("?")), "");
        }
        EXPECT_EQ(written["fennlockOriginalID"], 640);
    }
}

TEST_F(FennlockCopy, AFailedCopyLeavesThePreviousPlanOpenAndUnchanged)
{
    // The snapshot is taken once and the plan is not reopened between cases, so damage done by one
    // refused text shows in that case and is not hidden by the next.
    const json before = Plan().m_SaveDataToJson();
    json emptyFloor = StoredPlan();
    emptyFloor["floors"].push_back({{"rooms", json::array()}});
    json malformed = StoredPlan();
    // The bad wall sits in the second room, so the refusal comes after the first room has been
    // passed.
    malformed["floors"][0]["rooms"][1]["walls"].push_back(3);
    json noFloors = StoredPlan();
    noFloors["floors"] = json::array();
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"an empty floor", Packed(emptyFloor.dump())},
        {"a wall that is not an object", malformed.dump()},
        {"no floors (refused by the loader)", noFloors.dump()},
        {"a JSON list", "[1, 2]"},
        {"packed JSON that is a text", Packed("\"plan\"")},
        {"not a plan", "%%%% not a plan %%%%"},
        {"nothing", ""},
        {"JSON cut short", "{\"floors\": ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(OpenPlanFromFennlock::m_OpenPlanAsCopy(editor, c.text, 641));
        EXPECT_EQ(Plan().m_documentOpen, 1);
        EXPECT_EQ(Plan().m_planGUID, kOpenGuid);
        EXPECT_EQ(Plan().m_SaveDataToJson(), before);
        EXPECT_FALSE(Plan().m_saved);
    }
}

TEST_F(FennlockCopy, TheResultOpensTheCopyAndAsksForItsAddress)
{
    editor.m_state->m_currentPlanId = 9;
    ShowRetrieving();
    ASSERT_EQ(TopMessage(), "Retrieving your plan...");
    // Permission is false here and the copy still opens: what counts is that the flag is present
    // and not null, as the replies that do not copy show.
    RunResult(Token(642), {{"bAllowEPC", false}, {"strData", Packed(StoredPlan().dump())}});
    EXPECT_EQ(Plan().m_fennlockOriginalID, 642);
    EXPECT_NE(Plan().m_planGUID, kOpenGuid);
    EXPECT_FALSE(Plan().m_saved);
    EXPECT_EQ(editor.m_state->m_currentPlanId, 642);
    EXPECT_NE(editor.m_GetLogText().find(
                  "OpenPlanFromFennlock::OpenPlanResult::RunAction-1 - app.m_state->m_currentPlanId set to 642\r\n"),
              std::string::npos);
    EXPECT_EQ(ui->m_GetDialogGroup().m_GetTop(), nullptr);
    // Exactly one address request must have run by now; RunResult runs the scheduled passes, so a
    // queued request is included.
    EXPECT_EQ(dialogs->addressAsked, 1);
    EXPECT_EQ(editor.m_ShownAlert(), nullptr);
}

TEST_F(FennlockCopy, ATokenWhosePlanIdIsZeroLeavesTheCurrentPlanId)
{
    editor.m_state->m_currentPlanId = 17;
    RunResult(Token(0), {{"bAllowEPC", true}, {"strData", StoredPlan().dump()}});
    EXPECT_EQ(Plan().m_planGUID.empty(), false);
    EXPECT_NE(Plan().m_planGUID, kOpenGuid);
    // The plan itself was replaced, but a zero id from the token must not overwrite the current
    // id, so 17 stays.
    EXPECT_EQ(editor.m_state->m_currentPlanId, 17);
}

TEST_F(FennlockCopy, APartnerCallOfThe2025SchemeTakesTheCopyWithoutAnAddress)
{
    auto call = std::make_unique<PartnerCall>();
    // The counter is taken before the move below, after which the local pointer to the call is
    // empty.
    const std::shared_ptr<int> applied = call->applied;
    editor.m_integrationCall = std::move(call);
    RunResult(Token(643), {{"bAllowEPC", true}, {"strData", StoredPlan().dump()}});
    EXPECT_EQ(Plan().m_fennlockOriginalID, 643);
    EXPECT_EQ(*applied, 1);
    // With a partner call the current plan id becomes 0 rather than the token's 643, while the
    // copy still records 643 as its original.
    EXPECT_EQ(editor.m_state->m_currentPlanId, 0);
    EXPECT_NE(editor.m_GetLogText().find(
                  "OpenPlanFromFennlock::OpenPlanResult::RunAction-2 - app.m_state->m_currentPlanId set to 0\r\n"),
              std::string::npos);
    EXPECT_EQ(dialogs->addressAsked, 0);
}

TEST_F(FennlockCopy, RepliesThatDoNotCopyKeepThePlanAndClearTheMessage)
{
    // The plan as a pass leaves it (its measures prepared).
    editor.m_RunEvent();
    const json before = Plan().m_SaveDataToJson();
    json emptyFloor = StoredPlan();
    emptyFloor["floors"].push_back({{"rooms", json::array()}});
    struct Case {
        const char* name;
        json reply;
        bool alert;
    };
    // The replies fall into two groups. Those that are not an object, or have no usable permission
    // flag, end quietly; those that grant permission but hold no plan that can be copied also
    // raise the alert.
    const Case cases[] = {
        {"a failed request", nullptr, false},
        {"a list", json::array({1}), false},
        {"no permission", {{"strData", StoredPlan().dump()}}, false},
        {"a null permission", {{"bAllowEPC", nullptr}, {"strData", StoredPlan().dump()}}, false},
        {"no plan text", {{"bAllowEPC", true}}, true},
        {"a plan text that is a number", {{"bAllowEPC", true}, {"strData", 12}}, true},
        {"a plan that does not open", {{"bAllowEPC", true}, {"strData", "{\"floors\": ["}}, true},
        {"an empty floor", {{"bAllowEPC", true}, {"strData", emptyFloor.dump()}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.m_state->m_currentPlanId = 21;
        // The message is shown again for each case, because every reply, quiet or not, must take
        // it down.
        ShowRetrieving();
        RunResult(Token(644), c.reply);
        EXPECT_EQ(TopMessage(), "");
        EXPECT_EQ(Plan().m_planGUID, kOpenGuid);
        EXPECT_EQ(Plan().m_SaveDataToJson(), before);
        EXPECT_EQ(editor.m_state->m_currentPlanId, 21);
        EXPECT_EQ(dialogs->addressAsked, 0);
        if (c.alert) {
            ASSERT_NE(editor.m_ShownAlert(), nullptr);
            EXPECT_EQ(editor.m_ShownAlert()->m_text,
                      "There is a problem with this plan.\r\n\r\nOur technical support team has been\r\nnotified, "
                      "please bear with us.");
            // The alert is answered before the next case; left open, it would satisfy that case's
            // check even if no new alert had been raised.
            editor.m_AnswerAlert();
        } else {
            EXPECT_EQ(editor.m_ShownAlert(), nullptr);
        }
    }
}

} // namespace FennlockCopyTest
