// Plan documents: a new plan, each way of opening one, the failed opens that
// must keep the plan already open, the plan as JSON, reload and close.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/CCommonFile.h"
#include "core/Compression.h"
#include "core/CXMemFile.h"
#include "editor/AppState.h"
#include "editor/PlanFiles.h"
#include "editor/UndoData.h"
#include "model/json/PlanJson.h"
#include "persistence/CTagBuffer.h"
#include "tests/editor/DocumentFixture.h"
#include "tests/support/GeneratedBenchmarkPlan.h"

namespace {

using nlohmann::json;
using tarvex_test::DocumentFixture;

std::string WriteTestFile(const std::string& folder, const std::string& name, const std::string& text)
{
    const std::string path = CCommonFile::m_CombinePath(folder, name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

using PlanDocument = DocumentFixture;

TEST_F(PlanDocument, ANewDocument)
{
    editor.m_state->m_currentPlanId = 12;
    editor.m_energyView = true;
    editor.m_NewDocument(Plan());
    EXPECT_EQ(Plan().m_documentOpen, 1);
    EXPECT_FALSE(Plan().m_preparedForDrawing);
    EXPECT_EQ(Plan().m_planGUID.size(), 36u);
    EXPECT_EQ(editor.m_state->m_currentPlanId, 0);
    EXPECT_FALSE(editor.m_energyView);
    // Marked changed for its first undo step, yet untouched.
    EXPECT_EQ(editor.m_pendingUndoLabel, "Startup");
    EXPECT_EQ(Plan().m_untouched, 1);
    EXPECT_EQ(Plan().m_firstChangeTick, 0);
    EXPECT_NE(editor.m_GetLogText().find("CQVRBaseApp_Edit::m_NewDocument - new document created with GUID: "
                                         + Plan().m_planGUID + " (app.m_state->m_currentPlanId set to 0)\r\n"),
              std::string::npos);

    // The event's end records "Startup"; a plan without rooms leaves no
    // auto-save file.
    editor.m_RunEvent();
    ASSERT_EQ(UndoCount(), 1u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().front().m_label, "Startup");
    EXPECT_TRUE(CCommonFile::m_FindFiles(editor.m_GetDataFolder(), "*.autosave").empty());
}

TEST_F(PlanDocument, ANewDocumentDropsTheUndoStoreOfThePlanBefore)
{
    OpenTwoRooms();
    MoveFirstWall(100);
    ASSERT_EQ(UndoCount(), 2u);
    editor.m_NewDocument(Plan());
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_TRUE(Plan().m_floors.front()->m_rooms.empty());
}

TEST_F(PlanDocument, OpeningAPlanFile)
{
    OpenTwoRooms();
    const std::string previousGuid = Plan().m_planGUID;
    json other = tarvex_test::TwoRoomPlanJson();
    other["planGUID"] = "0b7f6b2c-3f7e-4c57-9e0a-1d2f3a4b5c6d";
    const std::string path = WriteTestFile(editor.m_GetDataFolder(), "My house.json", other.dump());
    ASSERT_TRUE(editor.m_OpenPlanFile(path));
    EXPECT_NE(Plan().m_planGUID, previousGuid);
    EXPECT_EQ(Plan().m_planGUID, "0b7f6b2c-3f7e-4c57-9e0a-1d2f3a4b5c6d");
    EXPECT_EQ(Plan().m_title, "My house");
    EXPECT_EQ(Plan().m_documentOpen, 1);
    // The old plan's undo store is gone; the new one starts as loaded.
    ASSERT_EQ(UndoCount(), 1u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().front().m_label, "Initial load");
}

// Every failed open leaves the open plan, its undo store and the editor's
// state as they were.
struct FailedOpen {
    const char* name;
    // Runs the open; answers its result.
    std::function<bool(DocumentFixture&)> open;
    // Text the load issue then starts with ("" when none is recorded).
    std::string issue;
};

class FailedOpens : public DocumentFixture, public ::testing::WithParamInterface<FailedOpen> { };

TEST_P(FailedOpens, KeepThePlanThatIsOpen)
{
    OpenTwoRooms();
    MoveFirstWall(250);
    ASSERT_EQ(UndoCount(), 2u);
    const json before = PlanJson();
    const std::string guid = Plan().m_planGUID;
    editor.m_testMessages.clear();

    EXPECT_FALSE(GetParam().open(*this));

    EXPECT_EQ(Plan().m_documentOpen, 1);
    EXPECT_EQ(Plan().m_planGUID, guid);
    EXPECT_EQ(Plan().m_floors.front()->m_rooms.size(), 2u);
    if (!GetParam().issue.empty()) {
        EXPECT_EQ(Plan().m_loadIssue.rfind(GetParam().issue, 0), 0u) << Plan().m_loadIssue;
    }
    Plan().m_AddLoadIssue("", 0);
    EXPECT_EQ(PlanJson(), before);
    ASSERT_EQ(UndoCount(), 2u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().back().m_label, "Drag edge");
    // Undo still goes back exactly one edit.
    const int32_t x = FirstWallX();
    Tarvex::editor::Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(FirstWallX(), x - 250);
}

const FailedOpen kFailedOpens[] = {
    {"EmptyFile",
     [](DocumentFixture& f) {
         return f.editor.m_OpenPlanFile(WriteTestFile(f.editor.m_GetDataFolder(), "empty.json", ""));
     },
     ""},
    {"MissingFile",
     [](DocumentFixture& f) {
         return f.editor.m_OpenPlanFile(CCommonFile::m_CombinePath(f.editor.m_GetDataFolder(), "none.json"));
     },
     ""},
    {"NotJson",
     [](DocumentFixture& f) {
         return f.editor.m_OpenPlanFile(WriteTestFile(f.editor.m_GetDataFolder(), "bad.json", "{\"floors\": [1, "));
     },
     "Unable to decompress tarvex file"},
    {"JsonThatIsNoPlan",
     [](DocumentFixture& f) {
         return f.editor.m_OpenPlanFile(WriteTestFile(f.editor.m_GetDataFolder(), "list.json", "[1, 2, 3]"));
     },
     "Unable to decompress tarvex file"},
    {"SketchValue",
     [](DocumentFixture& f) {
         json sketch = tarvex_test::TwoRoomPlanJson();
         sketch["format"] = "from-sketch";
         return f.editor.m_LoadDataFromJson(*f.editor.m_GetData(), sketch);
     },
     ""},
    {"ValueThatIsNoPlan",
     [](DocumentFixture& f) {
         return f.editor.m_LoadDataFromJson(*f.editor.m_GetData(), json::array({1, 2}));
     },
     ""},
    {"PackedGarbage", [](DocumentFixture& f) { return f.editor.m_BeginLoadFromXml("server", "not a packed plan"); },
     ""},
    {"PackedArchiveThatIsNoPlan",
     [](DocumentFixture& f) {
         const std::string bytes = "archive bytes";
         return f.editor.m_BeginLoadFromXml("server", PackBytes(bytes.data(), uint32_t(bytes.size())));
     },
     "An archive error occurred: Corrupted file (1)"},
    {"MemoryFileReaderThrowsHalfWay",
     [](DocumentFixture& f) {
         f.editor.archiveReader = true;
         f.editor.archiveError = "CXArchive::operator>>(int32_t& l) - EOF";
         CXMemFile file(tarvex_test::TwoRoomPlanJson().dump());
         return f.editor.m_OpenDocumentViaMemFile("file", file);
     },
     "CXArchive::operator>>(int32_t& l) - EOF"},
    {"MemoryFileReaderRefusesPlan",
     [](DocumentFixture& f) {
         f.editor.archiveReader = true;
         CXMemFile file("{\"floors\": \"none\"}");
         return f.editor.m_OpenDocumentViaMemFile("file", file);
     },
     ""},
};

INSTANTIATE_TEST_SUITE_P(EachPath, FailedOpens, ::testing::ValuesIn(kFailedOpens),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlanDocument, OnlyTheExactSketchMarkerIsRefused)
{
    // The exact word is refused (no sketch reader exists); near misses go to
    // the plan reader.
    for (const char* format : {"From-sketch", "from-sketch ", "sketch", ""}) {
        json value = tarvex_test::TwoRoomPlanJson();
        value["format"] = format;
        EXPECT_TRUE(editor.m_LoadDataFromJson(Plan(), value)) << format;
    }
    json value = tarvex_test::TwoRoomPlanJson();
    value["format"] = 7;
    EXPECT_TRUE(editor.m_LoadDataFromJson(Plan(), value));
}

TEST_F(PlanDocument, PackedAndMemoryFilePlansReplaceTheOpenOne)
{
    OpenTwoRooms();
    MoveFirstWall(100);
    editor.archiveReader = true;
    json other = tarvex_test::TwoRoomPlanJson();
    other["planGUID"] = "";
    const std::string text = other.dump();
    const std::string oldGuid = Plan().m_planGUID;

    ASSERT_TRUE(editor.m_BeginLoadFromXml("server", PackBytes(text.data(), uint32_t(text.size()))));
    EXPECT_EQ(UndoCount(), 0u);
    // A plan read without a GUID gets a new one.
    EXPECT_EQ(Plan().m_planGUID.size(), 36u);
    EXPECT_NE(Plan().m_planGUID, oldGuid);
    for (const auto& floor : Plan().m_floors)
        EXPECT_EQ(floor->m_plan, &Plan());

    // Issues the reader only recorded still count as a success.
    CXMemFile file(text);
    EXPECT_TRUE(editor.m_OpenDocumentViaMemFile("file", file));
    EXPECT_NE(Plan().m_loadIssue.find("KnownLoadIssue-Test"), std::string::npos);
}

TEST_F(PlanDocument, AnArchivePlanStartsItsUndoStoreAsLoaded)
{
    OpenTwoRooms();
    MoveFirstWall(100);
    editor.archiveReader = true;
    editor.archiveSetsPath = true;
    json other = tarvex_test::TwoRoomPlanJson();
    other["planGUID"] = "1c2d3e4f-0000-4000-8000-00000000000a";
    const std::string text = other.dump();
    ASSERT_TRUE(editor.m_BeginLoadFromXml("file", PackBytes(text.data(), uint32_t(text.size()))));
    EXPECT_EQ(Plan().m_title, "archive plan");
    // The first undo step is the plan just read, not the one it replaced.
    ASSERT_EQ(UndoCount(), 1u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().front().m_label, "Initial load");
    EXPECT_EQ(json::parse(*editor.m_undo->m_GetEntries().front().m_snapshot).at("planGUID"),
              "1c2d3e4f-0000-4000-8000-00000000000a");
    EXPECT_EQ(FirstWallX(), 0);
    // So the first edit can be taken back.
    MoveFirstWall(70);
    Tarvex::editor::Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(FirstWallX(), 0);
}

// A plan opened from a text (an offline plan file, a plan from the service,
// a partner app's plan), in each form such a text comes in, starts its undo
// store with the plan as loaded, once: the first edit after the open can be
// taken back.
TEST_F(PlanDocument, APlanOpenedFromATextStartsItsUndoStoreAsLoaded)
{
    json other = tarvex_test::TwoRoomPlanJson();
    other["planGUID"] = "1c2d3e4f-0000-4000-8000-00000000000b";
    const std::string text = other.dump();
    const std::string packedJson = Base64EncodeString(CompressString(text));
    struct Case {
        const char* name;
        std::string text;
        // The archive reader reads the packed text; it names a path (and so
        // saves its own first step) or not.
        bool archive;
        bool archiveSetsPath;
    };
    const Case cases[] = {
        {"plan JSON", text, false, false},
        {"a saved-plan container", "<plan><main /><qvrfile>" + packedJson + "</qvrfile>\r\n</plan>", false, false},
        {"packed JSON", packedJson, false, false},
        {"a packed archive", PackBytes(text.data(), uint32_t(text.size())), true, false},
        {"a packed archive read with a path", PackBytes(text.data(), uint32_t(text.size())), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor.archiveReader = false;
        editor.archiveSetsPath = false;
        OpenTwoRooms();
        MoveFirstWall(100);
        editor.archiveReader = c.archive;
        editor.archiveSetsPath = c.archiveSetsPath;
        ASSERT_TRUE(editor.m_OpenFromString(c.text)) << editor.m_openRefusal;
        ASSERT_EQ(UndoCount(), 1u);
        EXPECT_EQ(editor.m_undo->m_GetEntries().front().m_label, "Initial load");
        EXPECT_EQ(json::parse(*editor.m_undo->m_GetEntries().front().m_snapshot).at("planGUID"),
                  "1c2d3e4f-0000-4000-8000-00000000000b");
        ASSERT_EQ(FirstWallX(), 0);
        MoveFirstWall(70);
        ASSERT_EQ(UndoCount(), 2u);
        Tarvex::editor::Undo::m_Undo(editor.m_undo, editor);
        EXPECT_EQ(FirstWallX(), 0);
    }
}

TEST_F(PlanDocument, ThePlanJsonRenewsTheSignatureBelowHalfTheRoomsUnchanged)
{
    tarvex_test::GeneratedPlan generated;
    generated.m_Generate(1, 100);
    ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), generated.plan->m_SaveDataToJson()));
    const std::string current = Plan().m_CalcCoreSignature();
    std::vector<std::string> rooms;
    for (size_t start = 0, bar; (bar = current.find('|', start)) != std::string::npos; start = bar + 1)
        rooms.push_back(current.substr(start, bar - start + 1));
    ASSERT_EQ(rooms.size(), 100u);
    auto storedWith = [&](size_t unchanged) {
        std::string stored;
        for (size_t i = 0; i < 100; ++i)
            stored += i < unchanged ? rooms[i] : std::string("R").append(std::to_string(9000 + i)).append(":0,0;|");
        return stored;
    };
    struct Case {
        size_t unchanged;
        bool keepSignature;
        bool renewed;
    };
    for (const Case c : {Case{50, false, true}, Case{51, false, false}, Case{0, true, false}, Case{50, true, false}}) {
        const std::string stored = storedWith(c.unchanged);
        Plan().m_coreSignature = stored;
        Plan().m_fileVersion = 1;
        const json written = json::parse(editor.m_GetPlanText(c.keepSignature));
        EXPECT_EQ(Plan().m_coreSignature, c.renewed ? current : stored) << c.unchanged << " " << c.keepSignature;
        EXPECT_EQ(written.at("fileVersion"), 2022110400);
    }
    EXPECT_TRUE(editor.m_IsQueueEmpty());
}

TEST_F(PlanDocument, APlanThatWritesWithProblems)
{
    OpenTwoRooms();
    auto item = std::dynamic_pointer_cast<tarvex_test::FakeRoomItem>(
        Plan().m_floors.front()->m_rooms.front()->m_items.front());
    ASSERT_TRUE(item);
    item->failWrite = true;

    // Packing reports it and takes nothing back; the pack is empty, so no
    // plan without that item is saved as if it were whole.
    EXPECT_TRUE(editor.m_GetPackedPlan().empty());
    EXPECT_TRUE(editor.m_IsQueueEmpty());
    EXPECT_EQ(editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false).find("<qvrfile>"), std::string::npos);
    EXPECT_NE(ReadFile(editor.m_GetErrorLogPath()).find("CQVRBaseApp_Edit::m_GetPackedPlan:"), std::string::npos);

