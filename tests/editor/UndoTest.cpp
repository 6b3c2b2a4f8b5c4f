// Undo snapshots, the auto-save files written with them, and the wall check
// that takes an invalid edit back.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/CCommonFile.h"
#include "core/Compression.h"
#include "core/FileSizeLimit.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/UndoData.h"
#include "model/json/PlanJson.h"
#include "strings/Strings.h"
#include "tests/editor/DocumentFixture.h"

namespace {

using nlohmann::json;
using tarvex_test::DocumentFixture;
namespace Undo = Tarvex::editor::Undo;

using UndoSnapshots = DocumentFixture;

TEST_F(UndoSnapshots, FiftyEntriesAtMostInTheirOrder)
{
    OpenTwoRooms();
    for (int i = 0; i < 51; ++i)
        ASSERT_TRUE(Undo::m_SaveUndo(editor.m_undo, editor, std::string("L").append(std::to_string(i))));
    ASSERT_EQ(UndoCount(), 50u);
    int expected = 1;
    for (const UndoEntry& entry : editor.m_undo->m_GetEntries())
        EXPECT_EQ(entry.m_label, "L" + std::to_string(expected++));
    for (int i = 0; i < 49; ++i)
        Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(UndoCount(), 1u);
    // The last entry is the floor: nothing more to undo.
    Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(UndoCount(), 1u);
}

// A snapshot is written into a buffer of the size it is expected to have, so
// that making it never copies the text as it grows: the first one of a plan
// just read takes the size the reader measured, which is its size, read from
// its tree or its text. (A plan without a GUID is given one after the read:
// its snapshot is that much longer, well within the room left for growth.)
TEST_F(UndoSnapshots, TheFirstSnapshotOfAPlanReadIsAsLongAsTheReaderMeasured)
{
    json plan = tarvex_test::TwoRoomPlanJson();
    plan["planGUID"] = "0b7f6b2c-3f7e-4c57-9e0a-1d2f3a4b5c6d";
    ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), plan));
    editor.m_AfterInitialLoad();
    ASSERT_EQ(UndoCount(), 1u);
    EXPECT_GT(Plan().m_writtenSizeAtRead, 0u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().front().m_snapshot->size(), Plan().m_writtenSizeAtRead);

    ASSERT_TRUE(editor.m_OpenFromString(plan.dump(1)));
    ASSERT_EQ(UndoCount(), 1u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().front().m_snapshot->size(), Plan().m_writtenSizeAtRead);
}

TEST_F(UndoSnapshots, UndoRestoresThePlanAndKeepsTheView)
{
    OpenTwoRooms();
    MoveFirstWall(400);
    ASSERT_EQ(FirstWallX(), 400);
    Plan().m_mapping.m_deviceOrigin = CMPoint(17, 23);
    Plan().m_mapping.m_planCentre = CMPoint(-5, 9);
    Plan().m_mapping.m_SetScales(2.5, 1.5);
    const CQVRMapping kept = Plan().m_mapping;
    Plan().m_saved = true;
    Plan().m_firstChangeTick = 0;

    Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(FirstWallX(), 0);
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(Plan().m_mapping.m_deviceOrigin, kept.m_deviceOrigin);
    EXPECT_EQ(Plan().m_mapping.m_planCentre, kept.m_planCentre);
    EXPECT_EQ(Plan().m_mapping.m_scale, kept.m_scale);
    EXPECT_EQ(Plan().m_mapping.m_zoomFactor, kept.m_zoomFactor);
    // The step back is a change of its own.
    EXPECT_FALSE(Plan().m_saved);
    EXPECT_NE(Plan().m_firstChangeTick, 0);
}

