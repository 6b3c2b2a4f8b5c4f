// Feeds arbitrary bytes to a headless editor that has a plan open, as a plan
// file, as packed text and as a server's plan. The editor is the program's:
// its item factory, mesh service, room tools, item editors, menus,
// catalogue, toolbars and mode panels are those the program installs (no
// display, no platform controls, an empty image store). Afterwards either
// the open plan is exactly as it was (the bytes were refused) or the new plan
// is open and reads back from the JSON it writes. Any other outcome aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "EditorHarness.h"

#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "Platforms/Gtk/PNGStoreGtk.h"
#include "core/CCommonFile.h"
#include "core/CoreLog.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/UndoData.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "editor/rooms/RoomTools.h"
#include "mesh/MeshService.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/support/PlanJsonFixtures.h"
#include "ui/CQVRIfcUI.h"

namespace {

using fuzz_harness::Fail;

tarvex_test::HeadlessOptions ProgramOptions()
{
    tarvex_test::HeadlessOptions options = tarvex_test::HeadlessOptions::NotInitialised();
    options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
        return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
    };
    return options;
}

struct Harness {
    // Before the editor, which its plans refer to, and gone after it.
    Tarvex::mesh::MeshService meshes;
    PNGStoreGtk images;
    std::unique_ptr<tarvex_test::HeadlessEditor> editor;
    nlohmann::json basePlan = tarvex_test::TwoRoomPlanJson();
    std::string filePath;

    Harness()
    {
        editor = std::make_unique<tarvex_test::HeadlessEditor>(ProgramOptions());
        // As the program's view composes its editor, then starts it.
        Tarvex::gtk::InstallEditorRoles(*editor, std::make_shared<Tarvex::editor::ui::CQVRIfcUI>(),
                                        std::make_shared<Tarvex::editor::RoomTools>(), meshes, &images);
        editor->m_Initialise();
        filePath = CCommonFile::m_CombinePath(editor->m_GetDataFolder(), "input.json");
    }
    CQVRData& Plan() { return *editor->m_GetData(); }

    // The base plan open, with its first undo step.
    void OpenBase()
    {
        if (!editor->m_LoadDataFromJson(Plan(), basePlan))
            Fail("the base plan does not open", basePlan.dump());
        editor->m_AfterInitialLoad();
    }

    // Runs one open and checks its outcome.
    template <typename Open> void Check(Open open, const std::string& input)
    {
        OpenBase();
        const nlohmann::json before = Plan().m_SaveDataToJson();
        const size_t undoEntries = editor->m_undo ? editor->m_undo->m_Count() : 0;
        const bool opened = open();
        if (!opened) {
            Plan().m_AddLoadIssue("", 0);
            if (Plan().m_documentOpen == 0 || Plan().m_SaveDataToJson() != before)
                Fail("a refused input changed the open plan", input);
            if ((editor->m_undo ? editor->m_undo->m_Count() : 0) != undoEntries)
                Fail("a refused input changed the undo store", input);
            return;
        }
        if (Plan().m_documentOpen == 0)
            Fail("an opened plan is not open", input);
        for (const auto& floor : Plan().m_floors)
            if (floor->m_plan != &Plan())
                Fail("a floor of the opened plan belongs elsewhere", input);
        const nlohmann::json written = Plan().m_SaveDataToJson();
        CQVRData again(Plan().m_services);
        try {
            again.m_LoadDataFromJson(written);
        } catch (const std::exception& error) {
            Fail("the opened plan does not read back", std::string(error.what()) + "\n" + input);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_harness::StartQuietly<Harness>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Harness& harness = fuzz_harness::The<Harness>();
    const std::string input(reinterpret_cast<const char*>(data), size);
    harness.Check(
        [&] {
            std::ofstream(harness.filePath, std::ios::binary | std::ios::trunc) << input;
            return harness.editor->m_OpenPlanFile(harness.filePath);
        },
        input);
    harness.Check([&] { return harness.editor->m_OpenFromString(input); }, input);
    harness.Check([&] { return harness.editor->m_BeginLoadFromXml("server", input); }, input);
    return 0;
}
