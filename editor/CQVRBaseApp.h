#pragma once

// The part of the application that the plan model and the drawing code need
// without knowing the editor: program switches, the texts the model writes
// into a plan, font names, the version, the rules that apply a new standard
// wall thickness to a whole plan, and a floor's extent with its title. A
// plain CQVRBaseApp answers in British English; the editor (CQVRBaseApp_Edit)
// answers in the language chosen.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CMRect.h"
#include "core/TextStyle.h"
#include "strings/AreaFormatStrings.h"

class CFloor;
class CQVRData;
class CQVRMapping;
class SvgSymbolTable;

namespace Tarvex {
class RoomCalculator;
namespace editor {
class Strings;
}
} // namespace Tarvex

class CQVRBaseApp {
public:
    static constexpr std::size_t s_featureSwitchCount = 19;

    CQVRBaseApp();
    virtual ~CQVRBaseApp();

    CQVRBaseApp(const CQVRBaseApp&) = delete;
    CQVRBaseApp& operator=(const CQVRBaseApp&) = delete;

    // ---- feature switches ----------------------------------------------
    // The command-line words that turn switch `index` on (none for some).
    static std::vector<std::string_view> m_GetSwitchWords(std::size_t index);
    // Turns on the switches (and m_useSkiaPolygons) whose words are among the
    // arguments. A word counts only as a whole argument, optionally led by one
    // "/" or "-": never inside another argument, such as a plan's path.
    void m_ApplyCommandLine(const std::vector<std::string>& arguments);
    // Whether the argument is the word, alone or led by "/" or "-".
    static bool m_IsSwitchArgument(std::string_view argument, std::string_view word);
    bool m_HasFeature(std::size_t index) const { return index < m_featureSwitches.size() && m_featureSwitches[index]; }
    // Whether the switch that the word alone turns on is on (the switch whose
    // only word it is); false for a word that is no switch's only word.
    bool m_HasFeatureWord(std::string_view word) const;

    // ---- texts the model asks for ----------------------------------------
    // The 13 floor names, three levels below ground first.
    virtual std::vector<std::string> m_GetFloorNames();
    virtual std::string m_GetUnnamedText();
    virtual std::string m_GetTextGoesHere();
    virtual Tarvex::editor::AreaFormatStrings m_GetAreaFormats();
    // 0 "Heat Loss" ... 6 "Glazed"; any other type "(Unknown)".
    virtual std::string m_GetHeatLossWallTypeName(int32_t type);
    // The texts of the language in use.
    const Tarvex::editor::Strings& m_GetStringsTable() const { return *m_strings; }

    // ---- version and fonts -----------------------------------------------
    virtual std::array<int32_t, 4> m_GetVersion();
    virtual std::string m_GetVersionText();
    // 0 "Tahoma", 2 "Segoe UI", 3 "Courier New", anything else "Arial".
    virtual std::string m_GetFontName(int32_t fontId);
    // m_GetFontName as the font-name provider of text styles.
    FontNameProvider m_GetFontNameProvider();

    // ---- standard wall thicknesses -----------------------------------------
    // Values below 50 or above 1000 are ignored. The internal rule keeps the
    // rooms' inner sizes: every room right of or below an internal wall line
    // moves by the change, once per distinct line.
    virtual void m_SetStandardInternalThickness(CQVRData& document, int32_t thickness);
    virtual void m_SetStandardExternalThickness(CQVRData& document, int32_t thickness);

    // The floor's drawing extent (computed when still empty) joined with its
    // title's rectangle.
    virtual CMRect m_GetFloorExtent(CFloor& floor, const CQVRMapping& mapping);

    // The built-in SVG symbols the editor's SVG items find their pictures in:
    // one table per editor, filled when the editor is made (before any plan
    // is read) and destroyed after the editor's own plans.
    virtual const SvgSymbolTable* m_GetSvgSymbols() const { return m_svgSymbols.get(); }

    // Refreshes the view after a plan-wide change; nothing without a view.
    virtual void m_RefreshPlan() { }
    // The room calculator for plan-wide recalculations.
    virtual std::unique_ptr<Tarvex::RoomCalculator> m_CreateRoomCalculator();

    std::array<bool, s_featureSwitchCount> m_featureSwitches{};
    bool m_useSkiaPolygons = false;
    std::string m_pendingUndoLabel;
    bool m_stopCycle = false;
    bool m_inCyclePass = false;
    bool m_energyView = false;
    std::optional<int32_t> m_energyViewSelection;

protected:
    // The British English table until the editor installs its own.
    std::unique_ptr<Tarvex::editor::Strings> m_strings;

private:
    std::unique_ptr<SvgSymbolTable> m_svgSymbols;
};
