/*
 * Searches and edits the list of customers and image styles, and fills it from a server reply. The
 * lookups walk the list in order, skip null pointers and return the first match, so the order of
 * entries decides between duplicates. Reading passes each element through ReadEntry and its id
 * through ReadId; the reason for a refusal travels back in the problem text, which the overload
 * taking the app writes to the log. The caller's list is replaced in one step after the last
 * element has been read.
 */
#include "api/CustomerAndStyleList.h"

#include <cmath>
#include <limits>
#include <optional>

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/SaveFormat.h"

namespace Tarvex::editor::api {

namespace {

bool IsDefaultStyle(const CustomerAndStyleInfo& entry) { return entry.m_name.empty() && entry.m_email.empty(); }

// "nID": an integer within the 32-bit range, a whole floating number within
// it, or a boolean (0 or 1).
std::optional<int32_t> ReadId(const nlohmann::json& value)
{
    constexpr auto low = std::numeric_limits<int32_t>::min();
    constexpr auto high = std::numeric_limits<int32_t>::max();
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    // Unsigned values must be tested first, because is_number_integer is true for them too. Read
    // as int64_t, a huge one could wrap into the range: 18446744073709551615 would pass as -1.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(high))
            return std::nullopt;
        return static_cast<int32_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < low || number > high)
            return std::nullopt;
        return static_cast<int32_t>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // These tests come before the cast because casting a double outside the range of int32_t
        // is undefined. 7.0 gives 7, while 7.5 and 3e9 are refused.
        if (!std::isfinite(number) || std::trunc(number) != number || number < low || number > high)
            return std::nullopt;
        return static_cast<int32_t>(number);
    }
    return std::nullopt;
}

bool ReadEntry(const nlohmann::json& element, CustomerAndStyleInfo& entry, std::string& problem)
{
    if (!element.is_object()) {
        problem = "an element is not an object";
        return false;
    }
    const auto id = element.find("nID");
    const auto email = element.find("strEmail");
    const auto name = element.find("strName");
    if (id == element.end() || email == element.end() || name == element.end()) {
        problem = "an element lacks \"nID\", \"strEmail\" or \"strName\"";
        return false;
    }
    const auto idValue = ReadId(*id);
    if (!idValue) {
        problem = "an element's \"nID\" is not a 32-bit number or a boolean";
        return false;
    }
    if (!email->is_string() || !name->is_string()) {
        problem = "an element's \"strEmail\" or \"strName\" is not a string";
        return false;
    }
    // Written only after all three fields have passed, so a refused element leaves the entry
    // unchanged.
    entry.m_id = *idValue;
    entry.m_email = email->get<std::string>();
    entry.m_name = name->get<std::string>();
    return true;
}

} // namespace

int32_t DefaultStyleIdOf(const CustomerAndStyleList& list)
{
    for (const auto& entry : list) {
        if (entry && IsDefaultStyle(*entry))
            return entry->m_id;
    }
    return 0;
}

int32_t FindCustomerIdByName(const CustomerAndStyleList& list, const std::string& displayName)
{
    for (const auto& entry : list) {
        if (entry && entry->m_GetDisplayName() == displayName)
            return entry->m_id;
    }
    // Differs from the 0 that DefaultStyleIdOf gives, so a caller can tell a missing customer from
    // a missing default style.
    return -1;
}

int32_t FindStyleIdByName(const CustomerAndStyleList& list, const std::string& name)
{
    for (const auto& entry : list) {
        // The e-mail test keeps a customer with the same name from being taken for a style.
        if (entry && entry->m_email.empty() && entry->m_name == name)
            return entry->m_id;
    }
    return DefaultStyleIdOf(list);
}

std::shared_ptr<CustomerAndStyleInfo> FindListEntryById(const CustomerAndStyleList& list, int32_t id)
{
    for (const auto& entry : list) {
        if (entry && entry->m_id == id)
            return entry;
    }
    return {};
}

void RemoveListEntryById(CustomerAndStyleList& list, CQVRBaseApp_Edit& app, int32_t id)
{
    for (auto at = list.begin(); at != list.end(); ++at) {
        if (*at && (*at)->m_id == id) {
            // Erasing invalidates the iterator, so the loop has to stop here. A second entry with
            // the same id would stay in the list.
            list.erase(at);
            break;
        }
    }
    // Taken after the erase, so it names a remaining entry. With the ids 7 and 9, removing 7 turns
    // a remembered 7 into 9. An empty list or a null first entry gives 0.
    const int32_t replacement = !list.empty() && list.front() ? list.front()->m_id : 0;
    // The settings are dereferenced without a test, so m_imageSettings must be set before an entry
    // is removed.
    auto& settings = *app.m_state->m_imageSettings;
    // Runs even when no entry had the id, so a remembered id that was already absent from the list
    // is repaired as well.
    for (int32_t* remembered :
         {&settings.m_save2D.m_currentCustomerAndStyleId, &settings.m_save3D.m_currentCustomerAndStyleId}) {
        if (*remembered == id)
            *remembered = replacement;
    }
}

bool ReadCustomerAndStyleList(CustomerAndStyleList& list, const nlohmann::json& value, std::string& problem)
{
    CustomerAndStyleList read;
    // A null value counts as a successful read of no entries: it empties the caller's list instead
    // of keeping the old one.
    if (!value.is_null()) {
        if (!value.is_array() && !value.is_object()) {
            problem = "the list is neither an array nor an object";
            return false;
        }
        for (const auto& element : value) {
            auto entry = std::make_shared<CustomerAndStyleInfo>();
            if (!ReadEntry(element, *entry, problem))
                return false;
            read.push_back(std::move(entry));
        }
    }
    list = std::move(read);
    return true;
}

bool ReadCustomerAndStyleList(CustomerAndStyleList& list, const nlohmann::json& value, CQVRBaseApp_Edit& app)
{
    std::string problem;
    if (ReadCustomerAndStyleList(list, value, problem))
        return true;
    app.m_AddToErrorLog("ReadCustomerAndStyleList - the reply's list is kept out (" + problem
                        + "); the old list stays");
    return false;
}

} // namespace Tarvex::editor::api
