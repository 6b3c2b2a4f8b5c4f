// The editor's side of pointer and keyboard input: its click list and the
// services input asks of the parts above the editor core.

#include <utility>

#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/InputServices.h"
#include "editor/UiServices.h"
#include "editor/UndoData.h"

Tarvex::editor::CClickList& CQVRBaseApp_Edit::m_GetClickList()
{
    if (!m_clickList)
        m_clickList = std::make_shared<Tarvex::editor::CClickList>();
    return *m_clickList;
}

void CQVRBaseApp_Edit::m_ClearClickList()
{
    if (m_clickList)
        m_clickList->m_Clear();
}

Tarvex::editor::InputDialog* CQVRBaseApp_Edit::m_GetTopDialog()
{
    const std::vector<Tarvex::editor::InputDialog*> dialogs = m_GetUiServices().m_GetDialogs(*this);
    return dialogs.empty() ? nullptr : dialogs.back();
}

void Tarvex::editor::InputServices::m_CheckChangedWalls(CQVRBaseApp_Edit& editor) { editor.m_CheckChangedWalls(); }

void Tarvex::editor::InputServices::m_Undo(CQVRBaseApp_Edit& editor) { Undo::m_Undo(editor.m_undo, editor); }
