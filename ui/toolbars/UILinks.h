#pragma once

// The link panels drawn over the plan beside the toolbars: the bottom-right
// one (the current room's name with the links to its description menu and
// its EPC settings menu), the EPC links centred above the bottom toolbar in
// the energy view (a choice of extension, or one extension's figures), the
// recently used wall heights of the open wall-height pad in the same place,
// and the address bar shown at the top while a finished plan's dialog is
// open (its link copies the address).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TextStyle.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIToolbar.h"

class CFloor;
class CQVRBaseApp_Edit;
class CQVRData;

namespace Tarvex::editor::ui {

class CppUIColumnSet;
class HeatLossWallHeightPad;

class UILinks : public CppUIMain2 {
public:
    UILinks(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height, int32_t horizontalMode,
            int32_t verticalMode, const CppUIStyle& style);
    ~UILinks() override;

    // 1 the EPC links, 2 the wall-height links, 3 the bottom-right links.
    virtual int32_t m_GetLinksKind() const = 0;
    int32_t m_GetLinksMode() const override { return m_GetLinksKind(); }

    // A column as wide as the text in the style plus 8 pixels, holding the
    // text as a link that runs the action.
    void m_AddLink(CQVRBaseApp_Edit& app, CppUIColumnSet& columns, const TextStyle& style, const std::string& text,
                   const std::shared_ptr<CAction>& action);
    // The panels' bold label style and dark blue link style, at the UI font
    // size of role 13.
    TextStyle m_LabelStyle(CQVRBaseApp_Edit& app) const;
    TextStyle m_LinkStyle(CQVRBaseApp_Edit& app) const;

    // The centred panels (EPC and wall-height links) stand beside the
    // bottom-right links on the same row: when centring would put them over
    // that panel they move left just clear of it, or, when the view is too
    // narrow for that, onto the row above it.
    void m_Layout(CQVRBaseApp_Edit& app) override;
    CMRect m_GetAvailableRect(CQVRBaseApp_Edit& app) override;
    CMRect m_CalcRect(CQVRBaseApp_Edit& app) override;

    int32_t m_first = 3;
    int32_t m_second = 0;

private:
    // How far the centred panel is moved left, and the row it is raised to
    // (its bottom edge) when it cannot stand beside the bottom-right links.
    int32_t m_leftShift = 0;
    std::optional<int32_t> m_raisedBottom;
};

class UIBottomRightLinks : public UILinks {
public:
    UIBottomRightLinks(CQVRBaseApp_Edit& app, int32_t width, int32_t height, int32_t horizontalMode,
                       int32_t verticalMode);

    int32_t m_GetLinksKind() const override { return 3; }
    // Made anew when the layout was dropped, otherwise placed again.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_BuildLinks(CQVRBaseApp_Edit& app);

    // Open the menus above their links.
    class OpenDescriptionMenu : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    class OpenEPCSettingsMenu : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// ---- the EPC links ----------------------------------------------------------------------------------

// Rounded to tenths (halves away from zero) and written with one decimal
// whatever the locale: 20.04 m² of floor is "20.0", 2449 mm "2.4".
std::string FormatLinksTenths(double value, double unitsPerOne);

// The figures of one extension of a floor as the EPC links show them: the
// main area (the room-in-roof area followed after " + " when there is one),
// the average ceiling height and the heat-loss length.
struct EpcLinkFigures {
    std::string area;
    std::string height;
    std::string heatLoss;
};
EpcLinkFigures GetEpcLinkFigures(CQVRBaseApp_Edit& app, CFloor& floor, int32_t extension);

class UIEpcLinks : public UILinks {
public:
    UIEpcLinks(CQVRBaseApp_Edit& app, int32_t width, int32_t height, int32_t horizontalMode, int32_t verticalMode);

    int32_t m_GetLinksKind() const override { return 1; }
    // Made anew at every call: the extensions to choose from while no
    // extension is chosen, else the chosen one's figures.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_BuildLinks(CQVRBaseApp_Edit& app);

    // Chooses the extension the energy view shows (none: every extension),
    // rebuilds the current floor's heat-loss mesh and the panel.
    class EnergyView : public ClickableAction {
    public:
        explicit EnergyView(std::optional<int32_t> extension) : m_extension(extension) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::optional<int32_t> m_extension;
    };
    // The EPC totals of the current floor, or of one of its extensions, in a
    // dialog that replaces every open one. Greyed while the EPC dialogs have
    // given the toolbars no maker.
    class ShowUIDlgEPCFloorTotals : public ClickableAction {
    public:
        // The editor outlives its panels and its queue.
        explicit ShowUIDlgEPCFloorTotals(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;
        CQVRBaseApp_Edit* m_app;
    };
    class ShowUIDlgEPCExtensionTotals : public ShowUIDlgEPCFloorTotals {
    public:
        ShowUIDlgEPCExtensionTotals(CQVRBaseApp_Edit& app, int32_t extension)
            : ShowUIDlgEPCFloorTotals(app), m_extension(extension)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_extension = 0;
    };
};

// ---- the wall-height links ---------------------------------------------------------------------------

// The wall heights above 0 held by the heat-loss sections of every floor:
// the ten largest distinct ones at most, smallest first.
std::vector<int32_t> GetRecentWallHeights(const CQVRData& plan);

class UIWallHeightLinks : public UILinks {
public:
    UIWallHeightLinks(CQVRBaseApp_Edit& app, HeatLossWallHeightPad* numberPad, int32_t width, int32_t height,
                      int32_t horizontalMode, int32_t verticalMode);

    int32_t m_GetLinksKind() const override { return 2; }
    // Made anew at every call: "Recents:" and a link for each recent
    // height; nothing while the plan holds no wall height.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_BuildLinks(CQVRBaseApp_Edit& app);

    // Enters the height through the pad, closes the pad and brings the
    // toolbars up to date. Only while the pad is the editor's open pad: a
    // closed pad (and its memory) is never touched.
    class ChooseWallHeight : public ClickableAction {
    public:
        ChooseWallHeight(HeatLossWallHeightPad* numberPad, int32_t height)
            : m_numberPad(numberPad), m_height(height) { }
        bool RunAction(CurrentCycle& cycle) override;
        HeatLossWallHeightPad* m_numberPad = nullptr;
        int32_t m_height = 0;
    };

    // The pad that owns this panel.
    HeatLossWallHeightPad* m_numberPad = nullptr;
};

// The wall-height links of the pad, registered where the EPC links stand
// (panel 4); the pad keeps the panel for its own life. Made by whoever makes
// the pad (the heat-loss features' pad maker).
std::shared_ptr<UIWallHeightLinks> MakeWallHeightLinks(CQVRBaseApp_Edit& app, HeatLossWallHeightPad& numberPad);

// ---- the address bar ------------------------------------------------------------------------------------

// The plan's address across the top of the view in light green, cut with
// "..." to the view's width less 32 pixels; a click copies the whole address.
// Made with the colours of the dialog that shows it.
class UITopToolbarAddress : public CppUIToolbar {
public:
    UITopToolbarAddress(CQVRBaseApp_Edit& app, const CppUIStyle& style);

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    bool m_AllowsAddRoomHint() override { return true; }

    // The whole address to the clipboard, and "Copied address to clipboard"
    // for two seconds.
    class CopyAddressToClipboard : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

} // namespace Tarvex::editor::ui
