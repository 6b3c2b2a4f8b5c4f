#pragma once

// The custom colours page of the plan's 2D style (the "Custom" scheme): the
// floor, wall fill, wall outline, item fill and item line colours, each
// shown as a "#RRGGBB" link that opens the RGB box and a swatch that opens
// the colour chooser, and "Reset to defaults". A colour equal to the stored
// one changes nothing; black (white for the item fill) removes its key.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/export/UIDlgEnterRgb.h"
#include "ui/styles/StylePage.h"

namespace Tarvex::editor::ui {

class CppUIColumnSet;

// The five colours of the page.
enum class CustomColour { floor, wallFill, wallOutline, itemFill, itemLines };

// The style key of a colour ("cfc", "cwf", "cwo", "iwc", "cfl").
const char* CustomColourKey(CustomColour colour);
// The colour shown for it in the style text (0x00BBGGRR).
unsigned int ShownCustomColour(std::string_view style, CustomColour colour);
// The value the colour's key takes for a chosen colour: "" (the key removed)
// for black, or white for the item fill; else six lower-case hex digits.
std::string CustomColourValue(CustomColour colour, unsigned int chosen);

// Opens the colour chooser on one colour.
template <CustomColour colour>
class PickCustomColour : public ClickableAction {
public:
    // Stores the chosen colour unless it is the stored one.
    class ApplyNewColour : public ColorPickerOnOk {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    bool RunAction(CurrentCycle& cycle) override;
};

class UIDlg2dCustomColours : public StylePage {
public:
    static constexpr const char* kName = "UIDlg2dCustomColours";

    using PickFloorColour = PickCustomColour<CustomColour::floor>;
    using PickWallFillColour = PickCustomColour<CustomColour::wallFill>;
    using PickWallOutlineColour = PickCustomColour<CustomColour::wallOutline>;
    using PickItemFillColour = PickCustomColour<CustomColour::itemFill>;
    using PickItemLineColour = PickCustomColour<CustomColour::itemLines>;
    // The RGB box, shared with the room colour pages.
    using EnterRgb = ui::EnterRgb;

    // Removes the five colours and sends the style once; usable while one
    // is set.
    class ResetToDefaults : public ClickableAction {
    public:
        explicit ResetToDefaults(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
    };

    explicit UIDlg2dCustomColours(CQVRBaseApp_Edit& app);
    ~UIDlg2dCustomColours() override;

    void m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows) override;

    int32_t m_optionRowHeight = 42;
    int32_t m_buttonWidth = 150;

private:
    void m_AddColour(CQVRBaseApp_Edit& app, CppUIRowSet& rows, CustomColour colour, const std::string& label,
                     const std::string& swatchName);
};

} // namespace Tarvex::editor::ui
