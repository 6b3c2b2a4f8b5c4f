#pragma once

// The editor's list of customers and saved image styles, and the two filters
// that split it. Customers have an e-mail text; styles have only a name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tarvex::editor {

struct CustomerAndStyleInfo {
    std::int32_t m_id = 0;    // "nID"
    std::string m_name;       // "strName"
    std::string m_email;      // "strEmail"
    std::string m_thirdText;  // not set from the account information
    std::string m_fourthText; // not set from the account information
    // A saved style's data as sent by the server; empty until it has arrived.
    std::string m_styleData;

    bool m_HasStyleData() const { return !m_styleData.empty(); }
    // The text by which the entry is shown and found: "name (e-mail)", or the
    // e-mail alone when the name is empty. A saved style shows as "name ()".
    std::string m_GetDisplayName() const;
};

using CustomerAndStyleList = std::vector<std::shared_ptr<CustomerAndStyleInfo>>;

// Copies of the entries with an e-mail text, in list order.
CustomerAndStyleList FilterCustomers(const CustomerAndStyleList& list);
// Copies of the entries without an e-mail text but with a name, in list order.
CustomerAndStyleList FilterStyles(const CustomerAndStyleList& list);

} // namespace Tarvex::editor
