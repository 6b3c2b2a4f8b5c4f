#pragma once

// A headless editor with the item editors, the item menus and the toolkit's
// UI object installed, on a real floor mesh: a 4000 x 3000 room at (0, 0)
// (walls clockwise on screen from the top one) and, when asked, a 3000 x
// 3000 room beside it across a wall of the standard interior thickness.
// Items are made on the rooms' walls; the open menu's rows are read as
// texts, radio rows and tick boxes marked with their state.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/UndoData.h"
#include "editor/items/ItemEditors.h"
#include "editor/menus/ItemMenuHost.h"
#include "editor/menus/ItemMenus.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "tests/editor/menus/MenuTestSupport.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/mesh/RealMeshPlan.h"
#include "ui/CQVRIfcUI.h"

namespace tarvex_test {

struct ItemMenuScene : RealMeshPlan {
    HeadlessEditor editor;
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>();
    std::shared_ptr<Tarvex::editor::ItemEditors> editors;
    std::shared_ptr<CRoom> left, right;

    explicit ItemMenuScene(bool twoRooms = false)
    {
        editor.m_data = plan;
        plan->m_documentOpen = 1;
        plan->m_currentFloor = floor;
        editors = Tarvex::editor::InstallItemEditors(editor);
        Tarvex::editor::InstallItemMenus(editor);
        editor.m_SetUiServices(ui);
        left = rectangle(0, 0, 4000, 3000);
        if (twoRooms)
            right = rectangle(4100, 0, 3000, 3000);
        build();
        floor->m_CalcExtent(true);
        plan->m_SetCurrentRoom(left);
        // The first pass sets the view up (closing any menu); done before
        // the test opens one.
        run(std::make_shared<CAction>());
    }
    ~ItemMenuScene()
    {
        ui->m_DeleteNumberPad(editor);
        editor.m_itemMenu.reset();
        editor.m_data.reset();
    }
    ItemMenuScene(const ItemMenuScene&) = delete;
    ItemMenuScene& operator=(const ItemMenuScene&) = delete;

    // The item made on the room's wall at the distance along it, added to
    // the room with a fresh id.
    std::shared_ptr<CRoomItem> place(const std::shared_ptr<CRoomItem>& item, const std::shared_ptr<CRoom>& room,
                                     int32_t onSide, int32_t size)
    {
        item->m_room = room;
        item->m_onSide = onSide;
        item->m_size = size;
        item->m_id = ++lastId;
        item->m_RecalculatePosition();
        room->m_items.push_back(item);
        return item;
    }

    void open(const std::shared_ptr<CRoomItem>& item) { editor.m_GetItemMenuServices().m_OpenItemMenu(editor, item); }

    std::vector<std::string> rows() const
    {
        return editor.m_itemMenu ? RowDescriptions(*editor.m_itemMenu->m_menu) : std::vector<std::string>();
    }

    void run(std::shared_ptr<CAction> action)
    {
        editor.m_QueueAction(std::move(action));
        editor.m_RunScheduledPasses();
    }
    // Runs the open menu's row of the text (as shown by rows()).
    void click(const std::string& text)
    {
        ASSERT_TRUE(editor.m_itemMenu) << text;
        for (const auto& row : editor.m_itemMenu->m_menu->m_rows)
            if (RowDescription(*row) == text) {
                ASSERT_TRUE(row->m_action) << text;
                run(row->m_action);
                return;
            }
        ADD_FAILURE() << "no row " << text;
    }

    std::vector<std::string> undoLabels() const
    {
        std::vector<std::string> labels;
        if (editor.m_undo)
            for (const auto& entry : editor.m_undo->m_GetEntries())
                labels.push_back(entry.m_label);
        return labels;
    }

    int32_t lastId = 100;
};

} // namespace tarvex_test
