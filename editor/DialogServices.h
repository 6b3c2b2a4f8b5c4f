#pragma once

// The dialogs role: what the layers below the plan life-cycle dialogs
// (ui/dialogs/) ask of them. By default there are no such dialogs: the
// finished-plan dialog is not shown and a plan list is not reopened. Set by
// the composition root (CQVRBaseApp_Edit::m_SetDialogServices).

#include <memory>

class CAction;
class CNamedArea;
class CMRect;
class CQVRBaseApp_Edit;
class RoomItemNote;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {

class FramePanel;

class DialogServices {
public:
    DialogServices();
    virtual ~DialogServices();
    DialogServices(const DialogServices&) = delete;
    DialogServices& operator=(const DialogServices&) = delete;

    // Opens the finished-plan dialog over the plan just opened and, on top of
    // it, the edit-this-plan panel that keeps the plan list (the dialog the
    // plan was chosen in; may be null).
    virtual void m_OpenFinishedDialog(CQVRBaseApp_Edit& /*editor*/, std::shared_ptr<FramePanel> /*planList*/)
    {
    }
    // The action that closes the finished-plan dialog and the panel above
    // it; null while there is no such dialog.
    virtual std::shared_ptr<CAction> m_MakeCloseFinishedDialog(CQVRBaseApp_Edit& /*editor*/) { return {}; }
    // The action that opens whichever of the log-in dialog and the plan
    // lists applies; null while there are none.
    virtual std::shared_ptr<CAction> m_MakeOpenAPlan(CQVRBaseApp_Edit& /*editor*/) { return {}; }
    // The action that makes the plan just copied from the Fennlock a new
    // plan and asks for its address; null while there is no such dialog.
    virtual std::shared_ptr<CAction> m_MakeCopyPlanOpenAddress(CQVRBaseApp_Edit& /*editor*/) { return {}; }

    // ---- the dialogs in which the plan's own texts are typed ----------------------
    // Opens the address form in place of every dialog; its accepted OK runs
    // the follow-up (may be null) after the form has closed.
    virtual void m_OpenAddressDialog(CQVRBaseApp_Edit& /*editor*/, std::shared_ptr<CAction> /*followUp*/) { }
    // Opens the note's text editor in place of every dialog.
    virtual void m_OpenNoteTextDialog(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<RoomItemNote>& /*note*/) { }
    // Opens the room-name dialog for the named area in place of every dialog.
    virtual void m_OpenRoomNamesDialog(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CNamedArea>& /*area*/) { }
    // ---- the start screen -------------------------------------------------------------
    // Puts the start screen on the dialog stack and the log-in bar along the
    // bottom; nothing by default.
    virtual void m_ShowStartScreen(CQVRBaseApp_Edit& /*editor*/) { }
    // The start screen's picture scaled to cover the rectangle (the painter
    // fills the empty window with it while no plan and no dialog is open);
    // nothing by default.
    virtual void m_DrawStartBackground(CQVRBaseApp_Edit& /*editor*/, Tarvex::Drawing& /*drawing*/,
                                       const CMRect& /*rect*/)
    {
    }
    // Whether a start screen has been shown in this run: until then the
    // empty window says that the program is still getting ready.
    virtual bool m_HasShownStartScreen() const { return false; }
};

} // namespace Tarvex::editor
