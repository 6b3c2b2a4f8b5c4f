#pragma once

// Lookups in the account's list of customers and saved image styles
// (CQVRBaseApp_Edit::m_imageStyles), the removal of one entry with the repair
// of the plan's remembered customer-or-style ids, and the reading of the list
// from a server reply. UI thread only.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "persistence/CustomerAndStyleInfo.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor::api {

// The id of the account's default style: the first entry with neither a name
// nor an e-mail; 0 when there is none.
int32_t DefaultStyleIdOf(const CustomerAndStyleList& list);

// The id of the first entry whose display text equals the text byte for byte;
// -1 when none does.
int32_t FindCustomerIdByName(const CustomerAndStyleList& list, const std::string& displayName);

// The id of the first entry without an e-mail whose name equals the text byte
// for byte (an empty text finds the default style). Without a match: the
// default style id, which is 0 for an empty list.
int32_t FindStyleIdByName(const CustomerAndStyleList& list, const std::string& name);

// The first entry with the id, or an empty pointer.
std::shared_ptr<CustomerAndStyleInfo> FindListEntryById(const CustomerAndStyleList& list, int32_t id);

// Removes the first entry with the id, if any. Then the plan's 2D and 3D
// customer-or-style ids that equal the id move to the first entry of the list,
// or to 0 when the list is now empty.
void RemoveListEntryById(CustomerAndStyleList& list, CQVRBaseApp_Edit& app, int32_t id);

// Reads the entries of a reply value (an array's elements, an object's values
// in key order, none for null), each an object with the number or boolean
// "nID" and the strings "strEmail" and "strName". Only when every element
// reads does the result replace the list's contents; otherwise the list is
// left as it was, `problem` says why and the function returns false.
bool ReadCustomerAndStyleList(CustomerAndStyleList& list, const nlohmann::json& value, std::string& problem);
// The same, writing a refused reply to the editor's error log.
bool ReadCustomerAndStyleList(CustomerAndStyleList& list, const nlohmann::json& value, CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::api
