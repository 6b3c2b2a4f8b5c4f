#pragma once

// The markup of a stored description text, removed for the exports (the plan
// description XML and the client JSON of partner calls).

#include <string>
#include <string_view>

namespace Tarvex {

// A stored description prepared for the exports: "*p*", "*w*", "<+b>" and
// "<-b>" removed, "~s~" shown as "(s)", the first letter capitalised.
std::string StripDescriptionMarkup(std::string_view description);

} // namespace Tarvex
