#pragma once

// One plan of a plan-list reply of the service (the Fennlock browser's and
// the online plan list's), its reader, and the age text the lists show.

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Tarvex::editor::api {

struct PlanListEntry {
    int32_t planID = 0;
    // The plan's own access token: its plan id is the plan's id.
    std::string qirt;
    // An empty address is kept as "(No address. ID <planID>)".
    std::string address;
    std::string postcode;
    // Local time stamps "%Y%m%d%H%M%S".
    std::string created;
    std::string modified;
    // A partner app's reference; "0" is kept as "".
    std::string theirRef;
    int32_t source = 0;
    // The account that holds the plan ("planAccountID", only in replies that
    // name it; 0 otherwise): a master account opens the plan with a token
    // of that account.
    int32_t planAccountID = 0;
};

// Reads one element of a reply's "plans" into the entry, key by key in the
// order "planID", "qirt", "address", "postcode", "created", "modified",
// "source", "theirRef", then "planAccountID" when the element holds it.
// Integers must be numbers (a floating value is cut
// to its whole part, one out of range is refused) and texts strings; a
// missing key is refused too. False at the first key that does not read:
// the keys read before it stay in the entry. Never throws.
bool ReadPlanListEntry(PlanListEntry& entry, const nlohmann::json& element);

// How long ago a local time stamp "%Y%m%d%H%M%S" was, at the time point now
// (100 ns ticks since 1970): "Just now" below a minute (and for a stamp in
// the future), "1 min ago", "n mins ago", "1 hour ago", "n hours ago", and
// from 24 hours on the stamp's date as "%e %b %Y" (" 5 Mar 2024"). Fixed
// English texts in every UI language. "" for a stamp that cannot be read
// or lies before 1970.
std::string FormatPlanAgeAt(const std::string& stamp, int64_t nowTicks);
// The same at the current time.
std::string FormatPlanAge(const std::string& stamp);

} // namespace Tarvex::editor::api
