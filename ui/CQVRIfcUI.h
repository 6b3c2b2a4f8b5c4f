#pragma once

// The editor's UI object: it fills the editor's UI role and holds the
// toolkit's roots on show (the top and bottom toolbars, the add-room hint,
// the open dialogs, the number pad and the link panels), the widget under the
// pointer and the platform's control factory. The frame's view of the same
// panels (FrameUi) is kept in step by the setters, one per slot.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/FrameServices.h"
#include "editor/UiServices.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

class CppUIDialog2;
class CppUIMain2;
class CUIFactory;
class CUIGroupDialogs;
class NumberPad;
class UINumberPadCpp;

class CQVRIfcUI : public UiServices {
public:
    // Without a factory no native control is made.
    CQVRIfcUI();
    explicit CQVRIfcUI(std::unique_ptr<CUIFactory> factory);
    ~CQVRIfcUI() override;

    // ---- the role's operations -----------------------------------------------------
    std::vector<InputDialog*> m_GetDialogs(CQVRBaseApp_Edit& editor) override;
    // The bottom-right links, the EPC links, the bottom toolbar, the add-room
    // hint, the top toolbar and the number pad, those on show.
    std::vector<ClickTargetSource*> m_GetPanels(CQVRBaseApp_Edit& editor) override;
    bool m_IsElementEnabled(CQVRBaseApp_Edit& editor, const CQVRObject& element) override;
    std::string m_GetShortcutText(const CQVRObject& element) override;
    FrameUi* m_GetUi(CQVRBaseApp_Edit& /*app*/) override { return &m_frameUi; }
    bool m_IsNumberPadOpen(CQVRBaseApp_Edit& app) override;
    void m_DeleteNumberPad(CQVRBaseApp_Edit& app) override;
    CMRect m_GetBottomToolbarRect(CQVRBaseApp_Edit& app) override;
    CMRect m_GetTopToolbarRect(CQVRBaseApp_Edit& app) override;
    void m_ReleaseAddRoomHint(CQVRBaseApp_Edit& app) override;
    // The bottom-right links' layout made again at the next preparation.
    void m_RelayoutBottomRightLinks(CQVRBaseApp_Edit& app) override;
    // The same for the EPC (or wall-height) links.
    void m_RelayoutEpcLinks(CQVRBaseApp_Edit& app);
    // Whether the bottom-right links show: a bottom toolbar, no dialog, no
    // number pad, no room tool running, a floor, the main or energy top
    // toolbar (or none) and a current room not in its size check.
    bool m_ShowBottomRightLinks(CQVRBaseApp_Edit& app) override;
    // 0 no EPC links, 1 the EPC links, 2 the wall-height links of the open
    // wall-height pad; links only in the energy view under the same toolbar
    // and dialog rules as the bottom-right links.
    int32_t m_GetEpcLinksMode(CQVRBaseApp_Edit& app) override;
    // The add-room hint shows while no pad is open and the top toolbar (if
    // any) allows it; made by the hint maker when there is one.
    void m_UpdateAddRoomHint(CQVRBaseApp_Edit& app) override;
    void m_ReleaseToolbars(CQVRBaseApp_Edit& app) override;
    // The top toolbar tracks the pointer; the bottom toolbar's open
    // sub-toolbar closes when the pointer is off it, its opener and the
    // bridge. True when a sub-toolbar closed.
    bool m_CheckSubToolbarHover(CQVRBaseApp_Edit& editor, const CMPoint& pixel) override;
    // Closes the open sub-toolbars of both toolbars.
    void m_CloseSubToolbars(CQVRBaseApp_Edit& editor) override;

