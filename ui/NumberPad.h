#pragma once

// The value-entry logic behind the on-screen number pad: what kind of value
// is typed, where its target stands on screen, the target's current value,
// how the typed text is applied on Enter and what the units key shows. The
// item pads set an item's width, height or depth, the room pad a room's
// ceiling height; UnlockOther frees the sizes of a wall and the walls
// parallel to it.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/CMRect.h"
#include "ui/ClickableAction.h"

class CNormalWall;
class CQVRBaseApp_Edit;
class CQVRMapping;
class CRoom;
class CRoomItem;

namespace Tarvex::editor::ui {

class CppUIContainer;

// The typed text as a value in thousandths (millimetres): in metres the
// leading decimal number (read as strtod reads it, whatever the locale) times
// 1000, truncated; in feet FeetInchesToMillimetres. Beyond the 32-bit range
// the value saturates; text that does not convert gives 0.
int32_t ConvertTypedValue(const std::string& text, bool metres);

class NumberPad {
public:
    // Frees the clicked wall's size and the sizes of the walls of its room
    // that run parallel to it, then queues the room's recalculation (the
    // action its maker gives). The wall is held weakly: gone, nothing is
    // done.
    class UnlockOther : public ClickableAction {
    public:
        UnlockOther(std::weak_ptr<CNormalWall> wall, std::shared_ptr<CAction> afterWallChange)
            : m_wall(std::move(wall)), m_afterWallChange(std::move(afterWallChange))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CNormalWall> m_wall;
        std::shared_ptr<CAction> m_afterWallChange;
    };

    NumberPad() = default;
    virtual ~NumberPad();
    NumberPad(const NumberPad&) = delete;
    NumberPad& operator=(const NumberPad&) = delete;

    // 0 wall length, 1 room, 2 item depth, 3 item height, 4 item width, 5
    // heat-loss section, 6 heat-loss wall height, 7 room creator, 8 and 9
    // water-cylinder values.
    virtual int m_GetKind() const = 0;
    // The target's direction in plan units (shapes the connector only).
    virtual std::pair<int32_t, int32_t> m_GetTargetDirection() { return {0, 0}; }
    // The unit kind the current value is formatted with.
    virtual int m_ConvertValue(int unitKind) { return unitKind; }
    virtual int32_t m_GetCurrentValue() { return 0; }
    // The target's value label on screen.
    virtual CMRect m_GetTargetRect(CQVRBaseApp_Edit& app, const CQVRMapping& mapping) = 0;
    virtual bool m_IsTargetAlive() { return true; }
    virtual std::string m_GetTitle() { return "Enter size"; }
    virtual bool m_CanToggleUnits() { return true; }
    // The value typed is a length, in the plan's unit; a pad of another
    // quantity takes a decimal number whatever unit the plan shows.
    virtual bool m_TypesLength() const { return true; }
    // Applies the typed text (read from the open UI pad); the follow-up to
    // run after the pad has closed, or none.
    virtual std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                                  int32_t internalThickness)
        = 0;
    // Told just before the pad closes by Enter, Escape or Backspace.
    virtual void m_OnClose(CQVRBaseApp_Edit& /*app*/) { }
    // The units key's face: "Metres" over "Feet", the unit in force bold.
    virtual void m_AddExtraControls(CppUIContainer& button, bool metres);
    // True while no dialog is open.
    virtual bool m_CanEnter(CQVRBaseApp_Edit& app);

    // Enter: applies the value; when this pad is still the open one, it is
    // told it closes and its deletion is queued with the follow-up.
    void m_OnButton(CQVRBaseApp_Edit& app);

    // The open UI pad's text ("" without one).
    static std::string m_GetTypedText(CQVRBaseApp_Edit& app);
    // The typed text as a value in the plan's unit.
    static int32_t m_GetTypedValue(CQVRBaseApp_Edit& app);
};

// The base of the item pads: the item, held weakly (a pad whose item went
// closes before the next frame), and its editor's label rectangle.
class ItemNumberPad : public NumberPad {
public:
    explicit ItemNumberPad(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }

    CMRect m_GetTargetRect(CQVRBaseApp_Edit& app, const CQVRMapping& mapping) override;
    bool m_IsTargetAlive() override { return !m_item.expired(); }

    std::weak_ptr<CRoomItem> m_item;
};

class ItemWidthNumberPad : public ItemNumberPad {
public:
    ItemWidthNumberPad(const std::shared_ptr<CRoomItem>& item, std::shared_ptr<CAction> afterEnter)
        : ItemNumberPad(item), m_afterEnter(std::move(afterEnter))
    {
    }
    int m_GetKind() const override { return 4; }
    int32_t m_GetCurrentValue() override;
    // The width through the type's editor (no longer than the wall); a value
    // not above 0 is refused.
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                          int32_t internalThickness) override;

    std::shared_ptr<CAction> m_afterEnter;
};

class ItemHeightNumberPad : public ItemNumberPad {
public:
    // The after-enter action is the item's dimensions menu.
    ItemHeightNumberPad(const std::shared_ptr<CRoomItem>& item, std::unique_ptr<CAction> afterEnter)
        : ItemNumberPad(item), m_afterEnter(std::move(afterEnter))
    {
    }
    int m_GetKind() const override { return 3; }
    // The height, or the type's default height while that is 0.
    int32_t m_GetCurrentValue() override;
    // At most 10000; a value not above 0 is refused.
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                          int32_t internalThickness) override;

    std::unique_ptr<CAction> m_afterEnter;
};

class ItemDepthNumberPad : public ItemNumberPad {
public:
    // The dimensions menu to open again comes from the opener.
    ItemDepthNumberPad(const std::shared_ptr<CRoomItem>& item, std::unique_ptr<CAction> openDimensionsMenu)
        : ItemNumberPad(item), m_openDimensionsMenu(std::move(openDimensionsMenu))
    {
    }
    int m_GetKind() const override { return 2; }
    int32_t m_GetCurrentValue() override;
    // No upper limit; a value not above 0 is refused.
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                          int32_t internalThickness) override;

    std::unique_ptr<CAction> m_openDimensionsMenu;
};

// The ceiling height of a room, held weakly (a pad whose room went closes
// before the next frame and enters nothing).
class RoomNumberPad : public NumberPad {
public:
    // The after-enter action (the menu to show again) comes from the opener.
    RoomNumberPad(const std::shared_ptr<CRoom>& room, std::shared_ptr<CAction> afterEnter)
        : m_room(room), m_afterEnter(std::move(afterEnter))
    {
    }
    int m_GetKind() const override { return 1; }
    // The title of the room's first named area on screen; without its
    // rectangle a 44 by 18 box in the middle of the room.
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& app, const CQVRMapping& mapping) override;
    bool m_IsTargetAlive() override { return !m_room.expired(); }
    // A value above 0 becomes the ceiling height (m_SetCeilingHeight), marks
    // the plan changed and returns the after-enter action; a value not above
    // 0 changes nothing and returns none.
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                          int32_t internalThickness) override;
    // The room's ceiling height; the rooms of its floor without one take it
    // negated (a height taken from another room).
    void m_SetCeilingHeight(int32_t height);

    std::weak_ptr<CRoom> m_room;
    std::shared_ptr<CAction> m_afterEnter;
};

} // namespace Tarvex::editor::ui
