// The creator's doors and windows.

#include "RealItemCreator.h"

namespace tarvex_test {

RealItemCreator::Item RealItemCreator::m_CreateDoorSingle(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateDoorDouble(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateDoorPatio(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateDoorBifold(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateDoorFolding(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateDoorSliding(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateDoorOpening(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateWindowAngledBay() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateWindowBow() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateWindowSquareBay() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateWindowNormal() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateWindowSkylight() { return {}; }

} // namespace tarvex_test