    // An undo snapshot tells the user and takes the last action back.
    editor.m_GetPlanText(true);
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text,
              "Tarvex encountered a problem while saving your undo data.\r\n\r\nTarvex "
              "will now undo your last action.");
}

TEST_F(PlanDocument, AFailedSnapshotTakesBackOnlyTheEditItRecorded)
{
    OpenTwoRooms();
    const int32_t x = FirstWallX();
    MoveFirstWall(100);
    ASSERT_EQ(UndoCount(), 2u);
    auto item = std::dynamic_pointer_cast<tarvex_test::FakeRoomItem>(
        Plan().m_floors.front()->m_rooms.front()->m_items.front());
    ASSERT_TRUE(item);
    item->failWrite = true;
    MoveFirstWall(200, "Failing edit");
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);

    // The plan is as the last good snapshot left it, which stays in the
    // store: the edit before the failed one survives.
    EXPECT_EQ(FirstWallX(), x + 100);
    ASSERT_EQ(UndoCount(), 2u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().back().m_label, "Drag edge");
    // One more undo takes that edit back.
    Tarvex::editor::Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(FirstWallX(), x);
    EXPECT_EQ(UndoCount(), 1u);
}

TEST_F(PlanDocument, ASnapshotThatWroteNothingTakesBackOnlyItsEdit)
{
    OpenTwoRooms();
    const int32_t x = FirstWallX();
    MoveFirstWall(100);
    ASSERT_EQ(UndoCount(), 2u);
    // An edit whose snapshot came out empty: nothing is stored for it.
    Plan().m_floors.front()->m_rooms.front()->m_walls.front()->m_start.m_x += 200;
    editor.m_HandleUndoSaveError();
    editor.m_RunScheduledPasses();
    EXPECT_EQ(FirstWallX(), x + 100) << "the edit before the failed one survives";
    EXPECT_EQ(UndoCount(), 2u);
    Tarvex::editor::Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(FirstWallX(), x);
}

