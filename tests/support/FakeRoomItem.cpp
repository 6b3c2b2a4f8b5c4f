/*
 * Leaves the JSON object untouched when writing own keys, and throws std::runtime_error instead of
 * returning when failWrite is set.
 */
#include "tests/support/FakeRoomItem.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace tarvex_test {

int32_t FakeRoomItem::m_GetItemTypeCode() const { return typeCode ? *typeCode : CRoomItem::m_GetItemTypeCode(); }

bool FakeRoomItem::m_WriteOwnJson(nlohmann::json& /*object*/) const
{
    if (failWrite)
        throw std::runtime_error("cannot write");
    return false;
}

} // namespace tarvex_test
