/*
 * Splits a mixed list into customers and styles by handing a test on the e-mail and name texts to
 * one shared copying helper.
 */
#include "persistence/CustomerAndStyleInfo.h"

namespace Tarvex::editor {

namespace {

template <typename Keep>
CustomerAndStyleList CopyWhere(const CustomerAndStyleList& list, Keep keep)
{
    CustomerAndStyleList result;
    for (const auto& entry : list) {
        // Null entries are dropped before the test. Kept ones are copied into new objects, so
        // changing a filtered list leaves the source entries alone.
        if (entry && keep(*entry))
            result.push_back(std::make_shared<CustomerAndStyleInfo>(*entry));
    }
    return result;
}

} // namespace

std::string CustomerAndStyleInfo::m_GetDisplayName() const
{
    if (m_name.empty())
        return m_email;
    return m_name + " (" + m_email + ")";
}

CustomerAndStyleList FilterCustomers(const CustomerAndStyleList& list)
{
    return CopyWhere(list, [](const CustomerAndStyleInfo& entry) { return !entry.m_email.empty(); });
}

CustomerAndStyleList FilterStyles(const CustomerAndStyleList& list)
{
    return CopyWhere(list,
                     [](const CustomerAndStyleInfo& entry) { return entry.m_email.empty() && !entry.m_name.empty(); });
}

} // namespace Tarvex::editor
