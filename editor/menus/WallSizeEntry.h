#pragma once

// Typing the length of one wall of a room: a click on the wall's size label
// opens the number pad on the wall; Enter sets the wall's typed size,
// resizes the wall, recalculates its room and floor and checks the changed
// walls (an invalid result is taken back at once). A wall that already has
// a typed size is locked: its click either measures it again or asks to
// unlock the walls its size was worked out from.

#include <cstdint>
#include <memory>
#include <string>

#include "editor/CAction.h"
#include "ui/ClickableAction.h"
#include "ui/NumberPad.h"

class CNormalWall;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {

namespace WallNormalClickSize {

// The entry: a locked wall goes to m_OnClickSizeWhenUserDefined; otherwise a
// pending entry is applied and the pad opened.
void m_OnClickSize(CQVRBaseApp_Edit& app, const std::shared_ptr<CNormalWall>& wall);
// The click on a locked wall: the pad opens, then the wall is measured again
// ("Remeasure") or the unlock question is queued.
void m_OnClickSizeWhenUserDefined(CQVRBaseApp_Edit& app, const std::shared_ptr<CNormalWall>& wall);
// Opens the wall's pad; marks the room's walls. Nothing without the
// toolkit's UI object.
void m_OpenNumberPad(CQVRBaseApp_Edit& app, const std::shared_ptr<CNormalWall>& wall);
// Applies what is typed on an open pad before another replaces it.
void m_ApplyPendingEntry(CQVRBaseApp_Edit& app);

// Cancel of the unlock question: closes the pad, changes no size.
class CancelMeasurements : public ui::ClickableAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

} // namespace WallNormalClickSize

namespace ui {

// Whether the typed text holds a number to read: in metres a leading
// decimal number, in feet a digit anywhere (feet or inches).
bool TypedTextHasNumber(const std::string& text, bool metres);

// The wall pad: the wall is held weakly, so a pad never keeps a removed wall.
class NormalWallNumberPad : public NumberPad {
public:
    explicit NormalWallNumberPad(const std::shared_ptr<CNormalWall>& wall) : m_wall(wall) { }

    // Closes the open pad; the current room's links are laid out again.
    class DeleteNumPad : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    int m_GetKind() const override { return 0; }
    // The typed size, else the drawn length.
    int32_t m_GetCurrentValue() override;
    // The wall's size label on screen.
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& app, const CQVRMapping& mapping) override;
    bool m_IsTargetAlive() override { return !m_wall.expired(); }
    // The typed text in plan units becomes the wall's size. Text holding no
    // number changes nothing; text that reads as 0 clears the typed size.
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                          int32_t internalThickness) override;
    // The room's links are laid out again.
    void m_OnClose(CQVRBaseApp_Edit& app) override;

    // Sets (size at least 1) or clears (below 1) the wall's typed size,
    // resizes the wall and recalculates its room and floor, then checks the
    // changed walls; while a pad is open the change is marked "Change wall
    // size".
    static void m_ChangeWallSize(CQVRBaseApp_Edit& app, const std::shared_ptr<CNormalWall>& wall, int32_t size);

    std::weak_ptr<CNormalWall> m_wall;
};

} // namespace ui

} // namespace Tarvex::editor
