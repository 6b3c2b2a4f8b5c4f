#pragma once

// The room-name dialogs: a box for a name of one's own, the 93 built-in
// names as links, "Leave unnamed" and "Cancel". The large dialog lists every
// name at once in five columns under letter headings; the small one, for
// short screens, shows them on two pages of five columns of ten. The dialogs
// change nothing themselves: a name link runs a
// RoomNameSetter (name and room type), OK one with the typed name and the
// area's own room type, and LeaveUnnamed clears the name. Each of these is
// one undo step, closes every dialog and refreshes the editor. The area is
// held weakly everywhere: once an undo has replaced the plan's objects, an
// action finds nothing and only closes the dialogs.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/dialogs/RoomNameLists.h"

class CNamedArea;

namespace Tarvex::editor::ui {

class CppUIRowSet;
class CppUITextBox2;

// What both dialogs share: the text box, the area and the answers to the
// toolkit (not raised for typing, no focus on opening, closed when the view
// changes size, a redraw 20 ms after each key).
class RoomNamesDialog : public CppUIDialog2 {
public:
    RoomNamesDialog(CQVRBaseApp_Edit& editor, std::string name, int32_t width, int32_t height,
                    const std::shared_ptr<CNamedArea>& area, std::string timerSource);

    bool m_CanRaiseForTextEntry() override { return false; }
    bool m_CanAutoFocus() override { return false; }
    bool m_ClosesOnResize() const override { return true; }
    void m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& control) override;
    std::string m_GetTypedText() const;

    // The name column's rows: one row of pitch x entries + 8 with an inner
    // top margin of 8, in it a row of one pitch per entry (a heading in the
    // heading style, a name as a link that names the room; the common room
    // types bold and 1.1 times the link size).
    void m_AddNameColumn(CppUIRowSet& rows, int32_t pitch, const RoomNameList& entries,
                         const std::vector<int32_t>& common);

    // Confirms the typed name: queues a RoomNameSetter with it and the
    // area's current room type, as a typed name (the room stays inside or
    // outside as it was). The dialog stays until the setter runs.
    class OnOK : public ClickableAction {
    public:
        explicit OnOK(const std::shared_ptr<RoomNamesDialog>& dialog) : m_dialog(dialog) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<RoomNamesDialog> m_dialog;
    };

    std::shared_ptr<CppUITextBox2> m_textBox;
    std::weak_ptr<CNamedArea> m_area;
    std::string m_timerSource;

protected:
    // The top bar (60 high in the large dialog, 40 in the small one) and the
    // list row beneath it, whose column set is returned.
    std::shared_ptr<CppUIColumnSet> m_BuildBarAndListRow(const std::shared_ptr<RoomNamesDialog>& self, bool large);
};

class UIDlgRoomNamesLarge : public RoomNamesDialog {
public:
    UIDlgRoomNamesLarge(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area);
    // The dialog with its widgets, in the editor's language.
    static std::shared_ptr<UIDlgRoomNamesLarge> m_Make(CQVRBaseApp_Edit& editor,
                                                       const std::shared_ptr<CNamedArea>& area);
};

class UIDlgRoomNamesSmall : public RoomNamesDialog {
public:
    UIDlgRoomNamesSmall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area, int32_t page);
    // Page 0 the first 49 sorted names, any other page the rest.
    static std::shared_ptr<UIDlgRoomNamesSmall> m_Make(CQVRBaseApp_Edit& editor,
                                                       const std::shared_ptr<CNamedArea>& area, int32_t page);

    // Replace the dialog with the other page (what was typed is lost).
    class NextPage : public ClickableAction {
    public:
        explicit NextPage(const std::shared_ptr<CNamedArea>& area) : m_area(area) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CNamedArea> m_area;
    };
    class PrevPage : public ClickableAction {
    public:
        explicit PrevPage(const std::shared_ptr<CNamedArea>& area) : m_area(area) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CNamedArea> m_area;
    };

    int32_t m_page = 0;
};

// Gives the area the name and the room type, as one step "Changed room
// newName": a name chosen from the list decides whether the room is outside
// (Balcony makes it external, any other type makes an external room
// ordinary again, recalculating the floor when that flag changed); a typed
// name leaves that as it is, since room type 0 is also what a room never
// named from the list has. In British English the name's class sets the
// area type and the habitable flag; the main area's room takes priority 0;
// the title is shown.
class RoomNameSetter : public ClickableAction {
public:
    enum class Source { List, Typed };

    RoomNameSetter(const std::shared_ptr<CNamedArea>& area, std::string name, int32_t roomType,
                   Source source = Source::List)
        : m_area(area), m_name(std::move(name)), m_roomType(roomType), m_source(source)
    {
    }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CNamedArea> m_area;
    std::string m_name;
    int32_t m_roomType = 0;
    Source m_source = Source::List;
};

// Clears the area's name and name template, hides its title and gives it
// area type 14, as one step "Leave room unnamed". The room type stays.
class LeaveUnnamed : public ClickableAction {
public:
    explicit LeaveUnnamed(const std::shared_ptr<CNamedArea>& area) : m_area(area) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CNamedArea> m_area;
};

// A room class ("Kitchen/Habitable") applied to the area's room and area: the
// part after "/" sets the room's habitable flag ("habitable" 1,
// "nonhabitable" 0, in any case; no "/" -1), the part before it the area
// type (a house-side area keeps its type).
void ApplyRoomClass(CNamedArea& area, const std::string& roomClass);

// Opens the small dialog (page 0) on a small screen, else the large one, in
// place of every dialog; the item menu closes.
void OpenRoomNamesDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNamedArea>& area);

} // namespace Tarvex::editor::ui
