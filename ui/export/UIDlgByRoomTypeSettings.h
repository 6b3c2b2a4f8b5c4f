#pragma once

// The room-type colours of the "By Room Type" scheme, beside the plan's 2D
// preview: nine groups, each with its name, its colour as a "#RRGGBB" link
// (which opens the RGB box) and a swatch (which opens the colour chooser).
// A changed colour writes the whole list of nine under "rgc" in the 2D style
// text and refreshes the preview; "Reset to defaults" removes the list.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/export/UIDlgEnterRgb.h"

namespace Tarvex::editor::ui {

class CppUIColumnSet;

class UIDlgByRoomTypeSettings : public CppUIDialog2 {
public:
    // Opens the colour chooser on the group's colour.
    class PickColour : public ClickableAction {
    public:
        // Stores the chosen colour of the group.
        class ApplyNewColour : public ColorPickerOnOk {
        public:
            explicit ApplyNewColour(int32_t index) : m_index(index) { }
            bool RunAction(CurrentCycle& cycle) override;

            int32_t m_index = 0;
        };

        explicit PickColour(int32_t index) : m_index(index) { }
        bool RunAction(CurrentCycle& cycle) override;

        int32_t m_index = 0;
    };
    using EnterRgb = ui::EnterRgb;
    // Removes the stored list; enabled only while there is one.
    class ResetToDefaults : public ClickableAction {
    public:
        // The editor whose style text the link's state reads.
        explicit ResetToDefaults(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool IsEnabled() override;

        CQVRBaseApp_Edit* m_app = nullptr;
    };

    explicit UIDlgByRoomTypeSettings(CQVRBaseApp_Edit& app);
    ~UIDlgByRoomTypeSettings() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third) override;

    // The widgets, read from the stored colours.
    void m_BuildContents(CQVRBaseApp_Edit& app);
    void m_AddColourChoice(CQVRBaseApp_Edit& app, CppUIColumnSet& columns, int32_t index, const std::string& label,
                           const std::string& swatchName);
};

// "#" and six upper-case hexadecimal digits, red first.
std::string ColourLinkText(unsigned int colour);

} // namespace Tarvex::editor::ui
