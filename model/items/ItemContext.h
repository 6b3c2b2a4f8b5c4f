#pragma once

// What room items need of the application that shows the plan.
//
// Items draw themselves, name their kind and take their wall thicknesses
// from the application that owns the plan; the editor (and a plain viewer)
// implement this interface, tests pass a small one of their own. Keeping it
// here lets the model stay below the editor in the layering.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CQVRData;
class CFloor;
class CQVRDrawTextMeasurer;
class CRoomItem;
class SvgSymbolTable;

namespace Tarvex {

namespace editor {
class Strings;
}

// One line of a floor title: its text and its text height in plan units.
struct FloorTitleLine {
    std::string text;
    int32_t height = 0;
};

class ItemContext {
public:
    virtual ~ItemContext() = default;

    // The plan being drawn or edited; may be null while nothing is loaded.
    virtual CQVRData* m_GetData() const = 0;

    // Display name of an item kind from the application's registry of kinds;
    // nothing when the kind has no entry.
    virtual std::optional<std::string> m_GetItemKindName(int32_t /*kind*/) const { return std::nullopt; }
    // The key of the description section that describes this item (which
    // may follow its sub-type); nothing leaves the kind's name in force.
    virtual std::optional<std::string> m_GetItemSectionKey(const CRoomItem& /*item*/) const { return std::nullopt; }

    // Measures texts for display-list bounds; null bounds texts by a rule
    // of thumb.
    virtual CQVRDrawTextMeasurer* m_GetTextMeasurer() const { return nullptr; }

    // The texts of the language in use; null when none has been chosen.
    virtual const Tarvex::editor::Strings* m_GetStrings() const { return nullptr; }

    // The lines a floor title shows (floor name, area, one per square-area
    // group), built by the property description code above the model.
    virtual std::vector<FloorTitleLine> m_GetFloorTitleLines(const CFloor& /*floor*/) const { return {}; }

    // Whether the plan is shown as the EPC plan just now (items that are not
    // energy items are then drawn light grey).
    virtual bool m_IsEpcViewOn() const { return false; }

    // The item's text for the property description, from the description
    // object of its kind; nothing when the kind has none.
    virtual std::optional<std::string> m_GetItemDescriptionText(const CRoomItem& /*item*/) const
    {
        return std::nullopt;
    }

    // The built-in SVG symbols SVG items find their pictures in; null when
    // the application holds none.
    virtual const SvgSymbolTable* m_GetSvgSymbols() const { return nullptr; }
};

} // namespace Tarvex
