#pragma once

// The phrase expansion: a marker text turned into the prose of a
// description. The chosen phrases of each section come out in template order,
// joined as their structure markers say ("<AND": commas and "and"; "<LIST":
// commas; "<WITH": "with" or a list head's words, then as AND; "<": blanks),
// with each sub-section's description at its sub-link's place, plural endings
// and count words settled and spacing tidied. Every loop is bounded at 1000
// rounds.

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarvex::editor {

class CContents;

// Marker texts longer than this come from no surveyor: they are not expanded.
inline constexpr std::size_t kMaxExpandedMarkerText = 64 * 1024;

// The description of the marker text; empty for an empty text, and for one
// longer than kMaxExpandedMarkerText (with one log line).
std::string ExpandDescription(CContents& contents, std::string_view markerText);

} // namespace Tarvex::editor
