#pragma once

// A headless editor with the room tools and a fixture plan open in it, for
// the room creator's tests that need the editor.

#include <memory>

#include "editor/rooms/RoomTools.h"
#include "tests/editor/rooms/RoomCreatorFixture.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/headless/PlanInEditor.h"

namespace tarvex_test {

struct EditorCreatorFixture : RoomCreatorFixture {
    HeadlessEditor editor;
    std::shared_ptr<Tarvex::editor::RoomTools> tools = std::make_shared<Tarvex::editor::RoomTools>();

    EditorCreatorFixture()
    {
        editor.m_SetRoomToolServices(tools);
        OpenPlanInEditor(editor, *this);
        plan->m_settings.thicknesses = StandardThicknesses{thickness, 250};
    }
    ~EditorCreatorFixture() { ClosePlanInEditor(editor, *this); }

    Tarvex::editor::roomcreator::RoomCreator& creator() { return *tools->m_GetRoomCreator(); }
    const CQVRMapping& mapping() { return plan->m_mapping; }
};

} // namespace tarvex_test
