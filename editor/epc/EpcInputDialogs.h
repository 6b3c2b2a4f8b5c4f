#pragma once

// The EPC input dialogs: a window's EPC data (glazing, depth, frame, draught
// proofing, shutters, age band with the property's UK nation), a room's
// lights, and the part of the property a room belongs to with that part's
// wall construction and insulation. Every choice writes into the plan at once
// and marks it changed under its own label. Each dialog holds its subject
// weakly: once the window or room has gone its actions change nothing, and
// its close button still closes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/CAction.h"
#include "editor/WeakDialogAction.h"
#include "ui/CppUIDialog2.h"

class CQVRBaseApp_Edit;
class CRoom;
class CRoomItem;
class CRoomItemWindow;

namespace Tarvex::editor {
class Strings;
}

namespace Tarvex::editor::ui {

class CppUIRadioButtonSet;
class CppUIRowSet;
class CppUIText2;

// The age bands of the nation after "Any period" (0): code and caption;
// none for a nation not chosen or unknown.
struct WindowAgeBand {
    int32_t code;
    const char* caption;
};
std::vector<WindowAgeBand> GetWindowAgeBands(int32_t ukNation);
// "England", "Wales", "Scotland", "Northern Ireland"; "Unknown" otherwise.
std::string GetUkNationName(int32_t ukNation);

class UIDlgWindowEPCData : public CppUIDialog2 {
public:
    // A window that has gone makes the window actions unhandled.
    using DialogAction = WeakDialogAction<UIDlgWindowEPCData>;
    class ChangeGlazingType : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
    };
    class ChangeGlazingDepth : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
        bool IsEnabled() override
        {
            const auto dialog = m_dialog.lock();
            return dialog && dialog->m_IsGlazingDepthApplicable();
        }
    };
    class ChangeFrameType : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
    };
    class ChangeDraftProofing : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
    };
    class ChangeShutterType : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
    };
    class ChangeAge : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
    };
    class ChangeUkNation : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
    };
    class ResetUkNation : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
    };
    class CopyFromPreviousWindow : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
        bool IsEnabled() override;
    };
    // Makes the window the previous window, closes the dialog and opens the
    // window's menu again; with the window gone it only closes the dialog.
    class OnClose : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgWindowEPCData& dialog) override;
    };

    // The dialog, known to its actions (it builds its widgets at its first
    // drawing, and again after a change that shows or hides a section).
    static std::shared_ptr<UIDlgWindowEPCData> s_Make(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& window);
    UIDlgWindowEPCData(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& window);
    ~UIDlgWindowEPCData() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;

    std::shared_ptr<CRoomItemWindow> m_GetWindow() const;
    bool m_IsGlazingDepthApplicable() const;
    // Drops the layout so that the next drawing builds the tree afresh.
    void m_Rebuild(CQVRBaseApp_Edit& app);

    void m_AddGlazingTypeSet(CppUIRowSet& rows);
    void m_AddGlazingDepthSet(CppUIRowSet& rows);
    void m_AddFrameTypeSet(CppUIRowSet& rows);
    void m_AddDraftProofingSet(CppUIRowSet& rows);
    void m_AddOrientationRow(CppUIRowSet& rows);
    void m_AddShutterTypeSet(CppUIRowSet& rows);
    void m_AddAgeSection(CppUIRowSet& rows);
    static void m_SetClickMargin(CppUIRadioButtonSet& set, int32_t pixels);

    // The row height of a radio row: the base size plus 13.
    int32_t m_GetRadioRowHeight() const { return m_baseRowSize + 13; }

    std::weak_ptr<CRoomItem> m_window;
    // The dialog itself, which its actions hold.
    std::weak_ptr<UIDlgWindowEPCData> m_self;
    const Strings* m_strings = nullptr;
    int32_t m_baseRowSize = 10;
    bool m_large = false;
    std::shared_ptr<CppUIRadioButtonSet> m_ageSet;
    std::shared_ptr<CppUIRadioButtonSet> m_draftProofingSet;
    std::shared_ptr<CppUIRadioButtonSet> m_frameTypeSet;
    std::shared_ptr<CppUIRadioButtonSet> m_glazingDepthSet;
    std::shared_ptr<CppUIRadioButtonSet> m_glazingTypeSet;
    std::shared_ptr<CppUIRadioButtonSet> m_shutterTypeSet;
    std::shared_ptr<CppUIRadioButtonSet> m_ukNationSet;