TEST_F(UndoSnapshots, ASnapshotThatFailsToLoadKeepsThePlanAndTheStore)
{
    OpenTwoRooms();
    MoveFirstWall(400);
    ASSERT_EQ(UndoCount(), 2u);
    *editor.m_undo->m_GetEntries().front().m_snapshot = json::object({{"floors", "none"}}).dump();
    const json before = PlanJson();

    Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(Plan().m_documentOpen, 1);
    EXPECT_EQ(FirstWallX(), 400);
    EXPECT_EQ(PlanJson(), before);
    EXPECT_EQ(UndoCount(), 2u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().back().m_label, "Drag edge");
    EXPECT_NE(ReadFile(editor.m_GetErrorLogPath()).find("Undo::m_Undo:\r\n"), std::string::npos);
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
}

TEST_F(UndoSnapshots, DrawingToolsAndLoadingStopIt)
{
    OpenTwoRooms();
    MoveFirstWall(400);
    editor.roomCreatorRunning = true;
    Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(editor.cornersUndone, 1);
    EXPECT_EQ(UndoCount(), 2u);
    editor.roomCreatorRunning = false;
    editor.quickDrawRunning = true;
    Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(UndoCount(), 2u);
    EXPECT_EQ(FirstWallX(), 400);

    // While the archive reader loads, no snapshot is taken and no store made.
    editor.m_undo.reset();
    Plan().m_loading = 1;
    EXPECT_FALSE(Undo::m_SaveUndo(editor.m_undo, editor, "Loading"));
    EXPECT_EQ(editor.m_undo, nullptr);
}

TEST_F(UndoSnapshots, UndoToAnEmptySingleFloorStartsQuickDraw)
{
    editor.m_NewDocument(Plan());
    const json empty = PlanJson();
    OpenTwoRooms();
    // Before the loaded plan, the empty new plan.
    editor.m_undo->m_GetEntries().push_front(UndoEntry{std::make_shared<std::string>(empty.dump()), "Startup"});
    Undo::m_Undo(editor.m_undo, editor);
    EXPECT_TRUE(Plan().m_floors.front()->m_rooms.empty());
    EXPECT_EQ(editor.quickDrawStarts, 1);
}

TEST_F(UndoSnapshots, TheQueuedSnapshotMarksThePlanChangedEvenWithUndoDisabled)
{
    OpenTwoRooms();
    Plan().m_saved = true;
    Plan().m_untouched = 1;
    editor.m_undoEnabled = false;
    editor.m_QueueAction(std::make_shared<Undo::SaveUndo>("Move item"));
    editor.m_RunScheduledPasses();
    EXPECT_FALSE(Plan().m_saved);
    EXPECT_EQ(Plan().m_untouched, 0);
    EXPECT_EQ(UndoCount(), 1u);
}

// ---- the auto-save files -------------------------------------------------------------

struct AutoSaveCase {
    const char* name;
    bool allowed; // the interaction state's flag (cleared while saving to the server)
    bool changed; // the plan has a first change
    bool rooms;   // the main floor holds rooms
    bool written;
};

class AutoSaveConditions : public DocumentFixture, public ::testing::WithParamInterface<AutoSaveCase> { };

TEST_P(AutoSaveConditions, DecideWhetherFilesAreWritten)
{
    const AutoSaveCase& c = GetParam();
    OpenTwoRooms();
    editor.m_undo.reset();
    editor.m_state->m_autoSaveEnabled = c.allowed;
    Plan().m_firstChangeTick = c.changed ? 5 : 0;
    if (!c.rooms)
        Plan().m_floors.front()->m_rooms.clear();
    EXPECT_TRUE(Undo::m_SaveUndo(editor.m_undo, editor, "Edit"));
    // The snapshot is stored in every case.
    EXPECT_EQ(UndoCount(), 1u);
    const std::string path = editor.m_GetAutoSaveFilePath(0, 0, 0);
    EXPECT_EQ(Exists(path), c.written);
    EXPECT_EQ(Exists(CUndoData::m_AddressPathFor(path)), c.written);
}

const AutoSaveCase kAutoSaveCases[] = {
    {"AllHold", true, true, true, true},
    {"ServerSaveRuns", false, true, true, false},
    {"NoChangeYet", true, false, true, false},
    {"NoRooms", true, true, false, false},
};