TEST_F(PlanDocument, AFailedSnapshotWithAnEmptyStoreRestoresNothing)
{
    OpenTwoRooms();
    editor.m_undo.reset();
    auto item = std::dynamic_pointer_cast<tarvex_test::FakeRoomItem>(
        Plan().m_floors.front()->m_rooms.front()->m_items.front());
    ASSERT_TRUE(item);
    item->failWrite = true;
    const int32_t x = FirstWallX();
    MoveFirstWall(200, "Failing edit");
    editor.m_RunScheduledPasses();
    EXPECT_EQ(FirstWallX(), x + 200);
    EXPECT_EQ(UndoCount(), 0u) << "a snapshot stored after the failure is dropped";
}

TEST_F(PlanDocument, ReloadKeepsThePlanAndItsUndoStore)
{
    OpenTwoRooms();
    MoveFirstWall(300);
    const std::string guid = Plan().m_planGUID;
    editor.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::RefreshPlan>());
    editor.m_RunScheduledPasses();
    EXPECT_EQ(FirstWallX(), 300);
    EXPECT_EQ(Plan().m_planGUID, guid);
    EXPECT_EQ(Plan().m_floors.front()->m_rooms.size(), 2u);
    EXPECT_EQ(UndoCount(), 2u);
}

TEST_F(PlanDocument, ReloadNeverDropsWhatCannotBeWritten)
{
    OpenTwoRooms();
    auto room = Plan().m_floors.front()->m_rooms.front();
    const size_t items = room->m_items.size();
    auto item = std::dynamic_pointer_cast<tarvex_test::FakeRoomItem>(room->m_items.front());
    ASSERT_TRUE(item);
    item->failWrite = true;
    editor.m_QueueAction(std::make_shared<CQVRBaseApp_Edit::RefreshPlan>());
    editor.m_RunScheduledPasses();
    // The item the writer left out is still in its room, and said in the
    // error log.
    room = Plan().m_floors.front()->m_rooms.front();
    EXPECT_EQ(room->m_items.size(), items);
    EXPECT_EQ(room->m_items.front(), item);
    EXPECT_NE(ReadFile(editor.m_GetErrorLogPath()).find("CQVRBaseApp_Edit::m_ReloadDocument"), std::string::npos);
}

