#pragma once

// A headless editor whose plans are made of the tests' fake items, with a
// plan of two rooms at hand, and a partner call that the test sets up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/IntegrationCall.h"
#include "editor/RoomToolServices.h"
#include "editor/UndoData.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/FakeItemFactory.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/PlanJsonFixtures.h"

namespace tarvex_test {

class FakeIntegrationCall : public Tarvex::editor::IntegrationCall {
public:
    bool active = false;
    int32_t type = 0;
    std::string name;
    std::string info = "{\"integrationDetails\":{\"theirRef\":\"R1\",\"apiKey\":\"k\"}}";
    int dropped = 0;
    int initialised = 0;
    std::vector<std::string> taken;

    bool m_HasActiveDetails() const override { return active; }
    int32_t m_GetCallingAppType() const override { return type; }
    std::string m_GetCallingAppName() const override { return name; }
    std::string m_GetIntegrationInfoJson() const override { return info; }
    void m_DropActiveDetails() override
    {
        ++dropped;
        active = false;
    }
    void m_OnInitialiseApp(Tarvex::editor::CurrentCycle& /*cycle*/) override { ++initialised; }
    void m_TakeCall(const std::string& callText) override { taken.push_back(callText); }
};

// The editor of these tests: the seams it calls are counted, the clock of
// the auto-save uploads is the test's.
class DocumentEditor : public HeadlessEditor {
public:
    // Room tools that count the corners undone and the QuickDraw starts.
    class CountingRoomTools : public Tarvex::editor::RoomToolServices {
    public:
        explicit CountingRoomTools(DocumentEditor& owner) : m_owner(owner) { }
        void m_UndoLastCorner(CQVRBaseApp_Edit& /*editor*/) override { ++m_owner.cornersUndone; }
        void m_StartQuickDraw(CQVRBaseApp_Edit& /*editor*/) override { ++m_owner.quickDrawStarts; }

    private:
        DocumentEditor& m_owner;
    };

    template <typename... Arguments>
    explicit DocumentEditor(Arguments&&... arguments) : HeadlessEditor(std::forward<Arguments>(arguments)...)
    {
        m_SetRoomToolServices(std::make_shared<CountingRoomTools>(*this));
    }

    int64_t timeNow = 10'000'000'000;
    int uploads = 0;
    int startScreens = 0;
    int clearedAutoSaves = 0;
    int cornersUndone = 0;
    int quickDrawStarts = 0;
    bool roomCreatorRunning = false;
    bool quickDrawRunning = false;
    // What the auto-save check finds.
    FoundAutoSave autoSave;
    bool autoSaveCheckThrows = false;
    // An archive reader for the tests: it reads the plan JSON that the
    // archive holds, or fails with archiveError.
    bool archiveReader = false;
    std::string archiveError;
    // The reader passes the path on after a load, as it does unless asked
    // to keep the path.
    bool archiveSetsPath = false;

    int64_t m_GetTimeNow() override { return timeNow; }
    std::shared_ptr<CAction> m_MakeUploadJsonAutoSave(std::string /*compressed*/) override
    {
        ++uploads;
        return {};
    }
    void m_ShowStartScreenDialog() override { ++startScreens; }
    void m_ClearAutoSaves() override { ++clearedAutoSaves; }
    bool m_IsRoomCreatorRunning() const override { return roomCreatorRunning; }
    bool m_IsQuickDrawRunning() const override { return quickDrawRunning; }
    FoundAutoSave m_CheckAutoSaves() override
    {
        if (autoSaveCheckThrows)
            throw std::runtime_error("the data folder cannot be listed");
        return autoSave;
    }
    std::string m_LoadFromArchive(CQVRData& plan, CXArchive& archive, const std::string& sourceKind,
                                  int32_t firstOption, int32_t secondOption) override;
    std::unique_ptr<Tarvex::editor::IntegrationCall> m_MakeIntegrationCall() override
    {
        return std::make_unique<FakeIntegrationCall>();
    }
};

// Meshes of the fake service, valid or not as the test says.
class CheckingMeshService : public FakeMeshService {
public:
    bool valid = true;
    bool m_IsValid(const Tarvex::mesh::Mesh& /*mesh*/) override { return valid; }
};

struct DocumentFixture : ::testing::Test {
    FakeItemFactory factory;
    CheckingMeshService meshes;
    DocumentEditor editor;

    DocumentFixture()
    {
        UseFakeItems(editor);
        editor.m_integrationCall = std::make_unique<FakeIntegrationCall>();
    }

    void UseFakeItems(CQVRBaseApp_Edit& app)
    {
        app.m_GetData()->m_services.itemFactory = &factory;
        app.m_GetData()->m_services.meshService = &meshes;
        factory.plan = app.m_GetData();
    }
    CQVRData& Plan() { return *editor.m_GetData(); }
    // Opens the two-room plan and records its first undo step, as a plan
    // opened from a file has.
    void OpenTwoRooms()
    {
        ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), TwoRoomPlanJson()));
        editor.m_AfterInitialLoad();
    }
    // The plan as JSON, for comparisons (the write changes nothing that the
    // comparison looks at).
    nlohmann::json PlanJson() { return Plan().m_SaveDataToJson(); }
    size_t UndoCount() const { return editor.m_undo ? editor.m_undo->m_Count() : 0; }
    FakeIntegrationCall& Call() { return static_cast<FakeIntegrationCall&>(*editor.m_integrationCall); }
    // An edit: the first room's first wall moves, then the plan is marked
    // changed and the event ends with its undo snapshot.
    void MoveFirstWall(int32_t by, const std::string& label = "Drag edge")
    {
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) {
            auto room = Plan().m_floors.front()->m_rooms.front();
            room->m_walls.front()->m_start.m_x += by;
            editor.m_SetChanged(label);
        });
    }
    int32_t FirstWallX() { return Plan().m_floors.front()->m_rooms.front()->m_walls.front()->m_start.m_x; }
    // Files of the data folder, and one read whole.
    std::string ReadFile(const std::string& path);
    bool Exists(const std::string& path);
    unsigned FileMode(const std::string& path);
};

} // namespace tarvex_test