INSTANTIATE_TEST_SUITE_P(Undo, AutoSaveConditions, ::testing::ValuesIn(kAutoSaveCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(UndoSnapshots, TheSideFilesNamesContentsAndModes)
{
    OpenTwoRooms();
    editor.m_state->m_currentPlanId = 7;
    editor.m_state->m_accountId = 3;
    editor.m_state->m_tokenThirdId = 9;
    const std::string guid = Plan().m_planGUID;
    const std::string folder = editor.m_GetDataFolder() + "/";
    const std::string stem = folder + "autosave-9-3-7-1-" + guid;
    EXPECT_EQ(editor.m_GetAutoSaveFilePath(7, 3, 9), stem + ".autosave");
    EXPECT_EQ(editor.m_GetAutoSaveFilePath(0, 3, 9), folder + "autosave-0-0-0-1-" + guid + ".autosave");

    // Without a partner call: no integration file, and one already there is
    // left alone.
    const std::string infoPath = stem + ".integration-info";
    ASSERT_EQ(CCommonFile::m_AddToTextFile(infoPath, "earlier", true, CCommonFile::NewFileMode::ownerOnly), "");
    MoveFirstWall(100);
    EXPECT_EQ(ReadFile(infoPath), "earlier");
    const json stored = json::parse(InflateString(ReadFile(stem + ".autosave")));
    EXPECT_EQ(stored, json::parse(*editor.m_undo->m_GetEntries().back().m_snapshot));
    EXPECT_EQ(ReadFile(stem + ".address"), "No address");
    EXPECT_EQ(FileMode(stem + ".autosave"), 0600u);
    EXPECT_EQ(FileMode(stem + ".address"), 0600u);

    Call().active = true;
    Plan().m_SetAddress("12 High Street, Bath");
    MoveFirstWall(100);
    EXPECT_EQ(ReadFile(stem + ".address"), AddressToFileName(Plan().m_GetAddressText()));
    EXPECT_EQ(ReadFile(infoPath), json::parse(Call().info).dump(2));
    // It holds the partner's key: the owner's alone.
    EXPECT_EQ(FileMode(infoPath), 0600u);
    // Nothing else was written, no temporary file left over.
    EXPECT_EQ(CCommonFile::m_FindFiles(editor.m_GetDataFolder(), "*.*").size(), 3u);
}

TEST(AutoSavePaths, SideFileNames)
{
    struct Case {
        std::string autoSave;
        std::string address;
        std::string info;
    };
    for (const Case& c : {Case{"/d/autosave-1-2-3-1-g.autosave", "/d/autosave-1-2-3-1-g.address",
                               "/d/autosave-1-2-3-1-g.integration-info"},
                          // Only the end is replaced; a dot in a folder stays.
                          Case{"/d.autosave/a.autosave.b.autosave", "/d.autosave/a.autosave.b.address",
                               "/d.autosave/a.autosave.b.integration-info"},
                          Case{"/d.x/name", "/d.x/name.address", "/d.x/name.integration-info"}}) {
        EXPECT_EQ(CUndoData::m_AddressPathFor(c.autoSave), c.address);
        EXPECT_EQ(CUndoData::m_IntegrationInfoPathFor(c.autoSave), c.info);
    }
}

TEST_F(UndoSnapshots, AGuidFromTheFileNeverLeavesTheDataFolder)
{
    OpenTwoRooms();
    Plan().m_planGUID = "../../escape/x";
    const std::string path = editor.m_GetAutoSaveFilePath(0, 0, 0);
    EXPECT_EQ(CCommonFile::m_GetFolder(path), editor.m_GetDataFolder() + "/");
    MoveFirstWall(10);
    EXPECT_TRUE(Exists(path));
}

TEST_F(UndoSnapshots, UploadsAtMostEveryTwoMinutes)
{
    OpenTwoRooms();
    const int afterLoad = editor.uploads;
    EXPECT_EQ(afterLoad, 0); // the loaded plan has no change yet
    MoveFirstWall(10);
    EXPECT_EQ(editor.uploads, 1);
    editor.timeNow += 119 * 10'000'000LL;
    MoveFirstWall(10);
    EXPECT_EQ(editor.uploads, 1);
    editor.timeNow += 2 * 10'000'000LL; // 121 s after the first
    MoveFirstWall(10);
    EXPECT_EQ(editor.uploads, 2);

    // Offline: the files are written, nothing is uploaded.
    editor.m_workOffline = true;
    editor.timeNow += 600 * 10'000'000LL;
    std::filesystem::remove(editor.m_GetAutoSaveFilePath(0, 0, 0));
    MoveFirstWall(10);
    EXPECT_EQ(editor.uploads, 2);
    EXPECT_TRUE(Exists(editor.m_GetAutoSaveFilePath(0, 0, 0)));
}

TEST_F(UndoSnapshots, AnUnwritableAutoSaveKeepsTheSnapshotAndSaysSo)
{
    OpenTwoRooms();
    // A folder where the file should be: it cannot be written.
    std::filesystem::create_directory(editor.m_GetAutoSaveFilePath(0, 0, 0));
    MoveFirstWall(250);
    ASSERT_EQ(UndoCount(), 2u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().back().m_label, "Drag edge");
    const std::string log = ReadFile(editor.m_GetErrorLogPath());
    EXPECT_NE(log.find("Undo::m_SaveUndo:\r\nCUndoData::m_SaveUndo('Drag edge', ''):\r\n"
                       "UndoData::m_CopyJsonUndoToAutoSave/General1:\r\nFailed to open the file"),
              std::string::npos)
        << log;
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, editor.m_GetStringsTable().m_CouldnTSaveAutoRecover());
    // The next undo goes back exactly one edit.
    Undo::m_Undo(editor.m_undo, editor);
    EXPECT_EQ(FirstWallX(), 0);
}

TEST_F(UndoSnapshots, AnAutoSaveThatCannotBeWrittenWholeSaysTheWriteFailed)
{
    OpenTwoRooms();
    const std::string path = editor.m_GetAutoSaveFilePath(0, 0, 0);
    std::string failure;
    {
        // The file opens; its bytes do not fit, as on a full disk.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.m_active);
        try {
            CUndoData::m_CopyJsonUndoToAutoSave(editor, path, PlanJson().dump(), "1 Mill Lane");
        } catch (const std::exception& error) {
            failure = error.what();
        }
    }
    EXPECT_EQ(failure.rfind("UndoData::m_CopyJsonUndoToAutoSave/General1:\r\nFailed to write the file\r\n", 0), 0u)
        << failure;
    // Nothing is left half written.
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(CCommonFile::m_FindFiles(CCommonFile::m_GetFolder(path), ".*autosave*"), std::vector<std::string>{});
}

// ---- marking changes and the wall check -------------------------------------------------

using WallCheck = DocumentFixture;

TEST_F(WallCheck, MarkingAChange)
{
    OpenTwoRooms();
    Plan().m_saved = true;
    Plan().m_untouched = 1;
    Plan().m_firstChangeTick = 0;
    editor.m_SetClock(5000);
    editor.m_SetChanged("Change wall size");
    editor.m_SetClock(9000);
    editor.m_SetChanged("Delete item");
    EXPECT_EQ(editor.m_pendingUndoLabel, "Delete item");
    EXPECT_EQ(editor.m_state->m_undoLabel, "Delete item");
    EXPECT_EQ(Plan().m_firstChangeTick, 5000);
    EXPECT_FALSE(Plan().m_saved);
    EXPECT_EQ(Plan().m_untouched, 0);
}

TEST_F(WallCheck, AValidFloor)
{
    OpenTwoRooms();
    Plan().m_wallsChanged = 1;
    EXPECT_TRUE(editor.m_CheckChangedWalls());
    EXPECT_EQ(Plan().m_wallsChanged, 0);
    EXPECT_TRUE(editor.m_IsQueueEmpty());
    EXPECT_TRUE(editor.m_testMessages.empty());
    // A floor without a mesh skips the mesh test.
    meshes.valid = false;
    Plan().m_floors.front()->m_mesh.reset();
    EXPECT_TRUE(editor.m_CheckChangedWalls());
}

TEST_F(WallCheck, AnInvalidFloorIsTakenBack)
{
    OpenTwoRooms();
    MoveFirstWall(100, "Move wall");
    ASSERT_NE(Plan().m_floors.front()->m_mesh, nullptr);
    // The invalid edit, checked as the pointer's release does.
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) {
        Plan().m_floors.front()->m_rooms.front()->m_walls.front()->m_start.m_x += 900;
        Plan().m_wallsChanged = 1;
        meshes.valid = false;
        EXPECT_FALSE(editor.m_CheckChangedWalls());
        EXPECT_EQ(Plan().m_wallsChanged, 0);
        EXPECT_EQ(
            editor.m_testMessages,
            (std::vector<std::string>{"Walls are invalid. See debug output for details.", "Automatically undone."}));
        meshes.valid = true;
    });
    EXPECT_EQ(FirstWallX(), 100);
    EXPECT_EQ(UndoCount(), 2u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().back().m_label, "Move wall");
}

