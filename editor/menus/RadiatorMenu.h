#pragma once

// The radiator's menu: its emitter type as the title, the alternative
// types, the thermostatic valve, whether radiators show on the marketing
// plan, the dimensions, and by type the towel rail's finish, the column
// count or the convectors; then the shared rows. Every choice changes the
// radiator (or the plan) and shows the menu again. The actions hold the
// radiator weakly: once it has gone they do nothing and report themselves
// handled.

#include <cstdint>
#include <memory>

#include "editor/CAction.h"
#include "editor/menus/RoomItemMenu.h"

namespace Tarvex::editor {

class RoomItemRadiatorMenu : public RoomItemMenu {
public:
    explicit RoomItemRadiatorMenu(const std::shared_ptr<CRoomItem>& radiator)
        : RoomItemMenu(radiator), m_radiator(radiator)
    {
    }

    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // The base of the radiator's settings: the change, the radiator's
    // editor told, the change marked with the label, the menu again.
    class RadiatorAction : public CAction {
    public:
        RadiatorAction(const std::shared_ptr<CRoomItem>& radiator, int32_t value) : m_radiator(radiator), m_value(value)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_radiator;
        int32_t m_value = 0;

    protected:
        virtual void m_Apply(CQVRBaseApp_Edit& editor, CRoomItem& radiator) = 0;
        virtual const char* m_GetChangeLabel() const = 0;
    };
    // Whether the plan's radiators show on the marketing plan, also the
    // default for new plans (the profile's "ShowRads").
    class ShowRads : public RadiatorAction {
    public:
        explicit ShowRads(const std::shared_ptr<CRoomItem>& radiator) : RadiatorAction(radiator, 0) { }

    protected:
        void m_Apply(CQVRBaseApp_Edit& editor, CRoomItem& radiator) override;
        const char* m_GetChangeLabel() const override { return "setShowRads"; }
    };
    class RadsTrv : public RadiatorAction {
    public:
        explicit RadsTrv(const std::shared_ptr<CRoomItem>& radiator) : RadiatorAction(radiator, 0) { }

    protected:
        void m_Apply(CQVRBaseApp_Edit& editor, CRoomItem& radiator) override;
        const char* m_GetChangeLabel() const override { return "setRadsTrv"; }
    };
    // A count below 0 is taken as 0.
    class ConvectorCount : public RadiatorAction {
    public:
        using RadiatorAction::RadiatorAction;

    protected:
        void m_Apply(CQVRBaseApp_Edit& editor, CRoomItem& radiator) override;
        const char* m_GetChangeLabel() const override { return "setRadConvectorCount"; }
    };
    class ColumnCount : public RadiatorAction {
    public:
        using RadiatorAction::RadiatorAction;

    protected:
        void m_Apply(CQVRBaseApp_Edit& editor, CRoomItem& radiator) override;
        const char* m_GetChangeLabel() const override { return "setRadColumnCount"; }
    };
    class AlternativeType : public RadiatorAction {
    public:
        using RadiatorAction::RadiatorAction;

    protected:
        void m_Apply(CQVRBaseApp_Edit& editor, CRoomItem& radiator) override;
        const char* m_GetChangeLabel() const override { return "setAlternativeRadiatorType"; }
    };
    class ChangeFinishType : public RadiatorAction {
    public:
        using RadiatorAction::RadiatorAction;

    protected:
        void m_Apply(CQVRBaseApp_Edit& editor, CRoomItem& radiator) override;
        const char* m_GetChangeLabel() const override { return "setRadiatorFinishType"; }
    };

    std::weak_ptr<CRoomItem> m_radiator;
};

} // namespace Tarvex::editor
