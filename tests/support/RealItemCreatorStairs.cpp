// The creator's stairs.

#include "RealItemCreator.h"

namespace tarvex_test {

RealItemCreator::Item RealItemCreator::m_CreateStairsNormal(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateStairsSpiral(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateStairsCurved(int32_t /*subType*/) { return {}; }

} // namespace tarvex_test