TEST_F(WallCheck, WithUndoDisabledTheInvalidStateStays)
{
    OpenTwoRooms();
    editor.m_undoEnabled = false;
    meshes.valid = false;
    Plan().m_floors.front()->m_rooms.front()->m_walls.front()->m_start.m_x += 900;
    EXPECT_FALSE(editor.m_CheckChangedWalls());
    EXPECT_EQ(editor.m_testMessages.size(), 3u);
    EXPECT_EQ(editor.m_testMessages.back(), "To enable for this test, use app.setEnableUndo(true);");
    EXPECT_TRUE(editor.m_IsQueueEmpty());
    EXPECT_EQ(FirstWallX(), 900);
}

TEST_F(WallCheck, AFailedSnapshotNeverTakesBackTheValidStepBefore)
{
    OpenTwoRooms();
    MoveFirstWall(100, "Move wall");
    ASSERT_EQ(UndoCount(), 2u);
    meshes.valid = false;
    EXPECT_FALSE(editor.m_CheckChangedWalls());
    // The snapshot of the invalid state cannot be taken when its action runs.
    Plan().m_loading = 1;
    editor.m_RunScheduledPasses();
    Plan().m_loading = 0;
    EXPECT_EQ(UndoCount(), 2u);
    EXPECT_EQ(FirstWallX(), 100);
}

