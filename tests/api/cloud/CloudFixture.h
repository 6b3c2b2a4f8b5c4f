/*
 * Gives cloud tests an editor whose clock moves only when a test changes it, so file ages and save
 * times can be set exactly. Constructing the fixture installs the cloud plans and puts the fakes
 * into the editor's data; a test that needs a plan then calls OpenTwoRooms before it saves or
 * checks anything. The static helpers take plain paths, while Age ties a file's write time to the
 * same manual clock.
 */
#pragma once

// A headless editor with the cloud plans installed, a manual time of day, the
// two-room plan open and helpers over its data and offline folders.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "api/cloud/CloudPlans.h"
#include "core/CCommonFile.h"
#include "editor/AppState.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/FakeItemFactory.h"
#include "tests/support/FakeMeshService.h"
#include "tests/support/PlanJsonFixtures.h"

namespace tarvex_cloud_test {

// 2026-03-01 12:00:00 UTC in 100 ns ticks.
inline constexpr int64_t kNoon = int64_t(1772366400) * 10000000;

class CloudEditor : public tarvex_test::HeadlessEditor {
public:
    int64_t timeNow = kNoon;
    int64_t m_GetTimeNow() override { return timeNow; }
};

struct CloudFixture : ::testing::Test {
    // Both fakes are declared before the editor, so they are destroyed after it: the editor's data
    // holds plain pointers to them.
    tarvex_test::FakeItemFactory factory;
    tarvex_test::FakeMeshService meshes;
    CloudEditor editor;
    // Not owned here: a bare pointer taken from what InstallCloudPlans returns.
    Tarvex::editor::cloud::CloudPlans* cloud = nullptr;

    CloudFixture()
    {
        cloud = Tarvex::editor::cloud::InstallCloudPlans(editor).get();
        editor.m_GetData()->m_services.itemFactory = &factory;
        editor.m_GetData()->m_services.meshService = &meshes;
        factory.plan = editor.m_GetData();
    }

    CQVRData& Plan() { return *editor.m_GetData(); }
    void OpenTwoRooms(const std::string& guid = "0f8e2c4a-1b3d-4e5f-9a7b-6c5d4e3f2a1b")
    {
        ASSERT_TRUE(editor.m_LoadDataFromJson(Plan(), tarvex_test::TwoRoomPlanJson()));
        // Set after the load, so that the GUID in the JSON cannot replace it.
        Plan().m_planGUID = guid;
        Plan().m_documentOpen = 1;
    }
    std::string Data() const { return editor.m_GetDataFolder(); }
    std::string Offline() const { return editor.m_GetOfflineFolder(); }
    // A file that is missing or cannot be opened reads as "", the same as an empty one.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return.
        std::ofstream(path, std::ios::binary) << text;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    // The plain file names of a folder, sorted.
    static std::vector<std::string> Names(const std::string& folder)
    {
        std::vector<std::string> names;
        // With the error code a missing folder gives an empty list instead of an exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Sets a file's last write to the editor's time now less the seconds.
    void Age(const std::string& path, int64_t seconds)
    {
        // At kNoon with 60 seconds this is 1772366400 - 60 = 1772366340, or 11:59:00.
        const std::chrono::sys_seconds when{std::chrono::seconds(editor.timeNow / 10000000 - seconds)};
        std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(when));
    }
    static int64_t CurrentSeconds()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace tarvex_cloud_test