TEST_F(PlanDocument, ClosingEmptiesTheDocumentAndTheUndoStore)
{
    OpenTwoRooms();
    Call().active = true;
    editor.m_ClosePlan();
    EXPECT_EQ(Plan().m_documentOpen, 0);
    EXPECT_TRUE(Plan().m_floors.empty());
    EXPECT_TRUE(Plan().m_planGUID.empty());
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(editor.clearedAutoSaves, 1);
    EXPECT_EQ(Call().dropped, 1);
    // Closing a closed document is harmless.
    editor.m_CloseDocument();
    EXPECT_EQ(editor.m_undo, nullptr);
}

TEST(PlanFiles, ReadFileToString)
{
    tarvex_test::HeadlessEditor editor;
    const std::string folder = editor.m_GetDataFolder();
    const std::string bytes("a\r\nb\0c", 6);
    EXPECT_EQ(Tarvex::editor::ReadFileToString(WriteTestFile(folder, "bytes.bin", bytes)), bytes);
    EXPECT_EQ(Tarvex::editor::ReadFileToString(WriteTestFile(folder, "empty.bin", "")), "");
    EXPECT_EQ(Tarvex::editor::ReadFileToString(folder + "/missing.bin"), "");
    EXPECT_EQ(Tarvex::editor::ReadFileToString(folder), "");
    // A pipe or a device is never read (a pipe without a writer would wait
    // for ever, a device may never end); a file longer than a plan text may
    // be is refused before it is read.
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0600), 0);
    EXPECT_EQ(Tarvex::editor::ReadFileToString(folder + "/pipe"), "");
    EXPECT_EQ(Tarvex::editor::ReadFileToString("/dev/zero"), "");
    const std::string large = WriteTestFile(folder, "large.json", "");
    std::filesystem::resize_file(large, Tarvex::plan_json::Limits::s_textBytes + 1);
    EXPECT_EQ(Tarvex::editor::ReadFileToString(large), "");
    std::filesystem::resize_file(large, Tarvex::plan_json::Limits::s_textBytes);
    EXPECT_EQ(Tarvex::editor::ReadFileToString(large).size(), Tarvex::plan_json::Limits::s_textBytes);
}

} // namespace