// ---- plans as large as the plan reader takes ----------------------------------------

// A plan whose written text is exactly the largest the plan reader takes,
// padded out with its reference text.
class LargestPlan : public DocumentFixture {
protected:
    static constexpr std::size_t kLargest = Tarvex::plan_json::Limits::s_textBytes;

    // Opens the two rooms and moves a wall by 100, then reads the plan again
    // as written: the fixture's edit leaves the wall's vector as it was, which
    // a read derives again.
    void OpenAndEdit()
    {
        OpenTwoRooms();
        MoveFirstWall(100);
        editor.m_ReloadDocument();
    }
    // Pads the plan's text to size bytes as the editor writes it.
    void PadTo(std::size_t size)
    {
        const std::size_t now = Tarvex::plan_json::DumpedTextSize(PlanJson());
        ASSERT_LE(now, size);
        Plan().m_theirReference.append(size - now, 'r');
    }
};

TEST_F(LargestPlan, AnEditThatWouldMakeThePlanTooLargeToOpenIsTakenBackAndSaid)
{
    OpenAndEdit();
    PadTo(kLargest);
    // At the largest size the edit is kept and written.
    editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) { editor.m_SetChanged("Pad"); });
    ASSERT_EQ(UndoCount(), 3u);
    const std::string path = editor.m_GetAutoSaveFilePath(0, 0, 0);
    const std::string goodAutoSave = ReadFile(path);
    ASSERT_EQ(InflateString(goodAutoSave).size(), kLargest);

    // Three more digits: the plan's text would pass the largest size.
    MoveFirstWall(100000, "Too large");
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text,
              "Tarvex can't keep your last change.\r\n\r\nThe plan would be 33.56 MB once saved, more than the "
              "33.55 MB a plan may be to open again.\r\n\r\nTarvex will now undo your last action.");
    // The edit is taken back; the store and the recovery file keep the plan
    // that fits, which opens again.
    EXPECT_EQ(FirstWallX(), 100);
    EXPECT_EQ(UndoCount(), 3u);
    EXPECT_EQ(editor.m_undo->m_GetEntries().back().m_label, "Pad");
    EXPECT_EQ(ReadFile(path), goodAutoSave);
}

