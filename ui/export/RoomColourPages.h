#pragma once

// The colour pages of the two room-colouring schemes, beside the plan's 2D
// preview: "By Room Type" (nine groups) and "Patchwork" (five colours). Each
// colour shows its name, its colour as a "#RRGGBB" link (which opens the RGB
// box) and a swatch (which opens the colour chooser). Both schemes keep their
// colours in one list of nine under "rgc" in the 2D style text: a changed
// colour writes the whole list and refreshes the preview; "Reset to
// defaults" removes the list, for both schemes at once.

#include <cstdint>
#include <memory>
#include <string>

#include "core/TextStyle.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/export/UIDlgEnterRgb.h"

namespace Tarvex::editor::ui {

class CppUIColumnSet;
class CppUIRowSet;

enum class RoomColourScheme { roomType, patchwork };

// The scheme's colour at the index: the stored list's, else the default.
unsigned int SchemeColour(CQVRBaseApp_Edit& app, RoomColourScheme scheme, int32_t index);

// Opens the colour chooser on one colour of the scheme.
template <RoomColourScheme scheme>
class PickRoomColour : public ClickableAction {
public:
    // Stores the chosen colour: the whole list of nine, unless the colour is
    // the stored one.
    class ApplyNewColour : public ColorPickerOnOk {
    public:
        explicit ApplyNewColour(int32_t index) : m_index(index) { }
        bool RunAction(CurrentCycle& cycle) override;

        int32_t m_index = 0;
    };

    explicit PickRoomColour(int32_t index) : m_index(index) { }
    bool RunAction(CurrentCycle& cycle) override;

    int32_t m_index = 0;
};

// Removes the stored list; enabled only while there is one.
class ResetRoomColours : public ClickableAction {
public:
    // The editor whose style text the link's state reads.
    explicit ResetRoomColours(CQVRBaseApp_Edit& app) : m_app(&app) { }
    bool RunAction(CurrentCycle& cycle) override;
    bool IsEnabled() override;

    CQVRBaseApp_Edit* m_app = nullptr;
};

// One page; the two schemes differ in their groups, title and text sizes.
class RoomColourPage : public CppUIDialog2 {
public:
    RoomColourPage(CQVRBaseApp_Edit& app, const std::string& name, RoomColourScheme scheme);
    ~RoomColourPage() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The 2D preview, then the page.
    void m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third) override;

    // The widgets, read from the stored colours.
    void m_BuildContents(CQVRBaseApp_Edit& app);
    void m_AddColourChoice(CQVRBaseApp_Edit& app, CppUIColumnSet& columns, int32_t index, const std::string& label,
                           const std::string& swatchName);

    RoomColourScheme m_scheme;
};

class UIDlgByRoomTypeSettings : public RoomColourPage {
public:
    using PickColour = PickRoomColour<RoomColourScheme::roomType>;
    using EnterRgb = ui::EnterRgb;
    using ResetToDefaults = ResetRoomColours;

    explicit UIDlgByRoomTypeSettings(CQVRBaseApp_Edit& app);
};

class UIDlgPatchworkSettings : public RoomColourPage {
public:
    using PickColour = PickRoomColour<RoomColourScheme::patchwork>;
    using EnterRgb = ui::EnterRgb;
    using ResetToDefaults = ResetRoomColours;

    explicit UIDlgPatchworkSettings(CQVRBaseApp_Edit& app);
};

// "#" and six upper-case hexadecimal digits, red first.
std::string ColourLinkText(unsigned int colour);

// Adds one colour choice to the rows: the label and the colour's
// ColourLinkText link (indented by linkIndent; it asks for a typed colour and
// hands it to apply) on a line, and below them the colour's swatch, a button
// named swatchName that runs pick.
void AddColourChoice(CQVRBaseApp_Edit& app, CppUIRowSet& rows, unsigned int colour, const std::string& label,
                     const TextStyle& labelStyle, const TextStyle& linkStyle, int32_t linkIndent,
                     const std::string& swatchName, std::shared_ptr<ColorPickerOnOk> apply,
                     std::shared_ptr<CAction> pick);

} // namespace Tarvex::editor::ui
