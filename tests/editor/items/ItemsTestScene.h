#pragma once

// A headless editor with the item editors installed, on a plan of one floor
// with a 4000 x 3000 room (walls from (0, 0) clockwise on screen), 100
// pixels per 1000 plan units, plan (0, 0) at pixel (100, 100). The plan's
// walls make their items through the editor's creators.

#include <memory>
#include <string>
#include <vector>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/EditorView.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/PlanFixture.h"

namespace tarvex_test {

struct ItemsScene {
    PlanFixture fixture;
    HeadlessEditor editor;
    CQVRData& plan;
    std::shared_ptr<Tarvex::editor::ItemEditors> editors;
    std::shared_ptr<CRoom> room;

    explicit ItemsScene(HeadlessOptions options = {}) : editor(WithEditorsFactory(std::move(options))), plan(*fixture.plan)
    {
        tarvex_test::OpenPlanInEditor(editor, fixture);
        editors = Tarvex::editor::InstallItemEditors(editor);
        room = fixture.addRectangle(0, 0, 4000, 3000);
    }
    ~ItemsScene()
    {
        tarvex_test::ClosePlanInEditor(editor, fixture);
    }
    ItemsScene(const ItemsScene&) = delete;
    ItemsScene& operator=(const ItemsScene&) = delete;

    // The editor's own item factory unless the test gives one.
    static HeadlessOptions WithEditorsFactory(HeadlessOptions options)
    {
        if (!options.makeItemFactory)
            options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
                return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
            };
        return options;
    }
    void run(std::shared_ptr<CAction> action)
    {
        editor.m_QueueAction(std::move(action));
        editor.m_RunScheduledPasses();
    }
    std::vector<std::string> undoLabels() const
    {
        std::vector<std::string> labels;
        if (editor.m_undo)
            for (const auto& entry : editor.m_undo->m_GetEntries())
                labels.push_back(entry.m_label);
        return labels;
    }
};

} // namespace tarvex_test
