#pragma once

// The panels that stand in for the main item toolbar while the editor is in
// a mode: adding an item, checking a room's sizes, setting the compass,
// copying chosen rooms, an empty floor and the energy view. Each says in one
// line what to do and offers a way out.

#include <memory>
#include <string>
#include <vector>

#include "ui/ClickableAction.h"
#include "ui/toolbars/TopPanelFrame.h"

class CRoom;

namespace Tarvex::editor::roomcreator {
class RoomCreator;
}

namespace Tarvex::editor::ui {

inline constexpr const char* s_checkSizesPanelName = "tt_checksizes";
inline constexpr const char* s_compassPanelName = "tt_compass";
inline constexpr const char* s_copyRoomBelowPanelName = "tt_copyroombelow";
inline constexpr const char* s_emptyFloorPanelName = "tt_emptyfloor";
inline constexpr const char* s_energyViewPanelName = "tt_floorviewenergy";

// While an item from the catalogue is being added: the entry's texts (one to
// three; none shown for more) and a Cancel button that Esc presses. Built on
// its first layout only.
class UITTAddItem : public TopPanel {
public:
    UITTAddItem(CQVRBaseApp_Edit& app, std::vector<std::string> texts);
    ~UITTAddItem() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_Build(CQVRBaseApp_Edit& app);

    std::vector<std::string> m_texts;

    // Lets go of the entry being added and its ghost, forgets a pending
    // shortcut key and chooses the top toolbar again.
    class AddItemCancel : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// While the current room's size arrows are reviewed: the instruction and
// Done (Enter).
class UITTCheckSizes : public TopPanel {
public:
    UITTCheckSizes(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoom>& room);
    ~UITTCheckSizes() override;

    // Ends the review of the room, which is held weakly: a room that has
    // gone is left alone and the view only redrawn.
    class Finish : public ClickableAction {
    public:
        explicit Finish(std::weak_ptr<CRoom> room) : m_room(std::move(room)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoom> m_room;
    };
};

// While the compass is being edited: two instructions and Done (Enter).
class UITTCompass : public TopPanel {
public:
    explicit UITTCompass(CQVRBaseApp_Edit& app);
    ~UITTCompass() override;
};

// While the room creator copies the rooms the user taps: the instruction
// and Finish (Enter), which ends the creator.
class UITTCopyRoomBelow : public TopPanel {
public:
    UITTCopyRoomBelow(CQVRBaseApp_Edit& app, roomcreator::RoomCreator& creator);
    ~UITTCopyRoomBelow() override;

    roomcreator::RoomCreator* m_creator = nullptr;
};

// While the current floor holds no room and no tool runs: "Add a room"
// (QuickDraw) and "Delete this floor".
class UITTEmptyFloor : public TopPanel {
public:
    explicit UITTEmptyFloor(CQVRBaseApp_Edit& app);
    ~UITTEmptyFloor() override;

    // Removes the current floor at once, without a question or an undo step
    // (an empty floor loses nothing); the floor after it, or before it when
    // it was the last, becomes current. The only floor of a plan stays: a
    // plan needs a floor.
    class DeleteFloor : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// While the energy view is on: the instruction and Done (Esc), which
// switches the view off.
class UITTFloorViewEnergy : public TopPanel {
public:
    explicit UITTFloorViewEnergy(CQVRBaseApp_Edit& app);
    ~UITTFloorViewEnergy() override;
};

} // namespace Tarvex::editor::ui
