#include "editor/rooms/RoomTools.h"

#include <utility>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/rooms/RoomCalculatorEditor.h"
#include "model/CQVRData.h"

namespace Tarvex::editor {

RoomTools::RoomTools(std::shared_ptr<roomcreator::RoomToolPanels> panels) { m_SetPanels(std::move(panels)); }

RoomTools::~RoomTools() = default;

void RoomTools::m_SetPanels(std::shared_ptr<roomcreator::RoomToolPanels> panels)
{
    m_panels = panels ? std::move(panels) : std::make_shared<roomcreator::RoomToolPanels>();
}

bool RoomTools::m_IsRoomCreatorRunning(const CQVRBaseApp_Edit& /*editor*/) const { return m_roomCreator != nullptr; }

CMRect RoomTools::m_GetRoomCreatorBounds(CQVRBaseApp_Edit& /*editor*/)
{
    return m_roomCreator ? m_roomCreator->m_GetBounds() : CMRect();
}

int32_t RoomTools::m_GetRoomCreatorStep(CQVRBaseApp_Edit& /*editor*/)
{
    return m_roomCreator ? m_roomCreator->m_dragMode : -1;
}

void RoomTools::m_CloseRoomCreator(CQVRBaseApp_Edit& editor)
{
    if (!m_roomCreator)
        return;
    // A saved value of 0 means none was saved: the plan keeps its own.
    CQVRData* plan = editor.m_GetData();
    if (plan && editor.m_state && editor.m_state->m_savedExternalThickness > 0)
        plan->m_SetExternalThickness(editor.m_state->m_savedExternalThickness);
    m_roomCreator.reset();
}

std::unique_ptr<Tarvex::RoomCalculator> RoomTools::m_CreateRoomCalculator(CQVRBaseApp_Edit& editor)
{
    return std::make_unique<Tarvex::RoomCalculatorEditor>(editor);
}

void RoomTools::m_SetRoomCreator(std::shared_ptr<roomcreator::RoomCreator> creator)
{
    m_roomCreator = std::move(creator);
}

void RoomTools::m_UpdateRoomCreatorToolbar(CQVRBaseApp_Edit& editor)
{
    // The creator may be closed while its toolbar is made: keep it alive.
    if (const auto creator = m_roomCreator)
        creator->m_UpdateToolbar(editor, *m_panels);
}

} // namespace Tarvex::editor