    // ---- the slots, each kept in step with the frame's view --------------------------
    // Replaces the top toolbar: the click list emptied, the view redrawn.
    void m_SetTopToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIMain2> toolbar);
    // The top toolbar replaced as the toolbar choices replace it: the
    // toolbars laid out again, then as m_SetTopToolbar.
    void m_ReplaceTopToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIMain2> toolbar);
    // No top toolbar: laid out again, the click list emptied, the view redrawn.
    void m_RemoveTopToolbar(CQVRBaseApp_Edit& app);
    // Drops the toolbars, the add-room hint, every dialog and the number pad
    // whole (its model too, so that its next Enter cannot write into the plan
    // opened next); keeps the panels, the shortcuts and the factory.
    void m_DeleteAll(CQVRBaseApp_Edit& app);
    void m_SetBottomToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIMain2> toolbar);
    void m_SetAddRoomHint(std::shared_ptr<CppUIMain2> hint);
    void m_SetNumberPad(std::shared_ptr<CppUIMain2> numberPad);
    // A panel of the panel map (3 the bottom-right links, 4 the EPC or
    // wall-height links); the map never owns it.
    void m_SetPanel(int32_t key, const std::shared_ptr<CppUIMain2>& panel);

    // The top toolbar on show: the frame's, which the room tools and the item
    // adder may set themselves; null when none or not the toolkit's.
    std::shared_ptr<CppUIMain2> m_GetTopToolbar() const;
    const std::shared_ptr<CppUIMain2>& m_GetBottomToolbar() const { return m_bottomToolbar; }
    // The top open dialog, or null.
    CppUIMain2* m_GetTopDialog() const;
    std::size_t m_GetDialogCount() const;
    CUIFactory* m_GetFactory() const { return m_factory.get(); }
    // The platform's factory, given once its view exists.
    void m_SetFactory(std::unique_ptr<CUIFactory> factory);

    std::map<int32_t, std::weak_ptr<CppUIMain2>> m_panels;
    // Makes the add-room hint; none is shown while it is empty.
    std::function<std::shared_ptr<CppUIMain2>(CQVRBaseApp_Edit&)> m_makeAddRoomHint;
    // Catalogue shortcut rules and their catalogue ids.
    std::map<std::string, int32_t> m_shortcuts;

private:
    std::unique_ptr<CUIFactory> m_factory;
    std::shared_ptr<CppUIMain2> m_bottomToolbar;
    std::shared_ptr<CppUIMain2> m_addRoomHint;
    std::shared_ptr<CppUIMain2> m_numberPad;
    FrameUi m_frameUi;

    // ---- the dialog stack and the number pad ------------------------------------------
public:
    // The open dialogs; exists as long as this object.
    CUIGroupDialogs& m_GetDialogGroup() { return *m_dialogGroup; }
    // The stack changed: the frame's list follows it.
    void m_OnDialogsChanged();
    // Refreshes the current room's links, installs the model (the previous
    // pad and model go), makes a new UI pad, closes the item menu, updates
    // toolbar and hint and redraws. Returns the new UI pad.
    UINumberPadCpp* m_OpenNumberPad(CQVRBaseApp_Edit& editor, std::unique_ptr<NumberPad> model);
    NumberPad* m_GetNumberPadModel() const { return m_numberPadModel.get(); }
    UINumberPadCpp* m_GetNumberPadUi() const;

    bool m_NumberPadOnKey(CurrentCycle& cycle, const KeyboardState& key) override;
    void m_OnNumberPadClosed(CQVRBaseApp_Edit& editor) override;
    // A centred message closed after the time given (the message itself,
    // not whatever dialog is on top then).
    void m_ShowCentredMessage(CQVRBaseApp_Edit& editor, const std::string& text, uint32_t durationMs) override;
    void m_CheckNumberPad(CQVRBaseApp_Edit& app) override;
    void m_CloseDialogsOnResize(CQVRBaseApp_Edit& app) override;

private:
    bool m_IsPadOpen() const { return m_numberPad || m_numberPadModel; }
    // No dialog, no room tool, a floor and the main or energy top toolbar.
    bool m_LinksMayShow(CQVRBaseApp_Edit& app) const;
    void m_RelayoutPanel(CQVRBaseApp_Edit& app, int32_t key);

    std::unique_ptr<CUIGroupDialogs> m_dialogGroup;
    std::unique_ptr<NumberPad> m_numberPadModel;
};

// The editor's UI object, or null when its UI role is another (the toolkit
// then does nothing through it).
CQVRIfcUI* GetEditorUi(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