private:
    void m_BuildTree(CQVRBaseApp_Edit& app);
    // A titled radio section: the set (made anew), its options, the stored
    // value selected.
    std::shared_ptr<CppUIRadioButtonSet> m_AddRadioSection(CppUIRowSet& rows, const std::string& title, bool enabled,
                                                           std::shared_ptr<CAction> change,
                                                           const std::vector<std::pair<int32_t, std::string>>& options,
                                                           int32_t value, int32_t padding = 8);
};

class UIDlgLights : public CppUIDialog2 {
public:
    using DialogAction = WeakDialogAction<UIDlgLights>;
    class OnChangeIncandescant : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgLights& dialog) override;
    };
    class OnChangeLED : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgLights& dialog) override;
    };
    class OnChangeCFL : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgLights& dialog) override;
    };
    // Saves and closes the dialog, then opens the EPC settings menu again.
    class OnClose : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgLights& dialog) override;
    };

    // The dialog with its widgets (its actions hold it).
    static std::shared_ptr<UIDlgLights> s_Make(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room);
    UIDlgLights(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room);
    ~UIDlgLights() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // Writes the selected counts into the room; a set without a selection
    // leaves its count as stored. Marks the plan changed when a count
    // changed.
    void m_Save(CQVRBaseApp_Edit& app) override;
    void m_AddCountGrid(CppUIRowSet& rows, CppUIRadioButtonSet& set, int32_t count, int32_t rightMargin);

    // The client width less 16, held to 650 to 960.
    static int32_t s_WidthFor(int32_t clientWidth);

    std::weak_ptr<CRoom> m_room;
    std::shared_ptr<CppUIRadioButtonSet> m_incandescentSet;
    std::shared_ptr<CppUIRadioButtonSet> m_ledSet;
    std::shared_ptr<CppUIRadioButtonSet> m_cflSet;
    int32_t m_rightMargin = 8;

private:
    void m_BuildTree(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlgLights>& self);
    // Stores the set's count into the field (selection only) under the
    // lights label; nothing once the room has gone.
    bool m_Store(CQVRBaseApp_Edit& app, const CppUIRadioButtonSet& set, int32_t CRoom::*field);
};

class UIDlgExtension : public CppUIDialog2 {
public:
    using DialogAction = WeakDialogAction<UIDlgExtension>;
    class OnChangeExtension : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgExtension& dialog) override;
    };
    class OnChangeConstruction : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgExtension& dialog) override;
    };
    class OnChangeInsulation : public DialogAction {
    public:
        using DialogAction::DialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgExtension& dialog) override;
    };

    // The dialog with its widgets (its actions and its save-and-close button
    // hold it).
    static std::shared_ptr<UIDlgExtension> s_Make(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room);
    UIDlgExtension(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room);
    ~UIDlgExtension() override;

    // Selections and heading from the model, then the layout.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // Stores the selected construction and insulation for the room's
    // effective extension, without an undo step; a set without a selection
    // leaves its stored code.
    void m_Save(CQVRBaseApp_Edit& app) override;
    void m_Refresh(CQVRBaseApp_Edit& app);

    // "Settings for " and the heading name of the extension, then ":".
    std::string m_HeadingFor(int32_t extension) const;

    std::weak_ptr<CRoom> m_room;
    std::shared_ptr<CppUIRadioButtonSet> m_extensionSet;
    std::shared_ptr<CppUIRadioButtonSet> m_constructionSet;
    std::shared_ptr<CppUIRadioButtonSet> m_insulationSet;
    std::shared_ptr<CppUIText2> m_headingText;

private:
    void m_BuildTree(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlgExtension>& self);
};

} // namespace Tarvex::editor::ui

namespace Tarvex::editor {

// Opens the EPC settings menu above its link once the link is laid out: the
// bottom-right links are made again at the drawing after the last dialog
// closed, so it waits for them (a few tries, 50 ms apart).
class ReopenEpcSettingsMenu : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
    static constexpr uint32_t s_retryMs = 50;
    int32_t m_triesLeft = 10;
};

// Moves the room to the extension: the extensions' room counts, the floor's
// heat-loss mesh, its item drawings and the "Set extension" step; in the
// energy view the plan is recalculated and redrawn, otherwise the EPC
// settings menu opens again. Nothing for a room that has gone.
void SetRoomExtension(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room, int32_t extension);

// Opens each dialog on the dialog stack (in place of the open menu for the
// room dialogs); nothing without the toolkit's UI object.
void OpenWindowEpcDataDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& window);
void OpenLightsDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room);
void OpenExtensionDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room);

} // namespace Tarvex::editor
