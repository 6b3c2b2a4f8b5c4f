#pragma once

// Sorts a free room title into a room class ("Bedroom", "Kitchen/Habitable",
// "Kitchen", "Reception", "Hall", "WC", "ShowerRoom", "Bathroom", "Garage",
// "Conservatory", "OtherRoom") by the characteristic words it contains.
// Callers compare the class texts without regard to case.

#include <string>
#include <string_view>

namespace Tarvex::editor {

// The title lower-cased byte by byte, with "/", "." and "-" turned into
// blanks, one pass of "  " to " ", and one blank added at each end:
// "Kitchen/Diner" becomes " kitchen diner ".
std::string NormaliseRoomTitle(std::string_view title);

// The class of the first class whose word occurs in the normalised title,
// classes and words taken in their fixed order; empty when none occurs.
std::string ClassifyRoomTitle(std::string_view title);

} // namespace Tarvex::editor
