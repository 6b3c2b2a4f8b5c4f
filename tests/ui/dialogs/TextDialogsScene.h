#pragma once

// A headless editor on a plan of two titled rooms with the item menus, the
// UI object with stand-in text boxes, the dialogs role and a mesh-editor
// role that counts floor recalculations; an undo snapshot "start" is taken
// first. The view is 1280 x 900 unless the scene is made with another
// height (the editor counts a view lower than 770 as a small screen).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/KeyboardState.h"
#include "editor/MeshEditorServices.h"
#include "editor/UndoData.h"
#include "editor/menus/ItemMenus.h"
#include "model/CNamedArea.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/ItemFactory.h"
#include "tests/editor/items/ItemsTestScene.h"
#include "tests/ui/support/StandInControls.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIWidgets.h"
#include "ui/dialogs/LifeCycleDialogs.h"

namespace tarvex_test {

class RecordingMeshEditor : public Tarvex::editor::MeshEditorServices {
public:
    void m_RecalculateCurrentFloor(CQVRBaseApp_Edit& /*editor*/) override { ++recalculations; }
    int recalculations = 0;
};

struct TextDialogsScene : ItemsScene {
    explicit TextDialogsScene(int32_t height = 900)
    {
        editor.m_clientRect = CMRect(0, 0, 1280, height);
        auto made = std::make_unique<StandInFactory>();
        factory = made.get();
        ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>(std::move(made));
        editor.m_SetUiServices(ui);
        Tarvex::editor::InstallItemMenus(editor);
        Tarvex::editor::ui::InstallDialogs(editor);
        meshEditor = std::make_shared<RecordingMeshEditor>();
        editor.m_SetMeshEditorServices(meshEditor);
        other = fixture.addRectangle(4000, 0, 3000, 3000);
        for (const auto& each : {room, other})
            Entitle(*each->m_namedAreas.front());
        Tarvex::editor::Undo::m_SaveUndo(editor.m_undo, editor, "start");
    }
    ~TextDialogsScene() { ui->m_GetDialogGroup().m_CloseAllDialogs(); }
    TextDialogsScene(const TextDialogsScene&) = delete;
    TextDialogsScene& operator=(const TextDialogsScene&) = delete;

    void Entitle(CNamedArea& area) { area.m_titleItem = editor.m_CreateItemFactory()->m_CreateRoomTitle(&area); }
    std::shared_ptr<CNamedArea> Area(const std::shared_ptr<CRoom>& of, size_t index = 0) const
    {
        return of->m_namedAreas.at(index);
    }

    Tarvex::editor::ui::CppUIDialog2* Top() const { return ui->m_GetDialogGroup().m_GetTop(); }
    size_t DialogCount() const { return ui->m_GetDialogGroup().m_GetCount(); }
    // Runs the event (as the window would) and then what it queued.
    void Event(const std::function<void(Tarvex::editor::CurrentCycle&)>& handler)
    {
        editor.m_RunEvent(handler);
        editor.m_RunScheduledPasses();
        if (Top())
            Top()->m_Layout(editor);
    }
    // The newest stand-in box made with the name.
    StandInTextBox* Box(const std::string& name) const
    {
        StandInTextBox* found = nullptr;
        for (size_t i = 0; i < factory->names.size() && i < factory->textBoxes.size(); ++i)
            if (factory->names[i] == name)
                found = factory->textBoxes[i];
        return found;
    }
    void Type(const std::string& name, const std::string& text)
    {
        StandInTextBox* box = Box(name);
        ASSERT_NE(box, nullptr) << name;
        box->m_text = text;
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle& cycle) { box->m_Type(cycle, text); });
    }
    // The top dialog's key handling.
    void Key(int32_t kind, int32_t modifiers = 0)
    {
        ASSERT_NE(Top(), nullptr);
        Event([&](Tarvex::editor::CurrentCycle& cycle) {
            Top()->m_GetInput().m_OnKey(cycle, Tarvex::editor::KeyboardState(kind, 0, modifiers));
        });
    }
    // The action of the top dialog's clickable captioned with the text.
    std::shared_ptr<CAction> ActionOf(const std::string& text) const
    {
        Tarvex::editor::ui::CppUIDialog2* top = Top();
        Tarvex::editor::ui::CppUIText2* caption = top ? top->m_root->m_FindText(text) : nullptr;
        auto* clickable
            = caption ? dynamic_cast<Tarvex::editor::ui::CppUIClickableElement2*>(caption->m_GetClickable()) : nullptr;
        return clickable ? clickable->m_action : nullptr;
    }
    void Click(const std::string& text)
    {
        std::shared_ptr<CAction> action = ActionOf(text);
        ASSERT_TRUE(action) << text;
        run(action);
        if (Top())
            Top()->m_Layout(editor);
    }

    StandInFactory* factory = nullptr;
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui;
    std::shared_ptr<RecordingMeshEditor> meshEditor;
    std::shared_ptr<CRoom> other;
};

} // namespace tarvex_test
