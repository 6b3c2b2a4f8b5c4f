#pragma once

// The water cylinder's menu, with the capacity (litres) and the specific
// heat loss (kWh per day) typed on number pads of their own. Both values are
// kept in thousandths; 0 means not entered.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "editor/CAction.h"
#include "editor/menus/RoomItemMenu.h"
#include "ui/NumberPad.h"

class RoomItemWaterCylinder;

namespace Tarvex::editor {

class RoomItemWaterCylinderMenu : public RoomItemMenu {
public:
    explicit RoomItemWaterCylinderMenu(const std::shared_ptr<CRoomItem>& cylinder);

    // "Cylinder", the two values with their pads, "On wall" and "Delete".
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // The rows' texts: "Capacity (120.0l)...", "Specific Heat Loss
    // (1.5kWh/day)..." once entered, else without the brackets.
    static std::string CapacityText(int32_t capacity);
    static std::string HeatLossText(int32_t heatLoss);

    // Each closes the menu and opens its pad for the cylinder (held weakly:
    // once it has gone no pad opens).
    class OpenCapacityNumPad : public CAction {
    public:
        explicit OpenCapacityNumPad(const std::shared_ptr<CRoomItem>& cylinder) : m_cylinder(cylinder) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_cylinder;
    };
    class OpenSpecificHeatLossNumPad : public CAction {
    public:
        explicit OpenSpecificHeatLossNumPad(const std::shared_ptr<CRoomItem>& cylinder) : m_cylinder(cylinder) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_cylinder;
    };

    std::shared_ptr<CRoomItem> m_cylinder;
};

// The typed text of a cylinder pad in thousandths, whatever length unit the
// plan shows: empty text gives 0, text without a leading number nothing.
std::optional<int32_t> ReadCylinderValue(const std::string& text);

// The base of the two cylinder pads: the cylinder's rectangle on its wall,
// no units key, and on Enter the value stored, the plan marked changed and
// the menu opened again with the new value.
class WaterCylinderNumberPad : public ui::ItemNumberPad {
public:
    using ui::ItemNumberPad::ItemNumberPad;
    bool m_CanToggleUnits() override { return false; }
    bool m_TypesLength() const override { return false; }
    void m_AddExtraControls(ui::CppUIContainer& button, bool metres) override;
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                          int32_t internalThickness) override;

protected:
    virtual void m_Store(RoomItemWaterCylinder& cylinder, int32_t value) = 0;
    virtual const char* m_GetChangeLabel() const = 0;
    virtual const char* m_GetUnitText() const = 0;
};

class WaterCylinderCapacityNumberPad : public WaterCylinderNumberPad {
public:
    using WaterCylinderNumberPad::WaterCylinderNumberPad;
    int m_GetKind() const override { return 8; }
    std::string m_GetTitle() override { return "Capacity"; }

protected:
    void m_Store(RoomItemWaterCylinder& cylinder, int32_t value) override;
    const char* m_GetChangeLabel() const override { return "WaterCylinderCapacityNumberPad::m_EnterValue"; }
    const char* m_GetUnitText() const override { return "Litres"; }
};

class WaterCylinderSHLNumberPad : public WaterCylinderNumberPad {
public:
    using WaterCylinderNumberPad::WaterCylinderNumberPad;
    int m_GetKind() const override { return 9; }
    std::string m_GetTitle() override { return "Spec. Heat Loss"; }

protected:
    void m_Store(RoomItemWaterCylinder& cylinder, int32_t value) override;
    const char* m_GetChangeLabel() const override { return "WaterCylinderSHLNumberPad::m_EnterValue"; }
    const char* m_GetUnitText() const override { return "kWh/day"; }
};

} // namespace Tarvex::editor
