#include "tests/support/FakeRoomItem.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace tarvex_test {

int32_t FakeRoomItem::m_GetItemTypeCode() const { return typeCode ? *typeCode : CRoomItem::m_GetItemTypeCode(); }

nlohmann::json FakeRoomItem::m_WriteJson() const
{
    if (failWrite)
        throw std::runtime_error("cannot write");
    return CRoomItem::m_WriteJson();
}

} // namespace tarvex_test