TEST_F(LargestPlan, TheWritersRefuseAPlanTooLargeToOpenAndKeepTheLastGoodFile)
{
    OpenAndEdit();
    const std::string path = editor.m_GetAutoSaveFilePath(0, 0, 0);
    const std::string goodAutoSave = ReadFile(path);
    ASSERT_FALSE(goodAutoSave.empty());
    // Grown past the largest size without a snapshot.
    PadTo(kLargest + 1);

    std::string failure;
    try {
        CUndoData::m_CopyJsonUndoToAutoSave(editor, path, PlanJson().dump(), "1 Mill Lane");
    } catch (const std::exception& error) {
        failure = error.what();
    }
    EXPECT_NE(failure.find("The plan would be 33.56 MB once saved, more than the 33.55 MB a plan may be to open "
                           "again."),
              std::string::npos)
        << failure;
    EXPECT_EQ(ReadFile(path), goodAutoSave);

    EXPECT_EQ(editor.m_GetPackedPlan(), "");
    editor.m_RunScheduledPasses();
    ASSERT_NE(editor.m_ShownAlert(), nullptr);
    EXPECT_EQ(editor.m_ShownAlert()->m_text, "Tarvex couldn't save your plan.\r\n\r\nThe plan would be 33.56 MB "
                                             "once saved, more than the 33.55 MB a plan may be to open again.");
    EXPECT_NE(ReadFile(editor.m_GetErrorLogPath()).find("CQVRBaseApp_Edit::m_GetPackedPlan:\r\nThe plan would be"),
              std::string::npos);
}

TEST_F(LargestPlan, APlanOpensOnlyWhenTheTextTheEditorWritesOfItFits)
{
    OpenAndEdit();
    // The file's own version is nine digits shorter than the one the editor
    // writes: under the largest size as the file stands, the editor's text
    // would not fit.
    PadTo(kLargest + 4);
    json file = PlanJson();
    file["fileVersion"] = 1;
    ASSERT_EQ(Tarvex::plan_json::DumpedTextSize(file), kLargest - 5);
    tarvex_test::DocumentEditor other;
    UseFakeItems(other);
    EXPECT_FALSE(other.m_LoadDataFromJson(*other.m_GetData(), file));
    EXPECT_EQ(other.m_openRefusal.rfind("The plan would be larger than a plan may be once saved", 0), 0u)
        << other.m_openRefusal;
    // Four bytes less opens, and its first snapshot is kept.
    file["theirReference"] = file["theirReference"].get<std::string>().substr(4);
    ASSERT_TRUE(other.m_LoadDataFromJson(*other.m_GetData(), file)) << other.m_openRefusal;
    other.m_AfterInitialLoad();
    EXPECT_EQ(other.m_undo ? other.m_undo->m_Count() : 0u, 1u);
    factory.plan = &Plan();
}

} // namespace
