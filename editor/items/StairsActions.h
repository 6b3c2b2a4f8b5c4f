#pragma once

// The actions of the stairs menus: walking to the other floor (made when it
// does not exist yet), the arrow, the stairwell preview, editing and reset,
// and the restore of the view after a floor was realigned. Each holds its
// stairs weakly and, once they have gone, does nothing and reports itself
// handled.

#include <memory>

#include "drawing/CQVRMapping.h"
#include "editor/CAction.h"

class CRoomItem;

namespace Tarvex::editor {

class StairsItemAction : public CAction {
public:
    explicit StairsItemAction(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoomItem> m_item;

protected:
    virtual void m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item) = 0;
};

// Goes to the floor the stairs reach from the floor they stand on, or back
// to that floor from the floor they reach. A floor missing above (leading
// up) or below (leading down) is made ("Create floor"); an empty floor
// reached starts the room tool the user chose last; a floor of one room
// selects it and shows it at a zoom of 0.8.
class WalkStairs : public StairsItemAction {
public:
    using StairsItemAction::StairsItemAction;

protected:
    void m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item) override;
};

// Shows or hides the arrow on the stairs ("Toggle item property").
class ToggleArrow : public StairsItemAction {
public:
    using StairsItemAction::StairsItemAction;

protected:
    void m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item) override;
};

// Switches the faint outline of the stairwells on the floors stairs reach
// ("preview_stairwell" in the settings).
class PreviewStairwells : public StairsItemAction {
public:
    using StairsItemAction::StairsItemAction;

protected:
    void m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item) override;
};

// Switches stairwell editing off when it is on, else on for these stairs.
class EditStairwell : public StairsItemAction {
public:
    using StairsItemAction::StairsItemAction;

protected:
    void m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item) override;
};

// The stairwell goes back to the model's default; recorded as "Reset
// stairwell".
class ResetStairwell : public StairsItemAction {
public:
    using StairsItemAction::StairsItemAction;

protected:
    void m_Run(CurrentCycle& cycle, const std::shared_ptr<CRoomItem>& item) override;
};

// Puts the saved mapping back into the plan and redraws.
class RestoreMapping : public CAction {
public:
    explicit RestoreMapping(const CQVRMapping& mapping) : m_mapping(mapping) { }
    bool RunAction(CurrentCycle& cycle) override;

    CQVRMapping m_mapping;
};

// Queued on an empty floor reached when the user draws rooms by scan.
class StartLidarAfterMessage : public CAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

} // namespace Tarvex::editor
